#include "boards/PcbDlg.h"

#include "boards/ActionDlg.h"
#include "boards/FaultBoxes.h"
#include "boards/FaultOptions.h"
#include "boards/GameChoices.h"
#include "db/Tables.h"
#include "forms/MyImages.h"
#include "kit/sql/Session.h"
#include "kit/ui/Prompts.h"

namespace {

kit::Session& Db() {
    return *kit::Session::Default();
}

// The caption of a log entry in the tree: one line, and not so long that drawing it takes time.
// The entry editor shows the comment as it was typed.
QString NodeCaption(const QString& commentary) {
    constexpr int Longest = 300;
    QString line = commentary.left(Longest + 1);
    line.replace(QLatin1String("\r\n"), QLatin1String(" "));
    for (QChar& c : line)
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    if (line.size() > Longest)
        line = line.left(Longest) + QChar(0x2026);
    return line;
}

void TellFailure(const QString& what) {
    kit::PromptFailure(what, Db());
}

} // namespace

PcbDlg::PcbDlg() {
    CtrlLayout();
    HideKeys();
    FillChoiceLists();
    TC_AnalysisAction.WhenBar = [this](kit::Bar& bar) { ActionTreeMenu(bar); };
    BuildBinding();
}

PcbDlg::~PcbDlg() = default;

void PcbDlg::CtrlLayout() {
    InitLayout();
    OkCancel(ok, cancel);
    faults = new FaultBoxes(L_Faults);
}

void PcbDlg::HideKeys() {
    E_PcbId.hide();
    ES_Faults.hide();
}

void PcbDlg::FillChoiceLists() {
    DL_Game.AddList(GameChoices(*kit::Session::Default()));
    kit::Sql sql;
    sql.Execute(QStringLiteral("select ID,LABEL from PCB_TYPE"));
    while (sql.Fetch())
        DL_Type.Add(sql[0], sql[1]);
    sql.Execute(QStringLiteral("select ID,LABEL,PAPER,INK from PCB_STATE"));
    while (sql.Fetch())
        DL_State.Add(sql[0], kit::AttrText{sql[1].ToText(), sql[3].ToInt(-1), sql[2].ToInt(-1)});
    sql.Execute(QStringLiteral("select ID,LABEL from LOCATION"));
    while (sql.Fetch())
        DL_Location.Add(sql[0], sql[1]);
    sql.Execute(QStringLiteral("select ID,ORIGIN from ORIGIN"));
    while (sql.Fetch())
        DL_Origin.Add(sql[0], sql[1]);
}

void PcbDlg::BuildBinding() {
    binding.Add(ID, E_PcbId);
    binding.Add(PCB_STATE_ID, DL_State);
    binding.Add(ORIGIN_ID, DL_Origin);
    binding.Add(LOCATION_ID, DL_Location);
    binding.Add(PCB_TYPE_ID, DL_Type);
    binding.Add(GAME_ID, DL_Game);
    binding.Add(LAST_TEST_DATE, D_LastTestDate);
    binding.Add(TAG, ES_Tag);
    binding.Add(PCB_FAULT_OPTION, ES_Faults);
}

// ---- the opener's steps

void PcbDlg::PrepareNew() {
    TC_AnalysisAction.NoRoot();
    TC_AnalysisAction.setEnabled(false);
    Title(QStringLiteral("New PCB"));
    SetInitialFocus(DL_Game);
    LoadFaultOptions();
}

bool PcbDlg::PrepareExisting(int64_t id) {
    Title(QStringLiteral("Edit PCB"));
    SetInitialFocus(DL_Game);
    if (!Load(id))
        return false;
    LoadFaultOptions();
    LoadActionTree(id);
    // The tree has just read every entry of the board: that is the count, without a second pass
    // over the whole log table.
    if (log.Count() == 0)
        TC_AnalysisAction.NoRoot();
    return true;
}

int64_t PcbDlg::StoreNew() {
    StoreFaultOptions();
    kit::Sql sql;
    if (!sql.Execute(InsertStatement())) {
        TellFailure(QStringLiteral("The new board could not be stored."));
        return 0;
    }
    return Db().GetInsertedId();
}

