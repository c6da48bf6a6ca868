/*
 * Runs windows in nested event loops and keeps two stacks of what is running, innermost last:
 * windows run by Exec() and Qt dialogs run by ExecDialog(). EndAll() raises the shared ending flag
 * and unwinds both. New runs then return at once, and a run that finds both stacks empty on
 * leaving clears the flag. ResetRun() belongs before a new run, since Exec() returns at once on a
 * leftover Break().
 */
#include "kit/ui/ModalLoop.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace kit {

namespace {
std::vector<ModalLoop*> running;               // innermost last
std::vector<QPointer<QDialog>> runningDialogs; // run by exec(), innermost last
bool ending = false;

bool NothingRuns() {
    return running.empty() && runningDialogs.empty();
}
} // namespace

ModalLoop::~ModalLoop() {
    running.erase(std::remove(running.begin(), running.end(), this), running.end());
    if (loop_)
        loop_->exit(closeCode_);
}

int ModalLoop::Exec(QWidget& window, bool modal) {
    // A run started while the program ends counts as broken with its close code, unless an earlier
    // Break() has already given a code, which is kept.
    if (ending && !broken_)
        Break(closeCode_);
    if (broken_) {
        if (NothingRuns())
            ending = false;
        return exitCode_;
    }
    QPointer<QWidget> focusBefore = QApplication::focusWidget();
    if (modal)
        window.setWindowModality(Qt::ApplicationModal);
    window.show();
    window.raise();
    window.activateWindow();
    QEventLoop loop;
    loop_ = &loop;
    running.push_back(this);
    // Showing the window may already have called Break() while loop_ was still null, so no exit
    // reached this loop; entering it would wait for a second Break().
    const int code = broken_ ? exitCode_ : loop.exec(QEventLoop::DialogExec);
    running.erase(std::remove(running.begin(), running.end(), this), running.end());
    if (NothingRuns())
        ending = false;
    loop_ = nullptr;
    window.hide();
    if (focusBefore)
        focusBefore->activateWindow();
    return code;
}

void ModalLoop::EndAll() {
    ending = true;
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
            box->reject();
        else if (auto* files = qobject_cast<QFileDialog*>(w); files && files->isVisible())
            files->reject();
    // Copied because handlers run by reject() may start or end other runs and change the list
    // during the walk.
    const std::vector<QPointer<QDialog>> dialogs = runningDialogs;
    for (auto it = dialogs.rbegin(); it != dialogs.rend(); ++it)
        if (*it)
            (*it)->reject();
    const std::vector<ModalLoop*> open = running;
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        (*it)->Break((*it)->closeCode_);
    if (open.empty() && dialogs.empty())
        ending = false; // no loop to end, so none will reset it
}

int ModalLoop::ExecDialog(QDialog& dialog) {
    if (ending) {
        if (NothingRuns())
            ending = false;
        return QDialog::Rejected;
    }
    QPointer<QDialog> self(&dialog);
    runningDialogs.push_back(self);
    const int code = dialog.exec();
    runningDialogs.erase(std::remove(runningDialogs.begin(), runningDialogs.end(), self),
                         runningDialogs.end());
    // A dialog that died in its run leaves a null pointer behind.
    runningDialogs.erase(std::remove(runningDialogs.begin(), runningDialogs.end(), nullptr),
                         runningDialogs.end());
    if (NothingRuns())
        ending = false;
    return code;
}

bool ModalLoop::IsEnding() {
    return ending;
}

void ModalLoop::Break(int code) {
    broken_ = true;
    exitCode_ = code;
    if (loop_)
        loop_->exit(code);
}

} // namespace kit
