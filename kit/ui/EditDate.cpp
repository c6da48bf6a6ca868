/*
 * Edits a date as text. SetData() remembers the text it shows and the value behind it; while the
 * field still holds that text, GetData() returns that value and Accept() passes. Any other text is
 * read by ScanDate().
 */
#include "kit/ui/EditDate.h"

#include "kit/sql/Dates.h"
#include "kit/ui/StoredMark.h"

namespace kit {

EditDate::EditDate(QWidget* parent) : QLineEdit(parent) {}

Value EditDate::GetData() const {
    if (Untouched())
        return given_;
    QDate d;
    return ScanDate(text(), d) ? Value(d) : Value();
}

void EditDate::SetData(const Value& v) {
    QDate d;
    QTime t;
    unreadable_ = !v.IsNull() && !ReadStoredDateTime(v, d, t);
    shown_ = unreadable_ ? v.ToText() : FormatDate(d);
    // A value that reads as a date comes back as that date alone, without a time of day stored
    // with it.
    given_ = unreadable_ ? v : Value(d);
    setText(shown_);
    MarkStored(*this, unreadable_, QStringLiteral("date"));
}

bool EditDate::Accept() const {
    QDate d;
    return text().trimmed().isEmpty() || Untouched() || ScanDate(text(), d);
}

QString EditDate::Error() const {
    // The example follows the process-wide format, so it shows the user what to type.
    return QStringLiteral(
               "\"%1\" is not a valid date.\nType the date as %2, for example %3 for 5 March 2011.")
        .arg(text(), DatePattern(), FormatDate(QDate(2011, 3, 5)));
}

} // namespace kit
