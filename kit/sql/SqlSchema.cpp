/*
 * Turns table declarations into SQL scripts and runs such scripts on a session. Declaring is
 * stateful: Table() opens an entry, Column() adds to the latest table, and the attribute calls
 * apply to the latest column, so the order of calls matters. Upgrade() yields the tables and
 * columns, and Attributes() the statements that build on them, so the upgrade script has to run
 * first. Either script is then passed to RunScript() or RunScriptAtomically(), which return the
 * error texts.
 */
#include "kit/sql/SqlSchema.h"

#include "kit/sql/Session.h"

#include <QRegularExpression>
#include <sqlite3.h>

namespace kit {

void SqlSchema::Table(const SqlId& name) {
    tables_.push_back({name.ToString(), {}});
}

// Without a table before it, the column is dropped silently; the attribute calls do the same
// without a column.
void SqlSchema::Column(const QString& type, const SqlId& name) {
    if (!tables_.empty())
        tables_.back().columns.push_back({type, name.ToString(), {}, {}});
}

void SqlSchema::InlineAttribute(const QString& text) {
    if (!tables_.empty() && !tables_.back().columns.empty())
        tables_.back().columns.back().inlineAttr = text;
}

void SqlSchema::Attribute(const QString& create, const QString& drop) {
    if (!tables_.empty() && !tables_.back().columns.empty())
        tables_.back().columns.back().attributes.emplace_back(create, drop);
}

// Nothing to close: the next Table() starts a new entry.
void SqlSchema::EndTable() {}

QString SqlSchema::Expand(const QString& tmpl, const QString& table, const QString& column) {
    QString x = table + QLatin1Char('$') + column;
    // The cut is made at the front, so the column name survives: 40 characters of table, "$" and
    // 30 of column make 71, and the first 8 are lost.
    if (x.size() > 63)
        x = x.right(63);
    QString out = tmpl;
    out.replace(QStringLiteral("@x"), x);
    out.replace(QStringLiteral("@t"), table);
    out.replace(QStringLiteral("@c"), column);
    return out;
}

QStringList SqlSchema::Upgrade(const Present* present) const {
    QStringList script;
    for (const TableDecl& t : tables_) {
        if (t.columns.empty())
            continue;
        const QString table = t.name.toUpper();
        const bool hasTable = present && present->tables.contains(table);
        const QSet<QString> none;
        // A table listed in `tables` must also have an entry in `columns`, since the result of
        // find() is used unchecked. `none` is a named local so that the reference stays valid
        // through the loop.
        const QSet<QString>& hasColumns = hasTable ? *present->columns.find(table) : none;
        const ColumnDecl& first = t.columns.front();
        QString def = first.name + QLatin1Char(' ') + first.type;
        // The inline attribute is written for the first column alone, within "create table"; the
        // alter statements below carry just name and type.
        if (!first.inlineAttr.isEmpty())
            def += QLatin1Char(' ') + first.inlineAttr;
        if (!hasTable)
            script << QStringLiteral("create table %1 ( %2 )").arg(t.name, def);
        // Starts at 1 because the first column comes with the table. If the file has A and B and
        // the declaration A, B and C, the one statement is the alter for C.
        for (size_t i = 1; i < t.columns.size(); ++i) {
            const ColumnDecl& c = t.columns[i];
            if (!hasColumns.contains(c.name.toUpper()))
                script << QStringLiteral("alter table %1 add %2 %3").arg(t.name, c.name, c.type);
        }
    }
    return script;
}

QStringList SqlSchema::Attributes(const Present* present) const {
    QStringList script;
    for (const TableDecl& t : tables_)
        for (const ColumnDecl& c : t.columns)
            for (const auto& a : c.attributes) {
                // The name is compared after expansion, as the template may hold "@x". A statement
                // that creates no index gives an empty name, so it is issued again unless the set
                // holds an empty entry.
                const QString statement = Expand(a.first, t.name, c.name);
                if (!present || !present->indexes.contains(CreatedIndex(statement)))
                    script << statement;
            }
    return script;
}

QStringList SqlSchema::DropAttributes() const {
    QStringList script;
    for (const TableDecl& t : tables_)
        for (const ColumnDecl& c : t.columns)
            for (const auto& a : c.attributes)
                script << Expand(a.second, t.name, c.name);
    // Expands with the same table and column as Attributes(), so "@x" gives the same name in both
    // scripts.
    return script;
}

std::vector<std::pair<QString, QStringList>> SqlSchema::Tables() const {
    std::vector<std::pair<QString, QStringList>> out;
    for (const TableDecl& t : tables_) {
        QStringList columns;
        for (const ColumnDecl& c : t.columns)
            columns << c.name;
        out.emplace_back(t.name, columns);
    }
    return out;
}

QStringList RunScript(Session& session, const QStringList& script) {
    QStringList failures;
    for (const QString& statement : script) {
        session.ClearError();
        if (!session.Execute(statement))
            failures << session.GetLastError();
    }
    return failures;
}

QStringList RunScriptAtomically(Session& session, const QStringList& script) {
    if (script.isEmpty())
        return {};
    // Immediate takes the write lock at the start, so a competing writer shows up here, before any
    // statement has run.
    Transaction transaction(session, Transaction::Lock::Immediate);
    if (!transaction.IsOpen())
        return {session.GetLastError()};
    QStringList failures;
    for (const QString& statement : script) {
        session.ClearError();
        if (session.Execute(statement))
            continue;
        // The low byte of an extended code is its primary code: 266, a read error, gives 10,
        // SQLITE_IOERR, and ends the script. Returning early skips Commit().
        failures << session.GetLastError();
        // A statement SQLite refuses (SQLITE_ERROR) is skipped; anything else (a full disk, an I/O
        // error, a lock) leaves the file as it was: the rest must not run on its own, statement
        // by statement, once such a failure has ended the transaction.
        if ((session.GetLastErrorCode() & 0xff) != SQLITE_ERROR || !session.InTransaction())
            return failures;
    }
    // Clears the error of a skipped statement, which is already in the list, so that it does not
    // remain as the session's error after a good commit.
    session.ClearError();
    if (!transaction.Commit())
        failures << session.GetLastError();
    return failures;
}

// The name runs up to the next white space: "create unique index a$b on a(b)" gives "A$B". Upper
// case matches the names kept in Present.
QString CreatedIndex(const QString& statement) {
    static const QRegularExpression re(
        QStringLiteral("^\\s*create\\s+(?:unique\\s+)?index\\s+(?:if\\s+not\\s+exists\\s+)?(\\S+)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(statement);
    return m.hasMatch() ? m.captured(1).toUpper() : QString();
}

} // namespace kit
