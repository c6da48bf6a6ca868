// DUVO measured as a user sees it: the real executable on an X display of its own (Xvfb), driven
// with XTest keys, each time taken from the input to the last change of the screen's pixels. Every
// operation runs pair by pair with a reference program (EndToEndRef) doing the plain thing with Qt
// and SQLite, and the table gives the medians, the median of the pairs' ratios and its spread.
//   EndToEndBench [--quick]
#include "bench/BenchData.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QThread>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

struct XScreen {
    Display* display = nullptr;
    Window root = 0;
    int width = 0, height = 0;

    // The screen's pixels.
    std::vector<uint32_t> Grab() const {
        std::vector<uint32_t> out;
        XImage* image = XGetImage(display, root, 0, 0, width, height, AllPlanes, ZPixmap);
        if (!image)
            return out;
        out.resize(static_cast<size_t>(width) * height);
        for (int y = 0; y < height; ++y)
            std::memcpy(&out[static_cast<size_t>(y) * width], image->data + static_cast<size_t>(y) * image->bytes_per_line,
                        static_cast<size_t>(width) * 4);
        XDestroyImage(image);
        return out;
    }
    // A change is more than a text cursor's blink.
    static bool Differ(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
        if (a.size() != b.size())
            return true;
        int n = 0;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i] && ++n > 64)
                return true;
        return false;
    }
    // The screen as a picture, when DUVO_E2E_SHOTS names a folder (to see what the keys did).
    void Shot(const QString& name) const {
        const QByteArray folder = qgetenv("DUVO_E2E_SHOTS");
        if (folder.isEmpty())
            return;
        XImage* image = XGetImage(display, root, 0, 0, width, height, AllPlanes, ZPixmap);
        if (!image)
            return;
        QImage(reinterpret_cast<const uchar*>(image->data), width, height, image->bytes_per_line,
               QImage::Format_RGB32)
            .save(QDir(QString::fromLocal8Bit(folder)).filePath(name + QStringLiteral(".png")));
        XDestroyImage(image);
    }
    void Key(KeySym sym, KeySym modifier = 0) const {
        const KeyCode mod = modifier ? XKeysymToKeycode(display, modifier) : 0;
        const KeyCode code = XKeysymToKeycode(display, sym);
        const bool shift = sym >= 'A' && sym <= 'Z';
        const KeyCode shiftCode = XKeysymToKeycode(display, XK_Shift_L);
        if (mod)
            XTestFakeKeyEvent(display, mod, True, 0);
        if (shift)
            XTestFakeKeyEvent(display, shiftCode, True, 0);
        XTestFakeKeyEvent(display, code, True, 0);
        XTestFakeKeyEvent(display, code, False, 0);
        if (shift)
            XTestFakeKeyEvent(display, shiftCode, False, 0);
        if (mod)
            XTestFakeKeyEvent(display, mod, False, 0);
        XFlush(display);
    }
    void Type(const QString& text) const {
        for (QChar c : text) {
            KeySym sym = c.unicode();
            if (c == QLatin1Char('/'))
                sym = XK_slash;
            else if (c == QLatin1Char('.'))
                sym = XK_period;
            else if (c == QLatin1Char('-'))
                sym = XK_minus;
            else if (c == QLatin1Char('_'))
                sym = XK_underscore;
            Key(sym);
            QThread::msleep(5);
        }
    }
    // From `from` to the last change of the screen, once it has not changed for `quietMs`; -1 when
    // nothing changed within `timeoutMs`.
    double Settle(Clock::time_point from, std::vector<uint32_t> before, int quietMs = 250, int timeoutMs = 20000,
                  bool changed = false) const {
        double last = changed ? 0 : -1;
        std::vector<uint32_t> seen = std::move(before);
        for (;;) {
            std::vector<uint32_t> now = Grab();
            const double at = MsSince(from);
            if (Differ(now, seen)) {
                seen = std::move(now);
                last = at;
            } else if (last >= 0 && at - last >= quietMs) {
                return last;
            }
            if (at > timeoutMs)
                return last;
        }
    }
    // Until the screen stays the same for `quietMs`.
    void Quiet(int quietMs = 300) const {
        const auto t = Clock::now();
        Settle(t, Grab(), quietMs, 30000, true);
    }
};

struct Figures {
    std::string what, reference;
    std::vector<double> op, ref;
    std::string goal;
    std::function<bool(double ms, double ratio)> met;
};

double Quantile(std::vector<double> v, double q) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const double at = q * (v.size() - 1);
    const size_t lo = static_cast<size_t>(at);
    const size_t hi = std::min(lo + 1, v.size() - 1);
    return v[lo] + (v[hi] - v[lo]) * (at - lo);
}

