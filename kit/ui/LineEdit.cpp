#include "kit/ui/LineEdit.h"

namespace kit {

LineEdit::LineEdit(QWidget* parent) : TextArea(parent) {
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setTabChangesFocus(false);
}

} // namespace kit
