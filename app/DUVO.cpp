#include "app/DUVO.h"

#include "app/BackupFacts.h"
#include "app/HomeView.h"
#include "boards/BoardLabelScan.h"
#include "boards/BoardReports.h"
#include "boards/PcbsDlg.h"
#include "boards/RemovedDlg.h"
#include "db/Backups.h"
#include "db/Integrity.h"
#include "db/Restore.h"
#include "forms/FormSetup.h"
#include "kit/sql/Dates.h"
#include "kit/sql/Session.h"
#include "kit/sql/SqlBackup.h"
#include "kit/ui/Progress.h"
#include "kit/ui/Prompts.h"
#include "kit/ui/Seam.h"
#include "kit/ui/WindowPlace.h"
#include "lists/GameDlg.h"
#include "lists/LocationsDlg.h"
#include "lists/MakerDlg.h"
#include "lists/OriginsDlg.h"
#include "lists/PcbFaultDlg.h"
#include "lists/PcbStateDlg.h"
#include "lists/PcbTypeDlg.h"
#include "reports/BoardsExport.h"
#include "reports/ImportDlg.h"
#include "reports/LabelPreviewDlg.h"
#include "reports/ListPrint.h"
#include "reports/RepairSheet.h"
#include "reports/StatisticsDlg.h"
#include "ui_DUVOLayout.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QShowEvent>
#include <QVBoxLayout>
#include <type_traits>

namespace {
// Windows that take the open collection get it from the main window; the others still reach it
// on their own.
template <class Dlg> void RunDialog(kit::Session& session) {
    if constexpr (std::is_constructible_v<Dlg, kit::Session&>) {
        Dlg dlg(session);
        kit::Exec(dlg);
    } else {
        Dlg dlg;
        kit::Exec(dlg);
    }
}

// The board windows' reports are made in reports/, which they do not see.
void ConnectReports() {
    BoardReports& hooks = BoardReports::Hooks();
    hooks.exportList = [](const BoardReports::List& list) { ExportShownList(*list.view); };
    hooks.printList = [](const BoardReports::List& list) {
        PrintShownList(ListPrint::OfGrid(*list.view, list.title, list.filters, list.count, list.state),
                       list.title);
    };
    hooks.repairSheet = ShowRepairSheet;
    hooks.printLabels = ShowLabels;
}
} // namespace

DUVO::DUVO(kit::Session& session, HomeReads homeReads) : form_(SetUpForm<Ui::DUVOLayout>(this)), session_(session) {
    kit::SetDateFormat(QStringLiteral("%3:02d/%2:02d/%1:4d"));
    kit::SetDateScan(QStringLiteral("dmy"));
    ConnectReports();
    BuildMenus();
    // At least 480 x 300 layout units below the menus.
    form_->client->setMinimumSize(kit::Zx(480), kit::Zy(300));
    setMinimumSize(kit::Zx(480), kit::Zy(300) + Menu().sizeHint().height());
    home_ = new HomeView(session_);
    form_->clientLayout->addWidget(home_);
    if (homeReads == HomeReads::AfterIndexing)
        home_->HoldUntilIndexed();
    else
        home_->Refresh();
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(f10, &QShortcut::activated, this, [this] { OpenFirstMenu(); });
    auto* find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, this, [this] { home_->FocusFind(); });
    // A label scanned anywhere in the main window, the "Find a board" field included, opens its board.
    new BoardLabelScan(*this, session_, [this](int64_t id) { home_->OpenBoard(id); });
    // The dialogs it opens are owned by it while they run.
    kit::SetMainWindow(this);
}

DUVO::~DUVO() {
    if (kit::MainWindowWidget() == this)
        kit::SetMainWindow(nullptr);
}

int DUVO::Run() {
    return kit::ExecMain(*this);
}

QMenuBar& DUVO::Menu() const {
    return *form_->menu;
}

void DUVO::AddItem(QMenu& menu, const QString& text, void (DUVO::*handler)(), bool showChanges) {
    QAction* item = menu.addAction(text);
    connect(item, &QAction::triggered, this, [this, handler, showChanges] {
        (this->*handler)();
        // Whatever the window changed shows once the main window is in front again.
        if (showChanges)
            home_->Refresh();
    });
}

void DUVO::BuildMenus() {
    QMenuBar& bar = Menu();
    QMenu* file = bar.addMenu(tr("&File"));
    AddItem(*file, tr("&Makers"), &DUVO::OpenMakers);
    AddItem(*file, tr("&Games"), &DUVO::OpenGames);
    AddItem(*file, tr("&Locations"), &DUVO::OpenLocations);
    AddItem(*file, tr("O&rigins"), &DUVO::OpenOrigins);
    file->addSeparator();
    AddItem(*file, tr("&Back up now…"), &DUVO::BackUpNow);
    AddItem(*file, tr("Re&store from backup…"), &DUVO::RestoreFromBackup);
    file->addSeparator();
    AddItem(*file, tr("Ex&port boards as CSV…"), &DUVO::ExportCsv);
    AddItem(*file, tr("&Import boards from CSV…"), &DUVO::ImportCsv);
    file->addSeparator();
    AddItem(*file, tr("E&xit"), &DUVO::ConfirmExit, false);

    QMenu* pcb = bar.addMenu(tr("&PCB"));
    AddItem(*pcb, tr("PCB &list"), &DUVO::OpenPcbList);
    AddItem(*pcb, tr("&Statistics"), &DUVO::OpenStatistics);
    AddItem(*pcb, tr("&Recently removed…"), &DUVO::OpenRemoved);

    QMenu* options = bar.addMenu(tr("&Options"));
    QMenu* defaults = options->addMenu(tr("&Default values"));
    AddItem(*defaults, tr("PCB &Faults"), &DUVO::OpenPcbFaults);
    AddItem(*defaults, tr("PCB &States"), &DUVO::OpenPcbStates);
    AddItem(*defaults, tr("PCB &Types"), &DUVO::OpenPcbTypes);
    // Names that stay whatever the language.
    file->setObjectName(QStringLiteral("fileMenu"));
    pcb->setObjectName(QStringLiteral("pcbMenu"));
    options->setObjectName(QStringLiteral("optionsMenu"));
    defaults->setObjectName(QStringLiteral("defaultValuesMenu"));
}

