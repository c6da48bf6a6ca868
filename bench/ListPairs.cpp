/*
 * Measures the PCB list, the board editor and board removal against a reference doing comparable
 * work, and prints one Markdown table row for each comparison. RunListPairs picks the parts to
 * run; most of them open a session on a sample database and hand closures to Pair, which
 * alternates the two sides and passes the samples to Report. Figures that need a fresh process go
 * through a second run of the same executable: the parent starts it with a mode flag and a path,
 * ListPairsChild does the work, and the parent parses what it prints. The output of a child mode
 * and the code that parses it must therefore change together.
 */
#include "bench/ListPairs.h"

#include "app/DUVO.h"
#include "bench/BenchData.h"
#include "boards/FaultBoxes.h"
#include "boards/PcbDlg.h"
#include "boards/PcbListQuery.h"
#include "boards/PcbsDlg.h"
#include "boards/PcbListModel.h"
#include "db/FaultOptions.h"
#include "db/Schema.h"
#include "kit/sql/Session.h"
#include "kit/sql/Sql.h"
#include "kit/ui/Option.h"
#include "kit/ui/Seam.h"
#include "reports/BoardsExport.h"
#include "sample/SampleCollection.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QProcess>
#include <QTableView>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sqlite3.h>
#include <string>
#include <sys/resource.h>
#include <vector>

#ifdef DUVO_BENCH_QT_SQL
#include <QSqlDatabase>
#include <QSqlQueryModel>
#else
#include <QAbstractTableModel>
#endif

namespace {

using Clock = std::chrono::steady_clock;

// Uses the steady clock, so a change of the system time during a run cannot bend a figure. The
// result keeps fractions of a millisecond.
double MsSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// Until the window has painted what changed: the user sees nothing before.
void Paint() {
    // Handles the events already pending, paint requests among them, and returns without waiting
    // for new ones.
    QApplication::processEvents();
}

// Answers every question with its first button (Yes), runs no window.
class YesSeam : public kit::UiSeam {
public:
    int Prompt(const kit::PromptRequest&) override { return 0; }
};

// `op[i]` and `ref[i]` belong to the same pair and are milliseconds for one run, already divided
// by the batch. Callers fill this with positional braces, so the order of the fields must not
// change without changing every Pair call.
struct Figures {
    std::string what;
    std::vector<double> op, ref;
    double goalRatio = 0; // 0: none
    double goalMs = 0;    // 0: none
    std::string refName;
};

// Interpolates linearly between the two nearest sorted samples. For {1, 2, 4, 8} and q = 0.75,
// `at` is 2.25, so the result is 4 + (8 - 4) * 0.25 = 5. The vector is taken by value because it
// is sorted here, and it must not be empty, since `size() - 1` would wrap around.
double Quantile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    const double at = q * (v.size() - 1);
    const size_t lo = static_cast<size_t>(at);
    const size_t hi = std::min(lo + 1, v.size() - 1);
    return v[lo] + (v[hi] - v[lo]) * (at - lo);
}

std::vector<Figures> table;

// The ratio shown is the median of the pairs' ratios, not the ratio of the two medians beside it,
// so the columns need not divide out. With op {10, 30} and ref {10, 15} the ratios are 1 and 2,
// which gives 1.5x, while the medians are 20 and 12.5.
void Report(const Figures& f) {
    std::vector<double> ratios;
    for (size_t i = 0; i < f.op.size(); ++i)
        ratios.push_back(f.op[i] / f.ref[i]);
    const double r = Quantile(ratios, 0.5);
    // Half the interquartile range as a percentage of the median: quartiles of 1.10 and 1.30
    // around 1.20 give about 8.3%.
    const double spread = (Quantile(ratios, 0.75) - Quantile(ratios, 0.25)) / 2 / r * 100;
    const double ms = Quantile(f.op, 0.5), refMs = Quantile(f.ref, 0.5);
    std::string goal;
    // The ratio goal is held against the median ratio and the time goal against the median time. A
    // row with both reads like "met (<= 1.3x), MISSED (<= 50 ms)"; a row with neither leaves the
    // column empty.
    if (f.goalRatio > 0)
        goal += (r <= f.goalRatio ? "met" : "MISSED") + std::string(" (<= ") +
                QString::number(f.goalRatio).toStdString() + "x)";
    if (f.goalMs > 0)
        goal += (goal.empty() ? "" : ", ") + std::string(ms <= f.goalMs ? "met" : "MISSED") +
                " (<= " + QString::number(f.goalMs).toStdString() + " ms)";
    std::printf("| %-44s | %8.1f | %-30s | %8.1f | %6.2fx | ±%4.1f%% | %3zu | %s |\n", f.what.c_str(), ms,
                f.refName.c_str(), refMs, r, spread, f.op.size(), goal.c_str());
    // Shows each row as soon as it is measured, even when the output goes to a file or a pipe.
    std::fflush(stdout);
}

