/*
 * Wraps a run of the main window: the stored place is restored and fitted to the screen first, the
 * UI seam runs the window, and its place is kept once the run returns.
 */
#include "kit/ui/MainWindow.h"

#include "kit/ui/Seam.h"
#include "kit/ui/TopWindow.h"
#include "kit/ui/WindowPlace.h"

#include <QCloseEvent>
#include <QMenuBar>

namespace kit {

MainWindow::MainWindow() : client_(new QWidget) {
    setCentralWidget(client_);
    TopWindow::SetMainWindow(this);
}

MainWindow::~MainWindow() {
    TopWindow::SetMainWindow(nullptr);
}

int MainWindow::Run() {
    ResetRun();
    const QString key = QStringLiteral("DUVO");
    RestorePlace(*this, key, minimumSize());
    FitOnScreen(*this, minimumSize());
    const int code = Ui().RunMain(*this);
    KeepPlace(*this, key);
    return code;
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    RefitWhenFramed(*this);
}

int MainWindow::RunEventLoop() {
    return Exec(*this, false);
}

void MainWindow::SetLayoutSize(int cx, int cy) {
    client_->setMinimumSize(Zx(cx), Zy(cy));
    // With Zy(cy) of 400 and a menu bar hint of 22, the whole window is 422 high, so the menu bar
    // takes nothing from the client's height.
    const QSize whole(Zx(cx), Zy(cy) + menuBar()->sizeHint().height());
    setMinimumSize(whole);
    resize(whole);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    Break(CloseCode());
}

} // namespace kit
