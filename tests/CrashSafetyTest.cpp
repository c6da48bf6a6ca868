// A child process (this executable again, running the disabled child test) writes through DUVO's
// own windows in a loop, backing the collection up between rounds and once in the background as a
// start does, and is killed with SIGKILL at random moments; after every kill the file must be whole
// and hold every write the child had reported done, and every backup must be whole.
#include "app/DUVO.h"
#include "boards/ActionDlg.h"
#include "boards/FaultBoxes.h"
#include "boards/PcbDlg.h"
#include "boards/PcbsDlg.h"
#include "db/Backups.h"
#include "db/DefaultValues.h"
#include "db/Schema.h"
#include "db/StartCheck.h"
#include "kit/sql/Session.h"
#include "kit/sql/Sql.h"
#include "kit/ui/EditString.h"
#include "lists/MakerDlg.h"
#include "tests/support/BoardsFixture.h"
#include "tests/support/MenuPath.h"
#include "tests/support/Grids.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/UserInput.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <csignal>
#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <sqlite3.h>
#include <thread>
#include <unistd.h>

namespace {

// ---- the child

// One line per event on standard output, written at once so that a kill never splits it. The
// leading line break keeps it apart from whatever the test framework printed last.
void Report(const char* what, long serial = 0) {
    char line[64];
    const int n = std::snprintf(line, sizeof line, "\n@@ %s %ld\n", what, serial);
    if (::write(STDOUT_FILENO, line, static_cast<size_t>(n)) < 0)
        std::abort();
}

void ReportName(const char* what, const QString& name) {
    const QByteArray line = "\n@@ " + QByteArray(what) + ' ' + name.toUtf8() + '\n';
    if (::write(STDOUT_FILENO, line.constData(), static_cast<size_t>(line.size())) < 0)
        std::abort();
}

// A backup copies a few pages per step, each step announced like a write, so that kills land in
// the middle of a copy.
constexpr int PagesPerStep = 4;
bool AnnounceStep(int, int) {
    Report("sql");
    return true;
}

// Every statement that may write (everything but a select) is announced as it starts, so that
// the parent can kill the child in the middle of a transaction, or of its commit.
int AnnounceWrites(unsigned type, void*, void* statement, void*) {
    if (type != SQLITE_TRACE_STMT)
        return 0;
    const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
    while (sql && (*sql == ' ' || *sql == '\n' || *sql == '\t'))
        ++sql;
    if (sql && sqlite3_strnicmp(sql, "select", 6) != 0)
        Report("sql");
    return 0;
}

// PCB list, Create: a board with its initial analysis, an action linked to it and an earlier
// analysis added in the editor that opens next, and that editor confirmed with a test date.
void CreateBoard(QMenuBar& menu, long serial) {
    const QString n = QString::number(serial);
    ScriptedUi ui;
    ui.OnWindow("Pcbs list", [&](QDialog& w) {
        auto& list = dynamic_cast<PcbsDlg&>(w);
        ui.OnWindow("New PCB", [&](QDialog& w2) {
            auto& pcb = static_cast<PcbDlg&>(w2);
            ChooseEntry(pcb.DL_Game, "Capcom - Strider");
            ChooseEntry(pcb.DL_Type, "Original");
            ChooseEntry(pcb.DL_State, "Work in progress");
            ChooseEntry(pcb.DL_Location, "Attic");
            ChooseEntry(pcb.DL_Origin, "Swap meet");
            TypeInto(pcb.ES_Tag, "B" + n);
            pcb.Faults().BoxAt(static_cast<int>(serial % pcb.Faults().GetCount())).click();
            pcb.ok.click();
        });
        ui.Answer("Do you want to create an initial analysis ?", "Yes");
        ui.OnWindow("Analysis", [&](QDialog& w2) {
            if (!::testing::Test::HasFailure())
                Report("board", serial); // the question comes only after the insert
            auto& entry = static_cast<ActionDlg&>(w2);
            QTest::keyClicks(&entry.DE_Comment, "A" + n);
            entry.ok.click();
        });
        ui.OnWindow("Edit PCB", [&](QDialog& w2) {
            if (!::testing::Test::HasFailure())
                Report("analysis", serial);
            auto& pcb = static_cast<PcbDlg&>(w2);
            ui.OnWindow("Action", [&](QDialog& w3) {
                auto& entry = static_cast<ActionDlg&>(w3);
                QTest::keyClicks(&entry.DE_Comment, "L" + n);
                entry.ok.click();
            });
            pcb.Tree().SetCursor(1);
            ASSERT_TRUE(pcb.Tree().ChooseMenuItem("Link an action"));
            ASSERT_EQ(pcb.Tree().GetNodeCount(), 3);
            if (!::testing::Test::HasFailure())
                Report("action", serial);
            // An analysis dated before the others moves them down the log: the action's stored
            // parent number is rewritten in the same transaction.
            ui.OnWindow("Analysis", [&](QDialog& w3) {
                auto& entry = static_cast<ActionDlg&>(w3);
                entry.E_Time.setText("01/01/2000 10:00");
                QTest::keyClicks(&entry.DE_Comment, "E" + n);
                entry.ok.click();
            });
            ASSERT_TRUE(pcb.Tree().ChooseMenuItem("Add analysis"));
            ASSERT_EQ(pcb.Tree().GetNodeCount(), 4);
            if (!::testing::Test::HasFailure())
                Report("earlier", serial);
            pcb.D_LastTestDate.setText("05/03/2011");
            pcb.ok.click();
        });
        ASSERT_TRUE(list.ChooseMenuItem("Create"));
        if (!::testing::Test::HasFailure())
            Report("edit", serial);
        list.BTN_Close.click();
    });
    ASSERT_TRUE(ChooseMenuItem(menu, {"PCB", "PCB list"}));
}

// File, Makers: the one maker named "Mk ..." renamed to "Mk <serial>".
void RenameMaker(QMenuBar& menu, long serial) {
    const QString name = QStringLiteral("Mk %1").arg(serial);
    ScriptedUi ui;
    ui.OnWindow("Makers list", [&](QDialog& w) {
        auto& dlg = dynamic_cast<MakerDlg&>(w);
        int row = -1;
        for (int r = 0; r < tv::Count(dlg.TAB_maker); ++r)
            if (tv::Shown(dlg.TAB_maker, r, 0).startsWith("Mk "))
                row = r;
        ASSERT_GE(row, 0);
        dlg.TAB_maker.SetCurrentRow(row);
        ASSERT_TRUE(tv::Choose(dlg.TAB_maker, "Edit"));
        TypeInto(tv::EditorAt<kit::EditString>(dlg.TAB_maker, 0), name);
        QTest::keyClick(&tv::EditorAt<kit::EditString>(dlg.TAB_maker, 0), Qt::Key_Return);
        ASSERT_GE(tv::Find(dlg.TAB_maker, name, 0), 0);
        if (!::testing::Test::HasFailure())
            Report("maker", serial);
        dlg.BTN_Close.click();
    });
    ASSERT_TRUE(ChooseMenuItem(menu, {"File", "Makers"}));
}

} // namespace

