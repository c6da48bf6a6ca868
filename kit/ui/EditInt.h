#pragma once

#include "kit/sql/DataCtrl.h"

#include <QLineEdit>

namespace kit {

// Integer field: empty is null; text that is not a whole number is refused by Accept().
class EditInt : public QLineEdit, public DataCtrl {
    Q_OBJECT
public:
    explicit EditInt(QWidget* parent = nullptr);
    Value GetData() const override;
    void SetData(const Value& v) override;
    bool Accept() const override;
    QString Error() const override;
};

} // namespace kit
