#include "app/DUVO.h"
#include "boards/ActionDlg.h"
#include "boards/FaultBoxes.h"
#include "boards/PcbDlg.h"
#include "boards/PcbsDlg.h"
#include "kit/ui/Seam.h"
#include "reports/LabelPreviewDlg.h"
#include "tests/support/BoardsFixture.h"
#include "tests/support/ScriptedUi.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

// The board windows from the keyboard alone: what a user types reaches what they meant.
class BoardKeysTest : public BoardsFixture {
protected:
    void SetUp() override {
        BoardsFixture::SetUp();
        const int64_t zeta =
            Scalar("insert into MAKER(MAKER_NAME) values('Zéta Games') returning ID").ToInt64();
        moon = Scalar("insert into GAME(MAKER_ID, GAME_NAME) values(?, 'Moon Runner') returning ID", {zeta})
                   .ToInt64();
        ecran = Scalar("insert into GAME(MAKER_ID, GAME_NAME) values(?, 'Écran Noir') returning ID", {zeta})
                    .ToInt64();
    }
    // Types into the editor's Game field and returns the texts the completer offers.
    static QStringList Offered(PcbDlg& dlg, const QString& typed) {
        QLineEdit* edit = dlg.DL_Game.lineEdit();
        edit->setFocus();
        edit->clear();
        TypeText(*edit, typed);
        QStringList out;
        QAbstractItemModel* offered = dlg.DL_Game.completer()->completionModel();
        for (int r = 0; r < offered->rowCount(); ++r)
            out << offered->index(r, 0).data().toString();
        return out;
    }
    int64_t moon = 0, ecran = 0;
};

TEST_F(BoardKeysTest, GameIsFoundByAnyWordWhateverItsCaseOrAccents) {
    PcbDlg dlg(session);
    dlg.PrepareNew();
    ScriptedUi ui;
    ui.OnWindow("New PCB", [&](QDialog&) {
        QApplication::setActiveWindow(&dlg);
        const struct {
            const char* typed;
            QStringList offered;
        } cases[] = {
            {"moon", {"Zéta Games - Moon Runner"}},
            {"RUN", {"Sega - Out Run", "Zéta Games - Moon Runner"}},
            {"ecran", {"Zéta Games - Écran Noir"}},
            {"zeta", {"Zéta Games - Moon Runner", "Zéta Games - Écran Noir"}},
            {"goblins", {"Capcom - Ghosts'n Goblins"}},
        };
        for (const auto& c : cases)
            EXPECT_EQ(Offered(dlg, c.typed), c.offered) << c.typed;

        // Down and Enter in the offered entries choose one; the list's value is its key.
        Offered(dlg, "moon");
        QAbstractItemView* popup = dlg.DL_Game.completer()->popup();
        ASSERT_TRUE(popup->isVisible());
        QTest::keyClick(popup, Qt::Key_Down);
        QTest::keyClick(popup, Qt::Key_Return);
        EXPECT_EQ(dlg.DL_Game.GetData(), kit::Value(moon));
        EXPECT_EQ(dlg.DL_Game.currentText(), "Zéta Games - Moon Runner");

        // A space is typed, not a key that opens the list.
        Offered(dlg, "sega - out run");
        EXPECT_FALSE(dlg.DL_Game.view()->isVisible());
        QTest::keyClick(dlg.DL_Game.lineEdit(), Qt::Key_Tab);
        EXPECT_EQ(dlg.DL_Game.GetData(), kit::Value(outrun)); // an entry's whole text, in any case

        // A text that names no game is refused at OK, and the window keeps it.
        Offered(dlg, "Moon Runnerz");
        dlg.ok.click();
        EXPECT_FALSE(Ended(dlg));
        EXPECT_EQ(dlg.DL_Game.currentText(), "Moon Runnerz");
        dlg.cancel.click();
    });
    ui.AnswerContaining("There is no game \"Moon Runnerz\"", "OK");
    EXPECT_EQ(kit::Exec(dlg), QDialog::Rejected);
    EXPECT_EQ(Scalar("select count(*) from PCB"), kit::Value(0));
}