// Runs `op` and `ref` in turn, `reps` times, swapping which goes first at every pair so that a
// drift of the machine weighs on both alike. `before` runs untimed ahead of each op. A short
// operation is timed `batch` times over for each side of a pair, so that the machine's own jitter
// of a millisecond or two does not make up the ratio.
void Pair(Figures f, int reps, const std::function<void()>& before, const std::function<double()>& op,
          const std::function<double()>& ref, int batch = 1) {
    // What one side left for later (windows deleted once the event loop runs) is not the other's.
    auto settle = [] {
        // Deferred deletes are sent by type because processEvents alone does not reliably deliver
        // them outside a running event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    };
    // Settles twice: first so that what `before` left behind is not timed as part of `op`, then so
    // that what `op` left behind does not fall on the next run or on the reference.
    auto ops = [&] {
        double total = 0;
        for (int k = 0; k < batch; ++k) {
            before();
            settle();
            total += op();
            settle();
        }
        return total;
    };
    auto refs = [&] {
        double total = 0;
        for (int k = 0; k < batch; ++k)
            total += ref();
        return total;
    };
    for (int i = 0; i < reps; ++i) {
        double a = 0, b = 0;
        // Even pairs start with the op and odd ones with the reference. A whole batch of one side
        // runs before the other side starts.
        if (i % 2 == 0) {
            a = ops();
            b = refs();
        } else {
            b = refs();
            a = ops();
        }
        // The mean over the batch, so the table shows the time of a single run whatever the batch
        // size.
        f.op.push_back(a / batch);
        f.ref.push_back(b / batch);
    }
    // Printed before the next line moves `f` away.
    Report(f);
    table.push_back(std::move(f));
}

// The paint lies inside the measured span, so an operation that defers its drawing still pays for
// it.
double Timed(const std::function<void()>& fn) {
    const auto t = Clock::now();
    fn();
    Paint();
    return MsSince(t);
}

// Runs the statements one after the other and returns their total. Nothing is painted, as a raw
// fetch shows nothing.
double TimedRaw(kit::Session& s, const std::vector<kit::SqlStatement>& sts) {
    const auto t = Clock::now();
    for (const auto& st : sts)
        RawFetch(s.Handle(), st);
    return MsSince(t);
}

// An id of 0 means that no row was found.
struct Ids {
    int64_t dead = 0, faultA = 0, faultB = 0;
};

// Looks up by label the ids that the filter pairs use. If there were no 'Dead' state, `dead` would
// stay 0, the same argument that asks PcbListStatement for the list without a state filter.
Ids Find(kit::Session& s) {
    Ids ids;
    kit::Sql sql(s);
    sql.Execute(QStringLiteral("select ID from PCB_STATE where LABEL = 'Dead'"));
    ids.dead = sql.Fetch() ? sql[0].ToInt64() : 0;
    // The order makes the assignment stable: with both labels present, `faultA` is 'Graphics' and
    // `faultB` is 'Sound'.
    sql.Execute(
        QStringLiteral("select ID from PCB_FAULT where LABEL in ('Graphics', 'Sound') order by LABEL"));
    ids.faultA = sql.Fetch() ? sql[0].ToInt64() : 0;
    ids.faultB = sql.Fetch() ? sql[0].ToInt64() : 0;
    return ids;
}

// Sends the key events straight to the widget, so neither window focus nor the event queue plays a
// part, and the widget has handled them on return. The key code is 0, so the character travels in
// the event's text alone.
void Type(QWidget& w, QChar c) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(&w, &press);
    QApplication::sendEvent(&w, &release);
}

// The English locale fixes the thousands separator on every machine: "state filter" with 10000
// gives "state filter, 10,000 boards".
QString Label(const char* what, int boards) {
    return QStringLiteral("%1, %2 boards")
        .arg(QString::fromLatin1(what), QLocale(QLocale::English).toString(boards));
}

