#include "kit/ui/EditString.h"

#include <QKeyEvent>
#include <QMetaMethod>
#include <limits>

namespace kit {

EditString::EditString(QWidget* parent) : QLineEdit(parent) {
    // Qt cuts a line edit's text at 32767 characters; a stored text must come back whole.
    setMaxLength(std::numeric_limits<int>::max());
}

bool EditString::KeepsEnter() const {
    return isSignalConnected(QMetaMethod::fromSignal(&EditString::enterPressed));
}

void EditString::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && KeepsEnter()) {
        event->accept();
        emit enterPressed();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace kit
