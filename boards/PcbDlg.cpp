#include "boards/PcbDlg.h"

#include "boards/ActionDlg.h"
#include "boards/BoardReports.h"
#include "boards/EditUndo.h"
#include "boards/FaultBoxes.h"
#include "boards/GameChoices.h"
#include "boards/StateList.h"
#include "db/FaultOptions.h"
#include "db/Tables.h"
#include "forms/FormSetup.h"
#include "forms/MyImages.h"
#include "kit/sql/ChangeLog.h"
#include "kit/sql/Dates.h"
#include "kit/sql/Session.h"
#include "kit/sql/SqlBuild.h"
#include "kit/ui/Prompts.h"
#include "kit/ui/Seam.h"
#include "kit/ui/TextKeys.h"
#include "kit/ui/WindowPlace.h"
#include "pictures/CameraMark.h"
#include "pictures/PictureStore.h"
#include "pictures/PictureStrip.h"
#include "ui_PcbLayout.h"

#include <QAction>
#include <QStandardItemModel>

namespace {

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

} // namespace

PcbDlg::PcbDlg(kit::Session& session, QWidget* parent)
    : QDialog(parent), session_(session), form_(SetUpForm<Ui::PcbLayout>(this)), L_Game(*form_->L_Game),
      DL_Game(*form_->DL_Game), L_Type(*form_->L_Type), DL_Type(*form_->DL_Type), L_State(*form_->L_State),
      DL_State(*form_->DL_State), L_Location(*form_->L_Location), DL_Location(*form_->DL_Location),
      L_Origin(*form_->L_Origin), DL_Origin(*form_->DL_Origin), L_Tag(*form_->L_Tag), ES_Tag(*form_->ES_Tag),
      L_TestedLast(*form_->L_TestedLast), D_LastTestDate(*form_->D_LastTestDate), L_Faults(*form_->L_Faults),
      E_PcbId(*form_->E_PcbId), ES_Faults(*form_->ES_Faults), TC_AnalysisAction(*form_->TC_AnalysisAction),
      W_Pictures(*form_->W_Pictures), BTN_Sheet(*form_->BTN_Sheet), ok(*form_->ok), cancel(*form_->cancel) {
    CtrlLayout();
    HideKeys();
    FillChoiceLists();
    BuildTreeMenu();
    BuildBinding();
    DL_Game.setFocus();
}

PcbDlg::~PcbDlg() = default;

void PcbDlg::CtrlLayout() {
    connect(&ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(&cancel, &QPushButton::clicked, this, &QDialog::reject);
    kit::KeepDialogKeys(*this);
    // The sheet is of the stored board: there is none until it is stored.
    BTN_Sheet.setVisible(bool(BoardReports::Hooks().repairSheet));
    BTN_Sheet.setEnabled(false);
    connect(&BTN_Sheet, &QPushButton::clicked, this, [this] {
        if (BoardReports::Hooks().repairSheet && BoardId() != 0)
            BoardReports::Hooks().repairSheet(session_, BoardId());
    });
    // The date must show all of "05/03/2011" with any font.
    D_LastTestDate.setMinimumWidth(D_LastTestDate.fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) +
                                   D_LastTestDate.fontMetrics().averageCharWidth() * 2);
    faults = new FaultBoxes(L_Faults);
    pictures = new PictureStrip(W_Pictures, session_);
    // A row of thumbnails with their captions: a taller window gives its room to the log.
    W_Pictures.setFixedHeight(kit::Zy(112));
    tree_ = new RepairLogTree(TC_AnalysisAction);
    tree_->SetColumns({tr("Analysis & Actions"), tr("Date")});
    editUndo_ = std::make_unique<EditUndo>(*this, session_, *form_->BTN_History);
    // Images as tall as a line of text, so that the camera on an entry with pictures reads.
    const int side = std::max(16, TC_AnalysisAction.fontMetrics().height() + 4);
    TC_AnalysisAction.setIconSize(QSize(side, side));
}

