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
#include "kit/sql/Dates.h"
#include "kit/sql/Session.h"
#include "kit/sql/SqlBackup.h"
#include "kit/ui/Bar.h"
#include "kit/ui/Progress.h"
#include "kit/ui/Prompts.h"
#include "kit/ui/Seam.h"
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

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QVBoxLayout>

namespace {
const QString CollectionFiles = QStringLiteral("DUVO collections (*.db);;All files (*)");

template <class Dlg> void RunDialog() {
    Dlg dlg;
    kit::Exec(dlg);
}

// The board windows' reports are made in reports/, which they do not see.
void ConnectReports() {
    BoardReports& hooks = BoardReports::Hooks();
    hooks.exportList = [](const BoardReports::List& list) { ExportShownList(*list.view); };
    hooks.printList = [](const BoardReports::List& list) {
        PrintShownList(ListPrint::OfGrid(*list.view, list.title, list.filters, list.count, list.state),
                       list.title);
    };
    hooks.repairSheet = [](int64_t pcbId) { ShowRepairSheet(kit::Session::Current(), pcbId); };
    hooks.printLabels = [](const std::vector<int64_t>& chosen, const std::vector<int64_t>& listed) {
        ShowLabels(kit::Session::Current(), chosen, listed);
    };
}
} // namespace

DUVO::DUVO() {
    kit::SetDateFormat(QStringLiteral("%3:02d/%2:02d/%1:4d"));
    kit::SetDateScan(QStringLiteral("dmy"));
    ConnectReports();
    Title(QStringLiteral("DUVO 1.0"));
    QMenuBar& menu = Menu();
    menu.setObjectName(QStringLiteral("menu"));
    menu.setAccessibleName(QStringLiteral("Main menu"));
    kit::SetMenuBar(menu, [this](kit::Bar& bar) { MainMenu(bar); });
    InitLayout(); // below the filled menu bar
    home_ = new HomeView;
    auto* client = new QVBoxLayout(centralWidget());
    client->addWidget(home_);
    home_->Refresh();
    // Whatever a window changed shows once the main window is in front again.
    kit::TopWindow::SetWhenAllClosed([this] { home_->Refresh(); });
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(f10, &QShortcut::activated, this, [this] { OpenFirstMenu(); });
    auto* find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, this, [this] { home_->FocusFind(); });
    // A label scanned anywhere in the main window, the "Find a board" field included, opens its board.
    new BoardLabelScan(*this, kit::Session::Current(), [this](int64_t id) { home_->OpenBoard(id); });
}

DUVO::~DUVO() {
    kit::TopWindow::SetWhenAllClosed({});
}

void DUVO::MainMenu(kit::Bar& bar) {
    bar.Sub(QStringLiteral("&File"), [this](kit::Bar& b) { FileMenu(b); });
    bar.Sub(QStringLiteral("&PCB"), [this](kit::Bar& b) { PcbMenu(b); });
    bar.Sub(QStringLiteral("&Options"), [this](kit::Bar& b) { OptionsMenu(b); });
}

void DUVO::FileMenu(kit::Bar& bar) {
    bar.Add(QStringLiteral("&Makers"), [this] { OpenMakers(); });
    bar.Add(QStringLiteral("&Games"), [this] { OpenGames(); });
    bar.Add(QStringLiteral("&Locations"), [this] { OpenLocations(); });
    bar.Add(QStringLiteral("O&rigins"), [this] { OpenOrigins(); });
    bar.Separator();
    bar.Add(QStringLiteral("&Back up now…"), [this] { BackUpNow(); });
    bar.Add(QStringLiteral("Re&store from backup…"), [this] { RestoreFromBackup(); });
    bar.Separator();
    bar.Add(QStringLiteral("Ex&port boards as CSV…"), [] { ExportAllBoards(kit::Session::Current()); });
    bar.Add(QStringLiteral("&Import boards from CSV…"), [] { ImportBoards(kit::Session::Current()); });
    bar.Separator();
    bar.Add(QStringLiteral("E&xit"), [this] { ConfirmExit(); });
}

void DUVO::PcbMenu(kit::Bar& bar) {
    bar.Add(QStringLiteral("PCB &list"), [this] { OpenPcbList(); });
    bar.Add(QStringLiteral("&Statistics"), [this] { OpenStatistics(); });
    bar.Add(QStringLiteral("&Recently removed…"), [] { RunDialog<RemovedDlg>(); });
}

void DUVO::OptionsMenu(kit::Bar& bar) {
    bar.Sub(QStringLiteral("&Default values"), [this](kit::Bar& b) { DefaultValuesMenu(b); });
}

void DUVO::DefaultValuesMenu(kit::Bar& bar) {
    bar.Add(QStringLiteral("PCB &Faults"), [this] { OpenPcbFaults(); });
    bar.Add(QStringLiteral("PCB &States"), [this] { OpenPcbStates(); });
    bar.Add(QStringLiteral("PCB &Types"), [this] { OpenPcbTypes(); });
}

