// The program's start on a collection folder, as GuiMain runs it: one copy per collection, the
// check of the file, the automatic backups, and restoring a backup from the start or the File menu.
#include "app/CollectionLock.h"
#include "app/DUVO.h"
#include "app/HomeView.h"
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include "app/GuiMain.h"
#include "db/Backups.h"
#include "kit/sql/Session.h"
#include "kit/sql/Sql.h"
#include "tests/support/BoardsFixture.h"
#include "tests/support/MenuPath.h"
#include "tests/support/ScriptedUi.h"

#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <csignal>
#include <functional>
#include <random>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

const QDateTime Day1(QDate(2026, 12, 21), QTime(9, 30));
const QDateTime Day2(QDate(2026, 12, 22), QTime(9, 30));

QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Rows of a select on a connection of its own; one text per row, the columns joined by "|".
QStringList Texts(const QString& path, const QString& select) {
    kit::Session s;
    EXPECT_TRUE(s.OpenReadOnly(path)) << path.toStdString();
    kit::Sql sql(s);
    QStringList out;
    if (!sql.Execute(select))
        return {QStringLiteral("error: ") + s.GetLastError()};
    while (sql.Fetch()) {
        QStringList row;
        for (int i = 0; i < sql.GetColumns(); ++i)
            row << sql[i].ToText();
        out << row.join(QLatin1Char('|'));
    }
    return out;
}

QString Integrity(const QString& path) {
    return Texts(path, QStringLiteral("pragma integrity_check")).join(QLatin1Char('\n'));
}

class StartUpTest : public BoardsFixture {
protected:
    void SetUp() override {
        BoardsFixture::SetUp();
        mine = AddBoard(strider, Type("Original"), State("Dead"), shelf, "Mine");
        // Enough of a repair log that the file has many pages of data.
        ASSERT_TRUE(Exec("begin"));
        for (int i = 0; i < 300; ++i)
            AddEntry(mine, 0, QStringLiteral("2012-01-01 10:%1:00").arg(i % 60, 2, 10, QChar('0')),
                     QString(200, QChar('a' + i % 26)));
        ASSERT_TRUE(Exec("commit"));
        CloseFixture();
    }

    void CloseFixture() {
        session.Close();
    }

    // Runs `change` on a connection of its own to the collection.
    void Change(const QStringList& statements) {
        kit::Session s;
        ASSERT_TRUE(s.Open(Path()));
        for (const QString& st : statements)
            ASSERT_TRUE(kit::Sql(s).Execute(st)) << s.GetLastError().toStdString();
    }

    QString Backups() const { return dir.filePath(QStringLiteral("backups")); }
    QString Backup(const QString& name) const { return Backups() + QLatin1Char('/') + name; }
    QStringList BackupFiles() const { return QDir(Backups()).entryList(QDir::Files, QDir::Name); }
    QStringList Tags(const QString& path) const {
        return Texts(path, QStringLiteral("select TAG from PCB order by TAG"));
    }

    // One start of the program on the folder, its clock at `when`.
    void Start(const QDateTime& when) {
        GuiMain(Path(), [when] { return when; });
    }

    // The next main window: once its start's checks are done, `then` runs in it and it is left.
    void ExpectMainWindow(std::function<void(DUVO&)> then = {}) {
        ui.OnMainWindow("DUVO 1.0", [then](QMainWindow& w) {
            WaitForStartChecks();
            if (then && w.isVisible())
                then(static_cast<DUVO&>(w));
            if (w.isVisible())
                w.close();
        });
    }

    static bool Choose(DUVO& w, const QString& item) {
        return ChooseMenuItem(w.Menu(), {"File", item});
    }

    // Random bytes over a page in the middle of the collection file.
    void Damage() {
        QByteArray bytes = Bytes(Path());
        const int page = 4096;
        std::mt19937 random(20110305);
        const int at = (bytes.size() / page / 2) * page;
        for (int i = 0; i < page; ++i)
            bytes[at + i] = static_cast<char>(random());
        Write(Path(), bytes);
    }

    int64_t mine = 0;
    ScriptedUi ui;
};

} // namespace

