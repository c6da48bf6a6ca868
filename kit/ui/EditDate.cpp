#include "kit/ui/EditDate.h"

#include "kit/ui/Dates.h"

namespace kit {

EditDate::EditDate(QWidget* parent) : QLineEdit(parent) {}

Value EditDate::GetData() const {
    QDate d;
    return ScanDate(text(), d) ? Value(d) : Value();
}

void EditDate::SetData(const Value& v) {
    setText(FormatDate(v.ToDate()));
}

bool EditDate::Accept() const {
    QDate d;
    return text().trimmed().isEmpty() || ScanDate(text(), d);
}

QString EditDate::Error() const {
    return QStringLiteral("\"%1\" is not a valid date.\nType the date as %2, for example %3.")
        .arg(text(), FormatDate(QDate(2011, 3, 5)).replace(QStringLiteral("05"), QStringLiteral("DD"))
                         .replace(QStringLiteral("03"), QStringLiteral("MM")).replace(QStringLiteral("2011"), QStringLiteral("YYYY")),
             FormatDate(QDate(2011, 3, 5)));
}

} // namespace kit
