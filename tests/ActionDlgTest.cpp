/*
 * Checks the dialog for one repair-log entry, from its opening state to the row that its
 * statements store. A dialog is built either for a new entry, from a board, a kind and a parent,
 * or for a stored one, from its id. Input is played by a ScriptedUi while kit::Exec() runs the
 * dialog, so a script has to be set up before that call. The dialog only supplies the insert or
 * update statement; the tests run it and read the row back.
 */
#include "boards/ActionDlg.h"
#include "kit/ui/Seam.h"
#include "kit/sql/Sql.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TestDb.h"

#include <QTest>

class ActionDlgTest : public TestDb {
protected:
    void SetUp() override {
        TestDb::SetUp();
        OpenDatabase(false);
    }
    // Runs the dialog through the scripted seam, typing `comment` and confirming with OK.
    // Each line is typed, with Enter between the lines.
    int RunTyping(ActionDlg& dlg, const QString& title, const QString& comment) {
        ScriptedUi ui;
        ui.OnWindow(title, [&](QDialog&) {
            const QStringList lines = comment.split('\n');
            for (int i = 0; i < lines.size(); ++i) {
                if (i > 0)
                    QTest::keyClick(&dlg.DE_Comment, Qt::Key_Return);
                QTest::keyClicks(&dlg.DE_Comment, lines[i]);
            }
            dlg.ok.click();
        });
        return kit::Exec(dlg);
    }
    // A failed ASSERT_TRUE leaves this helper only; the calling test goes on to its next line.
    void Store(const kit::SqlStatement& st) {
        kit::Sql sql(session);
        ASSERT_TRUE(sql.Execute(st)) << session.GetLastError().toStdString();
    }
    // typeof(FINISHED) comes last to tell the text "0" from the number 0. No such row gives an
    // empty vector, which must not be indexed.
    std::vector<kit::Value> Stored(int64_t id) {
        const auto rows =
            Rows("select PCB_ID, PARENT_ID, ACTION_DATE, COMMENTARY, FINISHED, ACTION_TYPE, typeof(FINISHED)"
                 " from PCB_ACTION where ID = ?",
                 {id});
        return rows.empty() ? std::vector<kit::Value>{} : rows.front();
    }
};

TEST_F(ActionDlgTest, NewAnalysisIsDatedNowAndStoredAsAnAnalysis) {
    // One second early because the field shows whole seconds: a dialog opened at 10:00:00.7 shows
    // 10:00:00, which is before the moment the test began.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    // The parent 4 given here must not be stored: an analysis goes under 0, as row[1] shows below.
    ActionDlg dlg(session, 7, ActionDlg::Analysis, 4);
    EXPECT_EQ(dlg.windowTitle(), "Analysis");
    // isHidden() tells what was hidden explicitly, so it works before the dialog is shown, when
    // isVisible() would be false for all fields.
    EXPECT_TRUE(dlg.O_Finished.isHidden());
    EXPECT_TRUE(dlg.E_PcbId.isHidden() && dlg.E_ParentId.isHidden() && dlg.E_ActionType.isHidden());
    EXPECT_EQ(dlg.focusWidget(), &dlg.DE_Comment);
    EXPECT_TRUE(dlg.DE_Comment.toPlainText().isEmpty());
    const QDateTime shown = dlg.E_Time.GetData().ToDateTime();
    EXPECT_TRUE(shown >= before && shown <= QDateTime::currentDateTime()) << dlg.E_Time.text().toStdString();

    // The quotes, % and _ have a meaning in SQL text or patterns and must come back unchanged.
    ASSERT_EQ(RunTyping(dlg, "Analysis", "No picture; it's the \"RAM\" at 50%_"), QDialog::Accepted);
    Store(dlg.InsertStatement());
    const auto row = Stored(session.GetInsertedId());
    ASSERT_EQ(row.size(), 7u);
    EXPECT_EQ(row[0], kit::Value(7));
    EXPECT_EQ(row[1], kit::Value(0));
    EXPECT_EQ(row[3], kit::Value("No picture; it's the \"RAM\" at 50%_"));
    EXPECT_EQ(row[4], kit::Value("0"));
    EXPECT_EQ(row[5], kit::Value(0));
    EXPECT_EQ(row[6], kit::Value("text"));
}

TEST_F(ActionDlgTest, NewActionKeepsItsParentAndFinishedMark) {
    ActionDlg dlg(session, 7, ActionDlg::Action, 3);
    EXPECT_EQ(dlg.windowTitle(), "Action");
    EXPECT_FALSE(dlg.O_Finished.isHidden());
    EXPECT_FALSE(dlg.O_Finished.isChecked());
    dlg.O_Finished.setChecked(true);
    ASSERT_EQ(RunTyping(dlg, "Action", "Replaced 74LS245\nat 7C"), QDialog::Accepted);
    Store(dlg.InsertStatement());
    const auto row = Stored(session.GetInsertedId());
    EXPECT_EQ(row[1], kit::Value(3));
    EXPECT_EQ(row[3], kit::Value("Replaced 74LS245\nat 7C"));
    EXPECT_EQ(row[4], kit::Value("1"));
    EXPECT_EQ(row[5], kit::Value(1));
}

