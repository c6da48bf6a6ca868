/*
 * Runs byte arrays through ReadCsv and compares the returned CsvTable: the separator found, the
 * records, their row numbers, and the marks for an unclosed quote, a refused file, a bad cell or a
 * stopped read. CsvWriter is held to exact bytes, then its output is fed back into ReadCsv, so a
 * change of quoting or of the formula mark on one side must be matched on the other. Each test
 * builds its own input and shares no state with the next.
 */
#include "reports/CsvReader.h"
#include "reports/CsvWriter.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestDb.h"

#include <gtest/gtest.h>

namespace {

// Filled by position in the table below, so the order of the fields matters.
struct ReadCase {
    const char* name;
    // Built from a literal, which ends at its first NUL; a case holding one cannot be written this
    // way.
    QByteArray bytes;
    QChar separator;
    std::vector<QStringList> records;
    // Runs parallel to records and counts rows from 1. Skipped rows still count: with "a;b", an
    // empty line, ";" and "c;d", the second record is row 4.
    std::vector<int> numbers;
};

} // namespace

// Files as spreadsheet programs write them, and the records a reader must find in each.
TEST(CsvTest, ReadsTheFilesSpreadsheetsWrite) {
    // A hex escape takes in every hex digit after it: "\xBFGame" works because G is none, while a
    // letter from a to f there would change the byte.
    const std::vector<ReadCase> cases = {
        {"comma, LF",
         "Game,Tag\nCapcom - Strider,S1\n",
         ',',
         {{"Game", "Tag"}, {"Capcom - Strider", "S1"}},
         {1, 2}},
        {"semicolon, CRLF, no last line end",
         "Game;Tag\r\nKonami - Gradius;G1",
         ';',
         {{"Game", "Tag"}, {"Konami - Gradius", "G1"}},
         {1, 2}},
        {"tab", "Game\tTag\nA\tB\n", '\t', {{"Game", "Tag"}, {"A", "B"}}, {1, 2}},
        {"BOM",
         "\xEF\xBB\xBFGame,Tag\n\xC3\xA9t\xC3\xA9,x\n",
         ',',
         {{"Game", "Tag"}, {"\u00e9t\u00e9", "x"}},
         {1, 2}},
        {"quoted separators, quotes and line breaks",
         "a,b\r\n\"1,2\",\"say \"\"hi\"\"\r\nnext line\"\r\n",
         ',',
         {{"a", "b"}, {"1,2", "say \"hi\"\r\nnext line"}},
         {1, 2}},
        {"commas inside a semicolon file",
         "Game;Tag\n\"Sega - Out Run, deluxe\";O,1\n",
         ';',
         {{"Game", "Tag"}, {"Sega - Out Run, deluxe", "O,1"}},
         {1, 2}},
        {"empty trailing lines and empty rows keep the numbering",
         "a;b\r\n\r\n;\r\nc;d\r\n\r\n",
         ';',
         {{"a", "b"}, {"c", "d"}},
         {1, 4}},
        {"Excel's sep= line", "sep=;\r\nGame;Tag\r\nx;y\r\n", ';', {{"Game", "Tag"}, {"x", "y"}}, {2, 3}},
        {"empty fields and a missing last field", "a,,c\n1,2\n", ',', {{"a", "", "c"}, {"1", "2"}}, {1, 2}},
        {"a quote inside an unquoted field",
         "Game,Tag\nGhosts'n \"Goblins\",x\n",
         ',',
         {{"Game", "Tag"}, {"Ghosts'n \"Goblins\"", "x"}},
         {1, 2}},
        {"old Mac line ends", "a,b\r1,2\r", ',', {{"a", "b"}, {"1", "2"}}, {1, 2}},
        {"Windows-1252 text",
         "Game;Tag\nPok\xe9mon;\x80\n",
         ';',
         {{"Game", "Tag"}, {"Pok\u00e9mon", "\u20ac"}},
         {1, 2}},
        {"a record spanning lines counts as one row",
         "a\n\"x\ny\"\nz\n",
         ',',
         {{"a"}, {"x\ny"}, {"z"}},
         {1, 2, 3}},
    };
    for (const ReadCase& c : cases) {
        const CsvTable t = ReadCsv(c.bytes);
        EXPECT_EQ(t.separator, c.separator) << c.name;
        EXPECT_EQ(t.records, c.records) << c.name;
        EXPECT_EQ(t.numbers, c.numbers) << c.name;
        // Rows start at 1, which leaves 0 free to mean that every quote was closed.
        EXPECT_EQ(t.unclosedQuote, 0) << c.name;
    }
}

