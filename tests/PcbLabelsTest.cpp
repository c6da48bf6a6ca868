/*
 * Drives two label-editing windows through their real menu item, grid, editor and prompts, and
 * compares what the grid shows with what the table holds. A LabelWindow parameter picks the
 * window, and WithWindow opens it, hands the grid to the test's script and clicks Close. Grid
 * order and table order are different things here: Shown reads the rows as displayed, Stored reads
 * them by ID. Answers to prompts have to be queued in ui before the key or menu choice that raises
 * them.
 */
#include "app/DUVO.h"
#include "kit/ui/Bar.h"
#include "kit/ui/EditString.h"
#include "tests/support/MenuPath.h"
#include "kit/ui/TableView.h"
#include "tests/support/Grids.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TestDb.h"
#include "tests/support/UserInput.h"

#include <QPushButton>
#include <QTest>
#include <functional>

namespace {

const QString removeQuestion = "Do you really want to delete the selected record ?";

// The PCB types and the PCB faults windows are one design over two tables.
struct LabelWindow {
    const char* menuItem;
    const char* title;
    const char* table;
    const char* grid;
    QStringList defaults; // as the window lists them, by label
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it must stay
// in the same namespace as LabelWindow.
void PrintTo(const LabelWindow& w, std::ostream* os) {
    *os << w.title;
}

class PcbLabelsTest : public TestDb, public ::testing::WithParamInterface<LabelWindow> {
protected:
    void SetUp() override {
        TestDb::SetUp();
        OpenDatabase();
    }

    struct Window {
        // Both references point into the open dialog, so a Window is usable only inside the script
        // that receives it.
        QDialog& dlg;
        kit::TableView& grid;
        // The Label editor of the row being edited.
        kit::EditString& Edit() const { return tv::EditorAt<kit::EditString>(grid, 0); }
        QStringList Shown() const {
            QStringList out;
            for (int r = 0; r < tv::Count(grid); ++r)
                out << tv::Shown(grid, r, 0);
            return out;
        }
        // A failed ASSERT here returns from Insert alone; the calling test carries on. The last
        // check demands a closed editor, so this helper suits only inserts that succeed.
        void Insert(const QString& label) const {
            QTest::keyClick(&grid, Qt::Key_Insert);
            ASSERT_TRUE(tv::IsEditingNewRow(grid));
            TypeInto(Edit(), label);
            QTest::keyClick(&Edit(), Qt::Key_Return);
            ASSERT_FALSE(grid.IsEditing());
        }
        // Does not check that the editor closed, which lets the read-only test use it for a rename
        // that fails.
        void Rename(const QString& from, const QString& to) const {
            ASSERT_TRUE(tv::Select(grid, from, 0));
            ASSERT_TRUE(tv::Choose(grid, "Edit record"));
            TypeInto(Edit(), to);
            QTest::keyClick(&Edit(), Qt::Key_Return);
        }
    };

    // The handler is registered first because choosing the menu item opens the window. An ASSERT
    // that fails in the script leaves only the script, so Close is still clicked.
    void WithWindow(const std::function<void(const Window&)>& script) {
        const LabelWindow& p = GetParam();
        ui.OnWindow(p.title, [&](QDialog& dlg) {
            dlg.show();
            auto* grid = dlg.findChild<kit::TableView*>(p.grid);
            ASSERT_TRUE(grid);
            script(Window{dlg, *grid});
            dlg.findChild<QPushButton*>("BTN_Close")->click();
        });
        DUVO main(session);
        ASSERT_TRUE(ChooseMenuItem(main.Menu(), {"Options", "Default values", p.menuItem}));
        EXPECT_FALSE(ui.Pending());
    }

    QStringList Stored() {
        QStringList out;
        // A table name cannot be a bound SQL value, hence the text substitution.
        for (const auto& row : Rows(QString("select LABEL from %1 order by ID").arg(GetParam().table)))
            out << row[0].ToText();
        return out;
    }

