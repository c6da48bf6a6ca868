#include "kit/ui/EditString.h"

#include <QKeyEvent>

namespace kit {

EditString::EditString(QWidget* parent) : QLineEdit(parent) {}

void EditString::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && WhenEnter) {
        event->accept();
        WhenEnter();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace kit
