// A disk that fails once, anywhere: the Nth read, write, sync or lock of the collection file or its
// journal, swept over N for the writes that matter most. Whatever fails is said, an editor keeps
// what was typed, the file stays sound, and whatever was not reported as failed is in the file.
#include "app/DUVO.h"
#include "boards/PcbDlg.h"
#include "db/Backups.h"
#include "db/Restore.h"
#include "kit/sql/Session.h"
#include "kit/sql/Sql.h"
#include "pictures/PictureModel.h"
#include "pictures/PictureStrip.h"
#include "reports/BoardImport.h"
#include "tests/support/FaultyVfs.h"
#include "tests/support/WriteAttempts.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <set>

namespace {

using FaultyVfs::Op;

class IoFaultsTest : public CollectionFixture {
protected:
    void SetUp() override {
        FaultyVfs::Install();
        CollectionFixture::SetUp();
        session.Close();
        pristine = FileBytes();
        Reopen();
    }
    void TearDown() override {
        FaultyVfs::Disarm();
        CollectionFixture::TearDown();
    }

    // The collection as SetUp made it, opened anew.
    void Reopen() {
        session.Close();
        QFile::remove(Path() + "-journal");
        QFile f(Path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(pristine), pristine.size());
        f.close();
        ASSERT_TRUE(session.Open(Path()));
    }

    // The check a next start makes, on a connection of its own (which plays back a journal left).
    QString Integrity(const QString& path) {
        kit::Session s;
        if (!s.Open(path))
            return s.GetLastError();
        kit::Sql sql(s);
        QStringList out;
        if (!sql.Execute("pragma integrity_check"))
            return s.GetLastError();
        while (sql.Fetch())
            out << sql[0].ToText();
        return out.join('\n');
    }

    // Runs `attempt` with the Nth `op` failing, for N = 1, 2, ... until the write needs fewer
    // operations than N; `check` judges each run. Returns the number of runs.
    int Sweep(const std::string& name, const std::function<void()>& attempt,
              const std::function<void()>& check) {
        int runs = 0;
        for (Op op : FaultyVfs::AllOps) {
            for (int n = 1;; ++n) {
                SCOPED_TRACE(name + ", " + FaultyVfs::Name(op) + " " + std::to_string(n));
                Reopen();
                FaultyVfs::Arm(op, n);
                attempt();
                const bool fired = FaultyVfs::Fired();
                FaultyVfs::Disarm();
                ++runs;
                check();
                EXPECT_EQ(Integrity(Path()), "ok");
                if (!fired || n > 300)
                    break;
            }
        }
        return runs;
    }

    QByteArray pristine;
};

} // namespace

TEST_F(IoFaultsTest, EachFailedWriteOfABoardOrItsLogIsReportedAndNothingIsLost) {
    const std::set<std::string> chosen = {
        "PCB list: create",           "PCB list: edit",   "PCB list: remove",  "Repair log: add analysis",
        "Repair log: link an action", "Repair log: edit", "Repair log: remove"};
    int runs = 0;
    for (const WriteAttempt& a : Attempts()) {
        if (!chosen.count(a.name))
            continue;
        const bool editor = a.name != "PCB list: remove" && a.name != "Repair log: remove";
        DUVO main(session);
        RecordingUi ui;
        bool attempted = false;
        runs += Sweep(
            a.name,
            [&] {
                ui.Reset();
                attempted = Run(a, main, ui);
            },
            [&] {
                const bool stored = IsStored(a);
                if (!attempted) {
                    // The window could not show the row to change, and said so.
                    EXPECT_FALSE(ui.Reports().isEmpty()) << "a read failed without a word";
                    EXPECT_FALSE(stored);
                    return;
                }
                const QList<kit::PromptRequest> writes = ui.WriteReports();
                QStringList said;
                for (const kit::PromptRequest& r : ui.Reports())
                    said << ReportText(r);
                // A read that fails before the editor opens (the entry's) is said as such: then
                // nothing was typed.
                EXPECT_TRUE(stored || !ui.Reports().isEmpty()) << "failed without a word";
                EXPECT_FALSE(stored && !writes.isEmpty())
                    << "stored but reported as failed: " << said.join(" / ").toStdString();
                if (!writes.isEmpty() && editor) {
                    EXPECT_EQ(ui.KeptOpen().size(), 1) << "what was typed was not kept";
                }
            });
    }
    EXPECT_GT(runs, 50);
}