// After the opening pair, all pairs share one window, so each must start from a known state and
// leave one that suits the next. The references match the list only while its filters are what
// their statements say; keep this in mind when adding or reordering pairs.
void ListOperations(int boards, int reps) {
    const QString path = SampleDatabase(boards);
    kit::Session s;
    s.Open(path);
    UpgradeSchema(s); // the log's index, as the program's start adds it
    FaultOptions::DefineTickedFunction(s); // the fault filter's condition, for the raw fetches
    const Ids ids = Find(s);
    auto name = [&](const char* what) { return Label(what, boards).toStdString(); };
    // The whole list: state 0 and no faults mean no filter, and the last argument asks for the
    // ascending order.
    const kit::SqlStatement all = PcbListStatement(0, {}, true);
    // At 10,000 boards each side of a pair runs four times. With 40 pairs in a full run that makes
    // 160 openings of the window.
    const int batch = boards >= 100000 ? 1 : 4;

    {
        // Held outside the op so that closing the previous window falls into the untimed `before`.
        // The block ends before the shared window below is made.
        std::unique_ptr<PcbsDlg> dlg;
        Pair(
            // The goal is for large collections; at 10,000 boards the window's own making weighs more.
            {name("open, painted"), {}, {}, boards >= 100000 ? 1.3 : 0, 0, "raw fetch of the list statement"},
            reps, [&] { dlg.reset(); },
            [&] {
                return Timed([&] {
                    dlg = std::make_unique<PcbsDlg>(s);
                    dlg->show();
                });
            },
            [&] { return TimedRaw(s, {all}); }, batch);
    }
    PcbsDlg dlg(s);
    dlg.show();
    Paint();
    Pair(
        {name("state filter \"Dead\""), {}, {}, 0, 50, "raw fetch, state filter"}, reps,
        [&] {
            // Puts the full list back before each run; otherwise the second run would filter a
            // list that already shows the dead boards.
            dlg.DL_State.SetData(0);
            dlg.ApplyFilters();
            Paint();
        },
        [&] {
            return Timed([&] {
                dlg.DL_State.SetData(kit::Value(ids.dead));
                dlg.ApplyFilters();
            });
        },
        [&] { return TimedRaw(s, {PcbListStatement(ids.dead, {}, true)}); }, batch);
    // The mirror of the pair above: it starts filtered and times the return to the full list. Its
    // last op leaves the state at 0, which the fault pair needs for its references.
    Pair(
        {name("state filter back to \"All\""), {}, {}, 0, 50, "raw fetch of the list statement"}, reps,
        [&] {
            dlg.DL_State.SetData(kit::Value(ids.dead));
            dlg.ApplyFilters();
            Paint();
        },
        [&] {
            return Timed([&] {
                dlg.DL_State.SetData(0);
                dlg.ApplyFilters();
            });
        },
        [&] { return TimedRaw(s, {all}); }, batch);
    // Both faults must be among the window's options, as the pointers are used without a check.
    kit::Option* a = dlg.Faults().Find(ids.faultA);
    kit::Option* b = dlg.Faults().Find(ids.faultB);
    Pair(
        {name("two fault ticks"), {}, {}, 0, 50, "raw fetch, one then two faults"}, reps,
        [&] {
            b->setChecked(false);
            a->setChecked(false);
            Paint();
        },
        [&] {
            // Both ticks fall into one span with a single paint at the end, and there is no
            // ApplyFilters call here, unlike with the state filter. The reference fetches the list
            // for the first fault and then for both.
            return Timed([&] {
                a->setChecked(true);
                b->setChecked(true);
            });
        },
        [&] {
            return TimedRaw(s, {PcbListStatement(0, {ids.faultA}, true),
                                PcbListStatement(0, {ids.faultA, ids.faultB}, true)});
        },
        batch);
    // The last op left both ticks on. The header pair's reference reads the unfiltered list, so
    // they have to go first.
    b->setChecked(false);
    a->setChecked(false);
    Paint();
    // Nothing is reset between runs, so each sort starts from the order the last one left. The
    // reference reads IsAscending at the moment it runs and asks for the direction the list does
    // not have then.
    Pair(
        {name("\"Game\" header"), {}, {}, 0, 50, "raw fetch, the other direction"}, reps, [] {},
        [&] { return Timed([&] { dlg.SortByColumn(0); }); },
        [&] { return TimedRaw(s, {PcbListStatement(0, {}, !dlg.IsAscending())}); }, batch);

    // Typing a word, each keystroke to the list painted with what it found; the reference is one
    // raw fetch of the list statement per keystroke.
    const QString word = QStringLiteral("ic23");
    dlg.ES_Search.setText(word); // the first search reads the logs; the goal is for the typing after
    dlg.FinishSearch();
    Paint();
    // Kept across all pairs, because Pair sees only the total for the word.
    double slowest = 0;
    // Carries no goal of its own: the goal is for the slowest single keystroke, printed in a
    // separate row below.
    Pair(
        {name("typing \"ic23\", 4 keystrokes"), {}, {}, 0, 0, "4 raw fetches of the list statement"}, reps,
        [&] {
            dlg.ES_Search.clear();
            Paint();
        },
        [&] {
            double total = 0;
            // Each keystroke is timed and painted separately, since one Timed around the loop
            // could not tell which was the slowest.
            for (QChar c : word) {
                const double one = Timed([&] {
                    Type(dlg.ES_Search, c);
                    dlg.FinishSearch();
                });
                slowest = std::max(slowest, one);
                total += one;
            }
            return total;
        },
        [&] {
            // One fetch for each letter of `word`: a word of another length needs another count
            // here and in the row's name and reference.
            return TimedRaw(s, {all, all, all, all});
        });
    // Held against the maximum, not a median, so a single slow keystroke in any pair misses the
    // goal.
    const double goal = boards >= 100000 ? 150 : 50;
    // Repeats Report's column widths with the reference columns left blank. The temporary byte
    // arrays behind `constData()` live until the whole printf statement ends, so the pointers stay
    // valid for the call.
    std::printf("| %-44s | %8.1f | %-30s | %8s | %7s | %6s | %3s | %s |\n",
                name("slowest keystroke to painted list").c_str(), slowest, "", "", "", "", "",
                slowest <= goal ? QStringLiteral("met (<= %1 ms)").arg(goal).toUtf8().constData()
                                : QStringLiteral("MISSED (<= %1 ms)").arg(goal).toUtf8().constData());
    dlg.ES_Search.clear();
    Paint();
}

