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
    const QString how =
        QStringLiteral("Type them as %1 hh:mm:ss, for example %2.")
            .arg(DatePattern(), FormatDateTime(QDateTime(QDate(2011, 3, 5), QTime(14, 30, 0))));
    if (text().trimmed().isEmpty())
        return QStringLiteral("The date and time can't be empty.\n") + how;
    return QStringLiteral("\"%1\" is not a valid date and time.\n").arg(text()) + how;
}

} // namespace kit
