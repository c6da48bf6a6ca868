/*
 * Makes push buttons that focus alone does not turn into a dialog's default.
 */
#pragma once

#include <QPushButton>

namespace kit {

class Button : public QPushButton {
    Q_OBJECT
public:
    explicit Button(QWidget* parent = nullptr) : QPushButton(parent) { setAutoDefault(false); }
};

} // namespace kit