// The lock belongs to the file: a copy that reached it through another path holds it all the same.
TEST_F(StartUpTest, ASecondCopyOnTheSameFileWhateverItsPathSaysSoAndTouchesNothing) {
    ASSERT_TRUE(QDir().mkpath(dir.filePath("elsewhere")));
    const QString symlink = dir.filePath("elsewhere/link.db"), hardlink = dir.filePath("elsewhere/hard.db");
    ASSERT_TRUE(QFile::link(Path(), symlink));
    ASSERT_EQ(::link(Path().toUtf8().constData(), hardlink.toUtf8().constData()), 0);
    const QByteArray before = Bytes(Path());
    for (const QString& held : {Path(), symlink, hardlink, dir.filePath("elsewhere/../DUVO.db")}) {
        SCOPED_TRACE(held.toStdString());
        CollectionLock first(held);
        ASSERT_EQ(first.Take(), CollectionLock::Taken::Yes);
        ui.Answer("DUVO is already running with this collection.", "OK");
        Start(Day1);
        EXPECT_EQ(ui.Prompts().back().kind, kit::PromptKind::Information);
        EXPECT_EQ(Bytes(Path()), before);
        EXPECT_FALSE(QDir(Backups()).exists());
        // The other way round: the copy started through the link is the second one.
        ui.Answer("DUVO is already running with this collection.", "OK");
        GuiMain(hardlink, [] { return Day1; });
        EXPECT_EQ(Bytes(Path()), before);
        EXPECT_TRUE(QFile::exists(held + ".lock")) << "the first copy's note is its own";
    }
}

// What a lock file says when no copy holds the file: an empty or unreadable one is stale, as is
// one of this computer (its program was killed); another computer's asks.
TEST_F(StartUpTest, ALockLeftBehindIsTakenOverAndAnotherComputersAsks) {
    const QString lock = Path() + ".lock";
    const QString otherHost = "12345\nDUVO\nworkshop-pc\n2026-12-20T18:05:00\n";
    const QString question = "DUVO seems to be running with this collection on workshop-pc since 20/12/2026 "
                             "18:05. Open it all the same ?";
    struct Case {
        const char* name;
        QByteArray note;
        QString answer; // to the question; empty when none is asked
        bool opens;
    };
    const std::vector<Case> cases = {
        {"empty", "", "", true},
        {"unreadable", QByteArray("\x00\xff\xfe garbage", 12), "", true},
        {"this computer's", (QStringLiteral("999999\nDUVO\n") + QSysInfo::machineHostName() + "\n").toUtf8(), "",
         true},
        {"another computer's, not opened", otherHost.toUtf8(), "No", false},
        {"another computer's, opened all the same", otherHost.toUtf8(), "Yes", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(lock, c.note);
        const int before = ui.Prompts().size();
        if (!c.answer.isEmpty())
            ui.Answer(question, c.answer);
        if (c.opens)
            ExpectMainWindow();
        Start(Day1);
        ASSERT_EQ(ui.Prompts().size() - before, c.answer.isEmpty() ? 0 : 1);
        if (!c.answer.isEmpty()) {
            EXPECT_EQ(ui.Prompts().back().defaultButton, 1) << "No is the default";
        }
        // A copy that ran removed its own note; one that did not run leaves the other's.
        EXPECT_EQ(QFile::exists(lock), !c.opens);
    }
}

TEST_F(StartUpTest, ABackupIsTakenOnTheFirstStartOfEachDay) {
    struct Case {
        QDateTime when;
        QStringList backups; // afterwards
    };
    const std::vector<Case> cases = {
        {Day1, {"DUVO-2026-12-21-0930.db"}},
        {Day1.addSecs(8 * 3600), {"DUVO-2026-12-21-0930.db"}},
        {Day2.addSecs(-3600), {"DUVO-2026-12-21-0930.db", "DUVO-2026-12-22-0830.db"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when.toString().toStdString());
        ExpectMainWindow();
        Start(c.when);
        EXPECT_EQ(BackupFiles(), c.backups);
    }
    const QString backup = Backup("DUVO-2026-12-21-0930.db");
    EXPECT_EQ(Integrity(backup), "ok");
    EXPECT_EQ(Tags(backup), Tags(Path()));
    EXPECT_EQ(Texts(backup, "select count(*) from PCB_ACTION"), QStringList{"300"});
}

TEST_F(StartUpTest, TheNewestTenAutomaticBackupsAreKeptAndNothingElseIsRemoved) {
    ASSERT_TRUE(QDir().mkpath(Backups()));
    QStringList older;
    for (int day = 1; day <= 12; ++day)
        older << QStringLiteral("DUVO-2026-11-%1-2200.db").arg(day, 2, 10, QChar('0'));
    const QStringList others = {"DUVO-2026-01-01-1200-manual.db", "DUVO-before-restore-2026-01-02-1200.db",
                                "my own copy.db"};
    for (const QString& name : older + others)
        ASSERT_TRUE(QFile::copy(Path(), Backup(name)));
    ExpectMainWindow();
    Start(Day2);
    QStringList kept = others + older.mid(3) + QStringList{"DUVO-2026-12-22-0930.db"};
    kept.sort();
    EXPECT_EQ(BackupFiles(), kept);
}

// Which backup is newest goes by when it was written: with the clock set back (or backups named in
// the future), a new backup is named as the oldest, and rotation must not take it at once.
TEST_F(StartUpTest, BackupsAreOrderedByWhenTheyWereWrittenNotByTheirNames) {
    ASSERT_TRUE(QDir().mkpath(Backups()));
    QStringList future;
    for (int day = 1; day <= ::Backups::Kept; ++day) {
        const QString name = QStringLiteral("DUVO-2030-01-%1-1200.db").arg(day, 2, 10, QChar('0'));
        future << name;
        ASSERT_TRUE(QFile::copy(Path(), Backup(name)));
        QFile f(Backup(name));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addDays(day - 20), QFileDevice::FileModificationTime));
    }
    for (int start = 0; start < 2; ++start) {
        const QDateTime when = Day1.addDays(-start); // the clock goes back a day more
        SCOPED_TRACE(when.toString().toStdString());
        ExpectMainWindow();
        Start(when);
        EXPECT_TRUE(QFile::exists(Backup("DUVO-" + when.toString("yyyy-MM-dd-HHmm") + ".db")))
            << BackupFiles().join(' ').toStdString();
        EXPECT_FALSE(QFile::exists(Backup(future[start]))) << "the one written first goes";
        EXPECT_EQ(BackupFiles().size(), ::Backups::Kept);
    }
    // The newest sound backup is the one written last.
    Damage();
    ExpectMainWindow();
    ui.AnswerContaining("Restore the newest sound backup, DUVO-2026-12-20-0930.db ?", "No");
    Start(Day1);
}