TEST_F(ActionDlgTest, ExistingEntryOpensByItsKindAndWritesOnlyWhatChanged) {
    // Only "1" ticks the box. "yes" and NULL leave it clear, and must still be in the row after
    // the update, not turned into "0".
    const struct {
        int type;
        int parent;
        const char* finished;
        const char* title;
        bool ticked;
    } cases[] = {
        {0, 5, "0", "Analysis", false}, // shown under the root, and OK moves it there in the tree too
        {1, 2, "1", "Action", true},      {1, 2, "0", "Action", false}, {1, 2, "yes", "Action", false},
        {1, 2, nullptr, "Action", false}, {3, 1, "1", "Action", true}, // any kind but 0 is an action
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(
            Exec("insert into PCB_ACTION(PCB_ID, PARENT_ID, ACTION_DATE, COMMENTARY, FINISHED, ACTION_TYPE)"
                 " values(9, ?, '2011-03-05 14:30:00', 'old', ?, ?)",
                 {c.parent, c.finished ? kit::Value(c.finished) : kit::Value(), c.type}));
        const int64_t id = session.GetInsertedId();
        ActionDlg dlg(session, id);
        ASSERT_TRUE(dlg.IsFound());
        EXPECT_EQ(dlg.windowTitle(), c.title) << c.type;
        EXPECT_EQ(dlg.O_Finished.isHidden(), c.type == 0);
        EXPECT_EQ(dlg.O_Finished.isChecked(), c.ticked) << (c.finished ? c.finished : "NULL");
        EXPECT_EQ(dlg.E_Time.text(), "05/03/2011 14:30:00");
        EXPECT_EQ(dlg.DE_Comment.toPlainText(), "old");

        // Only the date changes, and only the date is written: the rest stays as stored (but an
        // analysis's stored parent, which the window shows as the root).
        ScriptedUi ui;
        ui.OnWindow(c.title, [&](QDialog&) {
            // Typed without seconds, which are stored as 00.
            dlg.E_Time.setText("06/03/2011 09:05");
            dlg.ok.click();
        });
        ASSERT_EQ(kit::Exec(dlg), QDialog::Accepted);
        Store(dlg.UpdateStatement(id));
        const auto row = Stored(id);
        EXPECT_EQ(row[0], kit::Value(9));
        // The analysis was inserted under parent 5 and comes back under 0; an action keeps its
        // parent.
        EXPECT_EQ(row[1], kit::Value(c.type == 0 ? 0 : c.parent));
        EXPECT_EQ(row[2].ToText(), "2011-03-06 09:05:00");
        EXPECT_EQ(row[3], kit::Value("old"));
        EXPECT_EQ(row[4], c.finished ? kit::Value(c.finished) : kit::Value());
        EXPECT_EQ(row[5], kit::Value(c.type));
    }
    EXPECT_FALSE(ActionDlg(session, 12345).IsFound());
}

TEST_F(ActionDlgTest, InvalidOrEmptyDateIsRefusedAndTheDialogStaysOpen) {
    for (const char* bad :
         {"31/02/2020 10:00", "00/01/2020", "5/3/11", "lundi", "05/03/2011 25:00", "", "   "}) {
        ActionDlg dlg(session, 1, ActionDlg::Analysis, 0);
        ScriptedUi ui;
        // OK is pressed twice in one run: the first press is refused with a message, the second,
        // with a good date, ends the dialog. The check between them has to sit in here, while the
        // dialog is still open.
        ui.OnWindow("Analysis", [&](QDialog&) {
            dlg.E_Time.setText(bad);
            dlg.ok.click();
            EXPECT_FALSE(Ended(dlg)) << bad;
            dlg.E_Time.setText("05/03/2011");
            dlg.ok.click();
        });
        // Trimmed first, so the three spaces expect the message for an empty date.
        ui.AnswerContaining(QString(bad).trimmed().isEmpty() ? "can't be empty" : "is not a valid date",
                            "OK");
        ASSERT_EQ(kit::Exec(dlg), QDialog::Accepted) << bad;
        // A date without a time is accepted and means midnight.
        EXPECT_EQ(dlg.E_Time.GetData().ToText(), "2011-03-05 00:00:00");
    }
}

TEST_F(ActionDlgTest, CancelAndEscapeAbandon) {
    ActionDlg dlg(session, 1, ActionDlg::Action, 1);
    ScriptedUi ui;
    // The key goes to the dialog itself, not to one of its fields.
    ui.OnWindow("Action", [&](QDialog&) { QTest::keyClick(&dlg, Qt::Key_Escape); });
    EXPECT_EQ(kit::Exec(dlg), QDialog::Rejected);
}