bool PcbDlg::StoreExisting(int64_t id) {
    StoreFaultOptions();
    kit::Sql sql;
    if (!sql.Execute(UpdateStatement(id))) {
        TellFailure(QStringLiteral("The board could not be changed."));
        return false;
    }
    return true;
}

// ---- the record binding

bool PcbDlg::Load(int64_t id) {
    return binding.Load(Db(), PCB, ID, id);
}

kit::SqlStatement PcbDlg::InsertStatement() const {
    return binding.InsertStatement(PCB);
}

kit::SqlStatement PcbDlg::UpdateStatement(int64_t id) const {
    return binding.UpdateStatement(PCB, ID, id);
}

// ---- faults

void PcbDlg::LoadFaultOptions() {
    kit::Sql sql;
    sql.Execute(QStringLiteral("select ID,LABEL from PCB_FAULT order by LABEL"));
    while (sql.Fetch()) {
        const int64_t id = sql[0].ToInt64();
        faults->Add(id, sql[1].ToText()).setChecked(IsFaultTicked(id));
    }
}

void PcbDlg::StoreFaultOptions() {
    std::vector<FaultOptions::Entry> entries;
    for (int i = 0; i < faults->GetCount(); ++i)
        entries.push_back({faults->IdAt(i), faults->BoxAt(i).isChecked()});
    ES_Faults.SetData(FaultOptions::Encode(entries));
}

bool PcbDlg::IsFaultTicked(int64_t faultId) const {
    return FaultOptions::IsTicked(ES_Faults.text(), faultId);
}

// ---- the repair log

int64_t PcbDlg::BoardId() const {
    return E_PcbId.GetData().ToInt64();
}

RepairLog PcbDlg::ReadLog(int64_t pcbId) {
    std::vector<RepairLog::Entry> entries;
    kit::Sql sql;
    // The same order as the tree's statement below.
    sql.Execute(kit::SqlFormat(
        "select ID,PARENT_ID from PCB_ACTION where PCB_ID = %i order by +ACTION_DATE, ID", {pcbId}));
    while (sql.Fetch())
        entries.push_back({sql[0].ToInt64(), sql[1].ToInt64()});
    return RepairLog(std::move(entries));
}

void PcbDlg::LoadActionTree(int64_t pcbId) {
    kit::TreeCtrl& tree = TC_AnalysisAction;
    tree.Clear();
    struct Shown {
        QString caption;
        QIcon image;
    };
    std::vector<RepairLog::Entry> entries;
    std::vector<Shown> shown;
    kit::Sql sql;
    // Entries of one date come in the order they were made, so that the numbering is stable. The
    // "+" keeps SQLite from walking the date index across every board's log: reading the table
    // and sorting this board's rows is many times faster in a large collection.
    sql.Execute(kit::SqlFormat(
        "select ID,PARENT_ID,COMMENTARY,FINISHED from PCB_ACTION where PCB_ID = %i order by +ACTION_DATE, ID",
        {pcbId}));
    while (sql.Fetch()) {
        const int64_t parent = sql[1].ToInt64();
        entries.push_back({sql[0].ToInt64(), parent});
        const QIcon image = parent == 0                             ? MyImages::analysis()
                            : sql[3].ToText() == QLatin1String("0") ? MyImages::action()
                                                                    : MyImages::actionDone();
        shown.push_back({NodeCaption(sql[2].ToText()), image});
    }
    tree.SetRoot(QIcon(), 0, QStringLiteral("Analysis & Actions"));
    tree.NoRoot(false);
    log = RepairLog(std::move(entries));
    nodeEntry.assign(1, -1);
    std::vector<int> nodeOf(log.Count(), 0);
    for (int e : log.AddOrder()) {
        const int parent = log.ParentOf(e);
        nodeOf[e] = tree.Add(parent < 0 ? 0 : nodeOf[parent], shown[e].image, log.At(e).id, shown[e].caption);
        nodeEntry.push_back(e);
    }
    tree.OpenDeep();
    tree.KillCursor();
}

int PcbDlg::EntryOfNode(int node) const {
    return node >= 0 && node < static_cast<int>(nodeEntry.size()) ? nodeEntry[node] : -1;
}

