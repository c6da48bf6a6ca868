/*
 * Checks that a date written to the database in several forms, such as text, Julian day numbers
 * and Unix seconds, is understood as one and the same moment by the code that reads it. The
 * fixture stores one board per form, writing the raw value with plain SQL after the board is made.
 * The tests then read those boards through the editor, the repair sheet, the list and its
 * printout, the statistics, and a CSV export followed by an import. A last test does the same for
 * log entries, which carry a time as well. PDF output is checked through the text that the
 * external program pdftotext extracts.
 */
#include "app/DUVO.h"
#include "boards/PcbDlg.h"
#include "boards/PcbsDlg.h"
#include "reports/BoardsExport.h"
#include "reports/CollectionStatistics.h"
#include "reports/CsvReader.h"
#include "reports/ImportDlg.h"
#include "reports/PrintPreview.h"
#include "reports/RepairSheet.h"
#include "tests/support/BoardsFixture.h"
#include "tests/support/MenuPath.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/UserInput.h"

#include <QAction>
#include <QFile>
#include <QPagedPaintDevice>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidgetItemIterator>

namespace {

// What other programs store for one and the same day, 5 March 2011.
const struct {
    const char* what;
    // Holds text, a real or an integer, so that each form reaches the database with its own type.
    // 2455625.5 is midnight at the start of 5 March 2011, since Julian days begin at noon;
    // 1299283200 is that same midnight in UTC.
    kit::Value stored;
} Forms[] = {
    {"storage form", "2011-03-05"},        {"day first", "05/03/2011"},
    {"one-digit parts", "2011-3-5"},       {"Julian day", 2455625.5},
    {"Unix seconds", int64_t(1299283200)}, {"leading spaces", "  2011-03-05"},
    {"Julian day as text", "2455625.5"},
};
// Day first: a reader that took the month first would turn the stored "05/03/2011" into 3 May and
// show 03/05/2011 instead.
const QString Shown = "05/03/2011";

// Returns a value, so it can't use ASSERT: if pdftotext is missing or runs past 60 seconds, the
// expectation fails and the caller goes on with whatever text was read.
QString PdfText(const QString& path) {
    QProcess p;
    p.start("pdftotext", {"-enc", "UTF-8", path, "-"});
    EXPECT_TRUE(p.waitForFinished(60000));
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class StoredDatesTest : public BoardsFixture {
protected:
    void SetUp() override {
        BoardsFixture::SetUp();
        for (const auto& f : Forms) {
            const int64_t id = AddBoard(strider, Type("Original"), State("Dead"), shelf, f.what);
            // A direct update puts the raw form in the column, past any conversion the program's
            // own saving might make.
            EXPECT_TRUE(Exec("update PCB set LAST_TEST_DATE = ? where ID = ?", {f.stored, id}));
            boards.push_back(id);
        }
    }
    int Column(const std::vector<QStringList>& table, const QString& title) {
        const int c = static_cast<int>(table.at(0).indexOf(title));
        EXPECT_GE(c, 0) << title.toStdString();
        return c;
    }
    // Runs parallel to Forms: boards[i] holds the date stored as Forms[i], which lets a failure
    // name its form.
    std::vector<int64_t> boards;
};

// The same stored date reads the same in every place that shows or writes it.
TEST_F(StoredDatesTest, EveryStoredFormShowsAsTheSameDateEverywhere) {
    DUVO main(session);
    for (size_t i = 0; i < boards.size(); ++i) {
        PcbDlg editor(session);
        ASSERT_TRUE(editor.PrepareExisting(boards[i]));
        EXPECT_EQ(editor.D_LastTestDate.text(), Shown) << Forms[i].what;

        const RepairSheet sheet(session, boards[i]);
        QString error;
        const QString pdf = dir.filePath(QString("sheet%1.pdf").arg(i));
        ASSERT_TRUE(WritePdf(
            pdf, DefaultPageLayout(), [&](QPagedPaintDevice& p) { sheet.Print(p); }, error));
        EXPECT_TRUE(PdfText(pdf).contains(Shown)) << Forms[i].what;
    }

    PcbsDlg list(session);
    list.ShowColumn(PcbColumns::TestedLast, true);
    int tested = -1;
    for (int c = 0; c < list.TAB_pcbs.model()->columnCount(); ++c)
        if (list.TAB_pcbs.model()->headerData(c, Qt::Horizontal).toString() == "Tested last")
            tested = c;
    ASSERT_GE(tested, 0);
    ASSERT_EQ(list.TAB_pcbs.model()->rowCount(), static_cast<int>(boards.size()));
    for (int r = 0; r < list.TAB_pcbs.model()->rowCount(); ++r)
        EXPECT_EQ(list.ShownText(r, tested), Shown) << r;

    // The printed list, with the column shown.
    ScriptedUi ui;
    // The handler is set before the click that opens the preview. It saves the PDF from inside the
    // dialog, then returns Rejected to end it.
    ui.OnDialog("Print list", [&](QDialog& preview) {
        ui.ChooseFile("Save as PDF", dir.filePath("list.pdf"));
        preview.findChild<QAction*>("savePdf")->trigger();
        return int(QDialog::Rejected);
    });
    list.BTN_Print.click();
    // One date per printed row, so seven forms must give seven matches.
    EXPECT_EQ(PdfText(dir.filePath("list.pdf")).count(Shown), static_cast<int>(boards.size()));

    const auto untested = CollectionStatistics::LongestUntested(session, QDate(2026, 1, 1), 20);
    ASSERT_EQ(untested.boards.size(), boards.size());
    for (const auto& u : untested.boards)
        EXPECT_EQ(u.tested, QDate(2011, 3, 5)) << u.tag.toStdString();
}

// The export writes every form as a date the import reads back: nothing is lost on the way.
TEST_F(StoredDatesTest, ExportThenImportKeepsEveryDate) {
    std::vector<QStringList> table;
    ASSERT_TRUE(AllBoardsTable(session, table));
    const int tested = Column(table, "Tested last");
    // The first data row, below the header, sets the text that all the others must equal.
    const QString exported = table.at(1).at(tested);
    EXPECT_FALSE(exported.isEmpty());
    for (size_t r = 1; r < table.size(); ++r)
        EXPECT_EQ(table[r][tested], exported) << table[r].join('|').toStdString();

    QString error;
    ASSERT_TRUE(WriteCsvFile(dir.filePath("all.csv"), table, error)) << error.toStdString();
    // With the table emptied, the count at the end can come only from imported rows.
    ASSERT_TRUE(Exec("delete from PCB"));
    DUVO main(session);
    ScriptedUi ui;
    ui.ChooseFile("Import boards from CSV", dir.filePath("all.csv"));
    ui.OnWindow("Import boards", [&](QDialog& w) {
        auto& dlg = static_cast<ImportDlg&>(w);
        EXPECT_EQ(dlg.TAB_problems.model()->rowCount(), 0);
        // The answer to the closing message has to be in place before OK is clicked.
        static_cast<ScriptedUi*>(&kit::Ui())->Answer(QString("%1 boards imported.").arg(boards.size()), "OK");
        dlg.ok.click();
    });
    ASSERT_TRUE(ChooseMenuItem(main.Menu(), {"File", "Import boards from CSV…"}));
    EXPECT_EQ(Scalar("select count(*) from PCB where LAST_TEST_DATE = '2011-03-05'"),
              kit::Value(static_cast<int64_t>(boards.size())));
}

// Log entries dated by other programs: the tree's date column, the statistics' months.
TEST_F(StoredDatesTest, LogEntryDatesInOtherFormsShowInTheTreeAndCountInTheirMonth) {
    const struct {
        kit::Value stored;
        const char* shown;
    } entries[] = {
        {"2021-05-01T10:00:00", "01/05/2021 10:00:00"}, {"2021-05-02 10:00:00.250", "02/05/2021 10:00:00"},
        {"2021-5-3 10:00", "03/05/2021 10:00:00"},      {"04/05/2021 10:00", "04/05/2021 10:00:00"},
        {int64_t(1620122400), "04/05/2021 10:00:00"}, // Unix seconds, UTC
    };
    const int64_t pcb = boards.front();
    for (const auto& e : entries) {
        const int64_t id = AddEntry(pcb, 0, "2000-01-01", "entry");
        ASSERT_TRUE(Exec("update PCB_ACTION set ACTION_DATE = ? where ID = ?", {e.stored, id}));
    }
    PcbDlg editor(session);
    ASSERT_TRUE(editor.PrepareExisting(pcb));
    QStringList shown;
    // Starts at 1 because node 0 is not one of the entries.
    for (int n = 1; n < editor.Tree().GetNodeCount(); ++n)
        shown << editor.Tree().GetText(n, 1);
    QStringList expected;
    for (const auto& e : entries)
        expected << e.shown;
    // Both lists are sorted, so the tree's order doesn't matter, while the two entries that show
    // 04/05/2021 10:00:00 must still both be there.
    std::sort(shown.begin(), shown.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(shown, expected);

    int may = 0;
    // The 24 months ending in December 2021 start in January 2020, so May 2021 is among them.
    // Reading "04/05/2021" as 5 April would leave four entries in May.
    for (const auto& m : CollectionStatistics::EntriesPerMonth(session, QDate(2021, 12, 1)))
        if (m.month == QDate(2021, 5, 1))
            may = m.entries;
    EXPECT_EQ(may, 5);
}