// Each handler runs one dialog; nothing passes between it and the main window.
void DUVO::OpenMakers() {
    RunDialog<MakerDlg>();
}
void DUVO::OpenGames() {
    RunDialog<GameDlg>();
}
void DUVO::OpenLocations() {
    RunDialog<LocationsDlg>();
}
void DUVO::OpenOrigins() {
    RunDialog<OriginsDlg>();
}
void DUVO::OpenPcbList() {
    RunDialog<PcbsDlg>();
}
void DUVO::OpenStatistics() {
    StatisticsDlg dlg(kit::Session::Current());
    // A click on a state's bar lists that state's boards; what changed there shows on return,
    // once the click is over (the charts it came from are replaced).
    connect(&dlg, &StatisticsDlg::stateChosen, &dlg, [&dlg](int64_t stateId) {
        {
            PcbsDlg list;
            list.DL_State.SetData(stateId);
            list.ApplyFilters();
            list.Run();
        }
        QMetaObject::invokeMethod(
            &dlg, [&dlg] { dlg.Reload(); }, Qt::QueuedConnection);
    });
    kit::Exec(dlg);
}
void DUVO::OpenPcbFaults() {
    RunDialog<PcbFaultDlg>();
}
void DUVO::OpenPcbStates() {
    RunDialog<PcbStateDlg>();
}
void DUVO::OpenPcbTypes() {
    RunDialog<PcbTypeDlg>();
}

void DUVO::OpenFirstMenu() {
    const QList<QAction*> menus = Menu().actions();
    if (menus.isEmpty())
        return;
    Menu().setActiveAction(menus.front()); // opens it
    // As Alt+F does: Enter then runs the first item.
    if (QMenu* first = menus.front()->menu(); first && first->isVisible())
        kit::HighlightFirstItem(*first);
}

void DUVO::ConfirmExit() {
    if (kit::PromptOKCancel(QStringLiteral("Exit DUVO ?")))
        Break(kit::IDOK);
}

QString DUVO::CollectionPath() const {
    const kit::Session* session = kit::Session::Default();
    return session ? session->FileName() : QString();
}

// A backup of a damaged file could push a sound one out of the folder; the collection file itself
// is never a backup's target.
void DUVO::BackUpNow() {
    kit::Session* session = kit::Session::Default();
    const QString collection = CollectionPath();
    if (!session || collection.isEmpty())
        return;
    const Backups backups(collection);
    QDir().mkpath(backups.Folder());
    const QString target = kit::SelectFileSave(
        QStringLiteral("Back up now"),
        backups.NewPath(QDateTime::currentDateTime(), QStringLiteral("-manual")), CollectionFiles);
    if (target.isEmpty())
        return;
    // (The file dialog refuses the collection file itself.)
    const QString damage = QuickCheck(*session);
    session->ClearError();
    if (!damage.isEmpty()) {
        kit::PromptOK(QStringLiteral("The collection file is damaged: ") + damage +
                      QStringLiteral("\n\nNo backup was written."));
        return;
    }
    kit::Progress progress(QStringLiteral("Backing up the collection…"));
    QString error;
    if (kit::CopyDatabase(*session, target, &error,
                          [&](int done, int total) { return progress.Set(done, total); }))
        kit::PromptOK(QStringLiteral("Backup written: %1 (%2).")
                          .arg(QDir::toNativeSeparators(target), BackupFacts::Of(target).Boards()));
    else if (!progress.Canceled())
        kit::PromptOK(QStringLiteral("The backup could not be written: ") + error);
}

void DUVO::RestoreFromBackup() {
    const QString collection = CollectionPath();
    if (collection.isEmpty())
        return;
    const QString file = kit::SelectFileOpen(QStringLiteral("Restore from backup"),
                                             Backups(collection).Folder(), CollectionFiles);
    if (file.isEmpty())
        return;
    const QString name = QFileInfo(file).fileName();
    const QString problem = RestoreProblem(file, collection);
    if (!problem.isEmpty()) {
        kit::PromptOK(QStringLiteral("%1 can't be restored: %2").arg(name, problem));
        return;
    }
    const BackupFacts facts = BackupFacts::Of(file);
    if (kit::PromptYesNo(
            QStringLiteral("Replace the collection with %1, the backup of %2 (%3) ?\n\nThe current "
                           "file is kept in the backups folder as DUVO-before-restore-….db.")
                .arg(name, facts.Taken(), facts.Boards())))
        RequestRestore(file);
}

void DUVO::RequestRestore(const QString& backup) {
    restoreFile_ = backup;
    kit::TopWindow::EndAll();
    Break(kit::IDOK);
}

void DUVO::keyPressEvent(QKeyEvent* event) {
    // The program ends only through File, Exit and the close box, never on a stray Escape.
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    MainWindow::keyPressEvent(event);
}
