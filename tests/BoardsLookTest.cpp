/*
 * Opens the boards windows over a filled collection and judges their layout from widget geometry
 * and font metrics, with no reference pictures. SetUp stores the rows, each test builds a window
 * on the same session, and ExpectTidy measures it before Render optionally saves it. The checks in
 * ExpectTidy are non-fatal, so one run names every misplaced control and the picture is still
 * written after a failure.
 */
#include "boards/ActionDlg.h"
#include "boards/FaultBoxes.h"
#include "boards/PcbDlg.h"
#include "boards/PcbsDlg.h"
#include "tests/support/BoardsFixture.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace {

// Every visible control of the window lies inside it, and no two of them overlap, captions and
// frames aside (they enclose what they name).
void ExpectTidy(QWidget& window) {
    // Shown first: until then the children count as invisible and the loops below would skip them
    // all.
    window.show();
    const QRect inside = window.rect();
    std::vector<QWidget*> controls;
    // Direct children only, because their geometry is in the window's own coordinates, like
    // rect(); a deeper widget's is relative to its parent.
    for (QWidget* w : window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!w->isVisible() || w->isWindow())
            continue;
        EXPECT_TRUE(inside.contains(w->geometry()))
            << window.windowTitle().toStdString() << ": " << w->objectName().toStdString() << " is cut off";
        if (!qobject_cast<QLabel*>(w) && !qobject_cast<QGroupBox*>(w))
            controls.push_back(w);
    }
    // Starting at i + 1 takes each pair once and never a control with itself. Controls that merely
    // touch pass: one at x 0, 10 wide, does not intersect one at x 10.
    for (size_t i = 0; i < controls.size(); ++i)
        for (size_t j = i + 1; j < controls.size(); ++j)
            EXPECT_FALSE(controls[i]->geometry().intersects(controls[j]->geometry()))
                << window.windowTitle().toStdString() << ": " << controls[i]->objectName().toStdString()
                << " overlaps " << controls[j]->objectName().toStdString();
    // A field shows its whole text; a caption ends before the field it names.
    for (QLineEdit* e : window.findChildren<QLineEdit*>()) {
        if (!e->isVisible() || e->text().isEmpty())
            continue;
        // The text needs 8 pixels to spare: one 92 wide passes in a field of 100 and fails in one
        // of 99.
        EXPECT_LE(e->fontMetrics().horizontalAdvance(e->text()) + 8, e->width())
            << window.windowTitle().toStdString() << ": " << e->objectName().toStdString()
            << " cuts its text";
    }
    for (QLabel* l : window.findChildren<QLabel*>()) {
        QWidget* buddy = l->buddy();
        // Only a caption that starts left of its field can run under it; one above the field at
        // the same x is skipped.
        if (!l->isVisible() || !buddy || buddy->x() <= l->x())
            continue;
        // With x 10, no left margin and a text 60 wide, the field may start at 72 at the earliest.
        // Both x values must share a parent to be comparable.
        EXPECT_LE(l->x() + l->contentsMargins().left() + l->fontMetrics().horizontalAdvance(l->text()) + 2,
                  buddy->x())
            << window.windowTitle().toStdString() << ": " << l->objectName().toStdString()
            << " runs under its field";
    }
}

// With DUVO_RENDER_DIR set, the window is also written there as a PNG to look at.
void Render(QWidget& window, const QString& name) {
    const QString dir = qEnvironmentVariable("DUVO_RENDER_DIR");
    if (dir.isEmpty())
        return;
    window.show();
    // Creates missing parent folders too; save() does not create them.
    QDir().mkpath(dir);
    window.grab().save(QDir(dir).filePath(name + ".png"));
}

} // namespace

