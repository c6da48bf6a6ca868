// Tab through every window made from a Designer form visits its controls in reading order: left
// to right, top to bottom, OK and Cancel (or Close) where the eye finds them, and round again.
#include "boards/ActionDlg.h"
#include "boards/BoardRemoval.h"
#include "boards/BoardReports.h"
#include "boards/HistoryDlg.h"
#include "boards/PcbDlg.h"
#include "boards/PcbsDlg.h"
#include "boards/RemovedDlg.h"
#include "lists/GameDlg.h"
#include "lists/LocationDlg.h"
#include "lists/LocationsDlg.h"
#include "lists/MakerDlg.h"
#include "lists/OriginDlg.h"
#include "lists/OriginsDlg.h"
#include "lists/PcbFaultDlg.h"
#include "lists/PcbStateDlg.h"
#include "lists/PcbTypeDlg.h"
#include "reports/CsvReader.h"
#include "reports/ImportDlg.h"
#include "reports/LabelPreviewDlg.h"
#include "reports/StatisticsDlg.h"
#include "tests/support/BoardsFixture.h"

#include <QPlainTextEdit>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>

namespace {

struct Window {
    const char* name;
    std::function<std::unique_ptr<QDialog>()> make;
    std::vector<const char*> last; // the buttons that end the walk, in order
    // Where a frame stands beside several rows (the board's faults), reading order is not the
    // places' alone: the controls in that order, by name.
    std::vector<const char*> order = {};
};

// The control of the form that a focused widget belongs to (a grid's cell control is its grid's).
QWidget* ControlOf(QWidget* w, const QDialog& window) {
    while (w && w->parentWidget() != &window)
        w = w->parentWidget();
    return w;
}

QRect Place(const QWidget* w, const QDialog& window) {
    return QRect(w->mapTo(&window, QPoint(0, 0)), w->size());
}

bool TakesTab(const QWidget* w) {
    return w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus);
}

// The form's controls that Tab may reach, in reading order: rows top to bottom (a control starting
// above the first one's bottom shares its row), each row left to right. A place of the form that
// holds controls of its own (the entry's pictures) counts as one.
std::vector<QWidget*> ReadingOrder(const QDialog& window) {
    std::vector<QWidget*> controls;
    for (QWidget* w : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QList<QWidget*> inner = w->findChildren<QWidget*>();
        if (TakesTab(w) || (w->isVisible() && std::any_of(inner.begin(), inner.end(), TakesTab)))
            controls.push_back(w);
    }
    std::sort(controls.begin(), controls.end(),
              [&](QWidget* a, QWidget* b) { return Place(a, window).top() < Place(b, window).top(); });
    std::vector<QWidget*> ordered;
    for (size_t i = 0; i < controls.size();) {
        const int rowBottom = Place(controls[i], window).bottom();
        size_t j = i;
        while (j < controls.size() && Place(controls[j], window).top() < rowBottom)
            ++j;
        std::vector<QWidget*> row(controls.begin() + i, controls.begin() + j);
        std::sort(row.begin(), row.end(),
                  [&](QWidget* a, QWidget* b) { return Place(a, window).left() < Place(b, window).left(); });
        ordered.insert(ordered.end(), row.begin(), row.end());
        i = j;
    }
    return ordered;
}

// The keys a user presses to move on: Tab, or Ctrl+Tab in a field where Tab types a tab.
void MoveOn(QWidget& focused) {
    auto* text = qobject_cast<QPlainTextEdit*>(&focused);
    QTest::keyClick(&focused, Qt::Key_Tab,
                    text && !text->tabChangesFocus() ? Qt::ControlModifier : Qt::NoModifier);
}

// The controls the focus visits from the first one until it comes back to it.
std::vector<QWidget*> TabWalk(QDialog& window, QWidget* first) {
    first->setFocus(Qt::TabFocusReason);
    std::vector<QWidget*> visited{first};
    for (int presses = 0; presses < 100; ++presses) {
        QWidget* focused = window.focusWidget();
        if (!focused)
            break;
        MoveOn(*focused);
        QWidget* control = ControlOf(window.focusWidget(), window);
        if (control == first && ControlOf(focused, window) != first)
            return visited;
        if (control && control != visited.back())
            visited.push_back(control);
    }
    ADD_FAILURE() << "Tab never came back to " << first->objectName().toStdString();
    return visited;
}

QStringList Names(const std::vector<QWidget*>& widgets) {
    QStringList out;
    for (const QWidget* w : widgets)
        out << w->objectName();
    return out;
}

class TabOrderTest : public BoardsFixture {};

