#include "kit/ui/LineEdit.h"

namespace kit {

LineEdit::LineEdit(QWidget* parent) : QPlainTextEdit(parent) {
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setTabChangesFocus(false);
}

} // namespace kit
