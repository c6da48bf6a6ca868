#pragma once

#include "boards/BoardReports.h"
#include "forms/PcbsLayout.h"

#include <cstdint>

class FaultBoxes;

// "Pcbs list": every board, filtered by a state and by faults, sorted by maker and game; the
// only way to create, change and remove boards.
class PcbsDlg : public WithPcbsLayout<kit::TopWindow> {
    Q_OBJECT
public:
    PcbsDlg();
    ~PcbsDlg() override;

    void LoadPcbList(bool asc);
    void ApplyFilters();
    void SortByColumn(int column);
    void PcbListMenu(); // the grid's menu items
    void NewPcb();
    void EditPcb(int64_t id);
    void RemovePcb();
    void LoadFaultFilters();

    // The list as shown, for export and printing.
    BoardReports::List ShownList() const;
    // The values of a grid row.
    enum { KEY, GAME, TYPE, TAG, LOCATION, STATE_LABEL };

    bool IsAscending() const { return ascending; }
    int64_t StateFilter() const { return stateFilter; }
    FaultBoxes& Faults() const { return *faultOptions; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void CtrlLayout();
    void SetupGrid();
    void LoadStateFilter();
    void SetupReports();
    // Runs the editor on board `id`; true when it was confirmed and stored.
    bool EditBoard(int64_t id);
    void TellReadFailure();

    bool ascending = true;
    int64_t stateFilter = 0;
    FaultBoxes* faultOptions;     // with the fault ids, in box order
    bool gridSorted = false;      // rows are in the grid's own order, not the maker/game order
    bool opening = true;          // the constructor is still reading
    bool readFailureTold = false; // a failed read was told
};
