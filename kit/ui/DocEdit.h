#pragma once

#include "kit/sql/DataCtrl.h"

#include <QPlainTextEdit>

namespace kit {

// Word-wrapping multi-line text editor; Enter starts a new paragraph. Empty is null.
class DocEdit : public QPlainTextEdit, public DataCtrl {
    Q_OBJECT
public:
    explicit DocEdit(QWidget* parent = nullptr);
    void ProcessTab(bool typesTab) { setTabChangesFocus(!typesTab); }
    Value GetData() const override { return Value(toPlainText()); }
    void SetData(const Value& v) override { setPlainText(v.ToText()); }

protected:
    // Ctrl+Enter confirms the window, Ctrl+Tab / Ctrl+Shift+Tab leave the field.
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace kit