void PcbDlg::BuildTreeMenu() {
    const auto item = [this](const QString& text, const QKeySequence& key) {
        auto* a = new QAction(text, this);
        a->setShortcut(key);
        a->setShortcutContext(Qt::WidgetShortcut);
        return a;
    };
    addAnalysis_ = item(tr("Add analysis"), QKeySequence(Qt::Key_Insert));
    linkAction_ = item(tr("Link an action"), QKeySequence(Qt::CTRL | Qt::Key_L));
    editEntry_ = item(tr("Edit"), QKeySequence(Qt::Key_F2));
    removeEntry_ = item(tr("Remove"), QKeySequence(Qt::Key_Delete));
    connect(addAnalysis_, &QAction::triggered, this, [this] { AddAnalysis(BoardId()); });
    connect(linkAction_, &QAction::triggered, this, [this] { LinkAction(BoardId()); });
    connect(editEntry_, &QAction::triggered, this, &PcbDlg::EditEntry);
    connect(removeEntry_, &QAction::triggered, this, &PcbDlg::RemoveEntry);
    tree_->SetMenuActions({addAnalysis_, linkAction_, editEntry_, removeEntry_, &editUndo_->MenuAction()});
    connect(tree_, &RepairLogTree::menuAboutToShow, this, &PcbDlg::ActionTreeMenu);
    connect(tree_, &RepairLogTree::nodeOpened, this, &PcbDlg::EditEntry);
}

void PcbDlg::accept() {
    // A field the user left unreadable (a date, a game that is no entry) is never stored: the
    // user is told and taken there.
    if (!kit::FieldsAccepted(*this))
        return;
    if (store_ == Store::New) {
        newId_ = StoreNew();
        if (newId_ == 0)
            return;
    } else if (store_ == Store::Existing && !StoreExisting(storedId_)) {
        return;
    }
    QDialog::accept();
}

void PcbDlg::TellFailure(const QString& what) {
    kit::PromptFailure(what, session_);
}

void PcbDlg::TellLogFailure() {
    TellFailure(tr("The repair log could not be changed."));
}

void PcbDlg::OpeningSize() {
    if (sized)
        return;
    sized = true;
    layout()->activate(); // the controls at their places for the form's size
    const QTreeView& tree = TC_AnalysisAction;
    // A tree that has not laid its rows out yet (a new board's) knows no row height: the rows are
    // as tall as the root is made.
    const int hinted = tree.model()->rowCount() > 0 ? tree.sizeHintForRow(0) : 0;
    const int row = hinted > 0 ? hinted : std::max(tree.iconSize().height(), tree.fontMetrics().height()) + 4;
    // On a small screen the log keeps a few entries in sight; the fault boxes scroll first.
    TC_AnalysisAction.setMinimumHeight(6 * row + 2 * tree.frameWidth());
    const QSize screen = kit::ScreenShare(*this, 1.0);
    resize(std::max(width(), std::min(screen.width() * 45 / 100, kit::Zx(760))), height());
    // The layout gives extra height to the fault frame until every box shows (or it reaches the
    // most a scrolling frame asks for), the rest to the log: grow until both have what they need.
    int frame = -1;
    for (int round = 0; round < 8; ++round) {
        // A window not shown yet lays itself out again only when asked to.
        layout()->invalidate();
        layout()->activate();
        L_Faults.layout()->invalidate();
        const bool frameGrows = L_Faults.height() != frame;
        frame = L_Faults.height();
        const int grow = std::max({0, frameGrows ? faults->Shortfall() : 0,
                                   15 * row + 2 * tree.frameWidth() - tree.height()});
        if (grow == 0)
            break;
        resize(width(), height() + grow);
    }
    kit::FitOnScreen(*this, minimumSize());
}

void PcbDlg::HideKeys() {
    E_PcbId.hide();
    ES_Faults.hide();
}