void Report(const Figures& f) {
    std::vector<double> ratios;
    for (size_t i = 0; i < std::min(f.op.size(), f.ref.size()); ++i)
        if (f.ref[i] > 0 && f.op[i] >= 0)
            ratios.push_back(f.op[i] / f.ref[i]);
    const double r = Quantile(ratios, 0.5);
    const double spread = r > 0 ? (Quantile(ratios, 0.75) - Quantile(ratios, 0.25)) / 2 / r * 100 : 0;
    const double ms = Quantile(f.op, 0.5);
    std::string goal = f.goal;
    if (f.met && !goal.empty())
        goal = std::string(f.met(ms, r) ? "met" : "MISSED") + " (" + goal + ")";
    if (f.reference.empty())
        std::printf("| %-52s | %8.1f | %-34s | %8s | %7s | %7s | %2zu | %s |\n", f.what.c_str(), ms, "", "", "", "",
                    f.op.size(), goal.c_str());
    else
        std::printf("| %-52s | %8.1f | %-34s | %8.1f | %6.2fx | ±%4.1f%% | %2zu | %s |\n", f.what.c_str(), ms,
                    f.reference.c_str(), Quantile(f.ref, 0.5), r, spread, f.op.size(), goal.c_str());
    std::fflush(stdout);
}

QString BuildDir() {
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral(".."));
}

long PeakKiB(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// One program on the display: started, its main window waited for, ended.
class Program {
public:
    Program(const XScreen& screen, const QString& exe, const QStringList& args, const QString& display, int settleMs)
        : screen_(screen) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.remove(QStringLiteral("QT_QPA_PLATFORMTHEME"));
        process_.setProcessEnvironment(env);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        std::vector<uint32_t> before = screen.Grab();
        const auto t = Clock::now();
        process_.start(exe, args);
        process_.waitForStarted();
        started_ = screen.Settle(t, std::move(before), 300, 60000) >= 0;
        // The checks the program runs behind its first window are not the operations' doing.
        QThread::msleep(static_cast<unsigned long>(settleMs));
        screen.Quiet();
    }
    ~Program() {
        process_.terminate();
        if (!process_.waitForFinished(10000)) {
            process_.kill();
            process_.waitForFinished();
        }
        screen_.Quiet(200);
    }
    bool Started() const { return started_; }
    qint64 Pid() const { return process_.processId(); }

private:
    const XScreen& screen_;
    QProcess process_;
    bool started_ = false;
};

// Input to the last pixel changed.
double Timed(const XScreen& s, const std::function<void()>& input, int quietMs = 250) {
    std::vector<uint32_t> before = s.Grab();
    const auto t = Clock::now();
    input();
    return s.Settle(t, std::move(before), quietMs);
}

