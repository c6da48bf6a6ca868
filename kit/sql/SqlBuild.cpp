/*
 * Builds select, insert, update and delete statements by placing identifier names in the text and
 * a "?" for each value. The values go into `params` in the order of their marks, which is the
 * order in which they are bound. Names are inserted as they are, without quoting.
 */
#include "kit/sql/SqlBuild.h"

#include <QStringList>

namespace kit {

namespace {
QString Names(const std::vector<SqlId>& columns) {
    QStringList names;
    for (const SqlId& c : columns)
        names << c.ToString();
    return names.join(QLatin1Char(','));
}
} // namespace

SqlStatement SelectWhere(const std::vector<SqlId>& columns, const SqlId& table, const SqlId& keyColumn,
                         const Value& key) {
    return {QStringLiteral("select %1 from %2 where %3 = ?")
                .arg(Names(columns), table.ToString(), keyColumn.ToString()),
            {key}};
}

SqlStatement InsertInto(const SqlId& table, const std::vector<SqlId>& columns,
                        const std::vector<Value>& values) {
    // The marks are counted from the columns, not the values, so both lists must have the same
    // length: three columns give "?,?,?" and need three values.
    QStringList marks;
    for (size_t i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    return {QStringLiteral("insert into %1(%2) values(%3)")
                .arg(table.ToString(), Names(columns), marks.join(',')),
            values};
}

SqlStatement UpdateWhere(const SqlId& table, const std::vector<SqlId>& columns,
                         const std::vector<Value>& values, const SqlId& keyColumn, const Value& key) {
    // At least one column is needed, since an empty set list is not valid SQL.
    QStringList sets;
    for (const SqlId& c : columns)
        sets << c.ToString() + QStringLiteral(" = ?");
    SqlStatement st{QStringLiteral("update %1 set %2 where %3 = ?")
                        .arg(table.ToString(), sets.join(QStringLiteral(", ")), keyColumn.ToString()),
                    values};
    // The key comes last because its mark follows the set list: with two columns it is parameter
    // 3.
    st.params.push_back(key);
    return st;
}

SqlStatement DeleteWhere(const SqlId& table, const SqlId& keyColumn, const Value& key) {
    return {QStringLiteral("delete from %1 where %2 = ?").arg(table.ToString(), keyColumn.ToString()), {key}};
}

} // namespace kit
