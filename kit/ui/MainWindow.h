#pragma once

#include "kit/ui/ModalLoop.h"

#include <QMainWindow>
#include <QSize>

namespace kit {

// The program's main window: a real main window to the window manager and to screen readers,
// run until Break() (File, Exit) or its close box. It owns every dialog run while no other dialog
// runs. Escape does nothing here.
class MainWindow : public QMainWindow, public ModalLoop {
    Q_OBJECT
public:
    MainWindow();
    ~MainWindow() override;

    void Title(const QString& title) { setWindowTitle(title); }
    QString GetTitle() const { return windowTitle(); }

    // Shows the window and runs its loop through the UI seam; the code Break() was given.
    int Run();
    // The program's own run: shows the window and runs its event loop until Break().
    int RunEventLoop();
    // The client area's design size in layout units, below the menu bar: the size and the minimum.
    void SetLayoutSize(int cx, int cy);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* client_;
};

} // namespace kit
