// The reports at size: the statistics window (shown at once, the longest the window leaves input
// waiting while the figures are read, the time until every chart is filled, beside the same four
// reads done in a row) and the list print (every board of the list to a PDF file: its time and the
// growth of the peak memory, beside the list alone), at 10,000 and 100,000 boards (and a million
// with --million); and the repair sheet of a board with 1,000 and 20,000 log entries.
#include "app/DUVO.h"
#include "bench/BenchData.h"
#include "boards/PcbsDlg.h"
#include "kit/sql/Session.h"
#include "reports/CollectionStatistics.h"
#include "reports/ListPrint.h"
#include "reports/PrintPreview.h"
#include "reports/RepairSheet.h"
#include "sample/SampleCollection.h"
#include "reports/StatisticsDlg.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPagedPaintDevice>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTimer>
#include <functional>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from, Clock::time_point to = Clock::now()) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// The process's peak and present resident memory, in MiB.
double Status(const char* field) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(static_cast<int>(qstrlen(field))).trimmed().split(' ').front().toDouble() / 1024;
    return 0;
}

// Starts the peak over from the present (Linux: 5 to clear_refs).
void ResetPeak() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

void Statistics(kit::Session& session, int boards) {
    // The reads one after the other, as the window did them before it showed.
    auto t = Clock::now();
    const QDate today = QDate::currentDate();
    CollectionStatistics::BoardsPerState(session);
    CollectionStatistics::BoardsPerFault(session);
    CollectionStatistics::EntriesPerMonth(session, today);
    CollectionStatistics::LongestUntested(session, today);
    const double inRow = Ms(t);

    t = Clock::now();
    StatisticsDlg dlg(session, today);
    dlg.show();
    QApplication::processEvents();
    const double shown = Ms(t);
    // Input every 5 ms while the figures come in: the longest wait for it to be answered.
    double longest = 0;
    auto last = Clock::now();
    QTimer tick;
    tick.setInterval(5);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longest = std::max(longest, Ms(last));
        last = Clock::now();
    });
    tick.start();
    while (dlg.IsReading())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double filled = Ms(t);
    std::printf("statistics, %d boards: window shown %.1f ms; every chart filled %.1f ms (the reads in a row "
                "%.1f ms); longest wait for input meanwhile %.1f ms\n",
                boards, shown, filled, inRow, longest);
}

// Every board of the list to a PDF file, its rows read from the grid page by page, beside the
// same print made from a copy of the whole list (as the print was made before).
void ListPrintOf(kit::Session& session, int boards, bool fromCopy) {
    PcbsDlg list(session);
    for (PcbColumns::Kind kind : {PcbColumns::State, PcbColumns::TestedLast, PcbColumns::Faults})
        list.ShowColumn(kind, true);
    const BoardReports::List shown = list.ShownList();
    const QString pdf = QDir::temp().filePath(QStringLiteral("duvo-list-bench.pdf"));
    auto run = [&](const char* what, const std::function<ListPrint()>& make) {
        ResetPeak();
        const double before = Status("VmRSS:");
        const auto t = Clock::now();
        const ListPrint print = make();
        QString error;
        int pages = 0;
        WritePdf(
            pdf, print.PageLayout(),
            [&](QPagedPaintDevice& p) {
                pages = print.PageCount(p);
                print.Print(p);
            },
            error);
        std::printf("list print %s, %d boards: %d pages, %.0f ms, %.1f MB file; peak memory +%.1f MiB over the "
                    "open list (%.1f MiB)%s\n",
                    what, boards, pages, Ms(t), QFileInfo(pdf).size() / 1e6, Status("VmHWM:") - before, before,
                    error.isEmpty() ? "" : qPrintable(QStringLiteral(" (") + error + QLatin1Char(')')));
        QFile::remove(pdf);
    };
    run("page by page", [&] {
        return ListPrint::OfGrid(*shown.view, shown.title, shown.filters, shown.count, shown.state);
    });
    // The print preview, as "Print list…" opens it: Qt's preview records every page to show it.
    {
        const ListPrint print = ListPrint::OfGrid(*shown.view, shown.title, shown.filters, shown.count, shown.state);
        ResetPeak();
        const double before = Status("VmRSS:");
        const auto t = Clock::now();
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageLayout(print.PageLayout());
        QPrintPreviewWidget preview(&printer);
        QObject::connect(&preview, &QPrintPreviewWidget::paintRequested, [&](QPrinter* p) { print.Print(*p); });
        preview.updatePreview();
        std::printf("list print preview, %d boards: %d pages, %.0f ms; peak memory +%.1f MiB\n", boards,
                    preview.pageCount(), Ms(t), Status("VmHWM:") - before);
    }
    if (fromCopy)
        run("from a copy", [&] { return ListPrint(ShownTable::Of(*shown.view), shown.title, shown.filters, shown.count); });
}

// The repair sheet of one board with `entries` log entries to a PDF file: its pages, its time and
// the growth of the peak memory, on a copy of the 10,000-board sample.
void RepairSheetOf(int entries) {
    const QString copy = QDir::temp().filePath(QStringLiteral("duvo-sheet-bench.db"));
    QFile::remove(copy);
    QFile::copy(SampleDatabase(10000), copy);
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    const long long id = AddHeavyBoard(copy, entries);
    {
        kit::Session session;
        if (id == 0 || !session.Open(copy))
            return;
        const QString pdf = QDir::temp().filePath(QStringLiteral("duvo-sheet-bench.pdf"));
        ResetPeak();
        const double before = Status("VmRSS:");
        const auto t = Clock::now();
        int pages = 0;
        {
            const RepairSheet sheet(session, id);
            QString error;
            WritePdf(
                pdf, DefaultPageLayout(), [&](QPagedPaintDevice& p) { pages = sheet.Print(p); }, error);
        }
        std::printf("repair sheet, %d log entries: %d pages, %.0f ms, %.1f MB file; peak memory +%.1f MiB\n",
                    entries, pages, Ms(t), QFileInfo(pdf).size() / 1e6, Status("VmHWM:") - before);
        const QByteArray keep = qgetenv("DUVO_BENCH_KEEP_PDF");
        if (!keep.isEmpty())
            QFile::rename(pdf, QString::fromLocal8Bit(keep) + QStringLiteral("-%1.pdf").arg(entries));
        QFile::remove(pdf);
    }
    QFile::remove(copy);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    kit::Session none; // the windows here open their own
    none.Open(QStringLiteral(":memory:"));
    DUVO main(none); // the date format, the report hooks
    for (int entries : {1000, 20000})
        RepairSheetOf(entries);
    if (argc > 1 && std::strcmp(argv[1], "--sheet") == 0)
        return 0;
    // --million: the list print of a million boards too (a few minutes).
    std::vector<int> sizes{10000, 100000};
    if (argc > 1 && std::strcmp(argv[1], "--million") == 0)
        sizes.push_back(1000000);
    for (int boards : sizes) {
        kit::Session session;
        if (!session.Open(boards == 1000000 ? MillionBoards() : SampleDatabase(boards)))
            return 1;
        Statistics(session, boards);
        ListPrintOf(session, boards, boards < 1000000);
    }
    return 0;
}
