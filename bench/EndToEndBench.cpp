// DUVO measured as a user sees it: the real executable on an X display of its own (Xvfb), driven
// with XTest keys, each time taken from the input to the last change of the screen's pixels. Every
// operation runs pair by pair with a reference program (EndToEndRef) doing the plain thing with Qt
// and SQLite, and the table gives the medians, the median of the pairs' ratios and its spread.
//   EndToEndBench [--quick] [--sizes=10000,100000,1000000] [--make-data]
// (DUVO_E2E_ONLY=list,export,statistics,first-start only those parts; --make-data only makes the sample collections of those sizes; a million takes a few minutes.)
#include "bench/BenchData.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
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
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
// A program that shows nothing in this time counts as not started. The first-start measurement
// also records this value as its time when no window appeared.
constexpr int kStartTimeout = 60000; // ms for a program's first window

// Times are kept as fractional milliseconds from a steady clock, so a change of the system's time
// during a run cannot disturb them.
double MsSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// The connection to the private X server, by which programs are driven and watched from outside.
// Timing rests on comparing whole screens: Grab takes the pixels, Differ decides whether two
// pictures count as different, and Settle repeats both until the screen rests. Because the whole
// screen is watched, only one measured program may be on it at a time.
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
        // The copy assumes four bytes a pixel, which the 24-bit screen set up in main gives. Rows
        // are copied one by one because bytes_per_line may be longer than the visible row.
        out.resize(static_cast<size_t>(width) * height);
        for (int y = 0; y < height; ++y)
            std::memcpy(&out[static_cast<size_t>(y) * width], image->data + static_cast<size_t>(y) * image->bytes_per_line,
                        static_cast<size_t>(width) * 4);
        // This frees the pixel data with the image, so it must come after the copy.
        XDestroyImage(image);
        return out;
    }
    // A change is more than a text cursor's blink.
    static bool Differ(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
        // A failed Grab gives an empty vector, so it differs from any real picture by its size.
        if (a.size() != b.size())
            return true;
        // Up to 64 differing pixels still count as the same screen; the 65th ends the comparison.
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
        // The QImage only wraps the X image's memory, so it has to be saved before the
        // XDestroyImage below.
        QImage(reinterpret_cast<const uchar*>(image->data), width, height, image->bytes_per_line,
               QImage::Format_RGB32)
            .save(QDir(QString::fromLocal8Bit(folder)).filePath(name + QStringLiteral(".png")));
        XDestroyImage(image);
    }
    // Presses and releases one key, holding `modifier` around it when one is given. The modifiers
    // go down before the key and come up after it in reverse order, so none stays held for the
    // next key.
    void Key(KeySym sym, KeySym modifier = 0) const {
        const KeyCode mod = modifier ? XKeysymToKeycode(display, modifier) : 0;
        const KeyCode code = XKeysymToKeycode(display, sym);
        // A capital letter shares its keycode with the small one, so the keycode alone would type
        // the small letter; Shift has to be held as well.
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
        // Xlib buffers requests. Without the flush the events could wait here while the caller's
        // clock is already running.
        XFlush(display);
    }
    // A click at (x, y) of `window`'s inside.
    void Click(Window window, int x, int y) const {
        // Fake pointer motion takes screen coordinates, so the window's own are translated first.
        // The pointer stays where the click was, and with no window manager later keys follow it;
        // a caller who needs the old target must move it back.
        Window child = 0;
        int sx = 0, sy = 0;
        XTranslateCoordinates(display, window, root, x, y, &sx, &sy, &child);
        XTestFakeMotionEvent(display, -1, sx, sy, 0);
        XTestFakeButtonEvent(display, 1, True, 0);
        XTestFakeButtonEvent(display, 1, False, 0);
        XFlush(display);
    }
    void Type(const QString& text) const {
        for (QChar c : text) {
            // For Latin-1 characters the keysym has the same number as the character, so letters
            // and digits need no table.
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
            // A short pause lets the program take in each key before the next.
            QThread::msleep(5);
        }
    }
    // From `from` to the last change of the screen, once it has not changed for `quietMs`; -1 when
    // nothing changed within `timeoutMs`.
    // `first`, when given, gets the first change.
    double Settle(Clock::time_point from, std::vector<uint32_t> before, int quietMs = 250, int timeoutMs = 20000,
                  bool changed = false, double* first = nullptr) const {
        // A `last` of -1 means no change yet, and quiet time does not count until there is one.
        // With `changed` set the screen counts as changed at 0, so a screen that never moves ends
        // the wait after `quietMs`.
        double last = changed ? 0 : -1;
        if (first)
            *first = -1;
        std::vector<uint32_t> seen = std::move(before);
        // There is no sleep between grabs, so the resolution is the cost of one grab and one
        // comparison. `seen` is replaced only when Differ says so; small changes therefore add up
        // against the last accepted picture until together they pass its limit.
        for (;;) {
            std::vector<uint32_t> now = Grab();
            const double at = MsSince(from);
            if (Differ(now, seen)) {
                seen = std::move(now);
                last = at;
                if (first && *first < 0)
                    *first = at;
            } else if (last >= 0 && at - last >= quietMs) {
                // The answer is the time of the last change, not the end of the wait: with changes
                // at 40 and 120 ms and a `quietMs` of 250, the loop ends at about 370 ms and
                // returns 120. A pause longer than `quietMs` in the middle of the work would end
                // the wait early, so callers with slow work must pass a larger one.
                return last;
            }
            // At the limit a screen that is still changing gives its latest change so far.
            if (at > timeoutMs)
                return last;
        }
    }
    // Until the screen stays the same for `quietMs`.
    void Quiet(int quietMs = 300) const {
        const auto t = Clock::now();
        // Only the waiting matters here, so the time is dropped. After 30 s it gives up even if
        // the screen still moves.
        Settle(t, Grab(), quietMs, 30000, true);
    }
    // The shown top-level window whose title holds `part`; 0 when there is none.
    Window Find(const char* part) const {
        // Only direct children of the root are searched. That suffices without a window manager,
        // since nothing wraps the programs' windows in frames of its own. The match is
        // case-sensitive, and the first one in stacking order, from the bottom, is taken.
        Window rootOut = 0, parent = 0, *children = nullptr;
        unsigned n = 0;
        Window found = 0;
        if (!XQueryTree(display, root, &rootOut, &parent, &children, &n))
            return 0;
        const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
        const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
        for (unsigned i = 0; i < n && !found; ++i) {
            XWindowAttributes a;
            if (!XGetWindowAttributes(display, children[i], &a) || a.map_state != IsViewable)
                continue;
            Atom type = 0;
            int format = 0;
            unsigned long items = 0, left = 0;
            unsigned char* name = nullptr;
            // The length is counted in units of four bytes, so up to 1,024 bytes of the title are
            // read. Xlib adds a zero byte after the data, which lets strstr run on it.
            if (XGetWindowProperty(display, children[i], netName, 0, 256, False, utf8, &type, &format, &items,
                                   &left, &name) == Success &&
                name) {
                if (std::strstr(reinterpret_cast<const char*>(name), part))
                    found = children[i];
                XFree(name);
            }
        }
        if (children)
            XFree(children);
        return found;
    }
    // How long the program of `window` takes to answer a ping of the window manager's: its event
    // loop's delay, the one every key and click waits for. -1 without an answer within 10 s.
    double Ping(Window window) const {
        // Each ping carries a new number, so a late answer to an earlier ping that ran out of time
        // is not taken for the answer to this one.
        static long stamp = 0;
        const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
        const Atom ping = XInternAtom(display, "_NET_WM_PING", False);
        XEvent e;
        std::memset(&e, 0, sizeof e);
        e.xclient.type = ClientMessage;
        e.xclient.window = window;
        e.xclient.message_type = protocols;
        e.xclient.format = 32;
        e.xclient.data.l[0] = static_cast<long>(ping);
        e.xclient.data.l[1] = ++stamp;
        e.xclient.data.l[2] = static_cast<long>(window);
        const auto t = Clock::now();
        XSendEvent(display, window, False, NoEventMask, &e);
        XFlush(display);
        while (MsSince(t) < 10000) {
            // The root's other events, such as windows being mapped or moved, arrive in the same
            // queue and are dropped here.
            while (XPending(display)) {
                XEvent reply;
                XNextEvent(display, &reply);
                if (reply.type == ClientMessage && reply.xclient.data.l[0] == static_cast<long>(ping) &&
                    reply.xclient.data.l[1] == stamp)
                    return MsSince(t);
            }
            QThread::usleep(200);
        }
        return -1;
    }
};

