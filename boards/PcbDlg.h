#pragma once

#include "boards/RepairLogTree.h"
#include "db/RepairLog.h"
#include "kit/sql/Sql.h"
#include "kit/sql/SqlCtrls.h"
#include "kit/ui/DropList.h"
#include "kit/ui/EditDate.h"
#include "kit/ui/EditInt.h"
#include "kit/ui/EditString.h"

#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace Ui {
class PcbLayout;
}
namespace kit {
class Session;
}

class ActionDlg;
class EditUndo;
class FaultBoxes;
class PictureStrip;
class QAction;

// One board: its choice lists, tag, test date and faults, and its repair log as a tree whose
// menu writes to the database at once. The opener prepares it for a new or a stored board (the
// row is read then); its OK writes the row.
class PcbDlg : public QDialog {
    Q_OBJECT
public:
    // Every statement of the window runs on `session`, the open collection.
    explicit PcbDlg(kit::Session& session, QWidget* parent = nullptr);
    ~PcbDlg() override;

    // The opener's steps for a new board: an empty, disabled tree, title and focus, the boxes.
    void PrepareNew();
    // The opener's steps for a stored board; false (nothing shown) when its row can't be read.
    bool PrepareExisting(int64_t id);
    // On OK: encodes the boxes and inserts the row; the new ID, or 0 after telling the user
    // why the insert failed.
    int64_t StoreNew();
    // On OK: writes the fields the user changed to row `id` (the boxes encoded anew only when
    // one was changed), checking first that no other writer changed them; false after telling
    // the user why not, or when the user would not overwrite another writer's change.
    bool StoreExisting(int64_t id);

    // OK, once every field is valid, stores the board as prepared (inserted after PrepareNew(),
    // updated after PrepareExisting()) before the window closes; a write that fails keeps the
    // window open with everything as typed.
    void accept() override;
    // After OK on a new board: its ID.
    int64_t NewId() const { return newId_; }

    // "New PCB" as every opener runs it: stored on OK, then the offer of an initial analysis and,
    // when taken, the board's editor. The new board's ID, or 0 when it was cancelled.
    static int64_t RunNew(kit::Session& session);
    // "Edit PCB" on stored board `id`; true when it was confirmed and stored. The log may have
    // changed through the tree either way.
    static bool RunExisting(kit::Session& session, int64_t id);

    // The record binding of PCB, nine columns.
    bool Load(int64_t id);
    kit::SqlStatement InsertStatement() const;
    kit::SqlStatement UpdateStatement(int64_t id) const;

    void LoadFaultOptions();
    void SetTabOrder();
    void StoreFaultOptions();
    bool IsFaultTicked(int64_t faultId) const;
    FaultBoxes& Faults() const { return *faults; }
    PictureStrip& Pictures() const { return *pictures; }
    // "History…" and Ctrl+Z of the log and the pictures.
    EditUndo& Undo() const { return *editUndo_; }

    // The repair log, and its tree in TC_AnalysisAction.
    RepairLogTree& Tree() const { return *tree_; }
    void LoadActionTree(int64_t pcbId);
    int CountEntries(int64_t pcbId) const;
    // Enables the tree's menu items for its current node.
    void ActionTreeMenu();
    void AddAnalysis(int64_t pcbId);
    void LinkAction(int64_t pcbId);
    void EditEntry();
    void RemoveEntry();
    // The log as last shown; its entry behind tree node `node`, or -1 for the root.
    const RepairLog& Log() const { return log; }
    int EntryOfNode(int node) const;

private:
    kit::Session& session_;
    const std::unique_ptr<Ui::PcbLayout> form_;

public:
    QLabel& L_Game;
    kit::DropList& DL_Game;
    QLabel& L_Type;
    kit::DropList& DL_Type;
    QLabel& L_State;
    kit::DropList& DL_State;
    QLabel& L_Location;
    kit::DropList& DL_Location;
    QLabel& L_Origin;
    kit::DropList& DL_Origin;
    QLabel& L_Tag;
    kit::EditString& ES_Tag;
    QLabel& L_TestedLast;
    kit::EditDate& D_LastTestDate;
    QGroupBox& L_Faults;
    kit::EditInt& E_PcbId;
    kit::EditString& ES_Faults;
    QTreeView& TC_AnalysisAction;
    QWidget& W_Pictures; // the place of the board's pictures
    QPushButton& BTN_Sheet;
    QPushButton& ok;
    QPushButton& cancel;

private:
    void CtrlLayout();
    void BuildTreeMenu();
    // Tall enough for every fault and fifteen log entries, wide enough for their comments, as
    // far as the screen allows; once, when the window is first prepared.
    void OpeningSize();
    void HideKeys();
    void FillChoiceLists();
    void BuildBinding();
    int64_t BoardId() const;
    void CheckRead(const kit::Sql& sql);
    // `what` failed to read whole: "list" for a choice or fault list, "board" for the board itself.
    void TellReadFailure(const QString& what);

    void TellFailure(const QString& what);
    void TellLogFailure();
    void RunNewEntry(int64_t pcbId, ActionDlg& dlg, int64_t parentId);
    // Makes the entry's node current and shows it.
    void ShowEntry(int64_t entryId);
    // Runs `write` and the PARENT_ID rewrites it makes necessary in one transaction; when any of
    // it does not go through, nothing is kept and the outcome says why.
    kit::WriteOutcome WriteLog(int64_t pcbId, const std::function<kit::WriteOutcome()>& write,
                               int64_t newParentId = 0);
    std::vector<bool> FaultTicks() const;
    static QString LogSelect(const char* columns, int64_t pcbId);

    kit::SqlCtrls binding;
    enum class Store { Nothing, New, Existing };
    Store store_ = Store::Nothing; // what OK writes
    int64_t storedId_ = 0;         // the board OK updates
    int64_t newId_ = 0;            // the board OK inserted
    FaultBoxes* faults;
    PictureStrip* pictures;
    RepairLogTree* tree_;
    std::unique_ptr<EditUndo> editUndo_;
    QAction* addAnalysis_;
    QAction* linkAction_;
    QAction* editEntry_;
    QAction* removeEntry_;
    RepairLog log;
    std::vector<int> nodeEntry;    // tree node -> log entry index; -1 for the root
    bool sized = false;
    std::vector<bool> loadedTicks; // the boxes as LoadFaultOptions() ticked them
    kit::Value loadedFaults;       // and the text they were ticked from
    bool canLink = false;
    bool canEdit = false;
    bool canRemove = false;
    bool faultsRead = false;      // every fault has its box: OK may rebuild the stored text
    bool readFailureTold = false; // the user was told that a read failed
};
