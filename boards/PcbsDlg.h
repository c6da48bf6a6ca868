#pragma once

#include "boards/BoardReports.h"
#include "boards/PcbColumns.h"
#include "boards/PcbRows.h"
#include "boards/PcbSearch.h"
#include "kit/ui/DropList.h"

#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPersistentModelIndex>
#include <QPushButton>
#include <QTableView>
#include <cstdint>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

class BoardLabelScan;
class FaultBoxes;
class PcbListModel;
class QAction;
class QContextMenuEvent;
class QMenu;

namespace Ui {
class PcbsLayout;
}
namespace kit {
class DropList;
class Session;
} // namespace kit

// "Pcbs list": every board, filtered by a state, by faults and by the words searched, sorted by
// maker and game; the only way to create, change and remove boards. The boards are read once
// when the window opens and kept in memory: filters, the search, sorting and removals work on
// them, and only the board an editor changed is read again.
class PcbsDlg : public QDialog {
    Q_OBJECT
public:
    explicit PcbsDlg(kit::Session& session, QWidget* parent = nullptr);
    ~PcbsDlg() override;

    void LoadPcbList(bool asc);
    void ApplyFilters();
    void SortByColumn(int column);
    void NewPcb();
    void EditPcb(int64_t id); // 0: the current row's board
    void RemovePcb();
    // Puts back the board removed last in this window (Ctrl+Z), with its log and pictures.
    void UndoRemoval();
    // "Print labels…": labels for the boards chosen in the list (every board listed offered too,
    // when one is chosen).
    void PrintLabels();
    // The boards of the rows chosen, in the list's order.
    std::vector<int64_t> ChosenBoards() const;

    // The list as shown, for export and printing.
    BoardReports::List ShownList() const;

    // The grid's context menu (the right click, the Menu key and Shift+F10 open it), and the
    // header's menu of optional columns.
    QMenu& ContextMenu() const { return *menu_; }
    QMenu& HeaderMenu();
    // Chooses an item as a click in the open menu does; false when it is not there or greyed.
    bool ChooseMenuItem(const QString& text);
    // The items as shown: "[x] text" for a greyed item.
    QStringList MenuItems();

    // The current row (-1 for none), which Edit and Remove act on; making one current chooses it
    // alone and brings it into view.
    int CurrentRow() const;
    void SetCurrentRow(int row);
    bool SetCurrentBoard(int64_t id); // false when the board is not listed
    int64_t CurrentBoard() const;     // 0 for none
    const PcbListModel& List() const { return *model_; }
    QString ShownText(int row, int column) const;

    bool IsAscending() const { return ascending; }
    int64_t StateFilter() const { return stateFilter; }
    FaultBoxes& Faults() const { return *faultOptions; }
    // Shows or hides an optional column, as its item in the header's menu does.
    void ShowColumn(PcbColumns::Kind kind, bool show);
    bool IsColumnShown(PcbColumns::Kind kind) const;
    // The grid column showing `kind`, or -1.
    int GridColumn(PcbColumns::Kind kind) const;
    // The shares of the grid's width the visible columns take, in order ("346 82 81 82").
    void ColumnWidths(const QString& widths);
    // Waits for the search of the text typed last and shows its result now.
    void FinishSearch();
    const PcbRows& Rows() const { return rows; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The boards are read on a connection of their own while the window is made: the two take
    // about as long, and the window shows the list once both are done.
    std::thread StartReading();
    bool JoinReading();

    kit::Session& session_;
    std::unique_ptr<PcbRows> rows_;
    bool readAhead_ = false;                              // the reader read every board
    std::vector<std::pair<int64_t, QString>> readFaults_; // the faults it read them with
    std::thread reader_;
    const std::unique_ptr<Ui::PcbsLayout> form_;

public:
    QLineEdit& ES_Search;
    QTableView& TAB_pcbs;
    QLabel& L_Count;
    QPushButton& BTN_New;
    QPushButton& BTN_Print;
    QPushButton& BTN_Export;
    QPushButton& BTN_Labels;
    QPushButton& BTN_Close;
    QGroupBox& L_Filters;
    QLabel& L_State;
    kit::DropList& DL_State;
    QGroupBox& L_Faults;

private:
    void SetUpButtons();
    void SetUpReports();
    void SetUpGrid();
    void PcbListMenu();
    void SetUpSearch();
    void LoadFaultFilters();
    void LoadStateFilter();
    void SetTabOrder();
    void AddGridColumn(PcbColumns::Kind kind, int weight);
    void Searched(PcbSearch::Result result);
    void SearchChanged();
    QString LogToolTip(int row, int column) const;
    void ShowCount();
    void UpdateActions();
    void PopUpMenu(const QPoint& globalPos, bool fromKeyboard);
    void GridMenu(const QContextMenuEvent& event);
    bool GridKey(QKeyEvent& key);
    bool ShiftMove(const QKeyEvent& key);
    // Columns share the grid's width by their weights; once shared, a change of the grid's
    // width goes to the tag and the location alone.
    void FitColumns();
    void GridResized(int grown);
    // Runs the editor on board `id`; true when it was confirmed and stored.
    bool EditBoard(int64_t id);
    // Reads board `id` again after an editor stored it.
    void BoardChanged(int64_t id);
    void LoadLogSummary();
    void TellReadFailure();
    QString IniPath() const;
    void SaveColumns() const;

    bool ascending = true;
    int64_t stateFilter = 0;
    FaultBoxes* faultOptions; // with the fault ids, in box order
    bool gridSorted = false;  // rows are in the grid's own order, not the maker/game order
    int sortColumn = -1;
    bool sortDescending = false;
    bool opening = true;          // the constructor is still reading
    bool readFailureTold = false; // a failed read was told

    PcbRows& rows;
    PcbListModel* model_;
    std::vector<int> weights_; // per model column, its share of the grid's width
    bool fitted_ = false;      // the columns have shared a real width once
    bool fitting_ = false;
    bool placed_ = false; // shown: a change of width goes to the tag and the location
    std::unique_ptr<PcbSearch> search;
    BoardLabelScan* scan = nullptr; // a board's label scanned into the window opens it
    bool searching = false;         // words are typed: only boards found are listed
    std::vector<bool> found;        // per board, from the newest search
    std::vector<std::pair<int, int64_t>> foundByEntry; // board -> entry, by board
    int64_t lastRemoval = 0; // the change log's action of the last removal here
    QPersistentModelIndex anchor_; // where a choice with Shift starts
    bool movingFromAnchor_ = false;
    bool shiftClick_ = false; // the mouse pressed last with Shift
    QMenu* menu_;
    QMenu* headerMenu_ = nullptr;
    QAction* createAction_;
    QAction* editAction_;
    QAction* removeAction_;
    QAction* undoAction_;
    QAction* labelsAction_ = nullptr;
    QString logError; // why the newest search could not read the logs
};