// The quote opened in row 3 takes in all that follows, separators and line ends included, so the
// last two lines become a single field.
TEST(CsvTest, AnUnclosedQuoteIsReportedWithItsRow) {
    const CsvTable t = ReadCsv("a,b\n1,2\n\"3,4\n5,6\n");
    EXPECT_EQ(t.unclosedQuote, 3);
    ASSERT_EQ(t.records.size(), 3u);
    EXPECT_EQ(t.records[2], (QStringList{"3,4\n5,6\n"}));
}

// The BOM comes once, before the first row, and CRLF ends every row, the last too. A line break
// inside a cell stays a bare LF, and an empty cell is written without quotes.
TEST(CsvTest, WritesBomQuotingAndCrLfExactly) {
    CsvWriter csv;
    csv.Row({"Game", "Tag"});
    csv.Row({"Sega - Out Run, deluxe", "say \"hi\""});
    csv.Row({"line\nbreak", "\u00e9"});
    csv.Row({"", "plain"});
    EXPECT_EQ(csv.Bytes(),
              QByteArray("\xEF\xBB\xBFGame,Tag\r\n\"Sega - Out Run, deluxe\",\"say \"\"hi\"\"\"\r\n"
                         "\"line\nbreak\",\xC3\xA9\r\n,plain\r\n"));
}

// Whatever the cells hold, a reader gets them back unchanged.
TEST(CsvTest, WhatIsWrittenReadsBack) {
    const std::vector<QStringList> rows = {
        {"Game", "Type", "Tag"},
        {"Capcom - Ghosts'n Goblins", "Original", "a,b;c"},
        {"\"quoted\"", " leading and trailing ", "multi\r\nline\nand\rmore"},
        {"Namco - Pac\u2011Man \u00e0 l'\u00e9t\u00e9 \U0001F47E", "", "="},
        {",", ";", "\""},
    };
    for (QChar sep : {QLatin1Char(','), QLatin1Char(';')}) {
        CsvWriter csv(sep);
        for (const QStringList& r : rows)
            csv.Row(r);
        const CsvTable t = ReadCsv(csv.Bytes());
        // ReadCsv is not told the separator; it must find it although the cells hold the other one
        // as well.
        EXPECT_EQ(t.separator, sep);
        EXPECT_EQ(t.records, rows);
    }
}

