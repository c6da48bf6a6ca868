/*
 * Sets a text area to wrap at the widget's width, breaking inside a word only when it is too long
 * for a line.
 */
#include "kit/ui/DocEdit.h"

namespace kit {

DocEdit::DocEdit(QWidget* parent) : TextArea(parent) {
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
}

} // namespace kit
