// Every window on a file that may only be read, and on a file another program holds locked.
#include "app/DUVO.h"
#include "boards/ActionDlg.h"
#include "boards/PcbDlg.h"
#include "boards/PcbsDlg.h"
#include "tests/support/PcbsList.h"
#include "kit/sql/Session.h"
#include "kit/ui/Bar.h"
#include "tests/support/MenuPath.h"
#include "tests/support/WriteAttempts.h"

#include <QElapsedTimer>

namespace {

class ReadOnlyLockedTest : public CollectionFixture {
protected:
    // The one report of an attempt: what could not be done, then the database's reason.
    static void ExpectOneReport(const RecordingUi& ui, const WriteAttempt& a, const QString& reason) {
        ASSERT_EQ(ui.Reports().size(), 1) << a.name;
        const QString text = ReportText(ui.Reports().front());
        EXPECT_TRUE(text.startsWith(a.report)) << a.name << ": " << text.toStdString();
        EXPECT_TRUE(text.contains(reason)) << a.name << ": " << text.toStdString();
    }
    // The writes made from an editor's OK: a failed one keeps the editor open.
    static bool IsEditorAttempt(const WriteAttempt& a) {
        for (const char* end : {": create", ": edit", ": add analysis", ": link an action"})
            if (QString::fromStdString(a.name).endsWith(QLatin1String(end)))
                return true;
        return false;
    }
};

} // namespace

TEST_F(ReadOnlyLockedTest, ReadOnlyFileEveryWindowShowsItsDataAndEveryWriteReportsItsFailure) {
    ReopenReadOnly();
    const QByteArray before = FileBytes();
    DUVO main(session);
    RecordingUi ui;
    for (const WindowView& view : Views())
        EXPECT_EQ(Shown(view, main, ui), Expected(view)) << view.name;
    // The board editor, with its repair log and an entry of it.
    ui.OnWindow("Pcbs list", [&](QDialog& w) {
        auto& list = dynamic_cast<PcbsDlg&>(w);
        ui.OnWindow("Edit PCB", [&](QDialog& e) {
            auto& pcb = dynamic_cast<PcbDlg&>(e);
            EXPECT_EQ(
                (QStringList{pcb.DL_Game.currentText(), pcb.DL_Type.currentText(), pcb.DL_State.currentText(),
                             pcb.DL_Location.currentText(), pcb.ES_Tag.text()}),
                (QStringList{"Capcom - Strider", "Original", "Fully working", "Shelf 2", "Keep"}));
            QStringList log;
            for (int n = 0; n < pcb.Tree().GetNodeCount(); ++n)
                log << pcb.Tree().GetText(n);
            EXPECT_EQ(log, (QStringList{"Analysis & Actions", "First look", "Reflow", "Leaf note"}));
            ui.OnWindow("Action", [](QDialog& a) {
                EXPECT_EQ(dynamic_cast<ActionDlg&>(a).DE_Comment.toPlainText(), "Reflow");
                dynamic_cast<ActionDlg&>(a).cancel.click();
            });
            pcb.Tree().SetCursor(2);
            EXPECT_TRUE(pcb.Tree().ChooseMenuItem("Edit"));
            pcb.cancel.click();
        });
        ASSERT_TRUE(SelectTag(list, "Keep"));
        EXPECT_TRUE(list.ChooseMenuItem("Edit"));
        list.BTN_Close.click();
    });
    ASSERT_TRUE(ChooseMenuItem(main.Menu(), {"PCB", "PCB list"}));
    EXPECT_TRUE(ui.Reports().isEmpty());
    for (const WriteAttempt& a : Attempts()) {
        ui.Reset();
        ASSERT_TRUE(Run(a, main, ui)) << a.name << " could not be attempted";
        ExpectOneReport(ui, a, "readonly");
        EXPECT_FALSE(IsStored(a)) << a.name;
        EXPECT_EQ(ui.KeptOpen().size(), IsEditorAttempt(a) ? 1 : 0)
            << a.name << " did not keep what was typed";
    }
    EXPECT_TRUE(FileBytes() == before) << "the read-only file was changed";
}

// Another program holds a write transaction: each write waits for the busy timeout, then says
// that the file is locked; once the lock is gone, the same write goes through.
TEST_F(ReadOnlyLockedTest, LockedFileEveryWriteWaitsThenFailsAndSucceedsOnceReleased) {
    constexpr int Timeout = 100;
    session.SetBusyTimeout(Timeout);
    kit::Session holder;
    ASSERT_TRUE(holder.Open(Path()));
    DUVO main(session);
    RecordingUi ui;
    for (const WriteAttempt& a : Attempts()) {
        ASSERT_TRUE(holder.Begin());
        ASSERT_TRUE(Exec(holder, "insert into LOCATION(LABEL) values('held')"));
        ui.Reset();
        QElapsedTimer clock;
        clock.start();
        ASSERT_TRUE(Run(a, main, ui)) << a.name << " could not be attempted";
        EXPECT_GE(clock.elapsed(), Timeout - 10) << a.name << " failed without waiting";
        ExpectOneReport(ui, a, "locked");
        EXPECT_FALSE(IsStored(a)) << a.name;
        EXPECT_EQ(ui.KeptOpen().size(), IsEditorAttempt(a) ? 1 : 0)
            << a.name << " did not keep what was typed";

        ASSERT_TRUE(holder.Rollback());
        session.ClearError();
        ui.Reset();
        ASSERT_TRUE(Run(a, main, ui)) << a.name;
        EXPECT_TRUE(ui.Reports().isEmpty())
            << a.name << ": " << ReportText(ui.Reports().value(0)).toStdString();
        EXPECT_TRUE(IsStored(a)) << a.name << " did not go through once the lock was gone";
    }
    EXPECT_EQ(Scalar("select count(*) from LOCATION where LABEL = 'held'"), kit::Value(0));
}
