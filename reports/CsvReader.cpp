/*
 * Turns the bytes of a CSV file into a CsvTable. The bytes are decoded, the separator comes from a
 * "sep=" line or a guess, and one pass over the text gathers fields into records, each with its
 * row number. ReadCsvShowingProgress runs the same pass on a second thread, while the calling
 * thread keeps the progress bar going. The threads share a count and two flags, all atomic; the
 * table itself is plain and is handed on only after the join.
 */
#include "reports/CsvReader.h"

#include "kit/ui/Progress.h"
#include "reports/CsvWriter.h"

#include <QCoreApplication>
#include <QStringDecoder>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Reading and writing share one set of formula characters, so that a mark Field adds is one
// WithoutFormulaMark takes off.
bool IsFormulaStart(QChar c) {
    return CsvWriter::IsFormulaStart(c);
}

QString Decode(QByteArray bytes) {
    // Taken off before either decoding: as Windows-1252 these three bytes would become three
    // characters ahead of the first cell.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    // Stateless makes a sequence cut off at the end of the bytes an error, so that such text goes
    // to the fallback as well.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder ansi("windows-1252");
    if (ansi.isValid())
        return ansi.decode(bytes);
    return QString::fromLatin1(bytes);
}

// The separator the first record uses most, outside quotes; a comma when it has none.
QChar GuessSeparator(const QString& text) {
    int comma = 0, semicolon = 0, tab = 0;
    bool quoted = false;
    for (const QChar c : text) {
        // A doubled quote switches twice and so leaves the state as it was.
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted && (c == QLatin1Char('\n') || c == QLatin1Char('\r')))
            break;
        else if (!quoted && c == QLatin1Char(','))
            ++comma;
        else if (!quoted && c == QLatin1Char(';'))
            ++semicolon;
        else if (!quoted && c == QLatin1Char('\t'))
            ++tab;
    }
    // A comma wins a tie with either of the others, and a semicolon wins one with a tab: 2
    // semicolons, 2 tabs and 1 comma give a semicolon.
    if (semicolon > comma && semicolon >= tab)
        return QLatin1Char(';');
    if (tab > comma && tab > semicolon)
        return QLatin1Char('\t');
    return QLatin1Char(',');
}

// The apostrophe CsvWriter puts before a cell a spreadsheet would take for a formula.
QString WithoutFormulaMark(const QString& field) {
    if (!field.startsWith(QLatin1Char('\'')))
        return field;
    // The whole run of apostrophes has to end at a formula character: '=1 gives =1 and ''=1 gives
    // '=1, while '90s stays as it is.
    qsizetype i = 0;
    while (i < field.size() && field[i] == QLatin1Char('\''))
        ++i;
    return i < field.size() && IsFormulaStart(field[i]) ? field.mid(1) : field;
}

bool AllEmpty(const QStringList& fields) {
    for (const QString& f : fields)
        if (!f.isEmpty())
            return false;
    return true;
}

} // namespace

