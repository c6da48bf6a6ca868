// DUVO.db that is no database at all, or a damaged one: the program starts, every window opens
// and closes, and no write fails without saying so.
#include "app/DUVO.h"
#include "db/DefaultValues.h"
#include "db/Schema.h"
#include "kit/sql/Session.h"
#include "kit/sql/Sql.h"
#include "tests/support/WriteAttempts.h"

#include <QFile>
#include <QRegularExpression>
#include <random>

namespace {

struct DamagedFile {
    const char* name;
    QByteArray bytes;
    bool foreign; // not a database at all: nothing can be read or written
};

class DamagedFilesTest : public CollectionFixture {
protected:
    void SetUp() override {
        CollectionFixture::SetUp();
        // Enough rows that the file has pages of data between its tables' first pages.
        const int64_t bulk = AddBoard(gradius, 0, 0, 0, "Bulk");
        for (int i = 0; i < 300; ++i)
            AddEntry(bulk, 0, QStringLiteral("2012-01-01 10:%1:00").arg(i % 60, 2, 10, QChar('0')),
                     QString(200, QChar('a' + i % 26)));
        makerRoot = Scalar("select rootpage from sqlite_master where name = 'MAKER'").ToInt();
        pageSize = Scalar("pragma page_size").ToInt();
        session.Close();
        sample = FileBytes();
    }

    QByteArray Random(int size) {
        QByteArray out(size, 0);
        for (char& c : out)
            c = static_cast<char>(random());
        return out;
    }
    QByteArray Overwritten(int page) {
        QByteArray out = sample;
        out.replace((page - 1) * pageSize, pageSize, Random(pageSize));
        return out;
    }
    std::vector<DamagedFile> Files() {
        const int pages = sample.size() / pageSize;
        return {
            {"text", QByteArray("These are my repair notes, not a database.\nStrider: reflow the CPU.\n"),
             true},
            {"random bytes", Random(12000), true},
            {"truncated in the middle", sample.left(sample.size() / 2), false},
            {"first page of MAKER overwritten", Overwritten(makerRoot), false},
            {"middle page overwritten", Overwritten(pages / 2), false},
        };
    }
    void Write(const QByteArray& bytes) {
        QFile f(Path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }

    std::mt19937 random{20110305};
    QByteArray sample;
    int makerRoot = 0;
    int pageSize = 0;
};

} // namespace

TEST_F(DamagedFilesTest, EveryWindowOpensAndEveryFailedWriteIsReported) {
    for (const DamagedFile& file : Files()) {
        SCOPED_TRACE(file.name);
        Write(file.bytes);
        {
            // As the program starts: the schema and the default rows, failures ignored.
            kit::Session program;
            ASSERT_TRUE(program.Open(Path()));
            UpgradeSchema(program);
            InsertDefaultValues(program);
            program.ClearError();
            DUVO main(program);
            RecordingUi ui;
            // A window whose list cannot be read says so; it reports nothing else.
            for (const WindowView& view : Views()) {
                ui.Reset();
                const QStringList shown = Shown(view, main, ui);
                const QList<kit::PromptRequest> writes = ui.WriteReports();
                EXPECT_TRUE(writes.isEmpty())
                    << view.name << ": " << ReportText(writes.value(0)).toStdString();
                if (file.foreign) {
                    EXPECT_TRUE(shown.isEmpty()) << view.name;
                    EXPECT_FALSE(ui.Reports().isEmpty()) << view.name << " showed nothing without a word";
                }
            }
            for (const WriteAttempt& a : Attempts()) {
                ui.Reset();
                if (!Run(a, main, ui))
                    continue; // the row it needs is not shown: there is nothing to write
                const bool stored = IsStored(a);
                const QList<kit::PromptRequest> writes = ui.WriteReports();
                EXPECT_TRUE(stored || !writes.isEmpty()) << a.name << " failed without a word";
                EXPECT_FALSE(stored && !writes.isEmpty())
                    << a.name
                    << " was stored but reported as failed: " << ReportText(writes.value(0)).toStdString();
                EXPECT_FALSE(stored && file.foreign) << a.name;
            }
        }
        if (file.foreign) {
            EXPECT_TRUE(FileBytes() == file.bytes) << "the foreign file was changed";
        }
    }
}