// The first search of a window reads and folds every log comment.
void FirstSearch(int boards, int reps) {
    const QString path = SampleDatabase(boards);
    kit::Session s;
    s.Open(path);
    std::unique_ptr<PcbsDlg> dlg;
    Pair(
        {Label("first search (reads the logs)", boards).toStdString(),
         {},
         {},
         0,
         0,
         "raw fetch of every log comment"},
        reps,
        [&] {
            // A window gives only one first search, hence a new one for every run. The assignment
            // builds the new window before it destroys the old one, and neither is timed.
            dlg = std::make_unique<PcbsDlg>(s);
            dlg->show();
            Paint();
        },
        [&] {
            // Typed as soon as the list has painted: the logs are still being read.
            return Timed([&] {
                dlg->ES_Search.setText(QStringLiteral("ic23"));
                dlg->FinishSearch();
            });
        },
        [&] {
            return TimedRaw(s, {{QStringLiteral("select PCB_ID, ID, COMMENTARY from PCB_ACTION"), {}}});
        });
    dlg.reset();
}

// Removing boards from a copy of the collection: the two deletes, then the row out of the list.
void Removal(int boards, int reps) {
    // On a memory file system where there is one: the disk's own syncing is not the list's doing
    // and only blurs the ratio.
    const QString folder = QDir(QStringLiteral("/dev/shm")).exists()
                               ? QStringLiteral("/dev/shm")
                               : QFileInfo(SampleDatabase(boards)).path();
    const QString path = QDir(folder).filePath(QStringLiteral("duvo-bench-removals.db"));
    // QFile::copy does not overwrite, so a file left by an interrupted run would otherwise stay in
    // place with boards already missing.
    QFile::remove(path);
    QFile::copy(SampleDatabase(boards), path);
    kit::Session s;
    s.Open(path);
    UpgradeSchema(s);
    // Questions put through the seam are answered at once, so the timed removal waits for nobody.
    YesSeam yes;
    kit::SetUiSeam(&yes);
    PcbsDlg dlg(s);
    dlg.show();
    Paint();
    // The reference deletes boards from the end and reads the list again, as a list that keeps
    // nothing in memory must; the list deletes from the middle and takes the row out.
    int64_t next = boards;
    // Each pair takes boards away from both the middle and the end, so the collection shrinks as
    // it is measured. Over the 60 pairs of a full run that is about 120 of 100,000 boards, too few
    // to shift the figures.
    Pair(
        {Label("removal of a board", boards).toStdString(), {}, {}, 0, 50, "the deletes and a raw fetch"},
        reps, [&] { dlg.SetCurrentRow(dlg.TAB_pcbs.model()->rowCount() / 2); },
        [&] { return Timed([&] { dlg.RemovePcb(); }); },
        [&] {
            const auto t = Clock::now();
            kit::Transaction tr(s);
            kit::Sql sql(s);
            // The log entries go before their board, and one transaction covers both deletes, so
            // the reference pays for a single commit.
            sql.Execute(QStringLiteral("delete from PCB_ACTION where PCB_ID = ?"), {kit::Value(next)});
            sql.Execute(QStringLiteral("delete from PCB where ID = ?"), {kit::Value(next)});
            tr.Commit();
            --next;
            RawFetch(s.Handle(), PcbListStatement(0, {}, true)); // the reload a list from SQL would do
            return MsSince(t);
        });
    // `yes` is a local object, so the global pointer to it has to be cleared before this function
    // returns.
    kit::SetUiSeam(nullptr);
    s.Close();
    QFile::remove(path);
}