TEST_F(TabOrderTest, TabFollowsReadingOrderInEveryWindowMadeFromAForm) {
    const std::vector<const char*> okCancel{"ok", "cancel"}, close{"BTN_Close"};
    const int64_t board = AddBoard(ghosts, 0, 0, shelf, "tab");
    const int64_t entry = AddEntry(board, 0, "2011-03-05 10:00:00", "looked", "0", 1);
    // A removal, so that "Recently removed" has its buttons to walk through.
    ASSERT_EQ(BoardRemoval::Remove(session, AddBoard(ghosts, 0, 0, shelf, "gone")), kit::WriteOutcome::Done);
    // The PCB list: the search and the buttons beside and under it, the list, its filters (the
    // state and the fault boxes, framed beside the list), Close last although it stands top right.
    std::vector<const char*> listOrder{"ES_Search", "BTN_New"};
    if (BoardReports::Hooks().printList)
        listOrder.push_back("BTN_Print");
    if (BoardReports::Hooks().exportList)
        listOrder.push_back("BTN_Export");
    if (BoardReports::Hooks().printLabels)
        listOrder.push_back("BTN_Labels");
    listOrder.insert(listOrder.end(), {"TAB_pcbs", "L_Filters", "BTN_Close"});
    const std::vector<Window> windows{
        {"Pcbs list", [&] { return std::make_unique<PcbsDlg>(session); }, close, listOrder},
        {"Makers list", [&] { return std::make_unique<MakerDlg>(session); }, close},
        {"Games list", [&] { return std::make_unique<GameDlg>(session); }, close},
        {"Locations list", [&] { return std::make_unique<LocationsDlg>(session); }, close},
        {"Origins list", [&] { return std::make_unique<OriginsDlg>(session); }, close},
        {"PCB Type", [&] { return std::make_unique<PcbTypeDlg>(session); }, close},
        {"PCB Fault", [&] { return std::make_unique<PcbFaultDlg>(session); }, close},
        {"PCB State", [&] { return std::make_unique<PcbStateDlg>(session); }, close},
        {"Recently removed", [&] { return std::make_unique<RemovedDlg>(session); }, close},
        {"Location", [] { return std::make_unique<LocationDlg>(); }, okCancel},
        {"Origin", [] { return std::make_unique<OriginDlg>(); }, okCancel},
        {"Analysis", [this] { return std::make_unique<ActionDlg>(session, 1, ActionDlg::Analysis, 0); }, okCancel},
        // A stored entry: its picture strip takes pictures, and Tab passes through it.
        {"Action", [this, entry] { return std::make_unique<ActionDlg>(session, entry); }, okCancel},
        // The fields, then the faults framed beside them, the log and its pictures, OK and Cancel.
        {"Edit PCB",
         [this, board] {
             auto pcb = std::make_unique<PcbDlg>(session);
             EXPECT_TRUE(pcb->PrepareExisting(board));
             return pcb;
         },
         okCancel,
         {"DL_Game", "DL_Type", "DL_State", "DL_Location", "DL_Origin", "ES_Tag", "D_LastTestDate", "L_Faults",
          "BTN_History", "TC_AnalysisAction", "W_Pictures", "ok", "cancel"}},
        {"Import boards",
         [this] {
             return std::make_unique<ImportDlg>(session, "boards.csv", ReadCsv("Game;Tag\nCapcom - Strider;S1\n"));
         },
         okCancel},
        // The charts are one place of the form; Tab runs through them, then to Close.
        {"Statistics", [this] { return std::make_unique<StatisticsDlg>(session, QDate(2020, 3, 15)); }, close},
        // One board chosen of two listed: the offer of both shows too. The choices, the pages, Close.
        {"Labels",
         [this, board] {
             return std::make_unique<LabelPreviewDlg>(
                 session, std::make_unique<LabelSheet>(session, std::vector<int64_t>{board}), std::vector<int64_t>{board, board});
         },
         close},
        {"History", [this, board] { return std::make_unique<HistoryDlg>(session, board); }, close},
    };
    for (const Window& c : windows) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QDialog> w = c.make();
        w->show();
        QApplication::processEvents();
        std::vector<QWidget*> expected = ReadingOrder(*w);
        if (!c.order.empty()) {
            expected.clear();
            for (const char* name : c.order) {
                QWidget* control = w->findChild<QWidget*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
                ASSERT_NE(control, nullptr) << name;
                expected.push_back(control);
            }
        }
        ASSERT_GE(expected.size(), c.last.size());
        const std::vector<QWidget*> walked = TabWalk(*w, expected.front());
        EXPECT_EQ(Names(walked), Names(expected));
        // The buttons that end the window come last, in their order.
        QStringList last;
        for (size_t i = walked.size() - std::min(walked.size(), c.last.size()); i < walked.size(); ++i)
            last << walked[i]->objectName();
        QStringList wanted;
        for (const char* name : c.last)
            wanted << name;
        EXPECT_EQ(last, wanted);
        // Shift+Tab goes back the same way.
        expected.back()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(expected.back(), Qt::Key_Backtab, Qt::ShiftModifier);
        if (expected.size() > 1) {
            EXPECT_EQ(ControlOf(w->focusWidget(), *w), expected[expected.size() - 2]);
        }
    }
}

} // namespace
