/*
 * Sorts key presses into confirm, next, previous or other, and lets a dialog act on them.
 * DialogKeys filters the presses that reach the dialog and turns them into a button click or a
 * focus move; those it returns false for go on to the dialog's own handling.
 */
#include "kit/ui/TextKeys.h"

#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>

namespace kit {

TextKey TextFieldKey(const QKeyEvent& event) {
    const Qt::KeyboardModifiers mods = event.modifiers() & ~Qt::KeypadModifier;
    const int key = event.key();
    // Ctrl together with Alt is left alone, since AltGr can arrive that way while typing.
    if (!(mods & Qt::ControlModifier) || (mods & (Qt::AltModifier | Qt::MetaModifier)))
        return TextKey::Other;
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && mods == Qt::ControlModifier)
        return TextKey::Confirm;
    // Shift+Tab usually arrives as Backtab, but Tab with Shift counts the same.
    if (key == Qt::Key_Backtab || (key == Qt::Key_Tab && (mods & Qt::ShiftModifier)))
        return TextKey::Previous;
    if (key == Qt::Key_Tab)
        return TextKey::Next;
    return TextKey::Other;
}

namespace {

// Sees the keys that the dialog's controls leave to it, as they reach the dialog.
class DialogKeys : public QObject {
public:
    explicit DialogKeys(QDialog& dialog) : QObject(&dialog), dialog_(dialog) {
        dialog.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &dialog_ || event->type() != QEvent::KeyPress)
            return false;
        const auto& press = *static_cast<QKeyEvent*>(event);
        const bool enter = press.key() == Qt::Key_Return || press.key() == Qt::Key_Enter;
        if (enter && (press.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            // The button left the key to the dialog, which presses only default buttons.
            auto* focused = qobject_cast<QPushButton*>(dialog_.focusWidget());
            // Auto-default buttons are left to QDialog, which presses them itself.
            if (focused && !focused->autoDefault() && focused->isEnabled()) {
                focused->click();
                return true;
            }
            return false;
        }
        const TextKey key = TextFieldKey(press);
        if (key == TextKey::Confirm) {
            for (QPushButton* button : dialog_.findChildren<QPushButton*>())
                if (button->isDefault() && button->isEnabled()) {
                    button->click();
                    return true;
                }
            // With no enabled default button the key stays with the dialog.
            return false;
        }
        if (key == TextKey::Next || key == TextKey::Previous) {
            // A plain Tab or Backtab to the dialog itself moves its focus as Qt moves it.
            QKeyEvent tab(QEvent::KeyPress, key == TextKey::Next ? Qt::Key_Tab : Qt::Key_Backtab,
                          Qt::NoModifier);
            // This event passes through the filter again, but without Ctrl it is TextKey::Other,
            // so it does not loop.
            QCoreApplication::sendEvent(&dialog_, &tab);
            return true;
        }
        return false;
    }

private:
    QDialog& dialog_;
};

} // namespace

void KeepDialogKeys(QDialog& dialog) {
    // The dialog is its parent and deletes it.
    new DialogKeys(dialog);
}

} // namespace kit