// The board editor on a board with 1,000 entries: at 100,000 boards against the same at 10,000.
QString Heavy(int boards, int64_t& board) {
    // Returns the path of a sample copy with one heavy board added and puts that board's id into
    // `board`, or 0 if none is tagged 'heavy'. The file is kept and reused by later runs, so a
    // change to its contents needs a new name, such as another number after "v".
    const QString path =
        QDir(QFileInfo(SampleDatabase(boards)).path()).filePath(QStringLiteral("heavy-%1-v1.db").arg(boards));
    if (!QFile::exists(path)) {
        // Built under a ".part" name and renamed once complete, so an interrupted build is never
        // taken for a finished file.
        QFile::copy(SampleDatabase(boards), path + QStringLiteral(".part"));
        AddHeavyBoard(path + QStringLiteral(".part"), 1000);
        QFile::rename(path + QStringLiteral(".part"), path);
    }
    // Serves the schema upgrade and the lookup; Editor opens the returned path in a session of its
    // own.
    kit::Session s;
    s.Open(path);
    UpgradeSchema(s);
    kit::Sql sql(s);
    sql.Execute(QStringLiteral("select ID from PCB where TAG = 'heavy'"));
    board = sql.Fetch() ? sql[0].ToInt64() : 0;
    return path;
}

// Both sides run the same code on a board of the same size, and only the collection around it
// differs. The goal of 1.15 thus says that ten times as many boards may slow the editor by 15% at
// most.
void Editor(int reps) {
    int64_t big = 0, small = 0;
    kit::Session sb, ss;
    sb.Open(Heavy(100000, big));
    ss.Open(Heavy(10000, small));
    // The dialog lives inside the timed function, so the figure covers building, loading, painting
    // and closing it. The inner Paint is needed because Timed's own comes after the dialog is
    // gone.
    auto open = [](kit::Session& s, int64_t id) {
        const double ms = Timed([&] {
            PcbDlg dlg(s);
            dlg.PrepareExisting(id);
            dlg.show();
            Paint();
        });
        return ms;
    };
    Pair(
        {"board editor, 1,000 entries, 100,000 boards", {}, {}, 1.15, 0, "the same at 10,000 boards"}, reps,
        [] {}, [&] { return open(sb, big); }, [&] { return open(ss, small); }, 4);
}

// --- Processes of their own.

QString Exe() {
    return QCoreApplication::applicationFilePath();
}

// Returns the one number the child prints: milliseconds for the `--first-` modes, but KiB for the
// `--peak-` ones. A child that does not start or does not end within 15 minutes gives -1, and
// output that is not a number gives 0.
double ChildMs(const QStringList& args) {
    QProcess p;
    p.start(Exe(), args);
    if (!p.waitForFinished(900000))
        return -1;
    return p.readAllStandardOutput().trimmed().toDouble();
}

// The peak of a process never falls again, which is why each memory figure comes from a child of
// its own. A line such as "VmHWM:   123456 kB" loses its six-character label, is trimmed and cut
// at the space, and gives 123456.
long PeakKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').value(0).toLong();
    // Used where there is no such file or line. Linux reports this value in KiB too.
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// As the program starts: the file opened, its schema brought up, the main window shown.
struct Started {
    // Declared before `main`, so the session outlives the window that uses it.
    kit::Session session;
    std::unique_ptr<DUVO> main;
    explicit Started(const char* path) {
        session.Open(QString::fromLocal8Bit(path));
        UpgradeSchema(session);
        main = std::make_unique<DUVO>(session);
        main->show();
        Paint();
    }
    ~Started() {
        main.reset();
    }
};