// One row of the table. `op` and `ref` are matched by index, each pair coming from the same
// repetition. The memory rows keep MiB or MB in the same vectors, so the values are not
// milliseconds everywhere. An empty `reference` leaves the comparison columns blank, and an empty
// `met` means no verdict.
struct Figures {
    std::string what, reference;
    std::vector<double> op, ref;
    std::string goal;
    std::function<bool(double ms, double ratio)> met;
};

// Takes the vector by value because it sorts it. Between two ranks the value is interpolated: for
// 10, 20, 30, 40 and q = 0.5, `at` is 1.5, so the result is 20 + 10 * 0.5 = 25. An empty vector
// gives 0.
double Quantile(std::vector<double> v, double q) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const double at = q * (v.size() - 1);
    const size_t lo = static_cast<size_t>(at);
    // At q = 1 `lo` is already the last index, so `hi` is held there.
    const size_t hi = std::min(lo + 1, v.size() - 1);
    return v[lo] + (v[hi] - v[lo]) * (at - lo);
}

// The ratio is the median of the pairs' ratios, not the ratio of the two medians, so that a change
// in the machine's load that falls on both halves of a pair largely cancels out.
void Report(const Figures& f) {
    std::vector<double> ratios;
    for (size_t i = 0; i < std::min(f.op.size(), f.ref.size()); ++i)
        if (f.ref[i] > 0 && f.op[i] >= 0)
            ratios.push_back(f.op[i] / f.ref[i]);
    const double r = Quantile(ratios, 0.5);
    // Half the interquartile range as a percentage of the median: ratios 0.6, 0.7 and 0.8 have
    // quartiles 0.65 and 0.75, so the spread is 0.10 / 2 / 0.7, about 7.1%.
    const double spread = r > 0 ? (Quantile(ratios, 0.75) - Quantile(ratios, 0.25)) / 2 / r * 100 : 0;
    const double ms = Quantile(f.op, 0.5);
    std::string goal = f.goal;
    if (f.met && !goal.empty())
        goal = std::string(f.met(ms, r) ? "met" : "MISSED") + " (" + goal + ")";
    if (f.reference.empty() || f.ref.empty())
        std::printf("| %-52s | %8.1f | %-34s | %8s | %7s | %7s | %2zu | %s |\n", f.what.c_str(), ms, "", "", "", "",
                    f.op.size(), goal.c_str());
    else
        std::printf("| %-52s | %8.1f | %-34s | %8.1f | %6.2fx | ±%4.1f%% | %2zu | %s |\n", f.what.c_str(), ms,
                    f.reference.c_str(), Quantile(f.ref, 0.5), r, spread, f.op.size(), goal.c_str());
    // Each row appears as soon as it is measured, even when the output goes to a pipe; a full run
    // is long.
    std::fflush(stdout);
}

