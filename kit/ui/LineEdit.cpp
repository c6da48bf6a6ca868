#include "kit/ui/LineEdit.h"

#include <QTextDocument>
#include <cmath>

namespace kit {

LineEdit::LineEdit(QWidget* parent) : TextArea(parent) {
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setTabChangesFocus(false);
}

QSize LineEdit::sizeHint() const {
    const QMargins m = contentsMargins();
    const int margin = static_cast<int>(std::ceil(document()->documentMargin()));
    // One line, its margins and the frame, and a pixel to spare so that no scroll bar shows for it.
    const int height = fontMetrics().lineSpacing() + 2 * margin + 2 * frameWidth() + m.top() + m.bottom() + 1;
    return {TextArea::sizeHint().width(), height};
}

QSize LineEdit::minimumSizeHint() const {
    return {TextArea::minimumSizeHint().width(), sizeHint().height()};
}

} // namespace kit
