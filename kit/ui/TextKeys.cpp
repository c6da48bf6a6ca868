#include "kit/ui/TextKeys.h"

#include <QKeyEvent>

namespace kit {

TextKey TextFieldKey(const QKeyEvent& event) {
    const Qt::KeyboardModifiers mods = event.modifiers() & ~Qt::KeypadModifier;
    const int key = event.key();
    if (!(mods & Qt::ControlModifier) || (mods & (Qt::AltModifier | Qt::MetaModifier)))
        return TextKey::Other;
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && mods == Qt::ControlModifier)
        return TextKey::Confirm;
    if (key == Qt::Key_Backtab || (key == Qt::Key_Tab && (mods & Qt::ShiftModifier)))
        return TextKey::Previous;
    if (key == Qt::Key_Tab)
        return TextKey::Next;
    return TextKey::Other;
}

} // namespace kit