// The children measure their own time, so starting the process and showing the main window are not
// counted. With three runs to a side, the 15 pairs of a full run start 90 processes.
void FirstOpen(int reps) {
    const QString path = SampleDatabase(100000);
    Pair(
        {"first open of a process, 100,000 boards", {}, {}, 1.3, 0, "raw fetch, first in a process"}, reps,
        [] {},
        [&] {
            return ChildMs({QStringLiteral("--first-open"), path});
        },
        [&] {
            return ChildMs({QStringLiteral("--first-raw"), path});
        },
        3);
}

// The children report KiB, hence the divisions by 1024 for MiB. The list and the search at a
// million boards are both held against the same reference figure.
void Memory() {
    const QString path = MillionBoards();
    const double list = ChildMs({QStringLiteral("--peak-list"), path});
    const double reference = ChildMs({QStringLiteral("--peak-reference"), path});
    const double listSearched = ChildMs({QStringLiteral("--peak-search"), path});
#ifdef DUVO_BENCH_QT_SQL
    const char* what = "a plain QSqlQueryModel";
#else
    const char* what = "a plain vector-of-QVariant model (no Qt Sql here)";
#endif
    const QString hundred = SampleDatabase(100000);
    const double open = ChildMs({QStringLiteral("--peak-list"), hundred});
    const double searched = ChildMs({QStringLiteral("--peak-search"), hundred});
    std::printf("\nPeak memory at 100,000 boards with 1.5 million log entries: %.0f MiB with the list open, "
                "%.0f MiB after a search (the logs folded for the search)\n",
                open / 1024, searched / 1024);
    std::printf(
        "\nPeak memory, \"Pcbs list\" open on 1,000,000 boards: %.0f MiB; %s holding the same rows "
        "(with the state id and the fault text), in a table view: %.0f MiB; ratio %.2f (goal <= 1): %s\n",
        list / 1024, what, reference / 1024, list / reference, list <= reference ? "met" : "MISSED");
    for (const QString& db : {hundred, path}) {
        QProcess p;
        p.start(Exe(), {QStringLiteral("--peak-export"), db});
        p.waitForFinished(900000);
        // Four fields as `--peak-export` prints them: growth of the peak in KiB, file size in
        // bytes, milliseconds, and 1 for success. Output of any other shape prints no line.
        const QList<QByteArray> f = p.readAllStandardOutput().trimmed().split(' ');
        if (f.size() == 4)
            std::printf("Export of every board, %s: peak +%.1f MiB for a file of %.1f MB, %.0f ms%s\n",
                        db == path ? "1,000,000 boards" : "100,000 boards", f[0].toDouble() / 1024,
                        f[1].toDouble() / 1e6, f[2].toDouble(), f[3] == "1" ? "" : " (FAILED)");
    }
    std::printf("Peak memory after a first search on 1,000,000 boards: %.0f MiB; ratio to the reference %.2f "
                "(goal <= 0.7): %s\n",
                listSearched / 1024, listSearched / reference, listSearched <= 0.7 * reference ? "met" : "MISSED");
}

// The list statement's rows with the hidden values the list keeps.
const char* const kReferenceRows =
    "select PCB.ID, MAKER.MAKER_NAME, GAME.GAME_NAME, PCB_STATE.INK, PCB_STATE.PAPER, PCB_TYPE.LABEL, TAG, "
    "LOCATION.LABEL, PCB.PCB_STATE_ID, PCB.PCB_FAULT_OPTION from PCB "
    "left join GAME on pcb.game_id = game.id left join MAKER on game.maker_id = maker.id "
    "left join PCB_TYPE on pcb.pcb_type_id = pcb_type.id left join PCB_STATE on pcb.pcb_state_id = "
    "pcb_state.id "
    "left join LOCATION on pcb.location_id = location.id order by MAKER_NAME asc,GAME_NAME asc";

#ifndef DUVO_BENCH_QT_SQL
// Holds the rows in memory with no logic of its own. It sends no change signals, so `rows` must be
// filled before a view gets the model.
class PlainModel : public QAbstractTableModel {
public:
    std::vector<QVector<QVariant>> rows;
    int rowCount(const QModelIndex& = {}) const override { return static_cast<int>(rows.size()); }
    // Must match the columns selected by kReferenceRows and the loop that fills the rows in
    // PeakReference.
    int columnCount(const QModelIndex& = {}) const override { return 10; }
    QVariant data(const QModelIndex& i, int role) const override {
        return role == Qt::DisplayRole ? rows[i.row()][i.column()] : QVariant();
    }
};
#endif

