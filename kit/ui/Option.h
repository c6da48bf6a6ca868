#pragma once

#include "kit/sql/DataCtrl.h"

#include <QCheckBox>

namespace kit {

// Check box; its value is 1 when ticked, 0 when not. Only a stored 1 ticks it.
class Option : public QCheckBox, public DataCtrl {
    Q_OBJECT
public:
    explicit Option(QWidget* parent = nullptr);
    Value GetData() const override { return Value(isChecked() ? 1 : 0); }
    void SetData(const Value& v) override { setChecked(v.ToText().trimmed() == QLatin1String("1")); }
};

} // namespace kit
