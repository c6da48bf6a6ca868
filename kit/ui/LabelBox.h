#pragma once

#include <QGroupBox>

namespace kit {

// A captioned group frame.
class LabelBox : public QGroupBox {
    Q_OBJECT
public:
    explicit LabelBox(QWidget* parent = nullptr) : QGroupBox(parent) {}
};

} // namespace kit
