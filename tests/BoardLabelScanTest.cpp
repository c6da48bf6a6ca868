// A board's label scanned into a window, as a USB scanner types it: the code's keys in a quick
// run (Shift for each capital), then Enter.
#include "boards/BoardLabelScan.h"
#include "boards/BoardRemoval.h"
#include "boards/FaultBoxes.h"
#include "boards/PcbDlg.h"
#include "boards/PcbsDlg.h"
#include "tests/support/BoardsFixture.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/UserInput.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

void Scan(QWidget& w, const QString& code) {
    for (QChar c : code) {
        const char key = c.toLatin1();
        QTest::keyClick(&w, key, c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier);
    }
    QTest::keyClick(&w, Qt::Key_Return);
}

} // namespace

class BoardLabelScanTest : public BoardsFixture {
protected:
    void SetUp() override {
        BoardsFixture::SetUp();
        strider1 = AddBoard(strider, 0, State("Dead"), shelf, "S1");
        gradius1 = AddBoard(gradius, 0, State("Fully working"), attic, "G1");
        outrun1 = AddBoard(outrun, 0, State("Dead"), shelf, "O1");
    }
    // Expects "Edit PCB" on the board tagged `tag`, and cancels it.
    static void ExpectEditor(ScriptedUi& ui, const QString& tag) {
        ui.OnWindow("Edit PCB", [tag](QDialog& w) {
            EXPECT_EQ(dynamic_cast<PcbDlg&>(w).ES_Tag.text(), tag);
            dynamic_cast<PcbDlg&>(w).cancel.click();
        });
    }
    int64_t strider1 = 0, gradius1 = 0, outrun1 = 0;
};

// Wherever the focus is in the PCB list, a scan opens the board, even one the filters hide; what
// was typed in the search field before stays there, the code does not.
TEST_F(BoardLabelScanTest, AScanAnywhereInThePcbListOpensTheBoard) {
    PcbsDlg dlg(session);
    dlg.show();
    ChooseEntry(dlg.DL_State, "Dead"); // Gradius is not listed
    ASSERT_EQ(dlg.TAB_pcbs.model()->rowCount(), 2);
    struct Place {
        const char* name;
        QWidget* widget;
        QString typedBefore;
    };
    const std::vector<Place> places = {
        {"grid", &dlg.TAB_pcbs, {}},
        {"empty search field", &dlg.ES_Search, {}},
        {"search field with words", &dlg.ES_Search, "strid"},
        {"state list", &dlg.DL_State, {}},
        {"a fault's box", &dlg.Faults().BoxAt(0), {}},
        {"Close button", &dlg.BTN_Close, {}},
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.name);
        dlg.ES_Search.setText(place.typedBefore);
        place.widget->setFocus();
        ASSERT_EQ(dlg.focusWidget(), place.widget);
        ScriptedUi ui;
        ExpectEditor(ui, "G1");
        Scan(*place.widget, QString("DUVO-PCB-%1").arg(gradius1));
        EXPECT_FALSE(ui.Pending());
        EXPECT_EQ(dlg.ES_Search.text(), place.typedBefore);
        EXPECT_TRUE(dlg.isVisible()); // Enter did not close it
    }
}

// Typed by hand: in the search field the whole code and Enter open the board; in the grid the
// keys are a person's, and Enter edits the current row as always.
TEST_F(BoardLabelScanTest, TypedByHandTheSearchFieldOpensTheCodeTheGridItsCurrentRow) {
    PcbsDlg dlg(session);
    dlg.show();
    auto* scan = dlg.findChild<BoardLabelScan*>();
    ASSERT_NE(scan, nullptr);
    qint64 now = 0;
    scan->Now = [&now] { return now += 250; }; // a key every quarter second
    ScriptedUi ui;

    dlg.ES_Search.setFocus();
    ExpectEditor(ui, "O1");
    TypeInto(dlg.ES_Search, QString("duvo-pcb-%1").arg(outrun1));
    QTest::keyClick(&dlg.ES_Search, Qt::Key_Return);
    EXPECT_FALSE(ui.Pending());
    EXPECT_EQ(dlg.ES_Search.text(), "");

    dlg.TAB_pcbs.setFocus();
    dlg.SetCurrentBoard(strider1);
    ExpectEditor(ui, "S1");
    Scan(dlg.TAB_pcbs, QString("DUVO-PCB-%1").arg(outrun1));
    EXPECT_FALSE(ui.Pending());
}

TEST_F(BoardLabelScanTest, ACodeWhoseBoardIsGoneSaysSo) {
    PcbsDlg dlg(session);
    dlg.show();
    dlg.TAB_pcbs.setFocus();
    ASSERT_TRUE(Exec("delete from PCB where ID = ?", {outrun1})); // by another program
    ScriptedUi ui;
    const QString text = QString("No board has the label DUVO-PCB-%1 (removed?)").arg(outrun1);
    ui.Answer(text, "OK");
    Scan(dlg.TAB_pcbs, QString("DUVO-PCB-%1").arg(outrun1));
    EXPECT_FALSE(ui.Pending());
    EXPECT_TRUE(ui.Shown().contains(text));
    // Not a board's code at all: nothing opens, the grid's Enter edits its row.
    dlg.SetCurrentBoard(strider1);
    ExpectEditor(ui, "S1");
    Scan(dlg.TAB_pcbs, "DUVO-PCB-X1");
    EXPECT_FALSE(ui.Pending());
}

// A board DUVO removed itself is known to the change log: the scan offers to put it back.
TEST_F(BoardLabelScanTest, ACodeOfABoardRemovedHereOffersRecentlyRemoved) {
    ASSERT_EQ(BoardRemoval::Remove(session, outrun1), kit::WriteOutcome::Done);
    QDialog window;
    QLineEdit field(&window);
    new BoardLabelScan(window, session);
    window.show();
    field.setFocus();
    ScriptedUi ui;
    ui.AnswerContaining(QString("No board has the label DUVO-PCB-%1 (removed?)").arg(outrun1), "Yes");
    bool shown = false;
    ui.OnWindow("Recently removed", [&](QDialog& w) {
        shown = true;
        w.reject();
    });
    Scan(field, QString("DUVO-PCB-%1").arg(outrun1));
    EXPECT_FALSE(ui.Pending());
    EXPECT_TRUE(shown);
}

// Installed on any window (the main window, say), a scan runs the board editor itself, whose OK
// stores the board.
TEST_F(BoardLabelScanTest, OnAnyWindowAScanOpensTheBoardEditor) {
    QDialog window;
    QLineEdit field(&window);
    QLabel caption(&window);
    new BoardLabelScan(window, session);
    window.show();
    field.setFocus();
    ScriptedUi ui;
    ui.OnWindow("Edit PCB", [](QDialog& w) {
        auto& pcb = dynamic_cast<PcbDlg&>(w);
        EXPECT_EQ(pcb.ES_Tag.text(), "G1");
        pcb.ES_Tag.setText("G1 scanned");
        pcb.ok.click();
    });
    Scan(field, QString("DUVO-PCB-%1").arg(gradius1));
    EXPECT_FALSE(ui.Pending());
    EXPECT_EQ(Scalar("select TAG from PCB where ID = ?", {gradius1}), kit::Value("G1 scanned"));
    EXPECT_EQ(field.text(), "");
}