// A file that only has the name of the day's backup is no backup: the day's backup is still taken.
TEST_F(StartUpTest, AFileNamedLikeTheDaysBackupThatIsNoneDoesNotCount) {
    const QString name = "DUVO-2026-12-21-0800.db";
    QByteArray damaged = Bytes(Path());
    damaged.replace(damaged.size() / 2, 4096, QByteArray(4096, '\x55'));
    const std::vector<std::pair<const char*, QByteArray>> cases = {
        {"empty", {}},
        {"not a database", "These are my repair notes.\n"},
        {"damaged", damaged},
        {"cut short", Bytes(Path()).left(8192)},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        QDir(Backups()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(Backups()));
        Write(Backup(name), bytes);
        ExpectMainWindow();
        Start(Day1);
        EXPECT_EQ(BackupFiles(), (QStringList{name, "DUVO-2026-12-21-0930.db"}));
        EXPECT_EQ(Integrity(Backup("DUVO-2026-12-21-0930.db")), "ok");
    }
}

// Run as an unprivileged user (the suite runs as root, who may write anywhere): a collection that
// can't be written at all needs no backup and hears nothing of it; a backups folder that can't be
// written beside a collection that can is said at every start.
TEST_F(StartUpTest, OnlyABackupThatWasNeededAndFailedIsReported) {
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to act as an unprivileged user";
    const uid_t nobody = 65534;
    const gid_t nogroup = 65534;
    QFile::setPermissions(dir.path(), QFile::Permissions(0x7755));
    // The saved user stays root, to come back to.
    struct AsNobody {
        AsNobody() { EXPECT_EQ(::setresuid(65534, 65534, 0), 0); }
        ~AsNobody() { EXPECT_EQ(::setresuid(0, 0, 0), 0); }
    };
    const QByteArray before = Bytes(Path());
    {
        AsNobody as;
        ExpectMainWindow();
        Start(Day1);
    }
    EXPECT_TRUE(ui.Prompts().isEmpty()) << ui.Prompts().value(0).text.toStdString();
    EXPECT_EQ(Bytes(Path()), before);
    EXPECT_FALSE(QDir(Backups()).exists());

    ASSERT_TRUE(QDir().mkpath(Backups())); // root's
    ASSERT_EQ(::chown(dir.path().toUtf8().constData(), nobody, nogroup), 0);
    ASSERT_EQ(::chown(Path().toUtf8().constData(), nobody, nogroup), 0);
    {
        AsNobody as;
        ExpectMainWindow();
        ui.AnswerContaining("The automatic backup could not be written: ", "OK");
        Start(Day1);
    }
    EXPECT_EQ(ui.Prompts().size(), 1);
    EXPECT_TRUE(BackupFiles().isEmpty());
}

