/*
 * Records checked writes in the CHANGE_LOG table by means of SQL that copies values inside the
 * database. Before() runs ahead of the write's statement and saves old values; After() runs behind
 * it and adds new ones, using the first log ID that Before() handed out to find the rows of this
 * write. ActionId() numbers the rows, and ChangeAction makes several writes share one number
 * through a depth counter and a slot kept in the Session.
 */
#include "kit/sql/ChangeLog.h"

#include "kit/sql/Session.h"
#include "kit/sql/Sql.h"
#include "kit/sql/StoredRow.h"

#include <QDateTime>
#include <QStringList>
#include <map>
#include <mutex>
#include <sqlite3.h>

namespace kit {

namespace ChangeLog {

namespace {

// %1 becomes OLD_VALUE or NEW_VALUE; the one not named stays NULL.
const QString Insert = QStringLiteral(
    "insert into CHANGE_LOG(CHANGED, ACTION_ID, TABLE_NAME, ROW_ID, COLUMN_NAME, %1) ");

// One part of an insert-select per column: ?1 the time, ?2 the action, ?3 the rows' key. A whole
// row inserted or deleted needs no NULL column: it is NULL when the row is put back.
QString Parts(const QString& table, const QStringList& columns, const QString& where, bool skipNulls) {
    // Columns A and B give two selects joined by "union all", so one statement logs both. No
    // columns give an empty text, which would leave the insert incomplete; callers return before
    // that.
    QStringList parts;
    for (const QString& c : columns)
        parts << QStringLiteral("select ?1, ?2, %1, rowid, %2, %3 from %4 where %5%6")
                     .arg(SqlQuote(table), SqlQuote(c), c, table, where,
                          skipNulls ? QStringLiteral(" and %1 is not null").arg(c) : QString());
    return parts.join(QStringLiteral(" union all "));
}

Value Now() {
    const QDateTime now = QDateTime::currentDateTime();
    return Value(now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

// Before() asks for blobs when a row is deleted; After() leaves them out when one is inserted.
QStringList Names(const std::vector<Column>& columns, bool withBlobs) {
    QStringList names;
    for (const Column& c : columns)
        if (withBlobs || !c.blob)
            names << c.name;
    return names;
}

bool Run(Session& session, const QString& text, const std::vector<Value>& params) {
    Sql sql(session);
    return sql.Execute(text, params);
}

} // namespace

// With null output pointers the SQLite call only tells whether the column exists in the main
// database. Any error counts as no log.
bool IsKept(Session& session) {
    return session.IsOpen() && sqlite3_table_column_metadata(session.Handle(), "main", "CHANGE_LOG", "ACTION_ID",
                                                             nullptr, nullptr, nullptr, nullptr,
                                                             nullptr) == SQLITE_OK;
}

// Reads a table's columns once for each opening of a session and keeps them. The upper-case key
// lets "pcb" and "PCB" share an entry. The returned reference outlives the lock because map
// entries don't move and none is removed.
const std::vector<Column>& ColumnsOf(Session& session, const QString& table) {
    static std::mutex guard;
    static std::map<std::pair<uint64_t, QString>, std::vector<Column>> known;
    const std::lock_guard<std::mutex> lock(guard);
    const auto key = std::make_pair(session.OpenSerial(), table.toUpper());
    const auto found = known.find(key);
    if (found != known.end())
        return found->second;
    std::vector<Column> columns;
    Sql sql(session);
    sql.Execute(QStringLiteral("select name, type from pragma_table_info(?)"), {table});
    while (sql.Fetch())
        columns.push_back({sql[0].ToText(), sql[1].ToText().trimmed().compare(QLatin1String("blob"),
                                                                              Qt::CaseInsensitive) == 0});
    // An unknown table yields no rows rather than an error, so both cases are checked.
    if (sql.WasError() || columns.empty()) {
        static const std::vector<Column> none;
        return none; // read again next time
    }
    return known.emplace(key, std::move(columns)).first->second;
}

// One more than the highest number logged: 42 after 41, 1 in an empty log, 0 on failure, which
// callers treat as an error. Inside a ChangeAction the first number is kept in the slot and
// reused; outside, each call asks the log again, so a write must call this only once.
int64_t ActionId(Session& session) {
    int64_t& slot = session.ActionSlot();
    if (session.ActionDepth() > 0 && slot != 0)
        return slot;
    Sql sql(session);
    const int64_t id = sql.Execute(QStringLiteral("select coalesce(max(ACTION_ID), 0) + 1 from CHANGE_LOG")) &&
                               sql.Fetch()
                           ? sql[0].ToInt64()
                           : 0;
    if (session.ActionDepth() > 0)
        slot = id;
    return id;
}

bool Before(Session& session, const RowWrite& write, int64_t& first) {
    Sql sql(session);
    if (!sql.Execute(QStringLiteral("select coalesce(max(ID), 0) + 1 from CHANGE_LOG")) || !sql.Fetch())
        return false;
    // If the highest ID is 120, this write's rows are those from 121 on; After() relies on no
    // other rows being added in between.
    first = sql[0].ToInt64();
    const QString table = write.Table().ToString();
    const QString where = write.KeyColumn().ToString() + QStringLiteral(" = ?3");
    QStringList columns;
    switch (write.GetKind()) {
    case RowWrite::Kind::Insert:
    // There is no old value yet; After() logs the new row.
    case RowWrite::Kind::InsertSelect:
        return true;
    case RowWrite::Kind::Update: {
        for (const SqlId& c : write.Columns()) {
            const QString name = c.ToString();
            bool blob = false;
            for (const Column& known : ColumnsOf(session, table))
                blob = blob || (known.blob && known.name.compare(name, Qt::CaseInsensitive) == 0);
            if (!blob)
                columns << name;
        }
        break;
    }
    case RowWrite::Kind::Delete:
    case RowWrite::Kind::DeleteAll:
        columns = Names(ColumnsOf(session, table), true);
        break;
    }
    if (columns.isEmpty())
        return true;
    // An update also logs columns that are NULL now, since After() can only fill in rows that
    // exist. A delete skips them. The values are bound in the order ?1, ?2, ?3 that Parts()
    // expects.
    const int64_t action = ActionId(session);
    return action > 0 && Run(session, Insert.arg(QStringLiteral("OLD_VALUE")) +
                                          Parts(table, columns, where, write.GetKind() != RowWrite::Kind::Update),
                             {Now(), action, write.Key()});
}

bool After(Session& session, const RowWrite& write, int64_t first, int64_t insertedId) {
    const QString table = write.Table().ToString();
    switch (write.GetKind()) {
    case RowWrite::Kind::Insert:
    case RowWrite::Kind::InsertSelect: {
        // The inserted row is found by its rowid, and NULL columns get no log row.
        const QStringList columns = Names(ColumnsOf(session, table), false);
        const int64_t action = ActionId(session);
        return columns.isEmpty() ||
               (action > 0 && Run(session,
                                  Insert.arg(QStringLiteral("NEW_VALUE")) +
                                      Parts(table, columns, QStringLiteral("rowid = ?3"), true),
                                  {Now(), action, insertedId}));
    }
    case RowWrite::Kind::Update: {
        // Each log row picks its new value by column name. If STATE goes from 3 to 5 and TAG is
        // set to its old text, STATE's row gets 5 and TAG's is deleted. "is" also matches NULL
        // with NULL, and typeof keeps a change from 1 to 1.0.
        QStringList cases;
        for (const SqlId& c : write.Columns())
            cases << QStringLiteral("when %1 then %2").arg(SqlQuote(c.ToString()), c.ToString());
        if (cases.isEmpty())
            return true;
        // A column set to what it held already did not change: it is not in the log.
        return Run(session,
                   QStringLiteral("update CHANGE_LOG set NEW_VALUE = (select case CHANGE_LOG.COLUMN_NAME %1 end "
                                  "from %2 where rowid = CHANGE_LOG.ROW_ID) where ID >= ?")
                       .arg(cases.join(QLatin1Char(' ')), table),
                   {first}) &&
               Run(session,
                   QStringLiteral("delete from CHANGE_LOG where ID >= ? and OLD_VALUE is NEW_VALUE and "
                                  "typeof(OLD_VALUE) = typeof(NEW_VALUE)"),
                   {first});
    }
    // Before() has logged everything; NEW_VALUE stays NULL.
    case RowWrite::Kind::Delete:
    case RowWrite::Kind::DeleteAll:
        break;
    }
    return true;
}

} // namespace ChangeLog

// Only the outermost action clears the slot, so nested ones go on with its number. The session
// must outlive this object.
ChangeAction::ChangeAction(Session& session) : session_(session) {
    if (session_.ActionDepth()++ == 0)
        session_.ActionSlot() = 0;
}

// Clearing the slot at depth 0 keeps later writes out of this action.
ChangeAction::~ChangeAction() {
    if (--session_.ActionDepth() == 0)
        session_.ActionSlot() = 0;
}

// In a nested action this is the outermost one's number.
int64_t ChangeAction::Id() const {
    return session_.ActionSlot();
}

} // namespace kit