QString BuildDir() {
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral(".."));
}

// The kernel's high-water mark of resident memory, which only rises during a process's life. It
// has to be read while the process runs; without a readable status file the result is 0.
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
    // Returns only once the window has settled, `settleMs` has passed for background work and the
    // screen is still again. `screen` is kept by reference and must outlive the program.
    Program(const XScreen& screen, const QString& exe, const QStringList& args, const QString& display, int settleMs)
        : screen_(screen) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // Keeps the desktop theme of whoever runs the benchmark from changing how the programs
        // look and load.
        env.remove(QStringLiteral("QT_QPA_PLATFORMTHEME"));
        process_.setProcessEnvironment(env);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The empty screen is taken before the clock starts, so neither the cost of the grab nor a
        // very early window is lost in the figure.
        std::vector<uint32_t> before = screen.Grab();
        const auto t = Clock::now();
        process_.start(exe, args);
        process_.waitForStarted();
        // A program that could not be started changes nothing on the screen, so this waits the
        // full kStartTimeout and leaves Started() false.
        settled_ = screen.Settle(t, std::move(before), 300, kStartTimeout, false, &shown_);
        started_ = settled_ >= 0;
        // The checks the program runs behind its first window are not the operations' doing.
        QThread::msleep(static_cast<unsigned long>(settleMs));
        screen.Quiet();
    }
    // Asks the program to end, and kills it after 10 s. The wait for a still screen keeps the
    // vanishing window from counting as a change in the next measurement.
    ~Program() {
        process_.terminate();
        if (!process_.waitForFinished(10000)) {
            process_.kill();
            process_.waitForFinished();
        }
        screen_.Quiet(200);
    }
    bool Started() const { return started_; }
    // From the start to the first change of the screen (a window shown), and to the last.
    double Shown() const { return shown_; }
    double Settled() const { return settled_; }
    qint64 Pid() const { return process_.processId(); }

