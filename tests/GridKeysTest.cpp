// Every list window's grid takes the same keys: Insert adds, Delete removes, Enter, F2 and the
// double click edit, the Menu key and Shift+F10 open the context menu, which shows those keys;
// Edit and Remove are greyed without a row. One table of window x key.

#include "app/DUVO.h"
#include "kit/ui/ArrayCtrl.h"
#include "kit/ui/Bar.h"
#include "kit/ui/TableView.h"
#include "tests/support/BoardsFixture.h"
#include "tests/support/MenuPath.h"
#include "tests/support/Grids.h"
#include "tests/support/ScriptedUi.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>

namespace {

// What an item's key does in a window: edits the row in place, runs a window (cancelled), asks
// a question (answered with the button that keeps the data), or nothing.
struct Outcome {
    enum Kind { None, InPlace, Window, Question } kind = None;
    QString text;
    QString button;
};

Outcome InPlace() {
    return {Outcome::InPlace, {}, {}};
}
Outcome Runs(const char* title) {
    return {Outcome::Window, title, {}};
}
Outcome Asks(const char* question, const char* button) {
    return {Outcome::Question, question, button};
}
const char* const recordQuestion = "Do you really want to delete the selected record ?";

struct GridWindow {
    const char* name;
    QStringList menu;
    const char* title;
    const char* grid;
    Outcome add, edit, remove;
    QStringList shownMenu;
};

// The lists are DUVO's table views, the PCB list a plain one with its own menu; an older grid
// may remain. What the test reads and does in any of them, the same way.
kit::TableView* Table(QTableView& grid) {
    return qobject_cast<kit::TableView*>(&grid);
}
bool IsEdit(QTableView& grid) {
    if (auto* array = qobject_cast<kit::ArrayCtrl*>(&grid))
        return array->IsEdit();
    return Table(grid) && Table(grid)->IsEditing(); // a plain view edits nothing in place
}
int Count(QTableView& grid) {
    return grid.model()->rowCount();
}
int Cursor(QTableView& grid) {
    if (auto* array = qobject_cast<kit::ArrayCtrl*>(&grid))
        return array->GetCursor();
    if (Table(grid))
        return Table(grid)->CurrentRow();
    const QModelIndex current = grid.currentIndex();
    return current.isValid() && grid.selectionModel()->isRowSelected(current.row(), QModelIndex()) ? current.row()
                                                                                                   : -1;
}
void SetCursor(QTableView& grid, int row) {
    if (auto* array = qobject_cast<kit::ArrayCtrl*>(&grid)) {
        row < 0 ? array->KillCursor() : array->SetCursor(row);
    } else if (Table(grid)) {
        Table(grid)->SetCurrentRow(row);
    } else if (row < 0) {
        grid.selectionModel()->clearSelection();
        grid.selectionModel()->clearCurrentIndex();
    } else {
        const QModelIndex i = grid.model()->index(row, 0);
        grid.setCurrentIndex(i);
        grid.selectionModel()->select(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
}
QMenu& ContextMenu(QTableView& grid) {
    if (auto* array = qobject_cast<kit::ArrayCtrl*>(&grid))
        return array->ContextMenu();
    if (Table(grid))
        return Table(grid)->ContextMenu();
    return *grid.findChild<QMenu*>(QString(), Qt::FindDirectChildrenOnly);
}
QStringList MenuItems(QTableView& grid) {
    if (auto* array = qobject_cast<kit::ArrayCtrl*>(&grid))
        return array->MenuItems();
    if (Table(grid))
        return tv::MenuItems(*Table(grid));
    QStringList out;
    for (QAction* a : ContextMenu(grid).actions())
        out << (a->isEnabled() ? QString() : QStringLiteral("[x] ")) + a->text();
    return out;
}

// The ways a user edits the current row.
enum class EditKey { Return, KeypadEnter, F2, DoubleClick };

class GridKeysTest : public BoardsFixture, public ::testing::WithParamInterface<GridWindow> {
protected:
    void SetUp() override {
        BoardsFixture::SetUp();
        AddBoard(strider, Type("Original"), State("Fully working"), shelf, "Keep");
    }

    // Opens the window through the main menu, shown and active with its grid focused (so that
    // keys go through the shortcuts as they do for a user), and runs `script` on it.
    void InWindow(const std::function<void(QTableView&)>& script) {
        DUVO main(session);
        ui.OnWindow(GetParam().title, [&](QDialog& w) {
            w.show();
            QApplication::setActiveWindow(&w);
            auto* grid = w.findChild<QTableView*>(GetParam().grid);
            ASSERT_NE(grid, nullptr);
            grid->setFocus();
            ASSERT_EQ(QApplication::focusWidget(), grid);
            script(*grid);
            w.reject();
        });
        ASSERT_TRUE(ChooseMenuItem(main.Menu(), GetParam().menu));
    }

    // Expects what `outcome` says from `act`, and leaves the grid as it was.
    void Expect(QTableView& grid, const Outcome& outcome, const std::function<void()>& act,
                const char* what) {
        SCOPED_TRACE(what);
        const int rows = Count(grid);
        const int shown = ui.Shown().size();
        if (outcome.kind == Outcome::Window)
            ui.OnWindow(outcome.text, [](QDialog& w) { w.reject(); });
        if (outcome.kind == Outcome::Question)
            ui.Answer(outcome.text, outcome.button);
        act();
        EXPECT_FALSE(ui.Pending());
        EXPECT_EQ(IsEdit(grid), outcome.kind == Outcome::InPlace);
        if (IsEdit(grid))
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(IsEdit(grid));
        EXPECT_EQ(Count(grid), rows);
        if (outcome.kind == Outcome::None) {
            EXPECT_EQ(ui.Shown().size(), shown);
        }
    }

    static void EditWith(QTableView& grid, EditKey key) {
        switch (key) {
        case EditKey::Return:
            QTest::keyClick(&grid, Qt::Key_Return);
            break;
        case EditKey::KeypadEnter:
            QTest::keyClick(&grid, Qt::Key_Enter, Qt::KeypadModifier);
            break;
        case EditKey::F2:
            QTest::keyClick(&grid, Qt::Key_F2);
            break;
        case EditKey::DoubleClick: {
            const QRect cell = grid.visualRect(grid.model()->index(Cursor(grid), 0));
            QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
            break;
        }
        }
    }

    ScriptedUi ui;
};

TEST_P(GridKeysTest, InsertDeleteEnterF2AndDoubleClickDoWhatTheMenuDoes) {
    InWindow([&](QTableView& grid) {
        ASSERT_GT(Count(grid), 0);
        Expect(
            grid, GetParam().add, [&] { QTest::keyClick(&grid, Qt::Key_Insert); }, "Insert");
        for (EditKey key : {EditKey::Return, EditKey::KeypadEnter, EditKey::F2, EditKey::DoubleClick}) {
            SetCursor(grid, 0);
            Expect(
                grid, GetParam().edit, [&] { EditWith(grid, key); }, "edit key");
        }
        SetCursor(grid, 0);
        Expect(
            grid, GetParam().remove, [&] { QTest::keyClick(&grid, Qt::Key_Delete); }, "Delete");
    });
}

TEST_P(GridKeysTest, WithoutARowEditAndRemoveAreGreyedAndTheirKeysDoNothing) {
    InWindow([&](QTableView& grid) {
        SetCursor(grid, -1);
        for (const QString& item : MenuItems(grid))
            EXPECT_TRUE(!item.startsWith("Edit") && !item.startsWith("Remove") && !item.startsWith("Delete"))
                << item.toStdString();
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_F2, Qt::Key_Delete})
            Expect(
                grid, {}, [&] { QTest::keyClick(&grid, key); }, "key without a row");
    });
}

TEST_P(GridKeysTest, MenuKeyAndShiftF10OpenTheMenuWhichShowsTheKeys) {
    InWindow([&](QTableView& grid) {
        SetCursor(grid, 0);
        QMenu& menu = ContextMenu(grid);
        int opened = 0;
        QObject::connect(&menu, &QMenu::aboutToShow, [&] { ++opened; });
        // The platform turns the Menu key into a context-menu event from the keyboard, then sends
        // the key itself: one menu.
        QContextMenuEvent fromMenuKey(QContextMenuEvent::Keyboard, QPoint(), QPoint());
        QApplication::sendEvent(&grid, &fromMenuKey);
        QTest::keyClick(&grid, Qt::Key_Menu);
        EXPECT_TRUE(menu.isVisible());
        EXPECT_EQ(opened, 1);
        menu.hide();
        QTest::keyClick(&grid, Qt::Key_F10, Qt::ShiftModifier);
        EXPECT_TRUE(menu.isVisible());
        EXPECT_EQ(opened, 2);
        // Under the current row.
        const QRect row = grid.visualRect(grid.model()->index(0, 0));
        EXPECT_EQ(menu.pos(), grid.viewport()->mapToGlobal(row.bottomLeft()));
        menu.hide();

        // Each item with its key beside it, as the menu draws them.
        QStringList shown;
        for (QAction* a : menu.actions())
            shown << a->text() + (a->isShortcutVisibleInContextMenu()
                                      ? " | " + a->shortcut().toString(QKeySequence::NativeText)
                                      : QString());
        EXPECT_EQ(shown, GetParam().shownMenu);
    });
}

TEST_P(GridKeysTest, FromTheMenuKeyOrShiftF10TheFirstEnterRunsTheHighlightedItem) {
    InWindow([&](QTableView& grid) {
        const std::function<void()> opens[] = {
            [&] {
                QContextMenuEvent fromMenuKey(QContextMenuEvent::Keyboard, QPoint(), QPoint());
                QApplication::sendEvent(&grid, &fromMenuKey);
            },
            [&] { QTest::keyClick(&grid, Qt::Key_F10, Qt::ShiftModifier); },
        };
        // What the n-th item does, known by its key.
        QMenu& menu = ContextMenu(grid);
        const auto outcomeOf = [&](int n) {
            const QList<QAction*> items = menu.actions();
            const QKeySequence key = items[std::min<int>(n, items.size() - 1)]->shortcut();
            return key == QKeySequence(Qt::Key_Insert)   ? GetParam().add
                   : key == QKeySequence(Qt::Key_Delete) ? GetParam().remove
                                                         : GetParam().edit;
        };
        for (const auto& open : opens) {
            // The first item is highlighted as the menu opens; Down goes on to the next.
            for (int downs : {0, 1}) {
                SetCursor(grid, 0);
                Expect(
                    grid, outcomeOf(downs),
                    [&] {
                        open();
                        ASSERT_TRUE(menu.isVisible());
                        for (int i = 0; i < downs; ++i)
                            QTest::keyClick(&menu, Qt::Key_Down);
                        QTest::keyClick(&menu, Qt::Key_Return);
                    },
                    downs ? "Down, Enter" : "Enter");
                EXPECT_FALSE(menu.isVisible());
                menu.hide();
            }
        }
    });
}

const QStringList addEditRemove{"Add | Ins", "Edit | Enter", "Remove | Del"};
const QStringList createEditRemove{"Create | Ins", "Edit | Enter", "Remove | Del"};
// The PCB list also undoes its last removal, greyed until there is one.
const QStringList boardsMenu{"Create | Ins", "Edit | Enter", "Remove | Del", "Undo removal | Ctrl+Z"};
const QStringList records{"Insert record | Ins", "Edit record | Enter", "Delete record | Del"};

const GridWindow windows[] = {
    {"Makers",
     {"File", "Makers"},
     "Makers list",
     "TAB_maker",
     InPlace(),
     InPlace(),
     Asks(recordQuestion, "Cancel"),
     addEditRemove},
    {"Games",
     {"File", "Games"},
     "Games list",
     "TAB_game",
     InPlace(),
     InPlace(),
     Asks(recordQuestion, "Cancel"),
     addEditRemove},
    {"Locations",
     {"File", "Locations"},
     "Locations list",
     "TAB_locations",
     Runs("Location"),
     Runs("Edit location"),
     Asks("Delete location ?", "No"),
     createEditRemove},
    {"Origins",
     {"File", "Origins"},
     "Origins list",
     "TAB_origins",
     Runs("New origin"),
     Runs("Edit origin"),
     Asks("Delete origin ?", "No"),
     createEditRemove},
    {"Boards",
     {"PCB", "PCB list"},
     "Pcbs list",
     "TAB_pcbs",
     Runs("New PCB"),
     Runs("Edit PCB"),
     Asks("Delete PCB ?", "No"),
     boardsMenu + QStringList{"Print labels… | "}},
    {"Types",
     {"Options", "Default values", "PCB Types"},
     "PCB Type",
     "TAB_pcbType",
     InPlace(),
     InPlace(),
     Asks(recordQuestion, "Cancel"),
     records},
    {"Faults",
     {"Options", "Default values", "PCB Faults"},
     "PCB Fault",
     "TAB_pcbFault",
     InPlace(),
     InPlace(),
     Asks(recordQuestion, "Cancel"),
     records},
    {"States",
     {"Options", "Default values", "PCB States"},
     "PCB State",
     "TAB_pcbStateArray",
     {},
     InPlace(),
     {},
     {"Edit row | Enter"}},
};

INSTANTIATE_TEST_SUITE_P(Windows, GridKeysTest, ::testing::ValuesIn(windows),
                         [](const auto& p) { return std::string(p.param.name); });

} // namespace
