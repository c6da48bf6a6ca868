#include "kit/sql/StoredRow.h"

#include "kit/sql/Session.h"

#include <QStringList>

namespace kit {

namespace {
const QString Ignored = QStringLiteral("the database ignored the write: no row was changed");
}

QString StampOf(const SqlId& column) {
    const QString c = column.ToString();
    return QStringLiteral("case when typeof(%1) = 'text' then 'T' || hex(%1) else quote(%1) end").arg(c);
}

StoredRow::Read StoredRow::Stamps(Session& session, const SqlId& table, const std::vector<SqlId>& columns,
                                  const SqlId& keyColumn, const Value& key, std::vector<QString>& stamps) {
    QStringList exprs;
    for (const SqlId& c : columns)
        exprs << StampOf(c);
    if (exprs.isEmpty())
        exprs << QStringLiteral("1");
    Sql sql(session);
    if (!sql.Execute(QStringLiteral("select %1 from %2 where %3 = ?")
                         .arg(exprs.join(QStringLiteral(", ")), table.ToString(), keyColumn.ToString()),
                     {key}))
        return Read::Failed;
    // Execute() has stepped to the first row already: no row here is no row, not an error.
    if (!sql.Fetch())
        return Read::Missing;
    stamps.clear();
    for (size_t i = 0; i < columns.size(); ++i)
        stamps.push_back(sql[static_cast<int>(i)].ToText());
    return Read::Found;
}

StoredRow::Read StoredRow::Exists(Session& session, const SqlId& table, const SqlId& keyColumn,
                                  const Value& key) {
    std::vector<QString> none;
    return Stamps(session, table, {}, keyColumn, key, none);
}

WriteOutcome WriteOneRow(Session& session, const SqlStatement& statement, const SqlId& table,
                         const SqlId& keyColumn, const Value& key) {
    Sql sql(session);
    if (!sql.Execute(statement))
        return WriteOutcome::Failed;
    if (session.GetChanges() > 0)
        return WriteOutcome::Done;
    switch (StoredRow::Exists(session, table, keyColumn, key)) {
    case StoredRow::Read::Missing:
        return WriteOutcome::Removed;
    case StoredRow::Read::Found:
        session.SetError(Ignored, statement.text);
        return WriteOutcome::Failed;
    case StoredRow::Read::Failed:
        break;
    }
    return WriteOutcome::Failed;
}

WriteOutcome InsertOneRow(Session& session, const SqlStatement& statement) {
    Sql sql(session);
    if (!sql.Execute(statement))
        return WriteOutcome::Failed;
    if (session.GetChanges() > 0)
        return WriteOutcome::Done;
    session.SetError(Ignored, statement.text);
    return WriteOutcome::Failed;
}

} // namespace kit
