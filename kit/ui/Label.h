#pragma once

#include <QLabel>

namespace kit {

// A caption drawn at the top left of its rectangle, level with the control it names.
class Label : public QLabel {
    Q_OBJECT
public:
    explicit Label(QWidget* parent = nullptr);
    // Names `buddy` for screen readers and keyboard access.
    void Names(QWidget& buddy);
};

} // namespace kit
