/*
 * Edits a 64-bit whole number as text, where GetData() gives null both for an empty field and for
 * text it can't parse, so Accept() checks for emptiness first.
 */
#include "kit/ui/EditInt.h"

namespace kit {

EditInt::EditInt(QWidget* parent) : QLineEdit(parent) {}

Value EditInt::GetData() const {
    bool ok = false;
    // ok is also false beyond the 64-bit range, as for 9223372036854775808.
    const qlonglong v = text().trimmed().toLongLong(&ok);
    return ok ? Value(static_cast<int64_t>(v)) : Value();
}

void EditInt::SetData(const Value& v) {
    setText(v.IsNull() ? QString() : QString::number(v.ToInt64()));
}

bool EditInt::Accept() const {
    return text().trimmed().isEmpty() || !GetData().IsNull();
}

QString EditInt::Error() const {
    return QStringLiteral("\"%1\" is not a whole number.").arg(text());
}

} // namespace kit
