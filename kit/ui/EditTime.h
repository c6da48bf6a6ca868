#pragma once

#include "kit/sql/DataCtrl.h"

#include <QLineEdit>

namespace kit {

// Date-and-time field: the process-wide date format followed by hh:mm:ss. With NotNull set,
// an empty field is refused as well as an unreadable one.
class EditTime : public QLineEdit, public DataCtrl {
    Q_OBJECT
public:
    explicit EditTime(QWidget* parent = nullptr);
    void SetNotNull(bool notNull) { notNull_ = notNull; }
    Value GetData() const override;
    void SetData(const Value& v) override;
    bool Accept() const override;
    QString Error() const override;

private:
    bool notNull_ = false;
};

} // namespace kit
