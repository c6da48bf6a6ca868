/*
 * Declares builders that turn table and column identifiers plus values into a statement ready for
 * Sql::Execute().
 */
#pragma once

#include "kit/sql/Sql.h"
#include "kit/sql/SqlId.h"

#include <vector>

namespace kit {

// Statements built from identifiers; every value travels as a bound parameter.
SqlStatement SelectWhere(const std::vector<SqlId>& columns, const SqlId& table, const SqlId& keyColumn,
                         const Value& key);
// Values pair with columns by position, so both lists need the same length and order.
SqlStatement InsertInto(const SqlId& table, const std::vector<SqlId>& columns,
                        const std::vector<Value>& values);
// The key is bound after all the values.
SqlStatement UpdateWhere(const SqlId& table, const std::vector<SqlId>& columns,
                         const std::vector<Value>& values, const SqlId& keyColumn, const Value& key);
SqlStatement DeleteWhere(const SqlId& table, const SqlId& keyColumn, const Value& key);

} // namespace kit
