#pragma once

#include "kit/sql/DataCtrl.h"

#include <QLineEdit>
#include <functional>

namespace kit {

// One-line text field. With WhenEnter set, Enter is handled here and never reaches the window
// or the grid; without it, Enter goes on to the default button.
class EditString : public QLineEdit, public DataCtrl {
    Q_OBJECT
public:
    explicit EditString(QWidget* parent = nullptr);
    Value GetData() const override { return Value(text()); }
    void SetData(const Value& v) override { setText(v.ToText()); }
    std::function<void()> WhenEnter;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace kit
