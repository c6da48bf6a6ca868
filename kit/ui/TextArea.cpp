#include "kit/ui/TextArea.h"

#include "kit/ui/TextKeys.h"

#include <QKeyEvent>

namespace kit {

void TextArea::keyPressEvent(QKeyEvent* event) {
    switch (TextFieldKey(*event)) {
    case TextKey::Confirm:
        event->ignore(); // up to the window
        return;
    case TextKey::Next:
    case TextKey::Previous:
        // The window's focus chain: this editor's own override keeps Tab for typing.
        QAbstractScrollArea::focusNextPrevChild(TextFieldKey(*event) == TextKey::Next);
        return;
    case TextKey::Other:
        break;
    }
    QPlainTextEdit::keyPressEvent(event);
}

} // namespace kit