// Run only by the parent below, with the database and the first serial in its environment.
TEST(CrashSafetyChild, DISABLED_WritesUntilKilled) {
    const QString path = qEnvironmentVariable("DUVO_CRASH_DB");
    ASSERT_FALSE(path.isEmpty());
    long serial = qEnvironmentVariable("DUVO_CRASH_SERIAL").toLong();
    // Opened as the program opens it at every start.
    kit::Session session;
    ASSERT_TRUE(session.Open(path));
    UpgradeSchema(session);
    InsertDefaultValues(session);
    session.ClearError();
    const Backups backups(path);
    {
        DUVO main(session);
        sqlite3_trace_v2(session.Handle(), SQLITE_TRACE_STMT, AnnounceWrites, nullptr);
        QMenuBar& menu = main.Menu();
        Report("ready");
        // The start's check and backup, on their own connection while the windows write.
        std::atomic<bool> stop{false};
        std::thread background([&] {
            StartCheckOptions options;
            options.now = QDateTime::currentDateTime();
            options.always = true;
            options.stop = &stop;
            options.progress = AnnounceStep;
            options.pagesPerStep = PagesPerStep;
            const StartCheckResult result = CheckAndBackUp(path, options);
            if (!result.backup.isEmpty())
                ReportName("backup", QFileInfo(result.backup).fileName());
        });
        // Bounded, should the parent never kill it.
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < 2000 && clock.elapsed() < 60000 && !HasFailure(); ++i, ++serial) {
            CreateBoard(menu, serial);
            if (!HasFailure())
                RenameMaker(menu, serial);
            QString error;
            const QString made = backups.MakeAutomatic(session, QDateTime::currentDateTime(), &error,
                                                       AnnounceStep, PagesPerStep);
            EXPECT_FALSE(made.isEmpty()) << error.toStdString();
            if (!HasFailure())
                ReportName("backup", QFileInfo(made).fileName());
        }
        stop = true;
        background.join();
    }
    if (HasFailure())
        Report("failed");
}

// ---- the parent

