#pragma once

#include "boards/BoardReports.h"
#include "boards/PcbColumns.h"
#include "boards/PcbRows.h"
#include "boards/PcbSearch.h"
#include "forms/PcbsLayout.h"
#include "kit/ui/Bar.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class FaultBoxes;

// "Pcbs list": every board, filtered by a state, by faults and by the words searched, sorted by
// maker and game; the only way to create, change and remove boards. The boards are read once
// when the window opens and kept in memory: filters, the search, sorting and removals work on
// them, and only the board an editor changed is read again.
class PcbsDlg : public WithPcbsLayout<kit::TopWindow> {
    Q_OBJECT
public:
    PcbsDlg();
    ~PcbsDlg() override;

    void LoadPcbList(bool asc);
    void ApplyFilters();
    void SortByColumn(int column);
    void PcbListMenu(); // the grid's menu items
    void HeaderMenu(kit::Bar& bar);
    void NewPcb();
    void EditPcb(int64_t id);
    void RemovePcb();
    void LoadFaultFilters();
    void SetTabOrder();

    // The list as shown, for export and printing.
    BoardReports::List ShownList() const;
    // The values of a grid row: the key, the four columns, the state's label, then the optional
    // columns in the order they were added.
    enum { KEY, GAME, TYPE, TAG, LOCATION, STATE_LABEL };

    bool IsAscending() const { return ascending; }
    int64_t StateFilter() const { return stateFilter; }
    FaultBoxes& Faults() const { return *faultOptions; }
    // Shows or hides an optional column, as its item in the header's menu does.
    void ShowColumn(PcbColumns::Kind kind, bool show);
    bool IsColumnShown(PcbColumns::Kind kind) const;
    // The grid column showing `kind`, or -1.
    int GridColumn(PcbColumns::Kind kind) const;
    // Waits for the search of the text typed last and shows its result now.
    void FinishSearch();
    const PcbRows& Rows() const { return rows; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void CtrlLayout();
    void SetupReports();
    void SetupGrid();
    void SetupSearch();
    void LoadStateFilter();
    void AddGridColumn(PcbColumns::Kind kind);
    void Searched(PcbSearch::Result result);
    void SearchChanged();
    QString LogToolTip(int row, int column) const;
    void ShowCount();
    std::vector<kit::Value> GridRow(int board, const std::vector<bool>& shown) const;
    std::vector<std::vector<kit::Value>> GridRows(const std::vector<int>& boards) const;
    std::vector<int> ShownBoards() const; // the boards of the grid's rows, in order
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

    PcbRows rows;
    std::vector<PcbColumns::Kind> gridColumns; // what each grid column shows
    std::unique_ptr<PcbSearch> search;
    bool searching = false;  // words are typed: only boards found are listed
    std::vector<bool> found; // per board, from the newest search
    std::unordered_map<int, int64_t> foundByEntry;
    QString logError; // why the newest search could not read the logs
};
