/*
 * Gathers column names and SQL literals in two parallel lists, then joins them into one insert
 * statement.
 */
#include "kit/sql/FieldOperator.h"

namespace kit {

void InsertFieldOperator::Field(const SqlId& column, Value& field) {
    columns_ << column.ToString();
    values_ << SqlLiteral(field);
}

QString InsertFieldOperator::Statement() const {
    // The arguments are filled in together, so a "%1" inside a value stays as it is.
    return QStringLiteral("insert into %1(%2) values(%3)").arg(table_, columns_.join(','), values_.join(','));
}

} // namespace kit