namespace {

// What the child reported done, by kind ("board", "analysis", "action", "earlier", "edit", "maker").
using Reports = std::map<std::string, std::set<long>>;

class CrashSafetyTest : public BoardsFixture {
protected:
    void SetUp() override {
        BoardsFixture::SetUp();
        ASSERT_TRUE(Exec("insert into MAKER(MAKER_NAME) values('Mk 0')"));
        renamed = session.GetInsertedId();
        makers = Scalar("select count(*) from MAKER").ToInt64();
        session.Close(); // from here on only the child and the checks open the file
    }

    // Starts a child whose serials begin at `first`.
    void StartChild(QProcess& child, long first) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_RUNTIME_DIR", dir.path());
        env.insert("DUVO_CRASH_DB", Path());
        env.insert("DUVO_CRASH_SERIAL", QString::number(first));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_also_run_disabled_tests", "--gtest_filter=CrashSafetyChild.*"});
        ASSERT_TRUE(child.waitForStarted(10000));
    }

    // Takes in every complete line the child has written; counts the announced write statements.
    void Take(QProcess& child, Reports& done, int& statements, bool& failed) {
        while (child.canReadLine()) {
            const QByteArray line = child.readLine().trimmed();
            output += line + '\n';
            if (!line.startsWith("@@ "))
                continue;
            const QList<QByteArray> parts = line.mid(3).split(' ');
            const std::string what = parts.value(0).toStdString();
            if (what == "sql")
                ++statements;
            else if (what == "failed")
                failed = true;
            else if (what == "backup")
                reportedBackups.insert(parts.value(1).toStdString());
            else if (what != "ready")
                done[what].insert(parts.value(1).toLong());
        }
    }

    // Lets the child run until it has announced `statements` write statements, then kills it.
    // Every report it wrote before dying counts as done.
    void RunAndKill(long first, int statements, Reports& done) {
        QProcess child;
        output.clear();
        StartChild(child, first);
        int seen = 0;
        bool failed = false;
        QElapsedTimer clock;
        clock.start();
        while (seen < statements && !failed && child.state() == QProcess::Running &&
               clock.elapsed() < 30000) {
            child.waitForReadyRead(1000);
            Take(child, done, seen, failed);
        }
        const bool running = child.state() == QProcess::Running;
        if (running)
            ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
        ASSERT_TRUE(child.waitForFinished(10000));
        child.setReadChannel(QProcess::StandardOutput);
        Take(child, done, seen, failed);
        const QString diagnostics = QString::fromUtf8(output + child.readAllStandardError()).right(4000);
        ASSERT_FALSE(failed) << diagnostics.toStdString();
        ASSERT_TRUE(running) << "the child ended by itself\n" << diagnostics.toStdString();
        ASSERT_GE(seen, statements) << "the child did not get on in time\n" << diagnostics.toStdString();
        EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    }

    // The file is whole and holds every reported write; no board has lost any of its log.
    void CheckFile(const Reports& done, long lastSerial) {
        ASSERT_EQ(Scalar("pragma integrity_check"), kit::Value("ok"));
        std::map<QString, int64_t> boardOf;
        std::map<int64_t, QDate> tested;
        for (const auto& row : Rows("select ID, TAG, LAST_TEST_DATE from PCB")) {
            if (row[1].ToText().startsWith('B')) {
                ASSERT_EQ(boardOf.count(row[1].ToText()), 0u)
                    << "two boards " << row[1].ToText().toStdString();
                boardOf[row[1].ToText()] = row[0].ToInt64();
                tested[row[0].ToInt64()] = row[2].ToDate();
            }
        }
        struct Entry {
            int64_t pcb, parent;
            int position; // 1-based, in log order
        };
        std::map<QString, Entry> entryOf;
        std::map<int64_t, int> logSize;
        for (const auto& row :
             Rows("select PCB_ID, PARENT_ID, COMMENTARY from PCB_ACTION order by PCB_ID, ACTION_DATE, ID")) {
            const int64_t pcb = row[0].ToInt64();
            const int position = ++logSize[pcb];
            entryOf[row[2].ToText()] = {pcb, row[1].ToInt64(), position};
            EXPECT_EQ(tested.count(pcb), 1u) << "an entry of no board: " << row[2].ToText().toStdString();
        }
        auto board = [&](long s) { return boardOf[QStringLiteral("B%1").arg(s)]; };
        for (long s : done.count("board") ? done.at("board") : std::set<long>{})
            EXPECT_NE(board(s), 0) << "board " << s << " was reported stored";
        for (long s : done.count("analysis") ? done.at("analysis") : std::set<long>{}) {
            ASSERT_EQ(entryOf.count(QStringLiteral("A%1").arg(s)), 1u) << "analysis " << s;
            const Entry& a = entryOf[QStringLiteral("A%1").arg(s)];
            EXPECT_EQ(a.pcb, board(s));
            EXPECT_EQ(a.parent, 0);
        }
        for (long s : done.count("action") ? done.at("action") : std::set<long>{}) {
            ASSERT_EQ(entryOf.count(QStringLiteral("L%1").arg(s)), 1u) << "action " << s;
            const Entry& l = entryOf[QStringLiteral("L%1").arg(s)];
            EXPECT_EQ(l.pcb, board(s));
            EXPECT_EQ(l.parent, entryOf[QStringLiteral("A%1").arg(s)].position) << "action " << s;
        }
        for (long s : done.count("earlier") ? done.at("earlier") : std::set<long>{}) {
            ASSERT_EQ(entryOf.count(QStringLiteral("E%1").arg(s)), 1u) << "earlier analysis " << s;
            EXPECT_EQ(entryOf[QStringLiteral("E%1").arg(s)].pcb, board(s));
        }
        for (long s : done.count("edit") ? done.at("edit") : std::set<long>{})
            EXPECT_EQ(tested[board(s)], QDate(2011, 3, 5)) << "edit of board " << s;
        // Every action still hangs under an entry of its own board.
        for (const auto& [comment, e] : entryOf) {
            if (e.parent != 0) {
                EXPECT_TRUE(e.parent >= 1 && e.parent <= logSize[e.pcb] && e.parent != e.position)
                    << comment.toStdString();
            }
        }
        // The renamed maker is one row, with the last reported name or a later one.
        EXPECT_EQ(Scalar("select count(*) from MAKER").ToInt64(), makers);
        const QString name = Scalar("select MAKER_NAME from MAKER where ID = ?", {renamed}).ToText();
        ASSERT_TRUE(name.startsWith("Mk ")) << name.toStdString();
        const long stored = name.mid(3).toLong();
        if (done.count("maker")) {
            EXPECT_GE(stored, *done.at("maker").rbegin());
        }
        EXPECT_LE(stored, lastSerial);
    }