private:
    const XScreen& screen_;
    QProcess process_;
    bool started_ = false;
    double shown_ = -1, settled_ = -1;
};

// Input to the last pixel changed.
double Timed(const XScreen& s, const std::function<void()>& input, int quietMs = 250) {
    // Grabbed before the clock starts, so that its cost is not part of the time and the picture
    // surely precedes the input.
    std::vector<uint32_t> before = s.Grab();
    const auto t = Clock::now();
    input();
    return s.Settle(t, std::move(before), quietMs);
}

// Input to `file` complete on disk (it appears whole: both programs write it aside, then rename).
double UntilFile(const std::function<void()>& input, const QString& file) {
    // `file` must not exist beforehand, or the wait ends at once; callers remove it first. The
    // check runs every half millisecond and gives up with -1 after five minutes.
    const auto t = Clock::now();
    input();
    while (!QFileInfo::exists(file)) {
        if (MsSince(t) > 300000)
            return -1;
        QThread::usleep(500);
    }
    return MsSince(t);
}


// "PCB, Statistics" from the main window: until the window is shown (its first pixels once it is
// mapped), until its charts stop changing, and the slowest answer to a ping meanwhile.
struct StatisticsTimes {
    double shown = -1, filled = -1, slowest = -1;
};

StatisticsTimes TimeStatistics(const XScreen& s) {
    // The menu is opened and left to settle before the clock starts, so only the choice of the
    // entry is timed.
    s.Key(XK_p, XK_Alt_L);
    s.Quiet();
    std::vector<uint32_t> seen = s.Grab();
    const auto t = Clock::now();
    s.Key(XK_s);
    StatisticsTimes out;
    Window window = 0;
    double last = -1;
    // A figure of a large collection may take seconds to read with nothing changing on the screen.
    const int quietMs = 5000;
    for (;;) {
        // Noted before the grab: a change counts as the window's first pixels only if the window
        // had been found in an earlier round. The closing menu, which also changes the screen, is
        // thus not taken for it.
        const bool mapped = window != 0;
        std::vector<uint32_t> now = s.Grab();
        const double at = MsSince(t);
        if (XScreen::Differ(now, seen)) {
            seen = std::move(now);
            last = at;
            if (mapped && out.shown < 0)
                out.shown = at;
        } else if (out.shown >= 0 && at - last >= quietMs) {
            // The charts count as filled only after 5 s without a change, and the figure is the
            // time of the last change, without those 5 s.
            break;
        }
        if (at > 120000)
            break;
        if (!window)
            window = s.Find("Statistics");
        // No grab is taken while a ping waits, so a slow answer also makes the `shown` and
        // `filled` times coarser.
        if (window)
            out.slowest = std::max(out.slowest, s.Ping(window));
        QThread::msleep(10);
    }
    out.filled = last;
    s.Shot(QStringLiteral("duvo-statistics"));
    s.Key(XK_Escape);
    s.Quiet();
    return out;
}

