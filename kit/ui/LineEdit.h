#pragma once

#include "kit/ui/TextArea.h"

namespace kit {

// Multi-line plain-text editor without wrapping, one line high in a layout (its scroll bar shows
// the other lines). Enter adds a line; Tab types a tab unless ProcessTab(false), after which Tab
// moves the focus. Empty is null.
class LineEdit : public TextArea {
    Q_OBJECT
public:
    explicit LineEdit(QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};

} // namespace kit