    // Every backup in the folder is whole (a copy cut short never takes a backup's name), and none
    // reported complete is gone but those the newest ten pushed out.
    void CheckBackups() {
        const QDir folder(dir.filePath("backups"));
        const QStringList files = folder.entryList({"*.db"}, QDir::Files);
        // A kill between a copy taking its name and the removal of the oldest leaves one more,
        // removed by the next backup; two writers back up here (the start's check and the loop).
        EXPECT_LE(files.size(), Backups::Kept + 2);
        for (const QString& name : files) {
            kit::Session s;
            ASSERT_TRUE(s.OpenReadOnly(folder.filePath(name)));
            kit::Sql sql(s);
            ASSERT_TRUE(sql.Execute("pragma integrity_check") && sql.Fetch()) << name.toStdString();
            EXPECT_EQ(sql[0].ToText(), "ok") << name.toStdString();
        }
        EXPECT_GE(files.size(), std::min<int>(Backups::Kept, static_cast<int>(reportedBackups.size())));
        if (!folder.entryList({"*.part"}, QDir::Files).isEmpty())
            ++copiesCutShort;
    }

    int64_t renamed = 0;
    int64_t makers = 0;
    QByteArray output;
    std::set<std::string> reportedBackups;
    int copiesCutShort = 0; // kills that landed in the middle of a backup
};

} // namespace

TEST_F(CrashSafetyTest, KilledAtRandomMomentsTheFileStaysWholeWithEveryReportedWrite) {
    const unsigned seed = qEnvironmentVariableIsSet("DUVO_CRASH_SEED")
                              ? qEnvironmentVariable("DUVO_CRASH_SEED").toUInt()
                              : std::random_device{}();
    SCOPED_TRACE("DUVO_CRASH_SEED=" + std::to_string(seed));
    std::mt19937 random(seed);
    // One round of the child announces 15 write statements and the steps of a backup (some 20 more,
    // and as many again for the one in the background); a kill falls anywhere in its first three
    // rounds, the start included.
    std::uniform_int_distribution<int> killAfter(0, 120);
    Reports done;
    constexpr int Kills = 30;
    constexpr long SerialsPerChild = 10000;
    for (int kill = 0; kill < Kills && !HasFatalFailure(); ++kill) {
        const long first = (kill + 1) * SerialsPerChild;
        RunAndKill(first, killAfter(random), done);
        if (HasFatalFailure())
            break;
        CheckFile(done, first + SerialsPerChild - 1);
        CheckBackups();
    }
    EXPECT_GE(done["action"].size(), 5u) << "the kills came too early to test much";
    EXPECT_GE(reportedBackups.size(), 5u) << "too few backups were reported complete";
    EXPECT_GE(copiesCutShort, 1) << "too few kills landed during a backup";
    std::printf("%d of %d kills landed during a backup\n", copiesCutShort, Kills);
}