int PcbDlg::CountEntries(int64_t pcbId) const {
    kit::Sql sql;
    sql.Execute(kit::SqlFormat("select count(*) from PCB_ACTION where PCB_ID =%i", {pcbId}));
    return sql.Fetch() ? sql[0].ToInt() : 0;
}

void PcbDlg::ActionTreeMenu(kit::Bar& bar) {
    const int c = TC_AnalysisAction.GetCursor();
    canLink = canEdit = c > 0;
    canRemove = c > 0 && TC_AnalysisAction.GetChildCount(c) == 0;
    const int64_t pcbId = BoardId();
    bar.Add(true, QStringLiteral("Add analysis"), [this, pcbId] { AddAnalysis(pcbId); });
    bar.Add(canLink, QStringLiteral("Link an action"), [this, pcbId] { LinkAction(pcbId); });
    bar.Add(canEdit, QStringLiteral("Edit"), [this] { EditEntry(); });
    bar.Add(canRemove, QStringLiteral("Remove"), [this] { RemoveEntry(); });
}

void PcbDlg::AddAnalysis(int64_t pcbId) {
    ActionDlg dlg(pcbId, ActionDlg::Analysis, 0);
    if (dlg.Run() != kit::IDOK)
        return;
    StoreNewEntry(pcbId, dlg, 0);
}

void PcbDlg::LinkAction(int64_t pcbId) {
    const int entry = EntryOfNode(TC_AnalysisAction.GetCursor());
    if (entry < 0)
        return;
    // The parent is named by its place in the log as the tree shows it now.
    ActionDlg dlg(pcbId, ActionDlg::Action, entry + 1);
    if (dlg.Run() != kit::IDOK)
        return;
    StoreNewEntry(pcbId, dlg, log.At(entry).id);
}

void PcbDlg::StoreNewEntry(int64_t pcbId, ActionDlg& dlg, int64_t parentId) {
    WriteLog(
        pcbId, [&dlg] { return kit::Sql().Execute(dlg.InsertStatement()); }, parentId);
    LoadActionTree(pcbId);
}

void PcbDlg::EditEntry() {
    const int c = TC_AnalysisAction.GetCursor();
    if (c <= 0)
        return;
    const int64_t id = TC_AnalysisAction.Get(c).ToInt64();
    ActionDlg dlg(id);
    if (!dlg.IsFound()) {
        kit::PromptOK(QStringLiteral("This entry is no longer in the database."));
        LoadActionTree(BoardId());
        return;
    }
    if (dlg.Run() != kit::IDOK)
        return;
    WriteLog(BoardId(), [&dlg, id] { return kit::Sql().Execute(dlg.UpdateStatement(id)); });
    LoadActionTree(BoardId());
}

void PcbDlg::RemoveEntry() {
    const int c = TC_AnalysisAction.GetCursor();
    if (c <= 0)
        return;
    const int64_t id = TC_AnalysisAction.Get(c).ToInt64();
    if (!kit::PromptYesNo(QStringLiteral("Delete entry ?")))
        return;
    WriteLog(BoardId(), [id] {
        return kit::Sql().Execute(QStringLiteral("delete from PCB_ACTION where ID = ?"), {id});
    });
    LoadActionTree(BoardId());
}

bool PcbDlg::WriteLog(int64_t pcbId, const std::function<bool()>& write, int64_t newParentId) {
    kit::Session& db = Db();
    db.ClearError();
    // The log is read before it is written: with the write lock taken first, a lock held by
    // another program is waited for instead of failing at once.
    kit::Transaction transaction(db, kit::Transaction::Lock::Immediate);
    const auto fail = [&transaction] {
        transaction.Rollback();
        TellFailure(QStringLiteral("The repair log could not be changed."));
        return false;
    };
    if (!transaction.IsOpen())
        return fail();
    const RepairLog before = ReadLog(pcbId);
    if (!write())
        return fail();
    std::map<int64_t, int64_t> parentOfNew;
    if (newParentId != 0)
        parentOfNew[db.GetInsertedId()] = newParentId;
    for (const auto& [id, parent] : RepairLog::Renumber(before, ReadLog(pcbId), parentOfNew)) {
        if (!kit::Sql().Execute(QStringLiteral("update PCB_ACTION set PARENT_ID = ? where ID = ?"),
                                {parent, id}))
            return fail();
    }
    return transaction.Commit() || fail();
}
