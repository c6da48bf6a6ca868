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
    return {TextArea::sizeHint().width(), fontMetrics().lineSpacing() + 2 * margin + m.top() + m.bottom()};
}

QSize LineEdit::minimumSizeHint() const {
    return {TextArea::minimumSizeHint().width(), sizeHint().height()};
}

} // namespace kit
