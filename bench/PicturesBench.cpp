// Pictures measured: the board editor opened on a board with 50 photos beside the same board
// without any, and 20 photos of 4000 x 3000 added at once: the time until their thumbnails show
// and the longest the window leaves input waiting meanwhile.
#include "bench/BenchData.h"
#include "boards/PcbDlg.h"
#include "kit/sql/Session.h"
#include "kit/sql/Sql.h"
#include "pictures/PictureFile.h"
#include "pictures/PictureModel.h"
#include "pictures/PictureStore.h"
#include "pictures/PictureStrip.h"
#include "sample/SampleCollection.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QRandomGenerator>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

QString DataDir() {
    return QFileInfo(EmptyDatabase()).path();
}

// A photo as a phone takes it, 4000 x 3000: a lit board on a bench with parts, and the sensor's
// grain, which is what makes a real photo's JPEG large.
QByteArray Photo() {
    const QString path = QDir(DataDir()).filePath(QStringLiteral("photo-4000x3000-v1.jpg"));
    QFile cached(path);
    if (cached.open(QIODevice::ReadOnly))
        return cached.readAll();
    QImage image(4000, 3000, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient light(0, 0, 4000, 3000);
    light.setColorAt(0, QColor(40, 120, 70));
    light.setColorAt(1, QColor(15, 70, 40));
    p.fillRect(image.rect(), light);
    QRandomGenerator random(7);
    for (int i = 0; i < 400; ++i) {
        const QRect part(random.bounded(3900), random.bounded(2900), 60 + random.bounded(300),
                         40 + random.bounded(120));
        p.fillRect(part, QColor(20 + random.bounded(30), 20 + random.bounded(30), 25 + random.bounded(30)));
    }
    p.end();
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int n = static_cast<int>(random.bounded(17)) - 8;
            const QRgb c = line[x];
            line[x] = qRgb(std::clamp(qRed(c) + n, 0, 255), std::clamp(qGreen(c) + n, 0, 255),
                           std::clamp(qBlue(c) + n, 0, 255));
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    if (cached.open(QIODevice::WriteOnly))
        cached.write(bytes);
    return bytes;
}

// A collection of 1,000 boards and two more alike, each with a log of 30 entries: one without
// pictures, one with 50 photos.
struct PicturesCollection {
    kit::Session session;
    int64_t bare = 0;
    int64_t pictured = 0;
};

PicturesCollection& Collection() {
    static PicturesCollection c;
    if (c.session.IsOpen())
        return c;
    const QString path = QDir(DataDir()).filePath(QStringLiteral("pictures-v1.db"));
    if (!QFile::exists(path)) {
        const QString part = path + QStringLiteral(".part");
        QFile::remove(part);
        MakeSampleCollection(part, SampleSizes());
        AddHeavyBoard(part, 30);
        const int64_t pictured = AddHeavyBoard(part, 30);
        kit::Session s;
        s.Open(part);
        const PreparedPicture photo = PictureFile::Prepare({QStringLiteral("photo.jpg"), {}, Photo(), {}});
        kit::Transaction t(s);
        for (int i = 0; i < 50; ++i)
            PictureStore::Add(s, pictured, 0, photo);
        t.Commit();
        s.Close();
        QFile::rename(part, path);
    }
    c.session.Open(path);
    kit::Sql sql(c.session);
    sql.Execute(QStringLiteral("select ID from PCB where TAG = 'heavy' order by ID"));
    c.bare = sql.Fetch() ? sql[0].ToInt64() : 0;
    c.pictured = sql.Fetch() ? sql[0].ToInt64() : 0;
    return c;
}

void BM_EditorOpen(benchmark::State& state) {
    PicturesCollection& c = Collection();
    const int64_t board = state.range(0) == 0 ? c.bare : c.pictured;
    int shown = 0;
    for (auto _ : state) {
        const auto t = Clock::now();
        PcbDlg dlg(c.session);
        dlg.PrepareExisting(board);
        dlg.show();
        QApplication::processEvents(); // laid out and drawn, thumbnails decoded as they show
        state.SetIterationTime(Since(t));
        shown = dlg.Pictures().Model().Count();
    }
    state.counters["pictures"] = shown;
}

// The window's event loop is asked to answer every 5 ms; the longest it took beyond that is how
// long a key press or a click would have waited.
void BM_AddTwentyPhotos(benchmark::State& state) {
    PicturesCollection& c = Collection();
    const QByteArray photo = Photo();
    std::vector<PictureSource> sources;
    for (int i = 0; i < 20; ++i) {
        const QString path = QDir(DataDir()).filePath(QStringLiteral("photo-%1.jpg").arg(i));
        QFile f(path);
        if (!f.exists() && f.open(QIODevice::WriteOnly))
            f.write(photo);
        sources.push_back({QFileInfo(path).fileName(), path, {}, {}});
    }
    double firstTotal = 0, stallMax = 0;
    for (auto _ : state) {
        PcbDlg dlg(c.session);
        dlg.PrepareExisting(c.bare);
        dlg.show();
        QApplication::processEvents();
        PictureStrip& strip = dlg.Pictures();
        double first = -1, longest = 0;
        QElapsedTimer sinceTick;
        QTimer tick;
        tick.setInterval(5);
        const auto t = Clock::now();
        QObject::connect(&tick, &QTimer::timeout, [&] {
            longest = std::max(longest, sinceTick.nsecsElapsed() / 1e6 - 5);
            sinceTick.restart();
        });
        QObject::connect(&strip, &PictureStrip::PicturesChanged, [&] {
            if (first < 0)
                first = Since(t);
        });
        sinceTick.start();
        tick.start();
        strip.Add(sources);
        while (strip.IsAdding())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QApplication::processEvents(); // the last thumbnails drawn
        state.SetIterationTime(Since(t));
        tick.stop();
        firstTotal += first;
        stallMax = std::max(stallMax, longest);
        state.PauseTiming();
        kit::Sql(c.session).Execute(QStringLiteral("delete from PCB_PICTURE where PCB_ID = ?"), {c.bare});
        state.ResumeTiming();
    }
    state.counters["first_thumbnail_ms"] = firstTotal / static_cast<double>(state.iterations()) * 1e3;
    state.counters["longest_wait_for_input_ms"] = stallMax;
}

constexpr auto ms = benchmark::kMillisecond;
BENCHMARK(BM_EditorOpen)->Arg(0)->Arg(50)->UseManualTime()->Unit(ms);
BENCHMARK(BM_AddTwentyPhotos)->Iterations(3)->UseManualTime()->Unit(ms);

// Keeps the times for the table at the end.
class Reporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            times[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    {
        PcbDlg warm(Collection().session); // the first window of a process pays for fonts and styles
        warm.show();
        QApplication::processEvents();
    }
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto bare = reporter.times.find("BM_EditorOpen/0/manual_time");
    const auto pictured = reporter.times.find("BM_EditorOpen/50/manual_time");
    if (bare != reporter.times.end() && pictured != reporter.times.end())
        std::printf("\nEditor open, 50 photos / none: %.2fx   goal <= 2x: %s\n",
                    pictured->second / bare->second, pictured->second <= 2 * bare->second ? "met" : "MISSED");
    benchmark::Shutdown();
    return 0;
}
