#include "kit/ui/ModalLoop.h"

#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace kit {

namespace {
std::vector<ModalLoop*> running; // innermost last
bool ending = false;
} // namespace

ModalLoop::~ModalLoop() {
    running.erase(std::remove(running.begin(), running.end(), this), running.end());
    if (loop_)
        loop_->exit(closeCode_);
}

int ModalLoop::Exec(QWidget& window, bool modal) {
    if (ending && !broken_)
        Break(closeCode_);
    if (broken_) {
        if (running.empty())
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
    const int code = broken_ ? exitCode_ : loop.exec(QEventLoop::DialogExec);
    running.erase(std::remove(running.begin(), running.end(), this), running.end());
    if (running.empty())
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
    const std::vector<ModalLoop*> open = running;
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        (*it)->Break((*it)->closeCode_);
    if (open.empty())
        ending = false; // no loop to end, so none will reset it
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
