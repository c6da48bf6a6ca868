#pragma once

#include "kit/sql/DataCtrl.h"

#include <QPlainTextEdit>

namespace kit {

// Multi-line plain-text editor. Enter adds a line; Tab types a tab unless ProcessTab(false),
// after which Tab moves the focus. Empty is null.
class LineEdit : public QPlainTextEdit, public DataCtrl {
    Q_OBJECT
public:
    explicit LineEdit(QWidget* parent = nullptr);
    void ProcessTab(bool typesTab) { setTabChangesFocus(!typesTab); }
    Value GetData() const override { return Value(toPlainText()); }
    void SetData(const Value& v) override { setPlainText(v.ToText()); }

protected:
    // Ctrl+Enter confirms the window, Ctrl+Tab / Ctrl+Shift+Tab leave the field.
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace kit