// Each handler runs one dialog; nothing passes between it and the main window.
void DUVO::OpenMakers() {
    RunDialog<MakerDlg>(session_);
}
void DUVO::OpenGames() {
    RunDialog<GameDlg>(session_);
}
void DUVO::OpenLocations() {
    RunDialog<LocationsDlg>(session_);
}
void DUVO::OpenOrigins() {
    RunDialog<OriginsDlg>(session_);
}
void DUVO::OpenPcbList() {
    RunDialog<PcbsDlg>(session_);
}
void DUVO::OpenRemoved() {
    RunDialog<RemovedDlg>(session_);
}
void DUVO::ExportCsv() {
    ExportAllBoards(session_);
}
void DUVO::ImportCsv() {
    ImportBoards(session_);
}
void DUVO::OpenStatistics() {
    StatisticsDlg dlg(session_);
    // A click on a state's bar lists that state's boards; what changed there shows on return,
    // once the click is over (the charts it came from are replaced).
    connect(&dlg, &StatisticsDlg::stateChosen, &dlg, [this, &dlg](int64_t stateId) {
        {
            PcbsDlg list(session_);
            list.DL_State.SetData(stateId);
            list.ApplyFilters();
            kit::Exec(list);
        }
        QMetaObject::invokeMethod(
            &dlg, [&dlg] { dlg.Reload(); }, Qt::QueuedConnection);
    });
    kit::Exec(dlg);
}
void DUVO::OpenPcbFaults() {
    RunDialog<PcbFaultDlg>(session_);
}
void DUVO::OpenPcbStates() {
    RunDialog<PcbStateDlg>(session_);
}
void DUVO::OpenPcbTypes() {
    RunDialog<PcbTypeDlg>(session_);
}

void DUVO::OpenFirstMenu() {
    const QList<QAction*> menus = Menu().actions();
    if (menus.isEmpty())
        return;
    Menu().setActiveAction(menus.front()); // opens it
    // As Alt+F does: Enter then runs the first item (with none highlighted, Enter would only
    // highlight it).
    if (QMenu* first = menus.front()->menu(); first && first->isVisible())
        for (QAction* item : first->actions())
            if (!item->isSeparator() && item->isVisible() && item->isEnabled()) {
                first->setActiveAction(item);
                break;
            }
}

void DUVO::ConfirmExit() {
    if (kit::PromptOKCancel(tr("Exit DUVO ?")))
        close();
}

QString DUVO::CollectionPath() const {
    return session_.FileName();
}

// A backup of a damaged file could push a sound one out of the folder; the collection file itself
// is never a backup's target.
void DUVO::BackUpNow() {
    const QString collection = CollectionPath();
    if (collection.isEmpty())
        return;
    const Backups backups(collection);
    QDir().mkpath(backups.Folder());
    const QString target = kit::SelectFileSave(
        tr("Back up now"), backups.NewPath(QDateTime::currentDateTime(), QStringLiteral("-manual")),
        tr("DUVO collections (*.db);;All files (*)"));
    if (target.isEmpty())
        return;
    // (The file dialog refuses the collection file itself.)
    const QString damage = QuickCheck(session_);
    session_.ClearError();
    if (!damage.isEmpty()) {
        kit::PromptOK(tr("The collection file is damaged: %1\n\nNo backup was written.").arg(damage));
        return;
    }
    kit::Progress progress(tr("Backing up the collection…"));
    QString error;
    if (kit::CopyDatabase(session_, target, &error,
                          [&](int done, int total) { return progress.Set(done, total); }))
        kit::PromptOK(tr("Backup written: %1 (%2).")
                          .arg(QDir::toNativeSeparators(target), BackupFacts::Of(target).Boards()));
    else if (!progress.Canceled())
        kit::PromptOK(tr("The backup could not be written: ") + error);
}

void DUVO::RestoreFromBackup() {
    const QString collection = CollectionPath();
    if (collection.isEmpty())
        return;
    const QString file = kit::SelectFileOpen(tr("Restore from backup"), Backups(collection).Folder(),
                                             tr("DUVO collections (*.db);;All files (*)"));
    if (file.isEmpty())
        return;
    const QString name = QFileInfo(file).fileName();
    const QString problem = RestoreProblem(file, collection);
    if (!problem.isEmpty()) {
        kit::PromptOK(tr("%1 can't be restored: %2").arg(name, problem));
        return;
    }
    const BackupFacts facts = BackupFacts::Of(file);
    if (kit::PromptYesNo(tr("Replace the collection with %1, the backup of %2 (%3) ?\n\nThe current "
                            "file is kept in the backups folder as DUVO-before-restore-….db.")
                             .arg(name, facts.Taken(), facts.Boards())))
        RequestRestore(file);
}

void DUVO::RequestRestore(const QString& backup) {
    restoreFile_ = backup;
    kit::EndAll(); // the dialogs over the window, then the window
    close();
}

void DUVO::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    kit::RefitWhenFramed(*this);
}