// Starts the program as the list modes do, so the main window weighs on both sides of the memory
// ratio.
int PeakReference(const char* path) {
    Started started(path);
    QTableView view;
#ifdef DUVO_BENCH_QT_SQL
    {
        // Added without a connection name, so it becomes the default connection, which `setQuery`
        // uses below.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
        db.setDatabaseName(QString::fromLocal8Bit(path));
        db.open();
    }
    QSqlQueryModel model;
    model.setQuery(QString::fromLatin1(kReferenceRows));
    // The model fetches SQLite rows in blocks as they are needed. The loop pulls in all of them,
    // or the peak would cover just the first block.
    while (model.canFetchMore())
        model.fetchMore();
#else
    PlainModel model;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(started.session.Handle(), kReferenceRows, -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
        QVector<QVariant> row;
        // Integers stay integers and everything else is kept as text. A NULL column gives a null
        // pointer, which fromUtf8 turns into a null string.
        for (int c = 0; c < 10; ++c)
            row << (sqlite3_column_type(st, c) == SQLITE_INTEGER
                        ? QVariant(static_cast<qlonglong>(sqlite3_column_int64(st, c)))
                        : QVariant(
                              QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)))));
        model.rows.push_back(std::move(row));
    }
    sqlite3_finalize(st);
#endif
    view.setModel(&model);
    view.show();
    Paint();
    std::printf("%ld\n", PeakKiB());
    return 0;
}

} // namespace

// Takes exactly one mode flag and one database path. ChildMs parses the whole output as one
// number, so the modes it calls must print nothing else to standard output.
int ListPairsChild(int argc, char** argv) {
    if (argc != 3)
        return -1;
    const std::string mode = argv[1];
    if (mode == "--first-open") {
        // Done ahead of the timing, so that only the list window's own opening is measured, in a
        // process that has not opened one before.
        Started started(argv[2]);
        std::unique_ptr<PcbsDlg> dlg;
        const double ms = Timed([&] {
            dlg = std::make_unique<PcbsDlg>(started.session);
            dlg->show();
        });
        std::printf("%f\n", ms); // closing the window is not part of opening it
        return 0;
    }
    if (mode == "--first-raw") {
        // The same start as in `--first-open`, so the two figures differ only in the work timed
        // after it.
        Started started(argv[2]);
        std::printf("%f\n", TimedRaw(started.session, {PcbListStatement(0, {}, true)}));
        return 0;
    }
    if (mode == "--peak-list") {
        Started started(argv[2]);
        PcbsDlg dlg(started.session);
        dlg.show();
        Paint();
        std::printf("%ld\n", PeakKiB());
        return 0;
    }
    if (mode == "--peak-search") {
        Started started(argv[2]);
        PcbsDlg dlg(started.session);
        dlg.show();
        Paint();
        // Sets the whole word at once, as the peak is wanted here and not the time of each
        // keystroke.
        dlg.ES_Search.setText(QStringLiteral("ic23"));
        dlg.FinishSearch();
        Paint();
        std::printf("%ld\n", PeakKiB());
        return 0;
    }
    // Prints several lines of text to be read by a person, not the single number that ChildMs
    // expects.
    if (mode == "--typing") {
        // Each keystroke of a word typed once the logs are read: to the painted list.
        Started started(argv[2]);
        PcbsDlg dlg(started.session);
        dlg.show();
        Paint();
        // Gets the reading of the logs out of the way, so the keystrokes below measure filtering
        // and painting. The box is cleared afterwards so that the word starts from empty.
        const double first = Timed([&] {
            dlg.ES_Search.setText(QStringLiteral("x"));
            dlg.FinishSearch();
        });
        std::printf("first search, typed as the list painted: %.1f ms\n", first);
        dlg.ES_Search.clear();
        Paint();
        for (QChar c : QStringLiteral("ic23")) {
            const double ms = Timed([&] {
                Type(dlg.ES_Search, c);
                dlg.FinishSearch();
            });
            std::printf("%c %.1f ms, %d listed\n", c.toLatin1(), ms, dlg.List().rowCount());
        }
        std::printf("peak %ld KiB\n", PeakKiB());
        return 0;
    }
    if (mode == "--peak-export") {
        // The growth of the peak that "Export boards as CSV…" adds to the program's, and the file's size.
        Started started(argv[2]);
        // Taken once the main window is up. A peak of 80,000 KiB that rises to 84,096 gives 4,096,
        // shown as +4.0 MiB; an export that stays below the earlier peak gives 0.
        const long before = PeakKiB();
        const QString file = QDir(QFileInfo(QString::fromLocal8Bit(argv[2])).path()).filePath("export.csv");
        QString error;
        const auto t = Clock::now();
        const bool done = WriteAllBoards(started.session, file, error) == AllBoardsWrite::Done;
        const double ms = MsSince(t);
        // The order of these four fields is what Memory relies on. The file's size is read here,
        // before the file is removed.
        std::printf("%ld %lld %.0f %d\n", PeakKiB() - before, static_cast<long long>(QFileInfo(file).size()), ms,
                    done ? 1 : 0);
        QFile::remove(file);
        return 0;
    }
    if (mode == "--peak-reference")
        return PeakReference(argv[2]);
    return -1;
}

