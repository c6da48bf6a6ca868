// The real executable, copied into a folder of its own and started from another working directory.
#include "kit/sql/Session.h"
#include "kit/sql/Sql.h"
#include "tests/support/Desktop.h"
#include "tests/support/TestDb.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <unistd.h>

namespace {

class ProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        exe = qEnvironmentVariable("DUVO_EXE");
        ASSERT_FALSE(exe.isEmpty()) << "DUVO_EXE names the built executable";
        ASSERT_TRUE(root.isValid());
        // The folders must be reachable by an unprivileged user for the read-only cases.
        QFile::setPermissions(root.path(), QFile::Permissions(0x7755));
        bin = root.filePath("bin");
        cwd = root.filePath("elsewhere");
        ASSERT_TRUE(QDir().mkpath(bin));
        ASSERT_TRUE(QDir().mkpath(cwd));
        ASSERT_TRUE(QFile::copy(exe, bin + "/DUVO"));
    }

    QString Db() const { return bin + "/DUVO.db"; }

    // Starts DUVO; with asNobody it runs as an unprivileged user, for whom read-only really is.
    // With a display, on that X display rather than offscreen.
    void Start(QProcess& p, bool asNobody = false, const QString& display = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (display.isEmpty()) {
            env.insert("QT_QPA_PLATFORM", "offscreen");
        } else {
            env.insert("QT_QPA_PLATFORM", "xcb");
            env.insert("DISPLAY", display);
            // Under AddressSanitizer, the X libraries' own faults are not DUVO's: the keyboard
            // library hands strndup a string without its end, and D-Bus keeps a buffer to the end.
            // The same code runs offscreen with every check in the other tests.
            if (env.contains("ASAN_OPTIONS"))
                env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS")
                                               .replace("strict_string_checks=1", "strict_string_checks=0")
                                               .replace("detect_leaks=1", "detect_leaks=0"));
        }
        env.insert("XDG_RUNTIME_DIR", root.path());
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(cwd);
        if (asNobody)
            p.start("setpriv", {"--reuid=nobody", "--regid=nogroup", "--clear-groups", bin + "/DUVO"});
        else
            p.start(bin + "/DUVO", QStringList{});
        ASSERT_TRUE(p.waitForStarted());
    }

    bool CanDropPrivileges() const {
        return geteuid() == 0 && !QStandardPaths::findExecutable("setpriv").isEmpty();
    }

    // Waits (bounded) until the main window's start has stored the default rows.
    bool WaitForDefaults() {
        for (int i = 0; i < 500; ++i) {
            if (QFile::exists(Db())) {
                kit::Session s;
                kit::Sql sql(s);
                if (s.OpenReadOnly(Db()) && sql.Execute("select count(*) from PCB_FAULT") && sql.Fetch() &&
                    sql[0].ToInt() == 6)
                    return true;
            }
            QThread::msleep(20);
        }
        return false;
    }

    static void EndWithSigterm(QProcess& p) {
        p.terminate();
        ASSERT_TRUE(p.waitForFinished(10000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0);
    }

    static QByteArray Read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir root;
    QString exe, bin, cwd;
};

TEST_F(ProcessTest, FirstStartMakesTheDatabaseNextToTheExecutable) {
    QProcess p;
    Start(p);
    ASSERT_TRUE(WaitForDefaults());
    EndWithSigterm(p);
    EXPECT_TRUE(p.readAllStandardOutput().isEmpty());
    EXPECT_FALSE(QFile::exists(cwd + "/DUVO.db"));
    kit::Session s;
    ASSERT_TRUE(s.Open(Db()));
    kit::Sql sql(s);
    ASSERT_TRUE(sql.Execute("pragma integrity_check") && sql.Fetch());
    EXPECT_EQ(sql[0].ToText(), "ok");
    ASSERT_TRUE(sql.Execute("select count(*) from sqlite_master where type = 'index'") && sql.Fetch());
    EXPECT_EQ(sql[0].ToInt(), 19);
}

TEST_F(ProcessTest, UnopenableDatabaseIsReportedOnStandardOutput) {
    ASSERT_TRUE(QDir().mkpath(Db())); // a folder where the file should be: no one can open it
    QProcess p;
    Start(p);
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_EQ(p.readAllStandardOutput(), QByteArray("Can't create or open database file\n"));
}