TEST_F(StartUpTest, ARestoreCutShortLeavesNothingBehind) {
    Write(Path() + ".restoring.part", QByteArray(100000, 'x'));
    Write(Path() + ".restoring.part-journal", QByteArray(1000, 'j'));
    const QByteArray before = Bytes(Path());
    ExpectMainWindow();
    Start(Day1);
    EXPECT_FALSE(QFile::exists(Path() + ".restoring.part"));
    EXPECT_FALSE(QFile::exists(Path() + ".restoring.part-journal"));
    EXPECT_EQ(Texts(Path(), "select TAG from PCB"), QStringList{"Mine"});
}

TEST_F(StartUpTest, AnOlderFileIsBackedUpBeforeItsSchemaIsBroughtUpToDate) {
    ExpectMainWindow();
    Start(Day1);
    Change({"drop index IDX_PCB$TAG", "drop index IDX_ORIGIN$COMMENTARY",
            "alter table ORIGIN drop column COMMENTARY"});
    const QString index = "select name from sqlite_master where name = 'IDX_PCB$TAG'";
    const QDateTime later = Day1.addSecs(3600);
    ExpectMainWindow();
    Start(later); // a backup was taken that day already
    EXPECT_EQ(BackupFiles(), (QStringList{"DUVO-2026-12-21-0930.db", "DUVO-2026-12-21-1030.db"}));
    const QString before = Backup("DUVO-2026-12-21-1030.db");
    EXPECT_EQ(Integrity(before), "ok");
    EXPECT_TRUE(Texts(before, index).isEmpty());
    EXPECT_EQ(Texts(before, "select count(*) from pragma_table_info('ORIGIN')"), QStringList{"3"});
    EXPECT_EQ(Texts(Path(), index), QStringList{"IDX_PCB$TAG"});
    EXPECT_EQ(Texts(Path(), "select count(*) from pragma_table_info('ORIGIN')"), QStringList{"4"});
}

TEST_F(StartUpTest, ADamagedFileIsReportedNeverBackedUpAndTheNewestSoundBackupIsOffered) {
    ExpectMainWindow();
    Start(Day1);
    const QString sound = Backup("DUVO-2026-12-21-0930.db");
    // A newer backup that is itself damaged is passed over.
    ASSERT_TRUE(QFile::copy(Path(), Backup("DUVO-2026-12-21-2000.db")));
    Change({"insert into PCB(TAG) values('Added after the backups')"});
    Damage();
    const QByteArray damaged = Bytes(Path());
    {
        QByteArray bad = Bytes(sound);
        bad.replace(bad.size() / 2, 4096, QByteArray(4096, '\x55'));
        Write(Backup("DUVO-2026-12-21-2000.db"), bad);
    }
    const QString offer = "Restore the newest sound backup, DUVO-2026-12-21-0930.db ?";

    // Declined: DUVO goes on with the file as it is, and takes no backup of it.
    ExpectMainWindow();
    ui.AnswerContaining(offer, "No");
    Start(Day2);
    ASSERT_EQ(ui.Prompts().size(), 1);
    EXPECT_TRUE(ui.Prompts()[0].text.startsWith("The collection file is damaged: "))
        << ui.Prompts()[0].text.toStdString();
    EXPECT_EQ(BackupFiles(), (QStringList{"DUVO-2026-12-21-0930.db", "DUVO-2026-12-21-2000.db"}));

    // Accepted: every window closes and DUVO opens again on a copy of the sound backup, and says so.
    ExpectMainWindow();
    ui.AnswerContaining(offer + "\n\nIt is the backup of 21/12/2026 09:30 (1 board).", "Yes");
    ui.Answer("The collection is now the backup of 21/12/2026 09:30 (1 board). The previous one is kept as " +
                  Backup("DUVO-before-restore-2026-12-22-0930.db") + ".",
              "OK");
    QStringList reopened;
    ExpectMainWindow(
        [&](DUVO& main) { reopened = Texts(main.Session().FileName(), "select TAG from PCB"); });
    Start(Day2);
    EXPECT_EQ(reopened, QStringList{"Mine"});
    EXPECT_EQ(Integrity(Path()), "ok");
    EXPECT_EQ(Tags(Path()), QStringList{"Mine"});
    EXPECT_EQ(Bytes(Backup("DUVO-before-restore-2026-12-22-0930.db")), damaged);
    // The restored file, sound, is the day's backup.
    EXPECT_EQ(BackupFiles(),
              (QStringList{"DUVO-2026-12-21-0930.db", "DUVO-2026-12-21-2000.db", "DUVO-2026-12-22-0930.db",
                           "DUVO-before-restore-2026-12-22-0930.db"}));
}

