/*
 * Builds checked inserts, updates and deletes on an SQL table and runs them. The factory functions
 * fill a RowWrite with its kind, table, key and columns; Write() opens a transaction if none is
 * open and hands the description to CheckedWrite::Run. Run keeps a fixed order: owners, stored
 * columns against the expected ones, change log before, the statement, change log after, then the
 * new stamps. The first step that does not end well stops the run, and its outcome goes back to
 * the caller. The checks mean something only because they share one transaction with the
 * statement.
 */
#include "kit/sql/StoredRow.h"

#include "kit/sql/ChangeLog.h"
#include "kit/sql/Session.h"
#include "kit/sql/SqlBuild.h"

#include <QStringList>
#include <optional>

namespace kit {

namespace {
const QString Ignored = QStringLiteral("the database ignored the write: no row was changed");
}

// The T in front of a text keeps it apart from quote() output: the text ab gives T6162, a blob of
// the same two bytes gives X'6162' and the integer 5 gives 5. Without it a text could look like
// another type.
QString StampOf(const SqlId& column) {
    const QString c = column.ToString();
    return QStringLiteral("case when typeof(%1) = 'text' then 'T' || hex(%1) else quote(%1) end").arg(c);
}

StoredRow::Read StoredRow::Stamps(Session& session, const SqlId& table, const std::vector<SqlId>& columns,
                                  const SqlId& keyColumn, const Value& key, std::vector<QString>& stamps) {
    QStringList exprs;
    for (const SqlId& c : columns)
        exprs << StampOf(c);
    // With no columns a constant is selected, so the query stays valid and still tells whether the
    // row is there. Exists() relies on this.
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
    // Cleared only once a row is found: after Failed or Missing the caller's vector holds what it
    // held before.
    stamps.clear();
    for (size_t i = 0; i < columns.size(); ++i)
        stamps.push_back(sql[static_cast<int>(i)].ToText());
    return Read::Found;
}

StoredRow::Read StoredRow::Exists(Session& session, const SqlId& table, const SqlId& keyColumn,
                                  const Value& key) {
    // Stays empty, since no columns are asked for; Stamps() just needs somewhere to put its
    // result.
    std::vector<QString> none;
    return Stamps(session, table, {}, keyColumn, key, none);
}

// ---- the checked write

RowWrite::RowWrite(Kind kind, const SqlId& table, const SqlId& keyColumn)
    : kind_(kind), table_(table), keyColumn_(keyColumn) {}

// An insert has no stored row to look up: rowid fills the key column and key_ stays null. It takes
// no ExpectValues() or ExpectStamps(), because Compare() would then search by that null key before
// inserting.
RowWrite RowWrite::Insert(const SqlId& table, std::vector<SqlId> columns, std::vector<Value> values) {
    RowWrite w(Kind::Insert, table, SqlId("rowid"));
    w.columns_ = std::move(columns);
    w.values_ = std::move(values);
    return w;
}

RowWrite RowWrite::InsertSelect(const SqlId& table, std::vector<SqlId> columns, const QString& select,
                                std::vector<Value> values) {
    RowWrite w(Kind::InsertSelect, table, SqlId("rowid"));
    w.columns_ = std::move(columns);
    w.select_ = select;
    w.values_ = std::move(values);
    return w;
}

// The order of `columns` is also the order in which expected values or stamps must be given.
RowWrite RowWrite::Update(const SqlId& table, const SqlId& keyColumn, const Value& key,
                          std::vector<SqlId> columns, std::vector<Value> values) {
    RowWrite w(Kind::Update, table, keyColumn);
    w.key_ = key;
    w.columns_ = std::move(columns);
    w.values_ = std::move(values);
    return w;
}

RowWrite RowWrite::Delete(const SqlId& table, const SqlId& keyColumn, const Value& key) {
    RowWrite w(Kind::Delete, table, keyColumn);
    w.key_ = key;
    return w;
}

// The matched column and value sit in the key fields, so Statement() builds the same delete as for
// a single row. Only the kind tells Run() that zero rows is a good result.
RowWrite RowWrite::DeleteAll(const SqlId& table, const SqlId& column, const Value& value) {
    RowWrite w(Kind::DeleteAll, table, column);
    w.key_ = value;
    return w;
}

// Owners are checked in the order they were added, and the first one missing decides the outcome.
RowWrite& RowWrite::Under(Owner owner) {
    owners_.push_back(std::move(owner));
    return *this;
}

// The whole lists are compared, so one value per column is needed; a shorter or longer list counts
// as a difference. Only one kind of expectation is kept: a later ExpectStamps() replaces this one,
// and the reverse.
RowWrite& RowWrite::ExpectValues(std::vector<Value> values) {
    expect_ = Expect::Values;
    expectedValues_ = std::move(values);
    return *this;
}

RowWrite& RowWrite::ExpectStamps(std::vector<QString> stamps) {
    expect_ = Expect::Stamps;
    expectedStamps_ = std::move(stamps);
    return *this;
}

SqlStatement RowWrite::Statement() const {
    switch (kind_) {
    case Kind::Insert:
        return InsertInto(table_, columns_, values_);
    case Kind::InsertSelect: {
        QStringList names;
        for (const SqlId& c : columns_)
            names << c.ToString();
        // The select is appended after arg() has run, so a percent sign followed by a digit inside
        // it is not taken for a place marker.
        return {QStringLiteral("insert into %1(%2) ").arg(table_.ToString(), names.join(QLatin1Char(','))) + select_,
                values_};
    }
    case Kind::Update:
        return UpdateWhere(table_, columns_, values_, keyColumn_, key_);
    case Kind::Delete:
    case Kind::DeleteAll:
        break;
    }
    return DeleteWhere(table_, keyColumn_, key_);
}

WriteOutcome CheckOwners(Session& session, const std::vector<Owner>& owners) {
    for (const Owner& o : owners) {
        switch (StoredRow::Exists(session, o.table, o.keyColumn, o.key)) {
        case StoredRow::Read::Found:
            break;
        case StoredRow::Read::Missing:
            return o.gone;
        case StoredRow::Read::Failed:
            return WriteOutcome::Failed;
        }
    }
    return WriteOutcome::Done;
}

// A friend of RowWrite, so it can read the expectation, which has no public getter. It keeps no
// state: what it learns goes into `seen`.
struct CheckedWrite {
    // The update's columns as stored now against what the window read.
    static WriteOutcome Compare(Session& session, const RowWrite& w, WriteSeen& seen) {
        // An update is read even when nothing is expected, so a missing row ends as Removed before
        // the change log is touched.
        if (w.expect_ == RowWrite::Expect::Nothing && w.kind_ != RowWrite::Kind::Update)
            return WriteOutcome::Done;
        // Only what is compared is read: decoded values, or stamps.
        const bool stamps = w.expect_ == RowWrite::Expect::Stamps;
        QStringList exprs;
        for (const SqlId& c : w.columns_)
            exprs << (stamps ? StampOf(c) : c.ToString());
        if (exprs.isEmpty())
            exprs << QStringLiteral("1");
        Sql sql(session);
        if (!sql.Execute(
                QStringLiteral("select %1 from %2 where %3 = ?")
                    .arg(exprs.join(QStringLiteral(", ")), w.table_.ToString(), w.keyColumn_.ToString()),
                {w.key_}))
            return WriteOutcome::Failed;
        if (!sql.Fetch())
            return WriteOutcome::Removed; // the select found no row
        const int n = static_cast<int>(w.columns_.size());
        if (stamps) {
            seen.stamps.clear();
            for (int i = 0; i < n; ++i)
                seen.stamps.push_back(sql[i].ToText());
        } else {
            // Cut at the number of columns, not the row's size: with no columns the row still
            // holds the constant 1, which must not be handed out as a value.
            seen.values.assign(sql.GetRow().begin(), sql.GetRow().begin() + n);
        }
        // `seen` is filled before the comparison, so after Changed the caller already has what is
        // stored now. With nothing expected an update cannot end as Changed.
        const bool differs = w.expect_ == RowWrite::Expect::Values   ? seen.values != w.expectedValues_
                             : w.expect_ == RowWrite::Expect::Stamps ? seen.stamps != w.expectedStamps_
                                                                     : false;
        return differs ? WriteOutcome::Changed : WriteOutcome::Done;
    }

