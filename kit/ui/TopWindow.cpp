#include "kit/ui/TopWindow.h"

#include "kit/sql/DataCtrl.h"
#include "kit/ui/Prompts.h"
#include "kit/ui/Seam.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <algorithm>
#include <cmath>

namespace kit {

namespace {
std::vector<TopWindow*> running; // innermost last
bool ending = false;

// The forms were drawn for a font whose character cell is 13 pixels high.
double Scale() {
    const QFontMetrics fm(QApplication::font());
    return std::max(1.0, fm.height() / 13.0);
}
} // namespace

int Zx(int units) {
    return static_cast<int>(std::lround(units * Scale()));
}

int Zy(int units) {
    return static_cast<int>(std::lround(units * Scale()));
}

TopWindow::TopWindow() : QWidget(nullptr, Qt::Window) {}

TopWindow::~TopWindow() {
    if (loop_)
        loop_->exit(closeCode_);
}

int TopWindow::Run() {
    broken_ = false;
    exitCode_ = 0;
    return Ui().RunModal(*this);
}

int TopWindow::RunEventLoop() {
    if (ending && !broken_)
        Break(closeCode_);
    if (broken_) {
        if (running.empty())
            ending = false;
        return exitCode_;
    }
    QPointer<QWidget> focusBefore = QApplication::focusWidget();
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
    QEventLoop loop;
    loop_ = &loop;
    running.push_back(this);
    const int code = broken_ ? exitCode_ : loop.exec(QEventLoop::DialogExec);
    running.erase(std::remove(running.begin(), running.end(), this), running.end());
    if (running.empty())
        ending = false;
    loop_ = nullptr;
    hide();
    if (focusBefore)
        focusBefore->activateWindow();
    return code;
}

void TopWindow::EndAll() {
    ending = true;
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
            box->reject();
    const std::vector<TopWindow*> open = running;
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        (*it)->Break((*it)->closeCode_);
    if (open.empty())
        ending = false; // no loop to end, so none will reset it
}

bool TopWindow::IsEnding() {
    return ending;
}

void TopWindow::Break(int code) {
    broken_ = true;
    exitCode_ = code;
    if (loop_)
        loop_->exit(code);
}

bool TopWindow::AcceptBreak(int code) {
    for (QWidget* w : findChildren<QWidget*>()) {
        auto* ctrl = dynamic_cast<DataCtrl*>(w);
        if (!ctrl || ctrl->Accept())
            continue;
        PromptOK(ctrl->Error());
        w->setFocus();
        return false;
    }
    if (WhenAccept && !WhenAccept())
        return false;
    Break(code);
    return true;
}

void TopWindow::Acceptor(QAbstractButton& button, int code) {
    connect(&button, &QAbstractButton::clicked, this, [this, code] { AcceptBreak(code); });
}

void TopWindow::Rejector(QAbstractButton& button, int code) {
    rejectButton_ = &button;
    connect(&button, &QAbstractButton::clicked, this, [this, code] { Break(code); });
}

void TopWindow::OkCancel(QAbstractButton& ok, QAbstractButton& cancel) {
    Acceptor(ok);
    Rejector(cancel);
    SetDefaultButton(ok);
}

void TopWindow::Breaker(QAbstractButton& button, int code) {
    connect(&button, &QAbstractButton::clicked, this, [this, code] { Break(code); });
}

void TopWindow::SetLayoutSize(int cx, int cy) {
    designSize_ = QSize(cx, cy);
    designPixels_ = QSize(Zx(cx), Zy(cy));
    setMinimumSize(designPixels_);
    resize(designPixels_);
}

void TopWindow::Place(QWidget& w, int x, int y, int cx, int cy, HAnchor h, VAnchor v) {
    w.setParent(this);
    placed_.push_back({&w, QRect(Zx(x), Zy(y), Zx(cx), Zy(cy)), h, v});
    Reposition();
}

void TopWindow::Reposition() {
    const int dx = width() - designPixels_.width();
    const int dy = height() - designPixels_.height();
    for (const Placed& p : placed_) {
        QRect r = p.rect;
        if (p.h == HAnchor::Right)
            r.translate(dx, 0);
        else if (p.h == HAnchor::Both)
            r.setWidth(std::max(0, r.width() + dx));
        if (p.v == VAnchor::Bottom)
            r.translate(0, dy);
        else if (p.v == VAnchor::Both)
            r.setHeight(std::max(0, r.height() + dy));
        p.widget->setGeometry(r);
    }
}

void TopWindow::keyPressEvent(QKeyEvent* event) {
    const bool plain = !(event->modifiers() & ~Qt::KeypadModifier);
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && defaultButton_ &&
        defaultButton_->isEnabled()) {
        defaultButton_->click();
        return;
    }
    if (plain && event->key() == Qt::Key_Escape) {
        if (rejectButton_ && rejectButton_->isEnabled())
            rejectButton_->click();
        else
            Break(closeCode_);
        return;
    }
    QWidget::keyPressEvent(event);
}

void TopWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    Break(closeCode_);
}

void TopWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Reposition();
}

void TopWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (initialFocus_)
        initialFocus_->setFocus();
}

} // namespace kit
