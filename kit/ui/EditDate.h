#pragma once

#include "kit/sql/DataCtrl.h"

#include <QLineEdit>

namespace kit {

// Date field in the process-wide date format. Empty is null; an unreadable date is refused.
class EditDate : public QLineEdit, public DataCtrl {
    Q_OBJECT
public:
    explicit EditDate(QWidget* parent = nullptr);
    Value GetData() const override;
    void SetData(const Value& v) override;
    bool Accept() const override;
    QString Error() const override;
};

} // namespace kit