    static WriteOutcome Run(Session& session, const RowWrite& w, WriteSeen& seen) {
        if (const WriteOutcome o = CheckOwners(session, w.owners_); o != WriteOutcome::Done)
            return o;
        if (const WriteOutcome o = Compare(session, w, seen); o != WriteOutcome::Done)
            return o;
        const bool logged = ChangeLog::IsKept(session);
        int64_t first = 0;
        // Has to come before the statement, while an update or delete still finds the old row in
        // place. What it leaves in `first` is handed to After().
        if (logged && !ChangeLog::Before(session, w, first))
            return WriteOutcome::Failed;
        const SqlStatement statement = w.Statement();
        Sql sql(session);
        if (!sql.Execute(statement))
            return WriteOutcome::Failed;
        // DeleteAll skips the count because matching nothing is fine for it; the other kinds need
        // at least one changed row.
        if (w.kind_ == RowWrite::Kind::DeleteAll || session.GetChanges() > 0) {
            // Taken before After() runs, since rows added to the log could replace the session's
            // id.
            const int64_t inserted = session.GetInsertedId();
            if (w.kind_ == RowWrite::Kind::Insert || w.kind_ == RowWrite::Kind::InsertSelect)
                seen.insertedId = inserted;
            if (logged && !ChangeLog::After(session, w, first, inserted))
                return WriteOutcome::Failed;
            // The change log's rows are bookkeeping: the caller asks for the row it wrote.
            session.SetInsertedId(inserted);
            return Written(session, w, seen);
        }
        // Nothing was changed. An update or delete whose row is still there falls through to the
        // error below; an insert has no row to look for and goes straight to it.
        if (w.kind_ != RowWrite::Kind::Insert && w.kind_ != RowWrite::Kind::InsertSelect) {
            switch (StoredRow::Exists(session, w.table_, w.keyColumn_, w.key_)) {
            case StoredRow::Read::Missing:
                return WriteOutcome::Removed;
            case StoredRow::Read::Found:
                break;
            case StoredRow::Read::Failed:
                return WriteOutcome::Failed;
            }
        }
        // The statement itself succeeded, so the reason behind Failed has to be set by hand.
        session.SetError(Ignored, statement.text);
        return WriteOutcome::Failed;
    }