CsvTable ReadCsv(const QByteArray& bytes, const CsvProgress& progress) {
    CsvTable table;
    QString text = Decode(bytes);
    int number = 1;
    // Excel writes "sep=;" as a first line when asked to name its separator.
    if (text.startsWith(QLatin1String("sep=")) && text.size() >= 5 &&
        (text.size() == 5 || text[5] == QLatin1Char('\r') || text[5] == QLatin1Char('\n'))) {
        table.separator = text[4];
        int skip = 5;
        if (skip < text.size() && text[skip] == QLatin1Char('\r'))
            ++skip;
        if (skip < text.size() && text[skip] == QLatin1Char('\n'))
            ++skip;
        text.remove(0, skip);
        ++number;
    } else {
        table.separator = GuessSeparator(text);
    }
    const QChar sep = table.separator;
    QStringList fields;
    QString field;
    bool quoted = false; // inside a quoted field
    bool fieldStarted = false;
    // Counts records, not lines of text: a record with line breaks inside quotes moves it on by
    // one. After a "sep=" line the first record is row 2.
    int recordNumber = number;
    bool tooWide = false;
    auto endField = [&] {
        // emplace keeps an entry that is already there, so a row with several such cells has one
        // reason.
        if (field.contains(QChar(0)))
            table.problems.emplace(recordNumber, QStringLiteral("a cell holds a NUL character"));
        fields << WithoutFormulaMark(field);
        field.clear();
        tooWide |= fields.size() > CsvTable::MaxColumns;
    };
    auto endRecord = [&] {
        endField();
        const qsizetype width = fields.size();
        if (!AllEmpty(fields)) {
            table.records.push_back(std::move(fields));
            // Goes in step with records: numbers[k] is the row of records[k]. With row 2 blank,
            // the numbers run 1, 3.
            table.numbers.push_back(recordNumber);
        }
        // The list was either moved from or still holds the empty fields of a dropped record; both
        // need a fresh one.
        fields = {};
        fields.reserve(width);
        fieldStarted = false;
        recordNumber = ++number;
    };
    const qsizetype n = text.size();
    const QStringView all(text);
    constexpr qsizetype ReportEvery = 1 << 18;
    qsizetype nextReport = ReportEvery;
    qsizetype i = 0;
    while (i < n && !tooWide) {
        if (progress && i >= nextReport) {
            // Counted from i, not from the last mark, because a single step can jump over a long
            // field.
            nextReport = i + ReportEvery;
            if (!progress(i, n)) {
                table = {};
                table.stopped = true;
                return table;
            }
        }
        const QChar c = text[i];
        if (quoted) {
            // Up to the next quote: the field's end, or the first of a doubled one.
            const qsizetype q = text.indexOf(QLatin1Char('"'), i);
            if (q < 0) {
                field += all.mid(i);
                i = n;
            } else if (q + 1 < n && text[q + 1] == QLatin1Char('"')) {
                // Copies the first quote of the pair and skips the second, so a""b is read as a"b
                // and the field stays open.
                field += all.mid(i, q + 1 - i);
                i = q + 2;
            } else {
                field += all.mid(i, q - i);
                quoted = false;
                i = q + 1;
            }
            continue;
        }
        if (c == QLatin1Char('"') && !fieldStarted) {
            quoted = true;
            fieldStarted = true;
            ++i;
        } else if (c == sep) {
            endField();
            fieldStarted = false;
            ++i;
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // CR LF is one line end; taken as two, it would push up the number of every later row.
            if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
                ++i;
            endRecord();
            ++i;
        } else {
            // Up to the next separator or line end; a quote inside an unquoted field is taken as it stands.
            qsizetype j = i + 1;
            while (j < n && text[j] != sep && text[j] != QLatin1Char('\r') && text[j] != QLatin1Char('\n'))
                ++j;
            field += all.mid(i, j - i);
            fieldStarted = true;
            i = j;
        }
    }
    // Has to come before the last endRecord, which moves recordNumber on.
    if (quoted)
        table.unclosedQuote = recordNumber;
    // Ends a last record that has no line end. After "a,b," the two fields already there bring in
    // the empty third one.
    if (!tooWide && (fieldStarted || !fields.isEmpty() || !field.isEmpty()))
        endRecord();
    // Tested after the last endRecord, since that one can also add the field too many.
    if (tooWide) {
        const QChar separator = table.separator;
        table = {};
        table.separator = separator;
        table.refused = QStringLiteral("row %1 has more than %2 columns: this is no list of boards.")
                            .arg(recordNumber)
                            .arg(CsvTable::MaxColumns);
    }
    return table;
}

CsvTable ReadCsvShowingProgress(const QByteArray& bytes) {
    constexpr int Steps = 1000;
    std::atomic<int> done{0};
    std::atomic<bool> stop{false}, finished{false};
    CsvTable table;
    std::thread reader([&] {
        table = ReadCsv(bytes, [&](qint64 at, qint64 total) {
            // In thousandths: 262144 of 1048576 characters gives 250.
            done = static_cast<int>(at * Steps / std::max<qint64>(total, 1));
            return !stop.load();
        });
        finished = true;
    });
    {
        kit::Progress progress(QStringLiteral("Reading the file…"));
        while (!finished) {
            // Cancel only raises the flag. The loop goes on until the reader sees it at its next
            // report and ends.
            if (!progress.Set(done, Steps))
                stop = true;
            // Painting goes on before the bar shows; input waits for the bar, which takes it.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    // The thread writes to table and the flags by reference, so it must have ended before they go
    // out of scope.
    reader.join();
    return table;
}