TEST_F(IoFaultsTest, EachFailedPictureAddIsReportedAndNothingIsLost) {
    QImage image(320, 240, QImage::Format_RGB32);
    image.fill(qRgb(200, 40, 40));
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(image.save(&buffer, "PNG"));
    }
    const QString file = dir.filePath("photo.png");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(png);
    }
    const int64_t board = Scalar("select ID from PCB where TAG = 'Keep'").ToInt64();
    ASSERT_NE(board, 0);
    // The file dialog answers with the photo; every box is recorded.
    struct Ui : RecordingUi {
        QString file;
        QStringList ChooseFiles(const kit::FileRequest&) override { return {file}; }
    } ui;
    ui.file = file;
    bool read = true;
    int shown = 0;
    const int runs = Sweep(
        "picture add",
        [&] {
            ui.Reset();
            PcbDlg dlg(session);
            read = dlg.PrepareExisting(board);
            if (!read)
                return; // the board could not be read, and said so: there is nothing to add to
            dlg.Pictures().AddButton().click();
            dlg.Pictures().FinishAdding();
            shown = dlg.Pictures().Model().Count();
        },
        [&] {
            const int stored = Scalar("select count(*) from PCB_PICTURE where PCB_ID = ?", {board}).ToInt();
            const QList<kit::PromptRequest> writes = ui.WriteReports();
            if (!read) {
                EXPECT_FALSE(ui.Reports().isEmpty());
                EXPECT_EQ(stored, 0);
                return;
            }
            EXPECT_EQ(shown, stored) << "the strip shows what is stored";
            EXPECT_TRUE(stored == 1 || !writes.isEmpty()) << "failed without a word";
            EXPECT_FALSE(stored == 1 && !writes.isEmpty())
                << "stored but reported as failed: " << ReportText(writes.value(0)).toStdString();
        });
    EXPECT_GT(runs, 10);
}

// The day's backup while the disk fails: it is whole or it is not there, and the failure is said.
TEST_F(IoFaultsTest, EachFailedBackupIsReportedAndLeavesNoHalfCopy) {
    const Backups backups(Path());
    const QDateTime when(QDate(2026, 12, 21), QTime(9, 30));
    QString made, error;
    const int runs = Sweep(
        "backup",
        [&] {
            QDir(backups.Folder()).removeRecursively();
            error.clear();
            made = backups.MakeAutomatic(session, when, &error);
        },
        [&] {
            const QStringList files = QDir(backups.Folder()).entryList(QDir::Files);
            if (made.isEmpty()) {
                EXPECT_FALSE(error.isEmpty()) << "failed without a word";
                EXPECT_TRUE(files.isEmpty()) << files.join(' ').toStdString();
            } else {
                EXPECT_EQ(files, QStringList{"DUVO-2026-12-21-0930.db"});
                EXPECT_EQ(Integrity(made), "ok");
                EXPECT_TRUE(::Backups::IsSound(made));
            }
        });
    EXPECT_GT(runs, 10);
}

// A restore while the disk fails: the collection is the backup's copy, or it is as it was, and the
// failure is said; the file moved aside is kept whole.
TEST_F(IoFaultsTest, EachFailedRestoreIsReportedAndLeavesTheCollectionWhole) {
    const QString backup = dir.filePath("backup.db");
    ASSERT_TRUE(QFile::copy(Path(), backup));
    {
        kit::Session s;
        ASSERT_TRUE(s.Open(backup));
        ASSERT_TRUE(kit::Sql(s).Execute("update PCB set TAG = 'From the backup' where TAG = 'Keep'"));
    }
    const QDateTime when(QDate(2026, 12, 21), QTime(9, 30));
    bool restored = false;
    QString error;
    const int runs = Sweep(
        "restore",
        [&] {
            QDir(dir.filePath("backups")).removeRecursively();
            session.Close(); // the program closes the collection before it restores
            error.clear();
            restored = RestoreCollection(Path(), backup, when, nullptr, &error);
        },
        [&] {
            const kit::Value fromBackup = Scalar("select count(*) from PCB where TAG = 'From the backup'");
            if (restored) {
                EXPECT_EQ(fromBackup, kit::Value(1));
                EXPECT_EQ(Integrity(dir.filePath("backups/DUVO-before-restore-2026-12-21-0930.db")), "ok");
            } else {
                EXPECT_FALSE(error.isEmpty()) << "failed without a word";
                EXPECT_EQ(fromBackup, kit::Value(0));
                EXPECT_TRUE(FileBytes() == pristine) << "the collection changed";
            }
            EXPECT_FALSE(QFile::exists(Path() + ".restoring"));
        });
    EXPECT_GT(runs, 10);
}

// An import of three boards, one of them with a maker and a game to create: all of it is stored,
// or none, and a failure is said.
TEST_F(IoFaultsTest, EachFailedImportStoresNothingAndIsReported) {
    const QByteArray csv = "Game;Tag;Location\r\n"
                           "Capcom - Strider;I1;Shelf 2\r\n"
                           "Irem - R-Type;I2;Garage\r\n"
                           "Capcom - Strider;I3;\r\n";
    bool stored = false, resolved = false;
    const int runs = Sweep(
        "import",
        [&] {
            BoardImport plan(ReadCsv(csv));
            plan.GuessColumns();
            resolved = plan.Resolve(session);
            stored = resolved && plan.Store(session, {});
            if (!stored) {
                EXPECT_TRUE(session.WasError()) << "failed without a reason";
            }
            session.ClearError();
        },
        [&] {
            const int boards = Scalar("select count(*) from PCB where TAG like 'I_'").ToInt();
            const int makers = Scalar("select count(*) from MAKER where MAKER_NAME = 'Irem'").ToInt();
            EXPECT_EQ(boards, stored ? 3 : 0);
            EXPECT_EQ(makers, stored ? 1 : 0);
        });
    EXPECT_GT(runs, 10);
}