    // After an update, what is stored now is what the next write is checked against.
    static WriteOutcome Written(Session& session, const RowWrite& w, WriteSeen& seen) {
        if (w.kind_ != RowWrite::Kind::Update || w.expect_ != RowWrite::Expect::Stamps)
            return WriteOutcome::Done;
        // Read back rather than worked out from the bound values, because column affinity or a
        // trigger can store something else. The row is looked up by the old key, so an update that
        // changes its own key column ends as Failed here.
        return StoredRow::Stamps(session, w.table_, w.columns_, w.keyColumn_, w.key_, seen.stamps) ==
                       StoredRow::Read::Found
                   ? WriteOutcome::Done
                   : WriteOutcome::Failed;
    }
};

WriteOutcome Write(Session& session, const RowWrite& write, WriteSeen* seen) {
    WriteSeen local;
    WriteSeen& s = seen ? *seen : local;
    // Emptied first, so a WriteSeen used for several writes carries nothing over from the last
    // one.
    s = {};
    // The write lock first: between the checks and the write no other program may write. A
    // caller's transaction already holds it, and commits or rolls back the whole.
    std::optional<Transaction> transaction;
    if (!session.InTransaction()) {
        transaction.emplace(session, Transaction::Lock::Immediate);
        if (!transaction->IsOpen())
            return WriteOutcome::Failed;
    }
    const WriteOutcome outcome = CheckedWrite::Run(session, write, s);
    // Inside a caller's transaction nothing is undone here: after any outcome but Done the caller
    // has to roll back.
    if (outcome != WriteOutcome::Done || !transaction)
        return outcome; // rolled back by the transaction's end, or left to the caller
    // A failed commit turns Done into Failed although `seen` is already filled, so look at the
    // outcome before using it.
    return transaction->Commit() ? WriteOutcome::Done : WriteOutcome::Failed;
}

} // namespace kit
