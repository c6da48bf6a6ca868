/*
 * Edits a date and time as text. SetData() remembers the shown text and the value behind it, and
 * GetData() returns that value until the text differs; edited text goes through ScanDateTime().
 * After a refusal by Accept(), Error() examines the text again to tell which reason applies.
 */
#include "kit/ui/EditTime.h"

#include "kit/sql/Dates.h"
#include "kit/ui/StoredMark.h"

namespace kit {

EditTime::EditTime(QWidget* parent) : QLineEdit(parent) {}

Value EditTime::GetData() const {
    if (Untouched())
        return given_;
    QDateTime t;
    return ScanDateTime(text(), t) ? Value(t) : Value();
}

void EditTime::SetData(const Value& v) {
    QDate d;
    QTime t;
    unreadable_ = !v.IsNull() && !ReadStoredDateTime(v, d, t);
    if (unreadable_) {
        shown_ = v.ToText();
        given_ = v;
    } else if (v.IsNull()) {
        shown_.clear();
        given_ = Value();
    } else {
        // Shown to the second; the stored value itself is given back while untouched.
        shown_ = FormatDate(d) + QLatin1Char(' ') + t.toString(QStringLiteral("hh:mm:ss"));
        // A value of another kind that could be read, such as a text, becomes a DateTime in local
        // time.
        given_ = v.GetKind() == Value::Kind::DateTime ? v : Value(QDateTime(d, t));
        if (given_.IsNull())
            given_ = v; // a stored time that local time skips
    }
    setText(shown_);
    MarkStored(*this, unreadable_, QStringLiteral("date and time"));
}

bool EditTime::Accept() const {
    // A null given_ goes on to the next test, so an untouched empty field is still refused when
    // notNull_ is set.
    if (Untouched() && !given_.IsNull())
        return true;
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
    QDate d;
    QTime t;
    // Date and time can be read separately here although together they were refused: 02:30, say,
    // on a night when the clocks go from 02:00 to 03:00.
    if (ScanDateAndTime(text(), d, t))
        return QStringLiteral("\"%1\" does not exist in local time: the clocks skip that hour when they go "
                              "forward.\nType a time before or after it.")
            .arg(text());
    return QStringLiteral("\"%1\" is not a valid date and time.\n").arg(text()) + how;
}

} // namespace kit
