#pragma once

#include "kit/sql/DataCtrl.h"

#include <QPlainTextEdit>

namespace kit {

// A multi-line plain-text field: Enter adds a line; Tab types a tab unless ProcessTab(false),
// after which Tab moves the focus. Ctrl+Enter confirms the window, Ctrl+Tab / Ctrl+Shift+Tab
// leave the field. Empty is null.
class TextArea : public QPlainTextEdit, public DataCtrl {
    Q_OBJECT
public:
    explicit TextArea(QWidget* parent = nullptr) : QPlainTextEdit(parent) {}
    void ProcessTab(bool typesTab) { setTabChangesFocus(!typesTab); }
    Value GetData() const override { return Value(toPlainText()); }
    void SetData(const Value& v) override { setPlainText(v.ToText()); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace kit