void PcbDlg::FillChoiceLists() {
    // Long lists are found by typing any word of an entry.
    DL_Game.SetTypeToFind(tr("game"));
    DL_Location.SetTypeToFind(tr("location"));
    DL_Origin.SetTypeToFind(tr("origin"));
    // A stored key that names no entry stays the list's value, so a list read only in part loses
    // nothing; the user is told all the same.
    const auto fill = [this](kit::DropList& list, const char* select, auto entry) {
        kit::Sql sql(session_);
        sql.Execute(QString::fromLatin1(select));
        while (sql.Fetch())
            list.Add(sql[0], entry(sql));
        CheckRead(sql);
    };
    bool gamesRead = true;
    DL_Game.AddList(GameChoices(session_, gamesRead));
    if (!gamesRead)
        TellReadFailure(QStringLiteral("list"));
    fill(DL_Type, "select ID,LABEL from PCB_TYPE", [](const kit::Sql& sql) { return sql[1]; });
    if (!AddStateEntries(session_, DL_State))
        TellReadFailure(QStringLiteral("list"));
    fill(DL_Location, "select ID,LABEL from LOCATION", [](const kit::Sql& sql) { return sql[1]; });
    fill(DL_Origin, "select ID,ORIGIN from ORIGIN", [](const kit::Sql& sql) { return sql[1]; });
}

void PcbDlg::CheckRead(const kit::Sql& sql) {
    if (sql.WasError())
        TellReadFailure(QStringLiteral("list"));
}

void PcbDlg::TellReadFailure(const QString& what) {
    // One box for the window, however many of its reads failed.
    if (readFailureTold)
        return;
    readFailureTold = true;
    kit::PromptReadFailure(session_, what);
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
    tree_->NoRoot();
    TC_AnalysisAction.setEnabled(false);
    setWindowTitle(tr("New PCB"));
    DL_Game.setFocus();
    LoadFaultOptions();
    // A new board has no stored entries to lose: it gets those of the boxes it has.
    faultsRead = true;
    store_ = Store::New;
    pictures->Show(0);
    OpeningSize();
}

bool PcbDlg::PrepareExisting(int64_t id) {
    setWindowTitle(tr("Edit PCB"));
    DL_Game.setFocus();
    if (!Load(id)) {
        if (binding.WasReadError())
            TellReadFailure(QStringLiteral("board"));
        return false;
    }
    LoadFaultOptions();
    LoadActionTree(id);
    if (!pictures->Show(id))
        TellReadFailure(QStringLiteral("board"));
    BTN_Sheet.setEnabled(true);
    editUndo_->Start(id);
    store_ = Store::Existing;
    storedId_ = id;
    // The tree has just read every entry of the board: that is the count, without a second pass
    // over the whole log table.
    if (log.Count() == 0)
        tree_->NoRoot();
    OpeningSize();
    return true;
}

int64_t PcbDlg::StoreNew() {
    StoreFaultOptions();
    kit::Session& db = session_;
    db.ClearError();
    if (binding.Insert(db, PCB) != kit::WriteOutcome::Done) {
        TellFailure(tr("The new board could not be stored."));
        return 0;
    }
    return db.GetInsertedId();
}

bool PcbDlg::StoreExisting(int64_t id) {
    // The faults are encoded anew only when a box was changed: an untouched board keeps its
    // stored text, whatever faults were added or removed since.
    if (FaultTicks() != loadedTicks)
        StoreFaultOptions();
    else
        ES_Faults.SetData(loadedFaults); // ticked back as it was after a save that failed
    kit::Session& db = session_;
    db.ClearError();
    return kit::PromptWrite([&] { return binding.Update(db, PCB, ID, id); },
                            [this] { binding.OverwriteStored(); },
                            [this] { TellFailure(tr("The board could not be changed.")); });
}

int64_t PcbDlg::RunNew(kit::Session& session) {
    PcbDlg dlg(session);
    dlg.PrepareNew();
    // Stored before the editor closes: a failed insert keeps everything as typed.
    if (kit::Exec(dlg) != QDialog::Accepted)
        return 0;
    const int64_t id = dlg.NewId();
    if (kit::PromptYesNo(tr("Do you want to create an initial analysis ?"))) {
        dlg.AddAnalysis(id);
        RunExisting(session, id);
    }
    return id;
}

bool PcbDlg::RunExisting(kit::Session& session, int64_t id) {
    PcbDlg dlg(session);
    if (!dlg.PrepareExisting(id))
        return false;
    return kit::Exec(dlg) == QDialog::Accepted;
}

// ---- the record binding

bool PcbDlg::Load(int64_t id) {
    return binding.Load(session_, PCB, ID, id);
}

kit::SqlStatement PcbDlg::InsertStatement() const {
    return binding.InsertStatement(PCB);
}

