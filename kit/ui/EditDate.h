#pragma once

#include "kit/sql/DataCtrl.h"

#include <QLineEdit>

namespace kit {

// Date field in the process-wide date format. Empty is null; an unreadable date is refused.
// A stored date in another common form shows as a date; a stored value that reads as no date
// shows as it is stored, marked, and is given back unchanged until the user replaces it.
class EditDate : public QLineEdit, public DataCtrl {
    Q_OBJECT
public:
    explicit EditDate(QWidget* parent = nullptr);
    Value GetData() const override;
    void SetData(const Value& v) override;
    bool Accept() const override;
    QString Error() const override;
    // Whether the field shows a stored value it could not read as a date.
    bool ShowsUnreadable() const { return unreadable_; }

private:
    bool Untouched() const { return text() == shown_; }
    QString shown_;
    Value given_; // what an untouched field gives back
    bool unreadable_ = false;
};

} // namespace kit
