#pragma once

#include "forms/ActionLayout.h"
#include "kit/sql/Sql.h"
#include "kit/sql/SqlCtrls.h"

#include <cstdint>

// One entry of a board's repair log, an analysis or an action. Its opener writes the entry
// through the operations below, on OK (WhenAccept), so that a write that fails keeps the window.
class ActionDlg : public WithActionLayout<kit::TopWindow> {
    Q_OBJECT
public:
    enum Kind { Analysis = 0, Action = 1 };

    // A new entry of the board, dated now; `parentNumber` is kept for an action only.
    ActionDlg(int64_t pcbId, int kind, int64_t parentNumber);
    // The stored entry `entryId`; IsFound() tells whether it could be read.
    explicit ActionDlg(int64_t entryId);
    ~ActionDlg() override;

    bool IsFound() const { return found; }
    // Not found because the read failed, rather than because the entry is gone.
    bool WasReadError() const { return binding.WasReadError(); }
    bool IsAction() const { return isAction; }
    // The six bound columns of PCB_ACTION, in binding order.
    kit::SqlStatement InsertStatement() const;
    kit::SqlStatement UpdateStatement(int64_t entryId) const;
    // Insert() writes the six columns; Update() the changed ones, checked as SqlCtrls does.
    kit::WriteOutcome Insert(kit::Session& session);
    kit::WriteOutcome Update(kit::Session& session, int64_t entryId);
    void OverwriteStored() { binding.OverwriteStored(); }

private:
    void CtrlLayout();
    void HideKeys();
    void BuildForm(bool action);
    void SetNewEntry(int64_t pcbId, int kind, int64_t parentNumber);
    void BuildBinding();
    bool ReadEntry(int64_t entryId);

    kit::SqlCtrls binding;
    bool found = true;
    bool isAction = false;
};
