#pragma once

#include "kit/sql/DataCtrl.h"

#include <QLineEdit>

namespace kit {

// Date-and-time field: the process-wide date format followed by hh:mm:ss, in local time. With
// NotNull set, an empty field is refused as well as an unreadable one, and so is a time that
// local time skips. A stored value shows as EditDate's does, and an untouched field gives back
// what it was given.
class EditTime : public QLineEdit, public DataCtrl {
    Q_OBJECT
public:
    explicit EditTime(QWidget* parent = nullptr);
    void SetNotNull(bool notNull) { notNull_ = notNull; }
    Value GetData() const override;
    void SetData(const Value& v) override;
    bool Accept() const override;
    QString Error() const override;
    bool ShowsUnreadable() const { return unreadable_; }

private:
    bool Untouched() const { return text() == shown_; }
    bool notNull_ = false;
    QString shown_;
    Value given_;
    bool unreadable_ = false;
};

} // namespace kit
