#pragma once

#include "kit/ui/TextArea.h"

namespace kit {

// Word-wrapping multi-line text editor; Enter starts a new paragraph. Empty is null.
class DocEdit : public TextArea {
    Q_OBJECT
public:
    explicit DocEdit(QWidget* parent = nullptr);
};

} // namespace kit