    ScriptedUi ui;
};

} // namespace

TEST_P(PcbLabelsTest, InsertRenameAndDeleteThroughTheStandardMenu) {
    const QStringList defaults = Stored();
    WithWindow([&](const Window& w) {
        EXPECT_EQ(w.Shown(), GetParam().defaults);
        EXPECT_EQ(w.grid.model()->headerData(0, Qt::Horizontal).toString(), "Label");
        EXPECT_EQ(tv::MenuItems(w.grid),
                  (QStringList{"Insert record", "[x] Edit record", "[x] Delete record"}));
        // Repeated and empty labels are welcome; a new row keeps its place at the end.
        w.Insert("Prototype");
        w.Insert("Prototype");
        w.Insert("");
        EXPECT_EQ(w.Shown().mid(defaults.size()), (QStringList{"Prototype", "Prototype", ""}));
        // The quotes in the new label would break any SQL that pasted it in unescaped.
        w.Rename(GetParam().defaults.first(), "Renamed 'one'");
        EXPECT_EQ(w.Shown().first(), "Renamed 'one'"); // still in its place

        ASSERT_TRUE(tv::Select(w.grid, "Prototype", 0));
        EXPECT_EQ(tv::MenuItems(w.grid), (QStringList{"Insert record", "Edit record", "Delete record"}));
        ui.Answer(removeQuestion, "Cancel");
        QTest::keyClick(&w.grid, Qt::Key_Delete);
        ui.Answer(removeQuestion, "OK");
        ASSERT_TRUE(tv::Choose(w.grid, "Delete record"));
        // Three inserts less one delete: with three defaults, 3 + 3 - 1 = 5. The cancelled delete
        // must not count.
        EXPECT_EQ(tv::Count(w.grid), defaults.size() + 2);

        // Escape on a new row writes nothing.
        QTest::keyClick(&w.grid, Qt::Key_Insert);
        TypeInto(w.Edit(), "Never");
        QTest::keyClick(&w.Edit(), Qt::Key_Escape);
        EXPECT_EQ(tv::Count(w.grid), defaults.size() + 2);
    });
    QStringList expected = defaults;
    // Stored order is by ID, so the position has to be looked up. The ID check below relies on the
    // default rows having IDs from 1 without gaps, making index 0 ID 1.
    const int renamed = static_cast<int>(expected.indexOf(GetParam().defaults.first()));
    expected[renamed] = "Renamed 'one'";
    expected << "Prototype"
             << "";
    EXPECT_EQ(Stored(), expected);
    // The renamed row kept its ID.
    EXPECT_EQ(
        Scalar(QString("select ID from %1 where LABEL = ?").arg(GetParam().table), {"Renamed 'one'"}).ToInt(),
        renamed + 1);
    // Reopened, the rows come ordered by label.
    WithWindow([&](const Window& w) {
        QStringList byLabel = expected;
        // Empty labels come first, the rest in UTF-8 byte order. For PCB_TYPE that gives "",
        // Conversion, Original, Prototype, Renamed 'one'.
        std::sort(byLabel.begin(), byLabel.end(), [](const QString& a, const QString& b) {
            return a.isEmpty() != b.isEmpty() ? a.isEmpty() : a.toUtf8() < b.toUtf8();
        });
        EXPECT_EQ(w.Shown(), byLabel);
    });
}

TEST_P(PcbLabelsTest, ReadOnlyFileShowsTheDatabaseErrorForEachWriteAndKeepsTheStoredRows) {
    const QStringList stored = Stored();
    ReopenReadOnly();
    WithWindow([&](const Window& w) {
        ui.Answer("Can't insert record.", "OK");
        QTest::keyClick(&w.grid, Qt::Key_Insert);
        TypeInto(w.Edit(), "Extra");
        QTest::keyClick(&w.Edit(), Qt::Key_Return);
        EXPECT_TRUE(w.grid.IsEditing()); // what was typed is not thrown away
        QTest::keyClick(&w.Edit(), Qt::Key_Escape);

        ui.Answer("Can't update record.", "OK");
        w.Rename(GetParam().defaults.first(), "Other");
        // The failed update leaves the editor open, so it is cancelled before another row action.
        QTest::keyClick(&w.Edit(), Qt::Key_Escape);

        ASSERT_TRUE(tv::Select(w.grid, GetParam().defaults.first(), 0));
        ui.Answer(removeQuestion, "OK");
        // Two prompts follow one key press: the confirmation, then the error.
        ui.Answer("Can't delete record.", "OK");
        QTest::keyClick(&w.grid, Qt::Key_Delete);
        EXPECT_EQ(w.Shown(), GetParam().defaults);
    });
    EXPECT_EQ(Stored(), stored);
    EXPECT_EQ(ui.Prompts().back().title, "Database error");
}

// The defaults must be listed in label order, since they are compared with the grid directly.
// Tests are named by table because GoogleTest names cannot contain the spaces found in the titles.
INSTANTIATE_TEST_SUITE_P(
    Windows, PcbLabelsTest,
    ::testing::Values(
        LabelWindow{
            "PCB Types", "PCB Type", "PCB_TYPE", "TAB_pcbType", {"Bootleg", "Conversion", "Original"}},
        LabelWindow{"PCB Faults",
                    "PCB Fault",
                    "PCB_FAULT",
                    "TAB_pcbFault",
                    {"Controls", "Doesn't boot", "Graphics", "Logical", "Other", "Sound"}}),
    [](const ::testing::TestParamInfo<LabelWindow>& p) { return std::string(p.param.table); });
