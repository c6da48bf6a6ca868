/*
 * Puts modal runs, prompts and file choices behind a replaceable UiSeam, whose default shows real
 * Qt windows. Exec() and ExecMain() restore and fit a window's place, hand the window to the
 * current seam and keep the place afterwards; a TopWindow is left to its own Run(). RunningWindow
 * and runningMain record what is running. EndAll() raises a shared flag and closes these from the
 * innermost outwards, and the flag drops once nothing runs. While it is set, the default seam
 * shows no prompt, file dialog or plain dialog.
 */
#include "kit/ui/Seam.h"

#include "kit/ui/TopWindow.h"
#include "kit/ui/WindowPlace.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFileDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <algorithm>
#include <vector>

namespace kit {

namespace {

std::vector<QPointer<QDialog>> running; // innermost last
QPointer<QMainWindow> runningMain;
QPointer<QWidget> mainWindow;
bool ending = false;

bool NothingRuns() {
    // Entries turn null when their dialog is destroyed. They are dropped first, or a dialog that
    // died in its run would keep the list filled and the ending flag set.
    running.erase(std::remove(running.begin(), running.end(), nullptr), running.end());
    return running.empty() && !runningMain;
}

void EndedOne() {
    if (NothingRuns())
        ending = false;
}

// Ends the program's run once the main window has closed (hidden, not minimised), whatever else
// is still on the screen.
class CloseWatch : public QObject {
public:
    explicit CloseWatch(QWidget& window) : window_(window) { window.installEventFilter(this); }
    ~CloseWatch() override { window_.removeEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // A hide that comes from the window system, as for a minimise, is spontaneous and passed
        // over; a hide by the program itself, as close() does, ends the run.
        if (event->type() == QEvent::Hide && !event->spontaneous() && !window_.isVisible())
            QCoreApplication::exit(0);
        return false;
    }

private:
    QWidget& window_;
};

class ProgramSeam : public UiSeam {
public:
    int RunModal(TopWindow& window) override { return window.RunEventLoop(); }

    int RunMain(QMainWindow& window) override {
        // The watch alone ends the run: Qt's own quit on the last window closed would leave a quit
        // request behind for the message boxes shown after the run (a restore's).
        const bool quitOnClose = QApplication::quitOnLastWindowClosed();
        QApplication::setQuitOnLastWindowClosed(false);
        const CloseWatch watch(window);
        window.show();
        window.raise();
        window.activateWindow();
        const int code = QApplication::exec();
        QApplication::setQuitOnLastWindowClosed(quitOnClose);
        return code;
    }

    int Prompt(const PromptRequest& request) override {
        // -1 matches no button, so a caller that compares with 0 takes it as a refusal.
        if (IsEnding())
            return -1;
        QMessageBox box(QApplication::activeWindow());
        box.setWindowTitle(request.title);
        box.setText(request.text);
        if (!request.details.isEmpty())
            box.setInformativeText(request.details);
        if (!request.more.isEmpty())
            box.setDetailedText(request.more);
        // Plain text keeps characters such as < in names or error messages from being read as
        // markup.
        box.setTextFormat(Qt::PlainText);
        box.setIcon(request.kind == PromptKind::Question        ? QMessageBox::Question
                    : request.kind == PromptKind::DatabaseError ? QMessageBox::Critical
                                                                : QMessageBox::Information);
        std::vector<QPushButton*> buttons;
        for (int i = 0; i < request.buttons.size(); ++i) {
            // The first button accepts and the others reject. With {Yes, No} and a default of 1,
            // Enter gives 1, and so does Escape, which is tied to the last button.
            const auto role = i == 0 ? QMessageBox::AcceptRole : QMessageBox::RejectRole;
            buttons.push_back(box.addButton(request.buttons[i], role));
        }
        if (!buttons.empty()) {
            const int d = request.defaultButton;
            // An index out of range, say 5 with two buttons, falls back to the first button.
            box.setDefaultButton(d >= 0 && d < static_cast<int>(buttons.size()) ? buttons[d]
                                                                                : buttons.front());
            box.setEscapeButton(buttons.back());
        }
        QApplication::beep();
        box.exec();
        for (size_t i = 0; i < buttons.size(); ++i)
            if (box.clickedButton() == buttons[i])
                return static_cast<int>(i);
        return -1;
    }

    QString ChooseFile(const FileRequest& request) override {
        if (IsEnding())
            return {};
        QWidget* parent = QApplication::activeWindow();
        return request.kind == FileDialogKind::Save
                   ? QFileDialog::getSaveFileName(parent, request.title, request.path, request.filter)
                   : QFileDialog::getOpenFileName(parent, request.title, request.path, request.filter);
    }

    QStringList ChooseFiles(const FileRequest& request) override {
        if (IsEnding())
            return {};
        return QFileDialog::getOpenFileNames(QApplication::activeWindow(), request.title, request.path,
                                             request.filter);
    }

    // While the program is ending a dialog is not shown at all.
    int RunDialog(QDialog& dialog) override {
        if (ending) {
            // This dialog is refused before it is counted, so no RunningWindow will clear the flag
            // for it; that is done here if nothing else runs.
            EndedOne();
            return QDialog::Rejected;
        }
        // Counts the dialog for the length of exec(); the destructor takes it off the list after
        // the result is known and may then drop the ending flag.
        const RunningWindow counted(dialog);
        return dialog.exec();
    }
};

// Tells whether a dialog was shown during its run: only a place the user saw is worth keeping.
class ShowWatch : public QObject {
public:
    explicit ShowWatch(QWidget& window) { window.installEventFilter(this); }
    bool shown = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show)
            shown = true;
        return false;
    }
};

