#pragma once

#include "kit/sql/DataCtrl.h"

#include <QLineEdit>

namespace kit {

// One-line text field. With enterPressed() connected, Enter is handled here (the signal) and never
// reaches the window or the grid; without it, Enter goes on to the default button.
class EditString : public QLineEdit, public DataCtrl {
    Q_OBJECT
public:
    explicit EditString(QWidget* parent = nullptr);
    Value GetData() const override { return Value(text()); }
    void SetData(const Value& v) override { setText(v.ToText()); }
    // Whether Enter is kept here: something listens to enterPressed().
    bool KeepsEnter() const;

signals:
    void enterPressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace kit