// A cell a spreadsheet would run as a formula is written behind an apostrophe, which reading
// removes again: exactly one, whatever apostrophes the cell had of its own.
TEST(CsvTest, FormulaCellsAreWrittenAsTextAndReadBackUnchanged) {
    // Each pair is a cell and its written field. A cell already starting with apostrophes gets one
    // more only if a formula sign follows them: "'=1" becomes "''=1", or reading would strip the
    // user's own, while "'quoted" stays as it is.
    const std::vector<std::pair<QString, QString>> cells = {
        {"=cmd|' /C calc'!A0", "'=cmd|' /C calc'!A0"},
        {"+HYPERLINK(\"http://example.invalid\",\"x\")", "\"'+HYPERLINK(\"\"http://example.invalid\"\",\"\"x\"\")\""},
        {"-2+3", "'-2+3"},
        {"@SUM(A1:A2)", "'@SUM(A1:A2)"},
        {"\t=1", "'\t=1"},
        {"\r=1", "\"'\r=1\""},
        {"'=1", "''=1"},
        {"''-x", "'''-x"},
        {"'quoted", "'quoted"},
        {"a=b", "a=b"},
        {"", ""},
    };
    CsvWriter csv;
    std::vector<QStringList> rows;
    for (const auto& [cell, written] : cells) {
        EXPECT_EQ(CsvWriter::Field(cell), written) << cell.toStdString();
        // Keeps the bare cell, not its written form, since that is what reading must return.
        rows.push_back({cell, "x"});
        csv.Row(rows.back());
    }
    rows.pop_back(); // a record of empty cells only would be left out; this one has "x"
    rows.push_back({"", "x"});
    EXPECT_EQ(ReadCsv(csv.Bytes()).records, rows);
    // A spreadsheet's own file: an apostrophe before a formula is the same mark.
    EXPECT_EQ(ReadCsv("'=1;'x\n").records, (std::vector<QStringList>{{"=1", "'x"}}));
}

TEST(CsvTest, AFileOfMoreThanAThousandColumnsIsRefusedAndNulCellsAreNamed) {
    QByteArray wide = "Game,Tag\n";
    for (int i = 0; i < 1000000; ++i)
        wide += "ab,";
    wide += "\n";
    const CsvTable t = ReadCsv(wide);
    EXPECT_EQ(t.refused, "row 2 has more than 1000 columns: this is no list of boards.");
    // Not even the sound first row is handed out once a file is refused.
    EXPECT_TRUE(t.records.empty());

    // 999 times "a," and a last "a" make exactly 1000 fields, the widest row still accepted.
    QByteArray thousand = QByteArray("a,").repeated(999) + "a\n";
    EXPECT_TRUE(ReadCsv(thousand).refused.isEmpty());
    EXPECT_EQ(ReadCsv(thousand).records.front().size(), 1000);

    // The NUL is appended as a single char because a literal would be cut off there.
    const CsvTable nul = ReadCsv(QByteArray("Game;Tag\nCapcom - Strider;S1\nKonami - Gradius;G") + '\0' + " 1\n");
    ASSERT_EQ(nul.records.size(), 3u);
    // Keyed by row number, not by index: row 3 is records[2], which is kept despite the problem.
    EXPECT_EQ(nul.problems, (std::map<int, QString>{{3, "a cell holds a NUL character"}}));
}

// A large file is read on a thread of its own; what it gives is what ReadCsv gives, and the
// progress it reports can stop it.
TEST(CsvTest, ALargeFileReadsTheSameBehindAProgressBarAndCanBeStopped) {
    QByteArray bytes = "Game;Tag;Location\r\n";
    for (int i = 0; i < 50000; ++i)
        bytes += "Capcom - Strider;\"S, " + QByteArray::number(i) + "\";Shelf 2\r\n";
    const CsvTable direct = ReadCsv(bytes);
    ASSERT_EQ(direct.records.size(), 50001u);
    const CsvTable shown = ReadCsvShowingProgress(bytes);
    EXPECT_FALSE(shown.stopped);
    EXPECT_EQ(shown.records, direct.records);
    EXPECT_EQ(shown.numbers, direct.numbers);

    std::vector<qint64> told;
    // Returning true lets the read go on: the first call leaves one entry (1 < 2), the second
    // leaves two and stops it.
    const CsvTable stopped = ReadCsv(bytes, [&](qint64 done, qint64 total) {
        told.push_back(done);
        EXPECT_EQ(total, bytes.size()); // the text is ASCII: one character a byte
        return told.size() < 2;
    });
    EXPECT_TRUE(stopped.stopped);
    EXPECT_TRUE(stopped.records.empty());
    // Exactly two: after the false answer the callback is not called again.
    ASSERT_EQ(told.size(), 2u);
    EXPECT_LT(told[0], told[1]);
}