TEST_F(ProcessTest, ForeignFileStartsAndStaysUnchanged) {
    const QByteArray notes("These are my repair notes, not a database.\n");
    QFile f(Db());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(notes);
    f.close();
    QProcess p;
    Start(p);
    EXPECT_FALSE(p.waitForFinished(1500)) << "ended early: " << p.readAllStandardError().toStdString();
    EndWithSigterm(p);
    EXPECT_EQ(Read(Db()), notes);
}

TEST_F(ProcessTest, ReadOnlyFolderWithoutDatabase) {
    if (!CanDropPrivileges() && geteuid() == 0)
        GTEST_SKIP() << "needs setpriv to test as an unprivileged user";
    QFile::setPermissions(bin, QFile::Permissions(0x5555));
    QProcess p;
    Start(p, geteuid() == 0);
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_EQ(p.readAllStandardOutput(), QByteArray("Can't create or open database file\n"));
    EXPECT_FALSE(QFile::exists(Db()));
}

TEST_F(ProcessTest, ReadOnlyDatabaseStartsAndIsNotWritten) {
    if (!CanDropPrivileges() && geteuid() == 0)
        GTEST_SKIP() << "needs setpriv to test as an unprivileged user";
    {
        QProcess first;
        Start(first);
        ASSERT_TRUE(WaitForDefaults());
        EndWithSigterm(first);
    }
    kit::Session s;
    ASSERT_TRUE(s.Open(Db()));
    kit::Sql(s).Execute("delete from PCB_TYPE"); // a start that could write would refill it
    s.Close();
    const QByteArray before = Read(Db());
    QFile::setPermissions(Db(), QFile::Permissions(0x4444));
    QFile::setPermissions(bin, QFile::Permissions(0x5555));
    QProcess p;
    Start(p, geteuid() == 0);
    EXPECT_FALSE(p.waitForFinished(1500)) << "ended early: " << p.readAllStandardOutput().toStdString();
    EndWithSigterm(p);
    EXPECT_EQ(Read(Db()), before);
}

TEST_F(ProcessTest, ASecondCopyOnTheSameCollectionSaysSoAndEndsWithZero) {
    Desktop display;
    if (display.name.isEmpty())
        GTEST_SKIP() << "needs Xvfb and xdotool";
    QProcess first;
    Start(first, false, display.name);
    ASSERT_TRUE(WaitForDefaults());
    const QString lock = Db() + ".lock";
    ASSERT_TRUE(QFile::exists(lock));
    // A copy that has run for an hour still holds its collection.
    QFile lockFile(lock);
    ASSERT_TRUE(lockFile.open(QIODevice::ReadWrite));
    ASSERT_TRUE(
        lockFile.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    lockFile.close();
    const QByteArray before = Read(Db());

    QProcess second;
    Start(second, false, display.name);
    // The box is the window titled after the executable; the main window's title is "DUVO 1.0".
    const QString box = display.Tool({"search", "--sync", "--onlyvisible", "--name", "^DUVO$"}, 30000);
    ASSERT_FALSE(box.isEmpty()) << "no box from the second copy";
    EXPECT_EQ(second.state(), QProcess::Running);
    display.Tool({"windowfocus", "--sync", box.split('\n').first()});
    display.Tool({"key", "Return"});
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(second.readAllStandardOutput().isEmpty());
    EXPECT_EQ(Read(Db()), before);
    EXPECT_EQ(first.state(), QProcess::Running) << "the first copy goes on";
    EXPECT_TRUE(QFile::exists(lock));
    EndWithSigterm(first);
    EXPECT_FALSE(QFile::exists(lock));
}

TEST_F(ProcessTest, TheLockOfAKilledCopyIsTakenOver) {
    QProcess first;
    Start(first);
    ASSERT_TRUE(WaitForDefaults());
    ::kill(static_cast<pid_t>(first.processId()), SIGKILL);
    ASSERT_TRUE(first.waitForFinished(10000));
    ASSERT_TRUE(QFile::exists(Db() + ".lock"));
    {
        kit::Session s;
        ASSERT_TRUE(s.Open(Db()));
        ASSERT_TRUE(kit::Sql(s).Execute("delete from PCB_FAULT")); // only a start that goes on refills it
    }
    QProcess next;
    Start(next);
    EXPECT_TRUE(WaitForDefaults()) << "the next start did not go on";
    EndWithSigterm(next);
}

} // namespace
