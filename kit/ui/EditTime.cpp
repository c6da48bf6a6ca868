#include "kit/ui/EditTime.h"

#include "kit/ui/Dates.h"

namespace kit {

EditTime::EditTime(QWidget* parent) : QLineEdit(parent) {}

Value EditTime::GetData() const {
    QDateTime t;
    return ScanDateTime(text(), t) ? Value(t) : Value();
}

void EditTime::SetData(const Value& v) {
    setText(FormatDateTime(v.ToDateTime()));
}

bool EditTime::Accept() const {
    if (text().trimmed().isEmpty())
        return !notNull_;
    QDateTime t;
    return ScanDateTime(text(), t);
}

QString EditTime::Error() const {
    const QString example = FormatDateTime(QDateTime(QDate(2011, 3, 5), QTime(14, 30, 0)));
    if (text().trimmed().isEmpty())
        return QStringLiteral("The date and time can't be empty.\nType them as in %1.").arg(example);
    return QStringLiteral("\"%1\" is not a valid date and time.\nType them as in %2.").arg(text(), example);
}

} // namespace kit