// Input to `file` complete on disk (it appears whole: both programs write it aside, then rename).
double UntilFile(const std::function<void()>& input, const QString& file) {
    const auto t = Clock::now();
    input();
    while (!QFileInfo::exists(file)) {
        if (MsSince(t) > 30000)
            return -1;
        QThread::usleep(500);
    }
    return MsSince(t);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
    const QString display = QStringLiteral(":87");
    QProcess xvfb;
    xvfb.start(QStringLiteral("Xvfb"), {display, QStringLiteral("-screen"), QStringLiteral("0"),
                                        QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                                        QStringLiteral("tcp")});
    if (!xvfb.waitForStarted()) {
        std::printf("Xvfb could not be started (apt-get install xvfb)\n");
        return 1;
    }
    XScreen s;
    for (int i = 0; i < 100 && !s.display; ++i) {
        QThread::msleep(50);
        s.display = XOpenDisplay(display.toLatin1().constData());
    }
    if (!s.display) {
        std::printf("the display %s could not be opened\n", qPrintable(display));
        return 1;
    }
    s.root = DefaultRootWindow(s.display);
    s.width = DisplayWidth(s.display, DefaultScreen(s.display));
    s.height = DisplayHeight(s.display, DefaultScreen(s.display));
    // Without a window manager the keys go to the window under the pointer.
    XTestFakeMotionEvent(s.display, -1, 150, 100, 0);
    XFlush(s.display);

    const QString duvoBuilt = QDir(BuildDir()).filePath(QStringLiteral("app/DUVO"));
    const QString reference = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("EndToEndRef"));
    const int reps = quick ? 3 : 7;

    std::printf("\nEnd to end, the real executable on Xvfb with XTest keys, input to the last pixel changed "
                "(median of the pairs' ratios; spread = half the interquartile range):\n\n");
    std::printf("| %-52s | %8s | %-34s | %8s | %7s | %7s | %2s | %s |\n", "operation", "ms", "reference", "ms",
                "ratio", "spread", "n", "goal");
    std::printf("|%s|---:|%s|---:|---:|---:|---:|---|\n", std::string(54, '-').c_str(), std::string(36, '-').c_str());
    for (int boards : {10000, 100000}) {
        const QString label = boards == 10000 ? QStringLiteral("10,000 boards") : QStringLiteral("100,000 boards");
        const QString folder = QDir(QFileInfo(SampleDatabase(boards)).path()).filePath(QStringLiteral("e2e-%1").arg(boards));
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        const QString exe = QDir(folder).filePath(QStringLiteral("DUVO"));
        const QString db = QDir(folder).filePath(QStringLiteral("DUVO.db"));
        QFile::copy(duvoBuilt, exe);
        QFile::copy(SampleDatabase(boards), db);
        const int settle = boards >= 100000 ? 2500 : 600;
        const std::string at = ", " + label.toStdString();
        Figures open{"list open, painted" + at, "QSqlQueryModel + QTableView", {}, {}, "", {}};
        Figures first{"first search keystroke after the list painted" + at, "raw read of every comment", {}, {}, "", {}};
        Figures next{"a later search keystroke" + at, "raw read of every comment", {}, {}, "<= 150 ms",
                     [](double ms, double) { return ms <= 150; }};
        Figures exported{"export of every board, to the file complete" + at, "plain CSV of the same statement", {}, {}, "", {}};
        long peak = 0;
        if (boards == 10000)
            open.goal = "<= 0.7x", open.met = [](double, double r) { return r <= 0.7; };
        else
            first.goal = "<= 1.0x", first.met = [](double, double r) { return r <= 1.0; };
        for (int rep = 0; rep < reps; ++rep) {
            auto duvo = [&] {
                Program p(s, exe, {}, display, settle);
                if (!p.Started())
                    return;
                s.Shot(QStringLiteral("duvo-main"));
                s.Key(XK_p, XK_Alt_L); // the PCB menu
                s.Quiet();
                s.Shot(QStringLiteral("duvo-menu"));
                open.op.push_back(Timed(s, [&] { s.Key(XK_l); }));
                s.Shot(QStringLiteral("duvo-list"));
                s.Key(XK_f, XK_Control_L); // into the search field
                s.Quiet(150);
                first.op.push_back(Timed(s, [&] { s.Key(XK_i); }));
                next.op.push_back(Timed(s, [&] { s.Key(XK_c); }));
                s.Shot(QStringLiteral("duvo-search"));
                if (qEnvironmentVariableIsSet("DUVO_E2E_SHOTS"))
                    std::fprintf(stderr, "duvo %.0f %.0f %.0f\n", open.op.back(), first.op.back(), next.op.back());
                peak = std::max(peak, PeakKiB(p.Pid()));
            };
            auto ref = [&] {
                Program p(s, reference, {db}, display, settle);
                if (!p.Started())
                    return;
                open.ref.push_back(Timed(s, [&] { s.Key(XK_l); }));
                s.Shot(QStringLiteral("ref-list"));
                s.Key(XK_f, XK_Control_L);
                s.Quiet(150);
                first.ref.push_back(Timed(s, [&] { s.Key(XK_i); }));
                next.ref.push_back(Timed(s, [&] { s.Key(XK_c); }));
                s.Shot(QStringLiteral("ref-search"));
                if (qEnvironmentVariableIsSet("DUVO_E2E_SHOTS"))
                    std::fprintf(stderr, "ref %.0f %.0f %.0f\n", open.ref.back(), first.ref.back(), next.ref.back());
            };
            if (rep % 2 == 0) {
                duvo();
                ref();
            } else {
                ref();
                duvo();
            }
        }
        for (int rep = 0; rep < std::max(3, reps / 2); ++rep) {
            const QString out = QDir(folder).filePath(QStringLiteral("out.csv"));
            auto duvo = [&] {
                QFile::remove(out);
                Program p(s, exe, {}, display, settle);
                if (!p.Started())
                    return;
                s.Key(XK_f, XK_Alt_L); // the File menu
                s.Quiet();
                s.Key(XK_p); // "Export boards as CSV…": the file dialog
                s.Quiet(400);
                s.Key(XK_a, XK_Control_L);
                s.Type(out);
                s.Quiet(200);
                s.Shot(QStringLiteral("duvo-export"));
                exported.op.push_back(UntilFile([&] { s.Key(XK_Return); }, out));
                s.Shot(QStringLiteral("duvo-exported"));
            };
            auto ref = [&] {
                QFile::remove(db + QStringLiteral(".csv"));
                Program p(s, reference, {db}, display, settle);
                if (!p.Started())
                    return;
                exported.ref.push_back(UntilFile([&] { s.Key(XK_e, XK_Control_L); }, db + QStringLiteral(".csv")));
            };
            if (rep % 2 == 0) {
                duvo();
                ref();
            } else {
                ref();
                duvo();
            }
        }
        for (const Figures* f : {&open, &first, &next, &exported})
            Report(*f);
        std::printf("| %-52s | %8.0f | %-34s | %8s | %7s | %7s | %2s | %s |\n",
                    ("peak memory (VmHWM) after the searches, MiB" + at).c_str(), peak / 1024.0, "", "", "", "", "", "");
        QDir(folder).removeRecursively();
    }
    XCloseDisplay(s.display);
    xvfb.terminate();
    xvfb.waitForFinished();
    return 0;
}
