#pragma once

#include "db/RepairLog.h"
#include "forms/PcbLayout.h"
#include "kit/sql/Sql.h"
#include "kit/sql/SqlCtrls.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

class ActionDlg;
class EditUndo;
class FaultBoxes;
class PictureStrip;

// One board: its choice lists, tag, test date and faults, and its repair log as a tree whose
// menu writes to the database at once. The board's own row is read and written by the opener,
// through the steps below, in the order the PCB list takes them.
class PcbDlg : public WithPcbLayout<kit::TopWindow> {
    Q_OBJECT
public:
    PcbDlg();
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

    // "New PCB" as every opener runs it: stored on OK, then the offer of an initial analysis and,
    // when taken, the board's editor. The new board's ID, or 0 when it was cancelled.
    static int64_t RunNew();
    // "Edit PCB" on stored board `id`; true when it was confirmed and stored. The log may have
    // changed through the tree either way.
    static bool RunExisting(int64_t id);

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
    EditUndo& Undo() const { return *editUndo; }

    // The repair log.
    void LoadActionTree(int64_t pcbId);
    int CountEntries(int64_t pcbId) const;
    void ActionTreeMenu(kit::Bar& bar);
    void AddAnalysis(int64_t pcbId);
    void LinkAction(int64_t pcbId);
    void EditEntry();
    void RemoveEntry();
    // The log as last shown; its entry behind tree node `node`, or -1 for the root.
    const RepairLog& Log() const { return log; }
    int EntryOfNode(int node) const;

private:
    void CtrlLayout();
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

    void RunNewEntry(int64_t pcbId, ActionDlg& dlg, int64_t parentId);
    // Makes the entry's node current and shows it.
    void ShowEntry(int64_t entryId);
    // Runs `write` and the PARENT_ID rewrites it makes necessary in one transaction; when any of
    // it does not go through, nothing is kept and the outcome says why.
    kit::WriteOutcome WriteLog(int64_t pcbId, const std::function<kit::WriteOutcome()>& write,
                               int64_t newParentId = 0);
    std::vector<bool> FaultTicks() const;
    static QString LogSelect(const char* columns, int64_t pcbId);
    // The whole log of the board; false when it could not be read.
    static bool ReadLog(int64_t pcbId, RepairLog& out);

    kit::SqlCtrls binding;
    FaultBoxes* faults;
    PictureStrip* pictures;
    std::unique_ptr<EditUndo> editUndo;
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
