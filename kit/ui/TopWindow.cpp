#include "kit/ui/TopWindow.h"

#include "kit/sql/DataCtrl.h"
#include "kit/ui/Prompts.h"
#include "kit/ui/Seam.h"
#include "kit/ui/TextKeys.h"
#include "kit/ui/WindowPlace.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <algorithm>
#include <cmath>

namespace kit {

namespace {
std::vector<TopWindow*> openDialogs; // dialogs being run, innermost last
} // namespace

TopWindow::TopWindow() : QDialog(nullptr) {
    // The dialog's own Enter handling would press auto-default buttons; kit's buttons are not.
    setModal(false);
}

TopWindow::~TopWindow() {
    openDialogs.erase(std::remove(openDialogs.begin(), openDialogs.end(), this), openDialogs.end());
    if (loop_)
        loop_->exit(closeCode_);
}

void TopWindow::Break(int code) {
    broken_ = true;
    exitCode_ = code;
    if (loop_)
        loop_->exit(code);
}

QWidget* TopWindow::Innermost() {
    return openDialogs.empty() ? nullptr : openDialogs.back();
}

int TopWindow::Run() {
    broken_ = false;
    exitCode_ = 0;
    // Owned by its opener while it runs; afterwards it is on its own again, so that a dialog
    // kept by a caller never dies with the window that once opened it.
    QWidget* opener = !openDialogs.empty() ? static_cast<QWidget*>(openDialogs.back()) : MainWindowWidget();
    const bool adopt = opener && opener != this && !parentWidget();
    if (adopt)
        setParent(opener, windowFlags() | Qt::Dialog);
    openDialogs.push_back(this);
    if (!placeRestored_) {
        placeRestored_ = true;
        RestorePlace(*this, PlaceKey(), designPixels_);
    }
    FitOnScreen(*this, designPixels_);
    shown_ = false;
    const int code = Ui().RunModal(*this);
    if (shown_)
        KeepPlace(*this, PlaceKey());
    openDialogs.erase(std::remove(openDialogs.begin(), openDialogs.end(), this), openDialogs.end());
    if (adopt) {
        hide();
        setParent(nullptr, windowFlags());
    }
    return code;
}

int TopWindow::RunEventLoop() {
    if (IsEnding()) {
        Break(closeCode_);
        const RunningWindow counted(*this); // over once this has returned, when nothing else runs
        return exitCode_;
    }
    QPointer<QWidget> focusBefore = QApplication::focusWidget();
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
    QEventLoop loop;
    loop_ = &loop;
    int code = exitCode_;
    {
        const RunningWindow counted(*this);
        if (!broken_)
            code = loop.exec(QEventLoop::DialogExec);
    }
    loop_ = nullptr;
    hide();
    if (focusBefore)
        focusBefore->activateWindow();
    return code;
}

void TopWindow::reject() {
    Break(CloseCode());
}

void TopWindow::accept() {
    AcceptBreak(IDOK);
}

void TopWindow::done(int code) {
    Break(code);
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
    // The captions stay as they are; the tips tell the keys that press the buttons.
    ok.setShortcut(QKeySequence(Qt::ALT | Qt::Key_O));
    cancel.setShortcut(QKeySequence(Qt::ALT | Qt::Key_C));
    const auto keys = [](const QKeySequence& a, const QKeySequence& b) {
        return a.toString(QKeySequence::NativeText) + QStringLiteral(", ") +
               b.toString(QKeySequence::NativeText);
    };
    ok.setToolTip(keys(ok.shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Enter)));
    cancel.setToolTip(keys(cancel.shortcut(), QKeySequence(Qt::Key_Escape)));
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

namespace {
Span ToSpan(HAnchor h) {
    return h == HAnchor::Left ? Span{0, 0} : h == HAnchor::Right ? Span{1, 1} : Span{0, 1};
}
Span ToSpan(VAnchor v) {
    return v == VAnchor::Top ? Span{0, 0} : v == VAnchor::Bottom ? Span{1, 1} : Span{0, 1};
}
} // namespace

void TopWindow::Place(QWidget& w, int x, int y, int cx, int cy, HAnchor h, VAnchor v) {
    Place(w, x, y, cx, cy, ToSpan(h), ToSpan(v));
}

void TopWindow::Place(QWidget& w, int x, int y, int cx, int cy, Span h, Span v) {
    w.setParent(this);
    placed_.push_back({&w, QRect(Zx(x), Zy(y), Zx(cx), Zy(cy)), h, v});
    Reposition();
}

QString TopWindow::PlaceKey() const {
    return QString::fromLatin1(metaObject()->className()).replace(QLatin1String("::"), QLatin1String("_"));
}

void TopWindow::Reposition() {
    // Smaller than the design (a small screen), the growing controls shrink by as much.
    const int dx = width() - designPixels_.width();
    const int dy = height() - designPixels_.height();
    for (const Placed& p : placed_) {
        const QRect& r = p.rect;
        const int left = r.left() + static_cast<int>(std::lround(p.h.near * dx));
        const int right = r.left() + r.width() + static_cast<int>(std::lround(p.h.far * dx));
        const int top = r.top() + static_cast<int>(std::lround(p.v.near * dy));
        const int bottom = r.top() + r.height() + static_cast<int>(std::lround(p.v.far * dy));
        p.widget->setGeometry(left, top, std::max(0, right - left), std::max(0, bottom - top));
    }
}

void TopWindow::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && mods == Qt::NoModifier) {
        // A focused push button takes Enter itself: Enter on Cancel must not save.
        if (auto* button = qobject_cast<QPushButton*>(focusWidget()); button && button->isEnabled()) {
            button->click();
            return;
        }
    }
    // Ctrl+Enter confirms from a multi-line field, where Enter adds a line.
    if (enter && (mods == Qt::NoModifier || mods == Qt::ControlModifier) && defaultButton_ &&
        defaultButton_->isEnabled()) {
        defaultButton_->click();
        return;
    }
    // Ctrl+Tab leaves a multi-line field; the same keys move on from anywhere else too.
    if (const TextKey move = TextFieldKey(*event); move == TextKey::Next || move == TextKey::Previous) {
        focusNextPrevChild(move == TextKey::Next);
        return;
    }
    if (mods == Qt::NoModifier && event->key() == Qt::Key_Escape) {
        if (rejectButton_ && rejectButton_->isEnabled())
            rejectButton_->click();
        else
            Break(CloseCode());
        return;
    }
    QWidget::keyPressEvent(event); // not QDialog's: its Enter and Escape are handled above
}

void TopWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    Break(CloseCode());
}

void TopWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    Reposition();
}

void TopWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event); // centres the dialog on its owner
    shown_ = true;
    if (initialFocus_)
        initialFocus_->setFocus();
    RefitWhenFramed(*this);
}

} // namespace kit