// DUVO_BENCH_ONLY="first-search,memory" measures only those parts.
bool Wanted(const char* part) {
    // With the variable unset every part runs. Names must match exactly and are not trimmed, so a
    // space after a comma keeps that part from running.
    const char* only = std::getenv("DUVO_BENCH_ONLY");
    return !only || QString::fromLatin1(only).split(QLatin1Char(',')).contains(QLatin1String(part));
}

// `reps` is the base count that the parts scale: in a full run the operations get 20 pairs at
// 100,000 boards and 40 at 10,000.
void RunListPairs(bool quick) {
    const int reps = quick ? 6 : 20;
    std::printf(
        "\n\"Pcbs list\", each operation paired with its reference (median of the pairs' ratios; spread = "
        "half the interquartile range of the ratios):\n\n");
    std::printf("| %-44s | %8s | %-30s | %8s | %7s | %6s | %3s | %s |\n", "operation", "ms", "reference",
                "ms", "ratio", "spread", "n", "goal");
    // Each run of dashes is two longer than its column's width, for the spaces around the text: 46
    // for a column of 44.
    std::printf("|%s|%s|%s|%s|%s|%s|%s|%s|\n", std::string(46, '-').c_str(), std::string(10, '-').c_str(),
                std::string(32, '-').c_str(), std::string(10, '-').c_str(), std::string(9, '-').c_str(),
                std::string(8, '-').c_str(), std::string(5, '-').c_str(), "---");
    if (Wanted("operations"))
        for (int boards : {10000, 100000})
            ListOperations(boards, boards >= 100000 ? reps : 2 * reps);
    // Short operations need more pairs for the same spread: a millisecond of the machine's own
    // noise weighs more on them.
    if (Wanted("first-search"))
        FirstSearch(100000, quick ? 5 : 11);
    if (Wanted("removal"))
        Removal(100000, 3 * reps);
    if (Wanted("editor"))
        Editor(3 * reps);
    if (Wanted("first-open"))
        FirstOpen(quick ? 3 : 15);
    // The mere presence of DUVO_BENCH_NO_MEMORY skips this part, whatever its value.
    if (!std::getenv("DUVO_BENCH_NO_MEMORY") && Wanted("memory"))
        Memory();
}

// The reference: prepare, bind, step every row and read every column, as the database gives them.
void RawFetch(sqlite3* db, const kit::SqlStatement& st) {
    const QByteArray text = st.text.toUtf8();
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, text.constData(), text.size(), &s, nullptr);
    // SQLite numbers parameters from 1, so `params[0]` is bound at index 1. Integers are bound as
    // integers and every other kind as text.
    for (size_t i = 0; i < st.params.size(); ++i) {
        // Lives for one turn of the loop only, so the text is bound with SQLITE_TRANSIENT, which
        // makes SQLite take its own copy.
        const QByteArray p = st.params[i].ToText().toUtf8();
        if (st.params[i].GetKind() == kit::Value::Kind::Int)
            sqlite3_bind_int64(s, static_cast<int>(i) + 1, st.params[i].ToInt64());
        else
            sqlite3_bind_text(s, static_cast<int>(i) + 1, p.constData(), p.size(), SQLITE_TRANSIENT);
    }
    const int n = sqlite3_column_count(s);
    // Volatile, so the compiler cannot drop the column reads whose cost is being measured.
    volatile long long sink = 0;
    while (sqlite3_step(s) == SQLITE_ROW)
        for (int c = 0; c < n; ++c) {
            // Reading the first byte is enough to make SQLite produce the text, and an empty text
            // still has its closing zero there. A NULL column gives a null pointer and is passed
            // over.
            if (sqlite3_column_type(s, c) == SQLITE_INTEGER)
                sink = sink + sqlite3_column_int64(s, c);
            else if (const unsigned char* t = sqlite3_column_text(s, c))
                sink = sink + t[0];
        }
    sqlite3_finalize(s);
}
