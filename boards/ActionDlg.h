#pragma once

#include "kit/sql/Sql.h"
#include "kit/sql/SqlCtrls.h"
#include "kit/ui/DocEdit.h"
#include "kit/ui/EditInt.h"
#include "kit/ui/EditTime.h"
#include "kit/ui/Option.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <cstdint>
#include <functional>
#include <memory>

namespace Ui {
class ActionLayout;
}

class PictureStrip;

// One entry of a board's repair log, an analysis or an action, of the collection `session` its
// opener gives. The opener writes the entry through the operations below, on OK (StoreOnAccept),
// so that a write that fails keeps the window.
class ActionDlg : public QDialog {
    Q_OBJECT
public:
    enum Kind { Analysis = 0, Action = 1 };

    // A new entry of the board, dated now; `parentNumber` is kept for an action only.
    ActionDlg(kit::Session& session, int64_t pcbId, int kind, int64_t parentNumber,
              QWidget* parent = nullptr);
    // The stored entry `entryId`; IsFound() tells whether it could be read.
    ActionDlg(kit::Session& session, int64_t entryId, QWidget* parent = nullptr);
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
    // What OK does once the date is valid: false (the user told why) keeps the window open with
    // everything as typed. Without it OK only closes the window.
    void StoreOnAccept(std::function<bool()> store) { store_ = std::move(store); }

    // The entry's own pictures, once it is stored; kept as soon as they are added or removed.
    PictureStrip& Pictures() const { return *pictures; }
    bool PicturesChanged() const;
    bool PicturesReadError() const { return picturesReadError; }

    void accept() override;

private:
    const std::unique_ptr<Ui::ActionLayout> form_;
    kit::Session& session_;

public:
    QLabel& L_Date;
    kit::EditTime& E_Time;
    kit::Option& O_Finished;
    QLabel& L_Comment;
    kit::DocEdit& DE_Comment;
    kit::EditInt& E_ActionType;
    kit::EditInt& E_PcbId;
    kit::EditInt& E_ParentId;
    QWidget& W_Pictures; // the place of the entry's pictures
    QPushButton& ok;
    QPushButton& cancel;

private:
    void CtrlLayout();
    void HideKeys();
    void BuildForm(bool action);
    void SetNewEntry(int64_t pcbId, int kind, int64_t parentNumber);
    void BuildBinding();
    bool ReadEntry(int64_t entryId);

    kit::SqlCtrls binding;
    std::function<bool()> store_;
    PictureStrip* pictures = nullptr;
    bool picturesReadError = false;
    bool found = true;
    bool isAction = false;
};
