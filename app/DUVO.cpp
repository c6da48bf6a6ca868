#include "app/DUVO.h"

#include "boards/PcbsDlg.h"
#include "kit/ui/Dates.h"
#include "kit/ui/Prompts.h"
#include "lists/GameDlg.h"
#include "lists/LocationsDlg.h"
#include "lists/MakerDlg.h"
#include "lists/OriginsDlg.h"
#include "lists/PcbFaultDlg.h"
#include "lists/PcbStateDlg.h"
#include "lists/PcbTypeDlg.h"

#include <QKeyEvent>
#include <QShortcut>

namespace {
template <class Dlg> void RunDialog() {
    Dlg dlg;
    dlg.Run();
}
} // namespace

DUVO::DUVO() {
    kit::SetDateFormat(QStringLiteral("%3:02d/%2:02d/%1:4d"));
    kit::SetDateScan(QStringLiteral("dmy"));
    Title(QStringLiteral("DUVO 1.0"));
    QMenuBar& menu = Menu();
    menu.setObjectName(QStringLiteral("menu"));
    menu.setAccessibleName(QStringLiteral("Main menu"));
    kit::SetMenuBar(menu, [this](kit::Bar& bar) { MainMenu(bar); });
    InitLayout(); // below the filled menu bar
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(f10, &QShortcut::activated, this, [this] { OpenFirstMenu(); });
}

DUVO::~DUVO() = default;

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
    bar.Add(QStringLiteral("E&xit"), [this] { ConfirmExit(); });
}

void DUVO::PcbMenu(kit::Bar& bar) {
    bar.Add(QStringLiteral("PCB &list"), [this] { OpenPcbList(); });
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
    if (!menus.isEmpty())
        Menu().setActiveAction(menus.front());
}

void DUVO::ConfirmExit() {
    if (kit::PromptOKCancel(QStringLiteral("Exit DUVO ?")))
        Break(kit::IDOK);
}

bool DUVO::focusNextPrevChild(bool) {
    // Tab does not move the focus in the main window.
    return false;
}

void DUVO::keyPressEvent(QKeyEvent* event) {
    // The program ends only through File, Exit and the close box, never on a stray Escape.
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab || event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    MainWindow::keyPressEvent(event);
}