kit::SqlStatement PcbDlg::UpdateStatement(int64_t id) const {
    return binding.UpdateStatement(PCB, ID, id);
}

// ---- faults

// Reading order: the fields left to right and top to bottom, the fault boxes beside them, the
// log and its pictures, then OK and Cancel.
void PcbDlg::SetTabOrder() {
    std::vector<QWidget*> order{&DL_Game, &DL_Type, &DL_State, &DL_Location, &DL_Origin, &ES_Tag, &D_LastTestDate};
    for (int i = 0; i < faults->GetCount(); ++i)
        order.push_back(&faults->BoxAt(i));
    order.push_back(form_->BTN_History);
    order.push_back(&BTN_Sheet);
    order.push_back(&TC_AnalysisAction);
    for (const char* name : {"LV_Pictures", "BTN_AddPictures", "BTN_RemovePicture"})
        if (auto* w = W_Pictures.findChild<QWidget*>(QLatin1String(name)))
            order.push_back(w);
    order.push_back(&ok);
    order.push_back(&cancel);
    for (size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void PcbDlg::LoadFaultOptions() {
    faultsRead = faults->AddEveryFault(session_);
    if (!faultsRead)
        TellReadFailure(QStringLiteral("list"));
    for (int i = 0; i < faults->GetCount(); ++i)
        faults->BoxAt(i).setChecked(IsFaultTicked(faults->IdAt(i)));
    loadedTicks = FaultTicks();
    loadedFaults = ES_Faults.GetData();
    SetTabOrder();
}

std::vector<bool> PcbDlg::FaultTicks() const {
    std::vector<bool> ticks;
    for (int i = 0; i < faults->GetCount(); ++i)
        ticks.push_back(faults->BoxAt(i).isChecked());
    return ticks;
}

void PcbDlg::StoreFaultOptions() {
    // Rebuilt from boxes that are not every fault, the text would lose the entries of the rest:
    // a fault list that could not be read leaves the stored text as it was.
    if (!faultsRead)
        return;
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

// A board's log entries in log order. Entries of one date come in the order they were made, so
// that the numbering is stable.
QString PcbDlg::LogSelect(const char* columns, int64_t pcbId) {
    return QStringLiteral("select %1 from PCB_ACTION where PCB_ID = %2")
               .arg(QString::fromLatin1(columns))
               .arg(pcbId) +
           QLatin1String(RepairLog::OrderClause);
}

void PcbDlg::LoadActionTree(int64_t pcbId) {
    RepairLogTree& tree = *tree_;
    tree.Clear();
    struct Shown {
        QString caption;
        QIcon image;
        QString date;   // day first, with the time
        QString spoken; // kind, state and day, then the caption
    };
    std::vector<RepairLog::Entry> entries;
    std::vector<Shown> shown;
    std::set<int64_t> withPictures;
    if (!PictureStore::EntriesWithPictures(session_, pcbId, withPictures))
        TellReadFailure(QStringLiteral("board"));
    kit::Sql sql(session_);
    sql.Execute(LogSelect("ID,PARENT_ID,COMMENTARY,FINISHED,ACTION_DATE", pcbId));
    while (sql.Fetch()) {
        const int64_t id = sql[0].ToInt64();
        const int64_t parent = sql[1].ToInt64();
        entries.push_back({id, parent});
        const bool finished = sql[3].ToText() != QLatin1String("0");
        const QIcon image = parent == 0 ? MyImages::analysis()
                            : finished  ? MyImages::actionDone()
                                        : MyImages::action();
        const bool pictured = withPictures.count(id) > 0;
        const QString kind = parent == 0 ? tr("Analysis")
                             : finished  ? tr("Action, finished")
                                         : tr("Action");
        const QDateTime when = sql[4].ToDateTime();
        const QString caption = NodeCaption(sql[2].ToText());
        const QString day = when.isValid() ? QStringLiteral(", ") + kit::FormatDate(when.date()) : QString();
        const QString marked = pictured ? tr(", with pictures") : QString();
        shown.push_back({caption, pictured ? CameraMark::On(image) : image,
                         when.isValid() ? kit::FormatDateTime(when) : QString(),
                         kind + day + marked + QStringLiteral(": ") + caption});
    }
    if (sql.WasError()) {
        // A part of the log is not the log: nothing of it is shown.
        TellReadFailure(QStringLiteral("board"));
        entries.clear();
    }
    tree.SetRoot(QIcon(), 0, tr("Analysis & Actions"));
    tree.NoRoot(false);
    // Every row is as tall as the first, the root, which has no image: it gets an image's height.
    if (QStandardItem* root = tree.Model().item(0))
        root->setSizeHint(QSize(0, std::max(TC_AnalysisAction.iconSize().height(),
                                            TC_AnalysisAction.fontMetrics().height()) +
                                       4));
    log = RepairLog(std::move(entries));
    nodeEntry.assign(1, -1);
    std::vector<int> nodeOf(log.Count(), 0);
    for (int e : log.AddOrder()) {
        const int parent = log.ParentOf(e);
        nodeOf[e] = tree.Add(parent < 0 ? 0 : nodeOf[parent], shown[e].image, log.At(e).id, shown[e].caption);
        tree.SetText(nodeOf[e], 1, shown[e].date);
        tree.SetAccessibleText(nodeOf[e], shown[e].spoken);
        nodeEntry.push_back(e);
    }
    tree.OpenDeep();
    tree.KillCursor();
}

int PcbDlg::EntryOfNode(int node) const {
    return node >= 0 && node < static_cast<int>(nodeEntry.size()) ? nodeEntry[node] : -1;
}

int PcbDlg::CountEntries(int64_t pcbId) const {
    kit::Sql sql(session_);
    sql.Execute(kit::SqlFormat("select count(*) from PCB_ACTION where PCB_ID =%i", {pcbId}));
    const int count = sql.Fetch() ? sql[0].ToInt() : 0;
    if (sql.WasError())
        kit::PromptReadFailure(session_, QStringLiteral("board"));
    return count;
}

void PcbDlg::ActionTreeMenu() {
    const int c = tree_->GetCursor();
    canLink = canEdit = c > 0;
    canRemove = c > 0 && tree_->GetChildCount(c) == 0;
    addAnalysis_->setEnabled(true);
    linkAction_->setEnabled(canLink);
    editEntry_->setEnabled(canEdit);
    removeEntry_->setEnabled(canRemove);
}

void PcbDlg::AddAnalysis(int64_t pcbId) {
    ActionDlg dlg(session_, pcbId, ActionDlg::Analysis, 0);
    RunNewEntry(pcbId, dlg, 0);
}

void PcbDlg::LinkAction(int64_t pcbId) {
    const int entry = EntryOfNode(tree_->GetCursor());
    if (entry < 0)
        return;
    // The parent is named by its place in the log as the tree shows it now.
    ActionDlg dlg(session_, pcbId, ActionDlg::Action, entry + 1);
    RunNewEntry(pcbId, dlg, log.At(entry).id);
}

void PcbDlg::RunNewEntry(int64_t pcbId, ActionDlg& dlg, int64_t parentId) {
    // The entry is stored before its editor closes, so that a failed write keeps what was typed.
    int64_t newId = 0;
    dlg.StoreOnAccept([this, pcbId, &dlg, parentId, &newId] {
        return kit::PromptWrite(
            [&] {
                return WriteLog(
                    pcbId,
                    [this, &dlg, &newId] {
                        const kit::WriteOutcome outcome = dlg.Insert(session_);
                        if (outcome == kit::WriteOutcome::Done)
                            newId = session_.GetInsertedId();
                        return outcome;
                    },
                    parentId);
            },
            {}, [this] { TellLogFailure(); });
    });
    if (kit::Exec(dlg) != QDialog::Accepted)
        return;
    LoadActionTree(pcbId);
    // The new entry is current, so that the next step ("Link an action") can follow at once.
    ShowEntry(newId);
}

void PcbDlg::ShowEntry(int64_t entryId) {
    const int node = tree_->Find(kit::Value(entryId));
    if (node <= 0)
        return;
    tree_->SetCursor(node);
    TC_AnalysisAction.scrollTo(TC_AnalysisAction.currentIndex());
}

void PcbDlg::EditEntry() {
    const int c = tree_->GetCursor();
    if (c <= 0)
        return;
    const int64_t id = tree_->Get(c).ToInt64();
    ActionDlg dlg(session_, id);
    if (!dlg.IsFound()) {
        if (dlg.WasReadError())
            kit::PromptReadFailure(session_, QStringLiteral("entry"));
        else
            kit::PromptOK(tr("This entry is no longer in the database."));
        LoadActionTree(BoardId());
        return;
    }
    if (dlg.PicturesReadError())
        kit::PromptReadFailure(session_, QStringLiteral("entry"));
    const int64_t pcbId = BoardId();
    dlg.StoreOnAccept([this, pcbId, &dlg, id] {
        return kit::PromptWrite([&] { return WriteLog(pcbId, [this, &dlg, id] { return dlg.Update(session_, id); }); },
                                [&dlg] { dlg.OverwriteStored(); }, [this] { TellLogFailure(); });
    });
    const bool stored = kit::Exec(dlg) == QDialog::Accepted;
    // Pictures are kept as soon as they are added: a cancelled entry may still have changed
    // the tree's camera marks.
    if (!stored && !dlg.PicturesChanged())
        return;
    LoadActionTree(pcbId);
    ShowEntry(id);
}

void PcbDlg::RemoveEntry() {
    const int c = tree_->GetCursor();
    if (c <= 0)
        return;
    const int64_t id = tree_->Get(c).ToInt64();
    if (!kit::PromptYesNoSafe(tr("Delete entry ?")))
        return;
    kit::PromptWrite(
        [&] {
            // The entry and its pictures go together or not at all.
            return WriteLog(BoardId(), [this, id] {
                const kit::WriteOutcome shown = PictureStore::RemoveOfEntry(session_, id);
                return shown == kit::WriteOutcome::Done ? kit::Write(session_, kit::RowWrite::Delete(PCB_ACTION, ID, id))
                                                        : shown;
            });
        },
        {}, [this] { TellLogFailure(); });
    LoadActionTree(BoardId());
}

kit::WriteOutcome PcbDlg::WriteLog(int64_t pcbId, const std::function<kit::WriteOutcome()>& write,
                                   int64_t newParentId) {
    kit::Session& db = session_;
    db.ClearError();
    const kit::ChangeAction action(db); // the entry and the renumbering it makes necessary
    // The log is read before it is written: with the write lock taken first, a lock held by
    // another program is waited for instead of failing at once.
    kit::Transaction transaction(db, kit::Transaction::Lock::Immediate);
    // The numbers are rewritten from the whole log, before and after: a log read only in part
    // would move entries under the wrong parents.
    RepairLog before, after;
    if (!transaction.IsOpen())
        return kit::WriteOutcome::Failed;
    // An entry is only ever stored under a board that is, and a link under an entry that is:
    // another program may have removed either since the tree was shown.
    std::vector<kit::Owner> owners;
    owners.emplace_back(PCB, ID, kit::Value(pcbId));
    if (newParentId != 0)
        owners.emplace_back(PCB_ACTION, ID, kit::Value(newParentId), kit::WriteOutcome::ParentRemoved);
    if (const kit::WriteOutcome o = kit::CheckOwners(db, owners); o != kit::WriteOutcome::Done)
        return o;
    if (!RepairLog::Read(session_, pcbId, before))
        return kit::WriteOutcome::Failed;
    if (newParentId != 0 && before.IndexOf(newParentId) < 0)
        return kit::WriteOutcome::ParentRemoved; // moved to another board: not this one's entry
    const kit::WriteOutcome outcome = write();
    if (outcome != kit::WriteOutcome::Done)
        return outcome; // rolled back
    std::map<int64_t, int64_t> parentOfNew;
    if (newParentId != 0)
        parentOfNew[db.GetInsertedId()] = newParentId;
    if (!RepairLog::Read(session_, pcbId, after))
        return kit::WriteOutcome::Failed;
    for (const auto& [id, parent] : RepairLog::Renumber(before, after, parentOfNew)) {
        if (kit::Write(db, kit::RowWrite::Update(PCB_ACTION, ID, id, {PARENT_ID}, {parent})) !=
            kit::WriteOutcome::Done)
            return kit::WriteOutcome::Failed;
    }
    return transaction.Commit() ? kit::WriteOutcome::Done : kit::WriteOutcome::Failed;
}
