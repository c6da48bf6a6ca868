/*
 * Keeps a single highlight frame around the focused control. Each focusChanged signal reaches
 * Follow(), which picks the widget to mark, then hides the frame, moves it, or builds a new one
 * when the focus is in another window. The frame is shared by all windows through one static
 * pointer.
 */
#include "kit/ui/FocusMark.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusFrame>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

namespace kit {

namespace {

class FocusMark : public QFocusFrame {
public:
    explicit FocusMark(QWidget* parent) : QFocusFrame(parent) {
        setObjectName(QStringLiteral("focusMark"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPen pen(palette().color(QPalette::Active, QPalette::Highlight), 2);
        p.setPen(pen);
        // The pen is 2 pixels wide and centred on its path, so an inset of 1 keeps it whole: in a
        // width of 100 the path runs from 1 to 99 and the ink from 0 to 100.
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 2, 2);
    }
};

// Buttons and check boxes show their focus well enough; these kinds don't.
bool NeedsMark(const QWidget* w) {
    if (qobject_cast<const QLineEdit*>(w) && qobject_cast<const QComboBox*>(w->parentWidget()))
        return false; // the drop list it belongs to is marked
    return qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractItemView*>(w) ||
           qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w);
}

// In an editable drop list the inner line edit has the focus, but the frame belongs around the
// whole box.
QWidget* Marked(QWidget* w) {
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        if (auto* combo = qobject_cast<QComboBox*>(edit->parentWidget()))
            return combo;
    return w;
}

void Follow(QWidget* now) {
    // The mark can be destroyed along with the window that holds it; QPointer then turns null
    // instead of dangling.
    static QPointer<FocusMark> mark;
    QWidget* target = now ? Marked(now) : nullptr;
    if (!target || !NeedsMark(target) || target->window() == target) {
        // Detaching hides the frame but keeps it for the next control.
        if (mark)
            mark->setWidget(nullptr);
        return;
    }
    // A mark lives among its window's widgets: a window of its own gets a new one.
    if (mark && mark->window() != target->window())
        delete mark.data();
    // This also holds right after the delete above, which clears the QPointer.
    if (!mark)
        mark = new FocusMark(target->window());
    mark->setWidget(target);
}

} // namespace

void ShowFocusMarks(QApplication& app) {
    QObject::connect(&app, &QApplication::focusChanged, &app, [](QWidget*, QWidget* now) { Follow(now); });
}

} // namespace kit
