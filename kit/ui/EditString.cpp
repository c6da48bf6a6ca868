#include "kit/ui/EditString.h"

#include <QKeyEvent>
#include <limits>

namespace kit {

EditString::EditString(QWidget* parent) : QLineEdit(parent) {
    // Qt cuts a line edit's text at 32767 characters; a stored text must come back whole.
    setMaxLength(std::numeric_limits<int>::max());
}

void EditString::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && WhenEnter) {
        event->accept();
        WhenEnter();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace kit