TEST_F(BoardKeysTest, ATypedGameIsStoredAsItsKey) {
    PcbDlg dlg(session);
    dlg.PrepareNew();
    ScriptedUi ui;
    ui.OnWindow("New PCB", [&](QDialog&) {
        QApplication::setActiveWindow(&dlg);
        Offered(dlg, "zéta games - écran noir");
        dlg.ok.click();
    });
    EXPECT_EQ(kit::Exec(dlg), QDialog::Accepted);
    EXPECT_EQ(Scalar("select GAME_ID from PCB"), kit::Value(ecran));
}

TEST_F(BoardKeysTest, ArrowKeysMoveBetweenTheFaultBoxesAndStayInside) {
    const int64_t id = AddBoard(strider, 0, 0, 0, "S1");
    PcbDlg dlg(session);
    ASSERT_TRUE(dlg.PrepareExisting(id));
    ScriptedUi ui;
    ui.OnWindow("Edit PCB", [&](QDialog&) {
        QApplication::setActiveWindow(&dlg);
        const FaultBoxes& faults = dlg.Faults();
        ASSERT_GE(faults.GetCount(), 3);
        faults.BoxAt(0).setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        EXPECT_EQ(QApplication::focusWidget(), &faults.BoxAt(2));
        QTest::keyClick(QApplication::focusWidget(), ' ');
        EXPECT_TRUE(faults.BoxAt(2).isChecked());
        EXPECT_FALSE(faults.BoxAt(0).isChecked() || faults.BoxAt(1).isChecked());
        for (int i = 0; i < faults.GetCount() + 3; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        EXPECT_EQ(QApplication::focusWidget(), &faults.BoxAt(faults.GetCount() - 1));
        for (int i = 0; i < faults.GetCount() + 3; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        EXPECT_EQ(QApplication::focusWidget(), &faults.BoxAt(0));
        dlg.cancel.click();
    });
    kit::Exec(dlg);
}

TEST_F(BoardKeysTest, CtrlLLinksAnActionInTheRepairLog) {
    const int64_t id = AddBoard(strider, 0, 0, 0, "S1");
    AddEntry(id, 0, "2011-03-05 10:00:00", "Black screen");
    PcbDlg dlg(session);
    ASSERT_TRUE(dlg.PrepareExisting(id));
    for (int n = 0; n < dlg.Tree().GetNodeCount(); ++n)
        if (dlg.Tree().GetText(n) == "Black screen")
            dlg.Tree().SetCursor(n);
    ScriptedUi ui;
    bool linked = false;
    ui.OnWindow("Action", [&](QDialog& w) {
        linked = true;
        static_cast<ActionDlg&>(w).cancel.click();
    });
    QTest::keyClick(&dlg.TC_AnalysisAction, 'l', Qt::ControlModifier);
    EXPECT_TRUE(linked);
}

TEST_F(BoardKeysTest, DownGoesFromTheSearchFieldIntoTheList) {
    AddBoard(strider, 0, 0, 0, "S1");
    AddBoard(gradius, 0, 0, 0, "G1");
    PcbsDlg dlg(session);
    ScriptedUi ui;
    ui.OnWindow("Pcbs list", [&](QDialog&) {
        QApplication::setActiveWindow(&dlg);
        dlg.ES_Search.setFocus();
        QTest::keyClicks(&dlg.ES_Search, "zzz");
        EXPECT_EQ(dlg.ES_Search.text(), "zzz");
        QTest::keyClick(&dlg.ES_Search, Qt::Key_Escape);
        EXPECT_TRUE(dlg.ES_Search.text().isEmpty());
        EXPECT_FALSE(Ended(dlg)); // the first Escape only empties the field
        QTest::keyClick(&dlg.ES_Search, Qt::Key_Down);
        EXPECT_EQ(QApplication::focusWidget(), &dlg.TAB_pcbs);
        EXPECT_EQ(dlg.TAB_pcbs.currentIndex().row(), 0);
        dlg.reject();
    });
    kit::Exec(dlg);
}

// Print and Save as PDF stay in sight however narrow the preview, instead of behind the
// toolbar's overflow.
TEST_F(BoardKeysTest, ThePrintPreviewShowsItsTwoButtonsAtAnyWidth) {
    AddBoard(strider, 0, 0, 0, "S1");
    DUVO main(session); // the list's reports come with the main window
    PcbsDlg dlg(session);
    ScriptedUi ui;
    int checked = 0;
    ui.OnDialog("Print list", [&](QDialog& preview) {
        preview.show();
        for (int width : {1200, 420}) {
            preview.resize(width, 500);
            QApplication::processEvents();
            for (const char* name : {"printButton", "savePdfButton"}) {
                auto* button = preview.findChild<QPushButton*>(name);
                EXPECT_NE(button, nullptr) << name;
                if (!button)
                    continue;
                EXPECT_TRUE(button->isVisible()) << name;
                const QRect inside = QRect(button->mapTo(&preview, QPoint(0, 0)), button->size());
                EXPECT_TRUE(preview.rect().contains(inside)) << name << " at " << width;
                ++checked;
            }
        }
        return int(QDialog::Rejected);
    });
    dlg.BTN_Print.click();
    EXPECT_EQ(checked, 4);
}

// Where the keys go shows: a frame in the highlight colour around a focused drop list or tree.
TEST_F(BoardKeysTest, TheFocusedControlIsFramed) {
    const int64_t id = AddBoard(strider, 0, 0, 0, "S1");
    AddEntry(id, 0, "2011-03-05 10:00:00", "Black screen");
    PcbDlg dlg(session);
    ASSERT_TRUE(dlg.PrepareExisting(id));
    ScriptedUi ui;
    ui.OnWindow("Edit PCB", [&](QDialog&) {
        dlg.show(); // a scripted run does not show the window by itself
        QApplication::setActiveWindow(&dlg);
        for (QWidget* w :
             std::initializer_list<QWidget*>{&dlg.DL_Game, &dlg.DL_Type, &dlg.TC_AnalysisAction}) {
            w->setFocus();
            QApplication::processEvents();
            const auto marks = dlg.findChildren<QWidget*>("focusMark");
            ASSERT_EQ(marks.size(), 1);
            QWidget* mark = marks.front();
            EXPECT_TRUE(mark->isVisible());
            const QRect around(mark->mapTo(&dlg, QPoint(0, 0)), mark->size());
            const QRect control(w->mapTo(&dlg, QPoint(0, 0)), w->size());
            EXPECT_TRUE(around.contains(control)) << w->objectName().toStdString();
            if (qEnvironmentVariableIsSet("DUVO_SHOTS"))
                dlg.grab().save(qEnvironmentVariable("DUVO_SHOTS") + "/focus-" + w->objectName() + ".png");
        }
        dlg.cancel.click();
    });
    kit::Exec(dlg);
}

namespace {

// The controls Tab reaches from `first`, in order, until it comes back to `first`.
QStringList TabWalk(QWidget& window, QWidget& first) {
    window.show();
    QApplication::setActiveWindow(&window);
    first.setFocus(Qt::TabFocusReason);
    QStringList names;
    for (int i = 0; i < 60; ++i) {
        QWidget* at = QApplication::focusWidget();
        if (!at)
            break;
        if (qobject_cast<QComboBox*>(at->parentWidget()))
            at = at->parentWidget(); // a drop list's own text field
        if (i > 0 && at == &first)
            break;
        names << (at->objectName().isEmpty() ? at->metaObject()->className() : at->objectName());
        // A field of several lines takes Tab as text; Ctrl+Tab moves on from it.
        const bool multiLine = qobject_cast<QPlainTextEdit*>(at) || qobject_cast<QTextEdit*>(at);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab,
                        multiLine ? Qt::ControlModifier : Qt::NoModifier);
    }
    return names;
}

} // namespace

// Tab follows reading order: left to right, top to bottom, OK and Cancel last.
TEST_F(BoardKeysTest, TabFollowsReadingOrderInTheBoardWindows) {
    const int64_t id = AddBoard(strider, 0, 0, 0, "S1");
    AddEntry(id, 0, "2011-03-05 10:00:00", "Black screen");
    const QStringList fields{"DL_Game",   "DL_Type", "DL_State",      "DL_Location",
                             "DL_Origin", "ES_Tag",  "D_LastTestDate"};
    QStringList faults;
    for (const auto& r : Rows("select ID from PCB_FAULT order by LABEL"))
        faults << QString("fault%1").arg(r[0].ToInt64());
    const QStringList after{"TC_AnalysisAction", "LV_Pictures", "BTN_AddPictures"};
    {
        DUVO main(session); // the repair sheet's button comes with the main window
        PcbDlg dlg(session);
        ASSERT_TRUE(dlg.PrepareExisting(id));
        ScriptedUi ui;
        ui.OnWindow("Edit PCB", [&](QDialog&) {
            const QStringList expected =
                fields + faults + QStringList{"BTN_History", "BTN_Sheet"} + after + QStringList{"ok", "cancel"};
            EXPECT_EQ(TabWalk(dlg, dlg.DL_Game), expected);
            dlg.cancel.click();
        });
        kit::Exec(dlg);
    }
    {
        PcbDlg dlg(session);
        dlg.PrepareNew();
        ScriptedUi ui;
        ui.OnWindow("New PCB", [&](QDialog&) {
            // A new board has no log, no pictures and no sheet yet: those stops are left out.
            const QStringList expected = fields + faults + QStringList{"ok", "cancel"};
            EXPECT_EQ(TabWalk(dlg, dlg.DL_Game), expected);
            dlg.cancel.click();
        });
        kit::Exec(dlg);
    }
}

TEST_F(BoardKeysTest, TabFollowsReadingOrderInTheListAndTheEntryEditor) {
    const int64_t id = AddBoard(strider, 0, 0, 0, "S1");
    {
        DUVO main(session);
        PcbsDlg dlg(session);
        ScriptedUi ui;
        ui.OnWindow("Pcbs list", [&](QDialog&) {
            QStringList faults;
            for (const auto& r : Rows("select ID from PCB_FAULT order by LABEL"))
                faults << QString("fault%1").arg(r[0].ToInt64());
            const QStringList expected =
                QStringList{"ES_Search", "BTN_New", "BTN_Print", "BTN_Export", "BTN_Labels", "TAB_pcbs", "DL_State"} +
                faults + QStringList{"BTN_Close"};
            EXPECT_EQ(TabWalk(dlg, dlg.ES_Search), expected);
            dlg.reject();
        });
        kit::Exec(dlg);
    }
    {
        ActionDlg dlg(session, id, ActionDlg::Analysis, 0);
        ScriptedUi ui;
        ui.OnWindow("Analysis", [&](QDialog&) {
            // The finished mark is an action's only: an analysis has none.
            EXPECT_EQ(TabWalk(dlg, dlg.E_Time), (QStringList{"E_Time", "DE_Comment", "ok", "cancel"}));
            dlg.cancel.click();
        });
        kit::Exec(dlg);
    }
    {
        // A stored action: Tab passes through the pictures it can take, between the comment and OK.
        ActionDlg dlg(session, AddEntry(id, 0, "2011-03-05 10:00:00", "fixed", "0", 1));
        ScriptedUi ui;
        ui.OnWindow("Action", [&](QDialog&) {
            EXPECT_EQ(TabWalk(dlg, dlg.E_Time),
                      (QStringList{"E_Time", "O_Finished", "DE_Comment", "LV_Pictures", "BTN_AddPictures", "ok",
                                   "cancel"}));
            dlg.cancel.click();
        });
        kit::Exec(dlg);
    }
}

// The labels' window: its choices in reading order, then the pages, Close last.
TEST_F(BoardKeysTest, TabFollowsReadingOrderInTheLabelsWindow) {
    const int64_t id = AddBoard(strider, 0, 0, 0, "S1");
    LabelPreviewDlg dlg(session, std::make_unique<LabelSheet>(session, std::vector<int64_t>{id}), {id, id});
    ScriptedUi ui;
    ui.OnWindow("Labels", [&](QDialog&) {
        const QStringList walk = TabWalk(dlg, dlg.DL_Sheet);
        ASSERT_GE(walk.size(), 7);
        EXPECT_EQ(walk.mid(0, 5), (QStringList{"DL_Sheet", "SP_Start", "O_All", "BTN_Print", "BTN_Pdf"}));
        // The pages (at least one stop between the choices and Close), then Close, last.
        EXPECT_EQ(walk.back(), "BTN_Close") << walk.join(' ').toStdString();
        dlg.reject();
    });
    kit::Exec(dlg);
}