TEST_F(StartUpTest, ADamagedFileWithoutASoundBackupIsReported) {
    Damage();
    ExpectMainWindow();
    ui.AnswerContaining("The collection file is damaged: ", "OK");
    Start(Day1);
    ASSERT_EQ(ui.Prompts().size(), 1);
    EXPECT_TRUE(ui.Prompts()[0].text.endsWith("There is no sound backup to restore."))
        << ui.Prompts()[0].text.toStdString();
    EXPECT_TRUE(BackupFiles().isEmpty());
}

namespace {

// What a crash leaves: a transaction whose changes no longer fit in the cache writes them into the
// file, after the journal holding what they replace; the file and its journal copied meanwhile.
struct Crash {
    QByteArray file, journal;
};

Crash CrashIn(const QString& path) {
    Crash crash;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db,
                           "pragma cache_size = 1; begin;"
                           "update PCB set TAG = TAG || ' changed' where ID % 10 = 0;"
                           "update PCB_ACTION set COMMENTARY = COMMENTARY || 'x' where ID % 20 = 1;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    crash.file = Bytes(path);
    crash.journal = Bytes(path + "-journal");
    EXPECT_GT(crash.journal.size(), 4096);
    sqlite3_exec(db, "rollback", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return crash;
}

} // namespace

// SQLite plays a journal beside the file back into it at the first read, whichever file the journal
// came from. The file and the journal are copied as they were first; a playback that leaves the
// file damaged offers that copy, then the newest sound backup.
TEST_F(StartUpTest, AJournalBesideTheFileIsKeptFirstAndADamagingOneIsUndone) {
    ExpectMainWindow();
    Start(Day1);
    const QString backup = Backup("DUVO-2026-12-21-0930.db");
    const QByteArray backupBytes = Bytes(backup);
    // The collection grew after its backup, and was laid out anew.
    Change({"delete from PCB_ACTION where ID % 2 = 0",
            "with recursive n(i) as (select 1 union all select i + 1 from n where i < 200) "
            "insert into PCB(TAG) select 'Later ' || i from n",
            "vacuum"});
    const Crash own = CrashIn(Path());
    const QByteArray collection = Bytes(Path());
    // Another collection: the backup's layout.
    const QString other = dir.filePath("other.db");
    ASSERT_TRUE(QFile::copy(backup, other));
    const Crash foreign = CrashIn(other);

    const QString raw = "Restore the file as it was before, DUVO-before-recovery-2026-12-22-0930.db (without "
                        "the journal) ?";
    const QString newest = "Restore the newest sound backup, DUVO-2026-12-21-0930.db ?";
    struct Case {
        const char* name;
        QByteArray file, journal;
        std::vector<std::pair<QString, QString>> answers; // the questions asked, in order
        QString boards;                                   // afterwards
    };
    const std::vector<Case> cases = {
        {"a crash in the middle of a change: played back, nothing asked", own.file, own.journal, {}, "201"},
        {"the backup copied over the file after a crash", backupBytes, own.journal, {{raw, "Yes"}}, "1"},
        {"another collection's journal: the file as it was", collection, foreign.journal, {{raw, "Yes"}}, "201"},
        {"another collection's journal: the newest backup", collection, foreign.journal,
         {{raw, "No"}, {newest, "Yes"}}, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& name : BackupFiles()) {
            if (name != "DUVO-2026-12-21-0930.db") {
                ASSERT_TRUE(QFile::remove(Backup(name)));
            }
        }
        Write(Path(), c.file);
        Write(Path() + "-journal", c.journal);
        const int before = ui.Prompts().size();
        for (const auto& [question, answer] : c.answers)
            ui.AnswerContaining(question, answer);
        const bool restored = !c.answers.empty() && c.answers.back().second == "Yes";
        if (restored)
            ui.AnswerContaining("The collection is now the backup of ", "OK");
        ExpectMainWindow();
        Start(Day2);
        // What was there before SQLite touched it, byte for byte, the journal under a name SQLite
        // never takes for the copy's journal.
        EXPECT_TRUE(Bytes(Backup("DUVO-before-recovery-2026-12-22-0930.db")) == c.file);
        EXPECT_TRUE(Bytes(Backup("DUVO-before-recovery-2026-12-22-0930.journal")) == c.journal);
        EXPECT_FALSE(QFile::exists(Backup("DUVO-before-recovery-2026-12-22-0930.db-journal")));
        ASSERT_EQ(static_cast<size_t>(ui.Prompts().size() - before), c.answers.size() + (restored ? 1 : 0));
        for (const kit::PromptRequest& prompt : ui.Prompts().mid(before, static_cast<int>(c.answers.size())))
            EXPECT_TRUE(prompt.text.startsWith("The collection file is damaged: ")) << prompt.text.toStdString();
        EXPECT_EQ(Integrity(Path()), "ok");
        EXPECT_EQ(Texts(Path(), "select count(*) from PCB"), QStringList{c.boards});
        EXPECT_FALSE(QFile::exists(Path() + "-journal"));
    }
}

// A damaged file's findings can run to a hundred lines (here the pages of a table that the file
// no longer names): the question shows a few, the rest is behind "Show details".
TEST_F(StartUpTest, TheDamagedQuestionShowsAFewFindingsAndKeepsTheRestBehindDetails) {
    Change({"create table NOTES(T text)",
            "with recursive n(i) as (select 1 union all select i + 1 from n where i < 300) "
            "insert into NOTES select printf('%.200c', 'n') from n"});
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(Path().toUtf8().constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "pragma writable_schema = 1; delete from sqlite_master where name = 'NOTES'",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    ExpectMainWindow();
    ui.AnswerContaining("The collection file is damaged: ", "OK");
    Start(Day1);
    ASSERT_EQ(ui.Prompts().size(), 1);
    const kit::PromptRequest& box = ui.Prompts()[0];
    EXPECT_LE(box.text.count('\n'), 5) << box.text.toStdString();
    for (const QString& line : box.text.split('\n'))
        EXPECT_LE(line.size(), 200) << line.toStdString();
    EXPECT_GT(box.more.count('\n'), 10) << box.text.toStdString() << "\n--\n" << box.more.toStdString();
}

TEST_F(StartUpTest, RestoreFromBackupReplacesTheFileAndKeepsTheOldOne) {
    ExpectMainWindow();
    Start(Day1);
    Change({"delete from PCB_ACTION", "insert into PCB(TAG) values('Later')"});
    const QByteArray current = Bytes(Path());
    const QString backup = Backup("DUVO-2026-12-21-0930.db");
    ExpectMainWindow([&](DUVO& w) {
        EXPECT_TRUE(Choose(w, "Restore from backup…"));
        EXPECT_FALSE(w.isVisible());
    });
    ui.ChooseFile("Restore from backup", backup);
    // The question names the backup's date and what it holds; the end says what was done.
    ui.Answer("Replace the collection with DUVO-2026-12-21-0930.db, the backup of 21/12/2026 09:30 (1 board) ?"
              "\n\nThe current file is kept in the backups folder as DUVO-before-restore-….db.",
              "Yes");
    ui.Answer("The collection is now the backup of 21/12/2026 09:30 (1 board). The previous one is kept as " +
                  Backup("DUVO-before-restore-2026-12-21-0940.db") + ".",
              "OK");
    ExpectMainWindow();
    Start(Day1.addSecs(600));
    ASSERT_FALSE(ui.FileRequests().isEmpty());
    EXPECT_EQ(ui.FileRequests()[0].path, Backups());
    EXPECT_EQ(Tags(Path()), QStringList{"Mine"});
    EXPECT_EQ(Texts(Path(), "select count(*) from PCB_ACTION"), QStringList{"300"});
    EXPECT_EQ(Bytes(Backup("DUVO-before-restore-2026-12-21-0940.db")), current);
    EXPECT_EQ(Integrity(backup), "ok");
}

TEST_F(StartUpTest, RestoreRefusesWhatIsNoSoundCollectionAndChangesNothing) {
    ExpectMainWindow();
    Start(Day1);
    const QString text = dir.filePath("notes.db"), damaged = dir.filePath("damaged.db"),
                  foreign = dir.filePath("foreign.db");
    Write(text, "These are my repair notes, not a database.\n");
    {
        QByteArray bytes = Bytes(Path());
        bytes.replace(bytes.size() / 2, 4096, QByteArray(4096, '\x55'));
        Write(damaged, bytes);
        kit::Session s;
        ASSERT_TRUE(s.Open(foreign));
        ASSERT_TRUE(kit::Sql(s).Execute("create table PCB(ID integer primary key)"));
    }
    struct Case {
        QString file;
        QString says;
    };
    const std::vector<Case> cases = {
        {Path(), "DUVO.db can't be restored: it is the collection file itself"},
        {text, "notes.db can't be restored: it is damaged: file is not a database"},
        {damaged, "damaged.db can't be restored: it is damaged: "},
        {foreign,
         "foreign.db can't be restored: it is not a DUVO collection (it has no table MAKER, GAME, PCB_TYPE, "
         "PCB_STATE, PCB_FAULT, PCB_ACTION, LOCATION, ORIGIN)"},
    };
    const QByteArray before = Bytes(Path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        ExpectMainWindow([&](DUVO& w) {
            ui.ChooseFile("Restore from backup", c.file);
            ui.AnswerContaining(c.says, "OK");
            EXPECT_TRUE(Choose(w, "Restore from backup…"));
            EXPECT_TRUE(w.isVisible());
        });
        Start(Day1);
        EXPECT_EQ(Bytes(Path()), before);
    }
    EXPECT_EQ(BackupFiles(), QStringList{"DUVO-2026-12-21-0930.db"});
}

TEST_F(StartUpTest, BackUpNowWritesAWholeCopyWhereTheUserSays) {
    const QString target = dir.filePath("elsewhere/my backup.db"), second = dir.filePath("elsewhere/second.db");
    ASSERT_TRUE(QDir().mkpath(dir.filePath("elsewhere")));
    Write(target, "an older file of that name, replaced as the save dialog agreed");
    const QByteArray before = Bytes(Path());
    ExpectMainWindow([&](DUVO& w) {
        ui.ChooseFile("Back up now", target);
        ui.Answer("Backup written: " + target + " (1 board).", "OK");
        EXPECT_TRUE(Choose(w, "Back up now…"));
        Change({"insert into PCB(TAG) values('Second')"});
        ui.ChooseFile("Back up now", second);
        ui.Answer("Backup written: " + second + " (2 boards).", "OK");
        EXPECT_TRUE(Choose(w, "Back up now…"));
        Change({"delete from PCB where TAG = 'Second'"});
        ui.ChooseFile("Back up now", Path());
        ui.Answer("DUVO.db is the collection file itself; it can't be replaced. Choose another name.", "OK");
        EXPECT_TRUE(Choose(w, "Back up now…"));
        ui.ChooseFile("Back up now", "");
        EXPECT_TRUE(Choose(w, "Back up now…"));
    });
    Start(Day1);
    ASSERT_EQ(ui.FileRequests().size(), 4);
    EXPECT_EQ(ui.FileRequests()[0].kind, kit::FileDialogKind::Save);
    EXPECT_TRUE(ui.FileRequests()[0].path.startsWith(Backups() + "/DUVO-"))
        << ui.FileRequests()[0].path.toStdString();
    EXPECT_TRUE(ui.FileRequests()[0].path.endsWith("-manual.db")) << ui.FileRequests()[0].path.toStdString();
    EXPECT_EQ(Integrity(target), "ok");
    EXPECT_EQ(Tags(target), QStringList{"Mine"});
    EXPECT_EQ(Texts(target, "select count(*) from PCB_ACTION"), QStringList{"300"});
    EXPECT_FALSE(QFile::exists(target + ".part"));
    EXPECT_EQ(Texts(Path(), "select count(*) from PCB_ACTION"), QStringList{"300"});
    EXPECT_EQ(Bytes(Path()).size(), before.size());
}

TEST_F(StartUpTest, AFileWithTriggersOrViewsAsksBeforeAnythingRuns) {
    Change({"create table AUDIT(WHAT text)",
            "create trigger PCB_AUDIT after insert on PCB_TYPE begin insert into AUDIT values('type'); end",
            "create view BOARDS as select TAG from PCB", "delete from PCB_TYPE"});
    const QByteArray before = Bytes(Path());
    const QString question = "This collection contains triggers that run on every change: PCB_AUDIT\n"
                             "This collection contains views: BOARDS\n\nOpen it all the same ?";
    ui.Answer(question, "No");
    Start(Day1);
    EXPECT_EQ(Bytes(Path()), before);
    EXPECT_FALSE(QDir(Backups()).exists());

    ui.Answer(question, "Yes");
    ExpectMainWindow();
    Start(Day1);
    EXPECT_EQ(Texts(Path(), "select count(*) from PCB_TYPE"), QStringList{"3"});
}

// A backup that holds triggers or views asks the start's question before it replaces the
// collection, not after; once accepted, the restored file does not ask again.
TEST_F(StartUpTest, RestoringAFileWithTriggersAsksBeforeTheReplace) {
    const QString received = dir.filePath("received.db");
    ASSERT_TRUE(QFile::copy(Path(), received));
    {
        kit::Session s;
        ASSERT_TRUE(s.Open(received));
        for (const char* st : {"create table AUDIT(WHAT text)",
                               "create trigger PCB_AUDIT after insert on PCB begin insert into AUDIT "
                               "values('pcb'); end",
                               "insert into PCB(TAG) values('Received')"})
            ASSERT_TRUE(kit::Sql(s).Execute(QString::fromLatin1(st))) << s.GetLastError().toStdString();
    }
    const QString question = "This collection contains triggers that run on every change: PCB_AUDIT\n\n"
                             "Open it all the same ?";
    const QByteArray before = Bytes(Path());
    for (const QString answer : {"No", "Yes"}) {
        SCOPED_TRACE(answer.toStdString());
        ExpectMainWindow([&](DUVO& w) { EXPECT_TRUE(Choose(w, "Restore from backup…")); });
        ui.ChooseFile("Restore from backup", received);
        ui.AnswerContaining("Replace the collection with received.db", "Yes");
        ui.Answer(question, answer);
        if (answer == "Yes")
            ui.AnswerContaining("The collection is now the backup of ", "OK");
        ExpectMainWindow([&](DUVO&) {
            // What the main window opened on is what the answer chose.
            EXPECT_EQ(Tags(Path()), answer == "Yes" ? (QStringList{"Mine", "Received"}) : QStringList{"Mine"});
        });
        Start(Day1);
    }
    EXPECT_EQ(Bytes(Backup("DUVO-before-restore-2026-12-21-0930.db")), before);
    EXPECT_EQ(ui.Prompts().size(), 5);
}

// A full disk, made by a limit on the size of the files this process writes.
TEST_F(StartUpTest, AnUpgradeThatFailsIsReported) {
    Change({"drop index IDX_PCB_ACTION$COMMENTARY", "vacuum"});
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit full = saved;
    full.rlim_cur = static_cast<rlim_t>(QFileInfo(Path()).size());
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
    ui.AnswerContaining("The collection file could not be brought up to date: ", "OK");
    ExpectMainWindow();
    Start(Day1);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    ASSERT_EQ(ui.Prompts().size(), 1);
    EXPECT_TRUE(ui.Prompts()[0].text.endsWith(" (IDX_PCB_ACTION$COMMENTARY missing)"))
        << ui.Prompts()[0].text.toStdString();
    EXPECT_EQ(Integrity(Path()), "ok");
    // The backup before the upgrade fitted: it is no bigger than the file.
    EXPECT_EQ(BackupFiles(), QStringList{"DUVO-2026-12-21-0930.db"});
}

// The log's own index, for speed only: a small file gets it before the window, a large one after
// it, on a connection of its own, with the file read meanwhile.
TEST_F(StartUpTest, TheLogsIndexOfALargeFileIsBuiltAfterTheWindowIsUp) {
    const QString index = "select name from sqlite_master where name = 'IDX_PCB_ACTION$PCB_ID'";
    Change({"drop index IDX_PCB_ACTION$PCB_ID"});
    ExpectMainWindow();
    Start(Day1);
    EXPECT_EQ(Texts(Path(), index), QStringList{"IDX_PCB_ACTION$PCB_ID"});

    // Large: the highest ID tells it.
    Change({"drop index IDX_PCB_ACTION$PCB_ID",
            "insert into PCB_ACTION(ID, PCB_ID, COMMENTARY) values(500000, " + QString::number(mine) + ", 'x')"});
    const QStringList tagsBefore = Tags(Path());
    ui.OnMainWindow("DUVO 1.0", [&](QMainWindow& w) {
        EXPECT_EQ(Texts(Path(), index), QStringList()); // not before the window
        kit::Sql sql(dynamic_cast<DUVO&>(w).Session());
        EXPECT_TRUE(sql.Execute("select count(*) from PCB_ACTION") && sql.Fetch()); // the file is read
        EXPECT_EQ(sql[0].ToInt64(), 301);
        // Without the index the bench would be read for minutes: the home waits for it.
        HomeView& home = static_cast<DUVO&>(w).Home();
        EXPECT_FALSE(home.Problem().isHidden());
        EXPECT_TRUE(home.Problem().text().contains("indexed"));
        WaitForStartChecks();
        QDeadlineTimer deadline(10000);
        while (!home.Problem().isHidden() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        EXPECT_TRUE(home.Problem().isHidden());
        EXPECT_TRUE(home.Total().text().contains("1")) << home.Total().text().toStdString();
        w.close();
    });
    Start(Day2);
    EXPECT_EQ(Texts(Path(), index), QStringList{"IDX_PCB_ACTION$PCB_ID"});
    EXPECT_EQ(Tags(Path()), tagsBefore);
    EXPECT_EQ(Integrity(Path()), "ok");
}