ProgramSeam programSeam;
UiSeam* current = &programSeam;

} // namespace

QString UiSeam::ChooseFile(const FileRequest&) {
    return {};
}

QStringList UiSeam::ChooseFiles(const FileRequest&) {
    return {};
}

int UiSeam::RunMain(QMainWindow&) {
    return 0;
}

int UiSeam::RunDialog(QDialog&) {
    return QDialog::Rejected;
}

namespace {
std::vector<QPointer<QDialog>> runningDialogs; // run by Exec, innermost last

// Whether `window` was opened, directly or through others, by `owner`.
bool OwnedBy(const QWidget& window, const QWidget& owner) {
    for (const QWidget* w = window.parentWidget(); w; w = w->parentWidget())
        if (w == &owner)
            return true;
    return false;
}
} // namespace

int Exec(QDialog& dialog) {
    if (auto* window = qobject_cast<TopWindow*>(&dialog))
        return window->Run();
    // Owned by the window that opens it: the modal one in front, else the innermost being run
    // (a scripted run shows none as modal), else the main window.
    QWidget* opener = QApplication::activeModalWidget();
    if (!opener) {
        QWidget* older = TopWindow::Innermost();
        QWidget* dialogRun = runningDialogs.empty() ? nullptr : runningDialogs.back().data();
        // The running dialog is the opener only if it was itself opened from the innermost
        // TopWindow, or if there is no such window. When the TopWindow was opened from the dialog
        // instead, the walk up the dialog's parents does not meet it, and the TopWindow is chosen.
        opener = dialogRun && (!older || OwnedBy(*dialogRun, *older)) ? dialogRun : older;
    }
    if (!opener)
        opener = MainWindowWidget();
    const bool adopt = opener && opener != &dialog && !dialog.parentWidget();
    // The flags are passed along because setParent() with a parent alone drops the window type and
    // would embed the dialog in its opener as a child widget.
    if (adopt)
        dialog.setParent(opener, dialog.windowFlags() | Qt::Dialog);
    // The class name is the key of the stored place, "kit::Foo" becoming "kit_Foo", so dialogs of
    // one class share a place.
    const QString key = QString::fromLatin1(dialog.metaObject()->className())
                            .replace(QLatin1String("::"), QLatin1String("_"));
    RestorePlace(dialog, key, QSize());
    FitOnScreen(dialog, QSize());
    ShowWatch watch(dialog);
    runningDialogs.emplace_back(&dialog);
    const int code = Ui().RunDialog(dialog);
    // Relies on runs nesting strictly: a dialog run inside this one has returned and removed its
    // own entry by now, so the last entry is this one.
    runningDialogs.pop_back();
    dialog.removeEventFilter(&watch);
    if (watch.shown)
        KeepPlace(dialog, key);
    if (adopt) {
        // Afterwards it is on its own again: a dialog kept by its caller never dies with its opener.
        dialog.hide();
        dialog.setParent(nullptr, dialog.windowFlags());
    }
    return code;
}

int ExecMain(QMainWindow& window) {
    const QString key = QString::fromLatin1(window.metaObject()->className());
    RestorePlace(window, key, window.minimumSize());
    FitOnScreen(window, window.minimumSize());
    runningMain = &window;
    const int code = Ui().RunMain(window);
    // Cleared before EndedOne(), because NothingRuns() counts the main window and the ending flag
    // would otherwise stay set.
    runningMain = nullptr;
    EndedOne();
    KeepPlace(window, key);
    return code;
}

void SetMainWindow(QWidget* window) {
    mainWindow = window;
}

QWidget* MainWindowWidget() {
    return mainWindow.data();
}

RunningWindow::RunningWindow(QDialog& dialog) : dialog_(&dialog) {
    running.emplace_back(&dialog);
}

RunningWindow::~RunningWindow() {
    running.erase(std::remove(running.begin(), running.end(), dialog_), running.end());
    EndedOne();
}

void EndAll() {
    ending = true;
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
            box->reject();
        else if (auto* files = qobject_cast<QFileDialog*>(w); files && files->isVisible())
            files->reject();
    // Copied, since reject() can run handlers that start or end dialogs and so change `running`
    // during the walk.
    const std::vector<QPointer<QDialog>> dialogs = running;
    for (auto it = dialogs.rbegin(); it != dialogs.rend(); ++it)
        if (*it)
            (*it)->reject();
    // The main window comes after its dialogs. If it accepts the close, the hide that follows is
    // what CloseWatch turns into the end of RunMain().
    if (runningMain)
        runningMain->close();
    EndedOne(); // with nothing running, nothing else would reset it
}

bool IsEnding() {
    return ending;
}

UiSeam& Ui() {
    return *current;
}

// Null brings back the default seam. Only the pointer is kept, so a seam must live for as long as
// it is the current one.
void SetUiSeam(UiSeam* seam) {
    current = seam ? seam : &programSeam;
}

} // namespace kit