class BoardsLookTest : public BoardsFixture {
protected:
    void SetUp() override {
        BoardsFixture::SetUp();
        // Maker, game and the state of its boards.
        const char* makers[][3] = {{"Irem", "R-Type", "Dead"},
                                   {"Irem", "In The Hunt", "Fully working"},
                                   {"Namco", "Galaga", "Working with things to be done"},
                                   {"Namco", "Pac-Man", "Fully working"},
                                   {"SNK", "Metal Slug", "Work in progress"},
                                   {"Taito", "Bubble Bobble", "Incomplete"},
                                   {"Taito", "Darius", "Difficulties"},
                                   {"Toaplan", "Truxton", "For parts"},
                                   {"Data East", "Karnov", "Untested"}};
        for (const auto& m : makers) {
            Exec("insert into MAKER(MAKER_NAME) values(?)", {m[0]});
            // Read before the next insert replaces it; the game below needs this key.
            const int64_t maker = session.GetInsertedId();
            Exec("insert into GAME(MAKER_ID, GAME_NAME) values(?, ?)", {maker, m[1]});
            const int64_t game = session.GetInsertedId();
            // Two boards per game: copy 0 is an Original in the attic, copy 1 a Bootleg on the
            // shelf. "R-Type" gives the tags "R-T1" and "R-T2", and the Sound fault gets the value
            // 0, then 1.
            for (int copy = 0; copy < 2; ++copy)
                AddBoard(game, copy ? Type("Bootleg") : Type("Original"), State(m[2]), copy ? shelf : attic,
                         QString(m[1]).left(3).toUpper() + QString::number(copy + 1),
                         QString("%1:%2;%3:1;").arg(Fault("Sound")).arg(copy).arg(Fault("Graphics")));
        }
        board = AddBoard(strider, Type("Original"), State("Work in progress"), attic, "STR-A",
                         QString("%1:1;%2:1;").arg(Fault("Sound")).arg(Fault("Controls")));
        Exec("update PCB set LAST_TEST_DATE = '2011-04-02', ORIGIN_ID = ? where ID = ?", {fair, board});
        // The number after the board is the parent's 1-based place in the log, 0 for an analysis.
        // The volume pot entry thus hangs under the second entry and the last one under the fifth,
        // so the dates must keep this order.
        AddEntry(board, 0, "2011-03-05 10:00:00", "No sound, player 2 controls dead");
        AddEntry(board, 1, "2011-03-06 10:00:00", "Replaced the LM324 on the sound board", "1");
        AddEntry(board, 2, "2011-03-07 10:00:00", "Checked the volume pot", "0");
        AddEntry(board, 1, "2011-03-08 10:00:00", "Traced P2 inputs to a broken 74LS244", "0");
        AddEntry(board, 0, "2011-04-01 18:30:00", "Intermittent reset after 20 minutes");
        AddEntry(board, 5, "2011-04-02 09:00:00", "Recapped the power section", "1");
    }
    int64_t board = 0;
};

TEST_F(BoardsLookTest, PcbsList) {
    PcbsDlg dlg(session);
    // Clicked before the check, so that the layout is measured with a fault box already used.
    dlg.Faults().Find(Fault("Graphics"))->click();
    ExpectTidy(dlg);
    Render(dlg, "pcbs-list");
}

TEST_F(BoardsLookTest, PcbEditorWithItsRepairLog) {
    PcbDlg dlg(session);
    // Fatal, since empty fields are skipped by ExpectTidy and a board that failed to load could
    // pass unnoticed.
    ASSERT_TRUE(dlg.PrepareExisting(board));
    ExpectTidy(dlg);
    Render(dlg, "pcb-editor");
}

TEST_F(BoardsLookTest, EntryEditors) {
    // The highest ID belongs to the entry SetUp added last, so this editor has a commentary to
    // show.
    ActionDlg action(session, Scalar("select max(ID) from PCB_ACTION").ToInt64());
    ExpectTidy(action);
    Render(action, "entry-action");
    ActionDlg analysis(session, board, ActionDlg::Analysis, 0);
    ExpectTidy(analysis);
    Render(analysis, "entry-analysis");
}
