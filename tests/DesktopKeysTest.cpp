// The real executable on a real X display with a window manager, driven by the keyboard alone
// (xdotool), as a user without a mouse would: what only a real desktop shows.
#include "db/Schema.h"
#include "kit/sql/Session.h"
#include "kit/sql/Sql.h"
#include "tests/support/Desktop.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class DesktopKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QString exe = qEnvironmentVariable("DUVO_EXE");
        ASSERT_FALSE(exe.isEmpty()) << "DUVO_EXE names the built executable";
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QFile::copy(exe, root.filePath("DUVO")));
        kit::Session s;
        ASSERT_TRUE(s.Open(Db()));
        ASSERT_EQ(UpgradeSchema(s), ""); // DUVO adds the default rows at its start
        ASSERT_TRUE(s.Execute("insert into MAKER(ID, MAKER_NAME) values(1, 'Capcom'), (2, 'Zéta Games')"));
        ASSERT_TRUE(s.Execute("insert into GAME(ID, MAKER_ID, GAME_NAME) values(1, 1, 'Strider'), "
                              "(2, 2, 'Star Blaster'), (3, 2, 'Moon Runner'), (4, 1, 'Mooncrest')"));
    }
    QString Db() const { return root.filePath("DUVO.db"); }

    // Starts DUVO on `desktop` and gives its main window the focus.
    void Start(QProcess& p, Desktop& desktop) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("DISPLAY", desktop.name);
        env.insert("XDG_RUNTIME_DIR", root.path());
        // Under AddressSanitizer, the X libraries' own faults are not DUVO's.
        if (env.contains("ASAN_OPTIONS"))
            env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS")
                                           .replace("strict_string_checks=1", "strict_string_checks=0")
                                           .replace("detect_leaks=1", "detect_leaks=0"));
        p.setProcessEnvironment(env);
        p.start(root.filePath("DUVO"), QStringList{});
        ASSERT_TRUE(p.waitForStarted());
        // A loaded machine (the whole suite in parallel) may take long to bring the window up.
        const QString main = desktop.WaitForWindow("^DUVO 1.0$", 90000);
        ASSERT_FALSE(main.isEmpty()) << "no main window; shown: "
                                     << desktop.Tool({"search", "--onlyvisible", "--name", "."}).toStdString()
                                     << "; DUVO " << (p.state() == QProcess::Running ? "running" : "ended") << ": "
                                     << p.readAllStandardOutput().toStdString()
                                     << p.readAllStandardError().toStdString();
        desktop.Tool({"windowactivate", "--sync", main});
    }

    std::vector<std::vector<kit::Value>> Boards() {
        kit::Session s;
        std::vector<std::vector<kit::Value>> out;
        kit::Sql sql(s);
        if (s.OpenReadOnly(Db()) && sql.Execute("select GAME_ID, PCB_FAULT_OPTION from PCB"))
            while (sql.Fetch())
                out.push_back(sql.GetRow());
        return out;
    }

    QTemporaryDir root;
};

// A new board from the keyboard: the game found by a word of its name, a fault ticked with the
// arrows and Space, OK with Enter.
TEST_F(DesktopKeysTest, ANewBoardFromTheKeyboardAlone) {
    Desktop desktop(true, "1280x800x24");
    if (desktop.name.isEmpty())
        GTEST_SKIP() << "needs Xvfb, openbox and xdotool";
    QProcess duvo;
    ASSERT_NO_FATAL_FAILURE(Start(duvo, desktop));
    desktop.Tool({"key", "--delay", "150", "alt+p", "l"});
    ASSERT_FALSE(desktop.WaitForWindow("^Pcbs list$").isEmpty());
    desktop.Tool({"key", "Insert"});
    ASSERT_FALSE(desktop.WaitForWindow("^New PCB$").isEmpty());

    // "runner" offers Moon Runner alone (a word inside the entry, not its first letters); Down and
    // Enter take it.
    desktop.Tool({"type", "--delay", "80", "runner"});
    desktop.Tool({"key", "--delay", "200", "Down", "Return"});
    // Seven fields on, the first fault; two Downs to the third, Space ticks it; more Downs stay.
    QStringList keys{"--delay", "120"};
    for (int i = 0; i < 7; ++i)
        keys << "Tab";
    keys << "Down"
         << "Down"
         << "space"
         << "Down"
         << "Down"
         << "Down"
         << "Down"
         << "Down";
    desktop.Tool(QStringList{"key"} + keys);
    desktop.Tool({"key", "--delay", "150", "Return"});
    // The board is stored on OK, before the list asks for a first analysis; No.
    const QString question = desktop.WaitForWindow("^DUVO$", 20000);
    desktop.Tool({"windowactivate", "--sync", question});
    desktop.Tool({"key", "--delay", "150", "alt+n"});

    const auto boards = Boards();
    ASSERT_EQ(boards.size(), 1u);
    EXPECT_EQ(boards[0][0], kit::Value(3)); // Moon Runner
    // Faults in label order: Controls, Doesn't boot, Graphics, ...: the third is ticked, only it.
    kit::Session s;
    kit::Sql third(s);
    ASSERT_TRUE(s.OpenReadOnly(Db()));
    ASSERT_TRUE(third.Execute("select ID from PCB_FAULT order by LABEL limit 1 offset 2"));
    ASSERT_TRUE(third.Fetch());
    const QString stored = boards[0][1].ToText();
    EXPECT_TRUE(stored.contains(QString("%1:1;").arg(third[0].ToInt64()))) << stored.toStdString();
    EXPECT_EQ(stored.count(":1;"), 1) << stored.toStdString();

    duvo.terminate();
    EXPECT_TRUE(duvo.waitForFinished(10000));
}

// File, Exit from the keyboard: the question, then OK (its default) ends the program with 0.
TEST_F(DesktopKeysTest, FileExitEndsTheProgram) {
    Desktop desktop(true, "1280x800x24");
    if (desktop.name.isEmpty())
        GTEST_SKIP() << "needs Xvfb, openbox and xdotool";
    QProcess duvo;
    ASSERT_NO_FATAL_FAILURE(Start(duvo, desktop));
    desktop.Tool({"key", "--delay", "150", "alt+f", "x"});
    const QString question = desktop.WaitForWindow("^DUVO$", 20000);
    ASSERT_FALSE(question.isEmpty()) << "no question";
    desktop.Tool({"windowactivate", "--sync", question});
    desktop.Tool({"key", "--delay", "150", "Return"});
    ASSERT_TRUE(duvo.waitForFinished(20000));
    EXPECT_EQ(duvo.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(duvo.exitCode(), 0);
}

} // namespace