// Drops the log's index, as in a file from before it: the first start then builds it.
bool AsOlderFile(const QString& path) {
    // The handle is closed even when opening failed, since SQLite may hand one out along with the
    // error. A file that already lacks the index counts as a success.
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(path.toUtf8().constData(), &db) == SQLITE_OK &&
              sqlite3_exec(db, "drop index if exists \"IDX_PCB_ACTION$PCB_ID\"", nullptr, nullptr, nullptr) ==
                  SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

std::vector<int> Sizes(const char* list) {
    std::vector<int> out;
    for (const QString& n : QString::fromLatin1(list).split(QLatin1Char(','), Qt::SkipEmptyParts))
        out.push_back(n.toInt());
    return out;
}

// DUVO_E2E_ONLY=list,export,statistics,first-start measures only those.
bool Wanted(const char* part) {
    const QByteArray only = qgetenv("DUVO_E2E_ONLY");
    // Whole names are compared, so the list has to be written without spaces after the commas.
    return only.isEmpty() || only.split(',').contains(QByteArray(part));
}

QString Source(int boards) {
    return boards == 1000000 ? MillionBoards() : SampleDatabase(boards);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    bool quick = false;
    std::vector<int> sizes{10000, 100000};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quick") == 0)
            quick = true;
        else if (std::strncmp(argv[i], "--sizes=", 8) == 0)
            sizes = Sizes(argv[i] + 8);
        else if (std::strcmp(argv[i], "--make-data") == 0) {
            // Runs as soon as the flag is met, with the sizes known so far, so --sizes has to
            // stand before --make-data.
            for (int boards : sizes)
                std::printf("%s\n", qPrintable(Source(boards)));
            return 0;
        } else {
            std::printf("usage: EndToEndBench [--quick] [--sizes=10000,100000,1000000] [--make-data]\n");
            return 2;
        }
    }
    // A display of its own: the first number no other X server holds.
    QString display;
    // The same QProcess is started again for each number tried. A server still running after half
    // a second has its display; the loop then ends because `display` is set.
    QProcess xvfb;
    for (int n = 87; n < 140 && display.isEmpty(); ++n) {
        if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
            continue;
        xvfb.start(QStringLiteral("Xvfb"), {QStringLiteral(":%1").arg(n), QStringLiteral("-screen"), QStringLiteral("0"),
                                            QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                                            QStringLiteral("tcp")});
        if (!xvfb.waitForStarted()) {
            std::printf("Xvfb could not be started (apt-get install xvfb)\n");
            return 1;
        }
        // One that finds the number taken after all ends at once.
        if (!xvfb.waitForFinished(500))
            display = QStringLiteral(":%1").arg(n);
    }
    if (display.isEmpty()) {
        std::printf("no free X display\n");
        return 1;
    }
    XScreen s;
    // The server may not accept connections yet, so opening is tried for up to 5 s, 100 times at
    // 50 ms.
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
    // The answers to pings go to the root window.
    XSelectInput(s.display, s.root, SubstructureNotifyMask | StructureNotifyMask);
    // Without a window manager the keys go to the window under the pointer.
    XTestFakeMotionEvent(s.display, -1, 150, 100, 0);
    XFlush(s.display);

    const QString duvoBuilt = QDir(BuildDir()).filePath(QStringLiteral("app/DUVO"));
    const QString reference = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("EndToEndRef"));

    std::printf("\nEnd to end, the real executable on Xvfb with XTest keys, input to the last pixel changed "
                "(median of the pairs' ratios; spread = half the interquartile range; memory in MiB):\n\n");
    std::printf("| %-52s | %8s | %-34s | %8s | %7s | %7s | %2s | %s |\n", "operation", "ms", "reference", "ms",
                "ratio", "spread", "n", "goal");
    std::printf("|%s|---:|%s|---:|---:|---:|---:|---|\n", std::string(54, '-').c_str(), std::string(36, '-').c_str());
    for (int boards : sizes) {
        const bool million = boards >= 1000000;
        const QString label = QLocale(QLocale::English).toString(boards) + QStringLiteral(" boards");
        const QString source = Source(boards);
        // Each size works in a folder of its own on copies, so the programs never write to the
        // sample collection that later runs reuse. What an interrupted run left there is removed
        // first.
        const QString folder = QDir(QFileInfo(source).path()).filePath(QStringLiteral("e2e-%1").arg(boards));
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        // DUVO is started without arguments, with the collection beside it as DUVO.db; the
        // reference program is given that path instead.
        const QString exe = QDir(folder).filePath(QStringLiteral("DUVO"));
        const QString db = QDir(folder).filePath(QStringLiteral("DUVO.db"));
        QFile::copy(duvoBuilt, exe);
        QFile::copy(source, db);
        // Work behind the first window takes longer on a larger file, so the wait before measuring
        // grows with it.
        const int settle = million ? 6000 : boards >= 100000 ? 2500 : 600;
        const int reps = million ? (quick ? 2 : 3) : (quick ? 3 : 7);
        const std::string at = ", " + label.toStdString();
        Figures open{"list open, painted" + at, "QSqlQueryModel + QTableView", {}, {}, "", {}};
        Figures first{"first search keystroke after the list painted" + at, "raw read of every comment", {}, {}, "", {}};
        Figures next{"a later search keystroke" + at, "raw read of every comment", {}, {}, "<= 150 ms",
                     [](double ms, double) { return ms <= 150; }};
        Figures peak{"peak memory (VmHWM) after the searches, MiB" + at, "QSqlQueryModel list, searched", {}, {},
                     "", {}};
        Figures exported{"export of every board, to the file complete" + at, "plain CSV of the same statement", {}, {}, "", {}};
        Figures exportPeak{"export: growth of the peak memory, MiB" + at, "the file's size, MB", {}, {},
                           "<= 32 MiB", [](double mib, double) { return mib <= 32; }};
        Figures statsShown{"statistics: window shown" + at, "", {}, {}, "<= 100 ms",
                           [](double ms, double) { return ms <= 100; }};
        Figures statsFilled{"statistics: charts filled in" + at, "", {}, {}, "", {}};
        Figures statsInput{"statistics: slowest answer to input meanwhile" + at, "", {}, {}, "<= 100 ms",
                           [](double ms, double) { return ms <= 100; }};
        Figures firstStart{"first start of a file not opened before, window" + at, "a later start, window", {}, {},
                           "", {}};
        // Some goals hold at one size only and are filled in here. The comma makes the text and
        // its test one statement, so both depend on the `if`.
        if (boards == 10000)
            open.goal = "<= 0.7x", open.met = [](double, double r) { return r <= 0.7; };
        if (boards == 100000)
            first.goal = "<= 1.0x", first.met = [](double, double r) { return r <= 1.0; };
        if (million) {
            peak.goal = "<= 0.7x", peak.met = [](double, double r) { return r <= 0.7; };
            firstStart.goal = "<= 200 ms", firstStart.met = [](double ms, double) { return ms <= 200; };
        }
        // A part that is not wanted gets no repetitions, and its table rows are skipped below.
        for (int rep = 0; rep < (Wanted("list") ? reps : 0); ++rep) {
            auto duvo = [&] {
                Program p(s, exe, {}, display, settle);
                if (!p.Started())
                    return;
                s.Shot(QStringLiteral("duvo-main"));
                s.Key(XK_p, XK_Alt_L); // the PCB menu
                s.Quiet();
                s.Shot(QStringLiteral("duvo-menu"));
                // From the menu entry's key to the painted list; the opening of the menu was
                // waited out before.
                open.op.push_back(Timed(s, [&] { s.Key(XK_l); }));
                s.Shot(QStringLiteral("duvo-list"));
                s.Key(XK_f, XK_Control_L); // into the search field
                s.Quiet(150);
                // The two keys build up one search text, "i" and then "ic"; the reference gets the
                // same keys.
                first.op.push_back(Timed(s, [&] { s.Key(XK_i); }));
                next.op.push_back(Timed(s, [&] { s.Key(XK_c); }));
                s.Shot(QStringLiteral("duvo-search"));
                if (qEnvironmentVariableIsSet("DUVO_E2E_SHOTS"))
                    std::fprintf(stderr, "duvo %.0f %.0f %.0f\n", open.op.back(), first.op.back(), next.op.back());
                // Read last, so the peak covers the list and both searches, and while `p` still
                // lives, since the process ends with the lambda.
                peak.op.push_back(PeakKiB(p.Pid()) / 1024.0);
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
                peak.ref.push_back(PeakKiB(p.Pid()) / 1024.0);
            };
            // The order swaps on every repetition, so neither program always runs second with the
            // file already in the system's cache.
            if (rep % 2 == 0) {
                duvo();
                ref();
            } else {
                ref();
                duvo();
            }
        }
        if (Wanted("list"))
            for (const Figures* f : {&open, &first, &next, &peak})
                Report(*f);
        // These parts run less often than the list: 3 times, or 2 for a million boards. With 7
        // list repetitions, 7 / 2 gives 3; with --quick, 3 / 2 gives 1 and the lower bound raises
        // it to 3.
        const int fewer = std::max(million ? 2 : 3, reps / 2);
        for (int rep = 0; rep < (Wanted("export") ? fewer : 0); ++rep) {
            const QString out = QDir(folder).filePath(QStringLiteral("out.csv"));
            auto duvo = [&] {
                QFile::remove(out);
                Program p(s, exe, {}, display, settle);
                if (!p.Started())
                    return;
                // The File menu, by a click on its title (Alt+F is the home's search field).
                const Window main = s.Find("DUVO");
                if (!main)
                    return;
                s.Click(main, 18, 9);
                s.Quiet();
                s.Shot(QStringLiteral("duvo-file-menu"));
                s.Key(XK_p); // "Export boards as CSV…": the file dialog
                s.Quiet(400);
                // Back to the pointer's old place, where the keys go.
                XTestFakeMotionEvent(s.display, -1, 150, 100, 0);
                XFlush(s.display);
                // Selects whatever name the dialog proposes, so that the typed path replaces it.
                s.Key(XK_a, XK_Control_L);
                s.Type(out);
                s.Quiet(200);
                s.Shot(QStringLiteral("duvo-export"));
                // Taken with the dialog already open, so the growth leaves out what the start and
                // the dialog needed. An export that stays under the earlier peak shows 0.
                const long before = PeakKiB(p.Pid());
                exported.op.push_back(UntilFile([&] { s.Key(XK_Return); }, out));
                exportPeak.op.push_back((PeakKiB(p.Pid()) - before) / 1024.0);
                // The reference here is the size of the file just written, so the ratio column
                // reads as growth over output: 10 MiB of growth for a 50 MB file prints 0.20x.
                exportPeak.ref.push_back(static_cast<double>(QFileInfo(out).size()) / 1e6);
                s.Shot(QStringLiteral("duvo-exported"));
            };
            auto ref = [&] {
                QFile::remove(db + QStringLiteral(".csv"));
                Program p(s, reference, {db}, display, settle);
                if (!p.Started())
                    return;
                // The reference program writes beside its collection, under the collection's name
                // with ".csv" added.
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
        if (Wanted("export"))
            for (const Figures* f : {&exported, &exportPeak})
                Report(*f);
        for (int rep = 0; rep < (Wanted("statistics") ? fewer : 0); ++rep) {
            Program p(s, exe, {}, display, settle);
            if (!p.Started())
                continue;
            const StatisticsTimes t = TimeStatistics(s);
            statsShown.op.push_back(t.shown);
            statsFilled.op.push_back(t.filled);
            statsInput.op.push_back(t.slowest);
        }
        if (Wanted("statistics"))
            for (const Figures* f : {&statsShown, &statsFilled, &statsInput})
                Report(*f);
        for (int rep = 0; rep < (Wanted("first-start") ? fewer : 0); ++rep) {
            // QFile::copy does not overwrite, so the old file has to go first. Each repetition
            // needs a fresh copy because the first start changes the file.
            QFile::remove(db);
            QFile::copy(source, db);
            if (!AsOlderFile(db))
                break;
            bool shown = false;
            {
                // The inner block ends this program before the later start opens the same file.
                // For a million boards it is left running 15 s after its window, to finish its
                // background work.
                Program p(s, exe, {}, display, million ? 15000 : settle);
                s.Shot(QStringLiteral("duvo-first-start"));
                shown = p.Shown() >= 0;
                // A start without a window is entered at the full time limit, so it weighs on the
                // median instead of dropping out.
                firstStart.op.push_back(shown ? p.Shown() : kStartTimeout);
            }
            if (!shown) {
                // Nothing within the time allowed: the index was not built either, and a later
                // start would wait the same.
                firstStart.what += " (no window within 60 s)";
                break;
            }
            // The same file a second time, now with the index in place, gives this pair's
            // reference.
            Program later(s, exe, {}, display, settle);
            firstStart.ref.push_back(later.Shown());
        }
        if (Wanted("first-start"))
            Report(firstStart);
        QDir(folder).removeRecursively();
    }
    // The connection is closed while the server still runs; Xlib by default ends the whole process
    // when it finds its server gone.
    XCloseDisplay(s.display);
    xvfb.terminate();
    xvfb.waitForFinished();
    return 0;
}
