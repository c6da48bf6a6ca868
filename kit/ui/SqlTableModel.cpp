/*
 * Holds the rows of one table in memory for Qt's views and writes edits back a row at a time. Cell
 * 0 of each stored row is the key and model column c is cell c + 1, so a row has one cell more
 * than there are columns. The first change to a row makes it the pending row and copies it to
 * backup_; submit() checks and writes it, and revert() goes back to the copy. Query() settles the
 * pending edit before it reads the table again. Rows move only between Qt's begin/end or layout
 * signals, which keeps views and persistent indexes right.
 */
#include "kit/ui/SqlTableModel.h"

#include "kit/sql/Dates.h"
#include "kit/sql/Session.h"
#include "kit/sql/Sql.h"
#include "kit/sql/StoredRow.h"
#include "kit/ui/Prompts.h"

#include <QCollator>
#include <QStringList>
#include <algorithm>
#include <numeric>

namespace kit {

namespace {

// Numbers are compared by value whatever their stored type, so a key held as the integer 5 matches
// 5.0.
bool SameValue(const Value& a, const Value& b) {
    if (a.IsNumber() && b.IsNumber())
        return a.ToDouble() == b.ToDouble();
    return a == b;
}

} // namespace

SqlTableModel::SqlTableModel(Session& session, QObject* parent)
    : QAbstractTableModel(parent), session_(session) {}

SqlTableModel::~SqlTableModel() = default;

// Rows already loaded are widened by one cell to keep the columns + 1 width: with two columns a
// row has three cells, and a third column makes it four. The new cells stay at their default until
// the next Query().
int SqlTableModel::AddColumn(const SqlId& column, const QString& title, bool editable) {
    const int at = static_cast<int>(columns_.size());
    beginInsertColumns(QModelIndex(), at, at);
    columns_.push_back(Column{column, title, editable});
    for (std::vector<Value>& row : rows_)
        row.resize(columns_.size() + 1);
    endInsertColumns();
    return at;
}

bool SqlTableModel::Query() {
    // A pending edit is written before the reload, unless its write failed before. In that case,
    // or when it fails now, the edit is undone rather than left to block the reload.
    if (IsPending() && (pendingFailed_ || !submit()))
        revert();
    EndPending();
    // The list is emptied before the select runs, so every early return below leaves the views
    // with no rows instead of outdated ones.
    beginResetModel();
    rows_.clear();
    endResetModel();
    if (!table_ || columns_.empty())
        return false;
    QStringList names;
    // Without a key a literal NULL takes its place, so that result column i still lands in cell i
    // and the data columns keep their offset of one.
    names << (key_ ? key_->ToString() : QStringLiteral("NULL"));
    for (const Column& c : columns_)
        names << c.name.ToString();
    QString text =
        QStringLiteral("select %1 from %2").arg(names.join(QStringLiteral(", ")), table_->ToString());
    if (orderBy_)
        text += QStringLiteral(" order by ") + orderBy_->ToString();
    Sql sql(session_);
    if (!sql.Execute(text)) {
        PromptReadFailure(session_);
        return false;
    }
    std::vector<std::vector<Value>> rows;
    const int width = static_cast<int>(columns_.size()) + 1;
    while (sql.Fetch()) {
        std::vector<Value> row(width);
        for (int i = 0; i < width; ++i)
            row[i] = sql[i];
        rows.push_back(std::move(row));
    }
    if (sql.WasError()) {
        // The rows read so far are not the table: none is shown.
        PromptReadFailure(session_);
        return false;
    }
    if (!rows.empty()) {
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
    }
    // The sort last asked for is applied again to the new rows. Being stable, it leaves rows with
    // equal text in the order the select gave them.
    if (sortColumn_ >= 0)
        sort(sortColumn_, sortOrder_);
    return true;
}

int SqlTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int SqlTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant SqlTableModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const int row = index.row();
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole: {
        // A cell shows one line: handing a huge text to the painter only makes every repaint
        // crawl while it elides. The value itself stays whole (the edit, sorting, readers).
        constexpr int Shown = 1000;
        const QString text = Text(row, column);
        return text.size() > Shown ? QVariant(text.left(Shown)) : QVariant(text);
    }
    // These roles give the text uncut, for readers that need more than the shortened display text.
    case Qt::AccessibleTextRole:
    case WholeTextRole:
        return Text(row, column);
    case Qt::EditRole:
        // The editor gets the Value itself, not its text, and setData() accepts only something
        // convertible to Value in return.
        return QVariant::fromValue(Get(row, column));
    case KeyRole:
        return QVariant::fromValue(Key(row));
    default:
        return {};
    }
}

bool SqlTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !checkIndex(index, CheckIndexOption::IndexIsValid) ||
        !value.canConvert<Value>())
        return false;
    const int row = index.row();
    // Has to come before the cell changes, so that the backup holds the old value. The cell
    // reference is taken afterwards because BeginEdit() may submit another row, and a submit can
    // remove a row from rows_.
    BeginEdit(row);
    Value& cell = rows_[static_cast<size_t>(row)][static_cast<size_t>(index.column()) + 1];
    const Value v = value.value<Value>();
    // Setting an equal value sends no signal, but the row is pending all the same.
    if (!(cell == v)) {
        cell = v;
        emit dataChanged(index, index);
    }
    return true;
}

QVariant SqlTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return columns_[static_cast<size_t>(section)].title;
    if (role == Qt::InitialSortOrderRole)
        return Qt::AscendingOrder;
    return {};
}

Qt::ItemFlags SqlTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // This only governs what views offer to edit. setData() does not look at it, so code can still
    // set a column that is not editable.
    if (columns_[static_cast<size_t>(index.column())].editable)
        f |= Qt::ItemIsEditable;
    return f;
}

// Orders the rows by their displayed text, as the collator ranks it, and not by the stored values.
// A column out of range leaves the order and the remembered sort as they are.
void SqlTableModel::sort(int column, Qt::SortOrder order) {
    if (column < 0 || column >= columnCount())
        return;
    sortColumn_ = column;
    sortOrder_ = order;
    const int n = rowCount();
    // One sort key per row, made once: the comparisons then never convert or collate again.
    QCollator collator;
    std::vector<QCollatorSortKey> keys;
    keys.reserve(static_cast<size_t>(n));
    for (int r = 0; r < n; ++r)
        keys.push_back(collator.sortKey(Text(r, column)));
    // order_[i] is the old row that goes to place i, and newPlace below is its inverse. Texts "b",
    // "c", "a" sorted ascending give order_ {2, 0, 1} and newPlace {1, 2, 0}.
    std::vector<int> order_(static_cast<size_t>(n));
    std::iota(order_.begin(), order_.end(), 0);
    const bool descending = order == Qt::DescendingOrder;
    std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
        const int c = keys[static_cast<size_t>(a)].compare(keys[static_cast<size_t>(b)]);
        // Descending order swaps the comparison instead of reversing the result, so that rows with
        // equal text keep their relative order both ways.
        return descending ? c > 0 : c < 0;
    });
    // Has to be sent before any row moves, since views save their selection and current cell as
    // persistent indexes when they receive it. For the same reason the persistent list is read
    // only after it.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> newPlace(order_.size());
    std::vector<std::vector<Value>> sorted;
    sorted.reserve(rows_.size());
    for (size_t i = 0; i < order_.size(); ++i) {
        sorted.push_back(std::move(rows_[static_cast<size_t>(order_[i])]));
        newPlace[static_cast<size_t>(order_[i])] = static_cast<int>(i);
    }
    rows_ = std::move(sorted);
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& i : from)
        to << this->index(newPlace[static_cast<size_t>(i.row())], i.column());
    // Moves the persistent indexes to the new places of their rows. The pending row is held by one
    // too, so an edit in progress stays with its row through a sort.
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

Value SqlTableModel::Get(int row, int column) const {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return {};
    return rows_[static_cast<size_t>(row)][static_cast<size_t>(column) + 1];
}

// Dates and times get the program's own format here. Display and sorting both use this text, so
// they agree.
QString SqlTableModel::Text(int row, int column) const {
    const Value v = Get(row, column);
    switch (v.GetKind()) {
    case Value::Kind::Date:
        return FormatDate(v.ToDate());
    case Value::Kind::DateTime:
        return FormatDateTime(v.ToDateTime());
    default:
        return v.ToText();
    }
}

Value SqlTableModel::Key(int row) const {
    return row >= 0 && row < rowCount() ? rows_[static_cast<size_t>(row)][0] : Value();
}

// Searches from the top and gives the first matching row, or -1 when there is none.
int SqlTableModel::FindKey(const Value& key) const {
    for (int r = 0; r < rowCount(); ++r)
        if (SameValue(rows_[static_cast<size_t>(r)][0], key))
            return r;
    return -1;
}

int SqlTableModel::AddRow() {
    // An earlier edit has to be settled first. If its write fails, no row is added and the caller
    // gets -1.
    if (IsPending() && !submit())
        return -1;
    // Counted after the submit, which can remove a refused new row and so change the count.
    const int at = rowCount();
    beginInsertRows(QModelIndex(), at, at);
    rows_.emplace_back(columns_.size() + 1);
    endInsertRows();
    // The index can only be made once the row has been inserted, as index() gives an invalid one
    // for a row outside the model.
    pending_ = index(at, 0);
    pendingNew_ = true;
    pendingFailed_ = false;
    backup_ = rows_.back();
    return at;
}

void SqlTableModel::BeginEdit(int row) {
    // Further changes to the row already pending keep the first backup, so revert() undoes all of
    // them and not just the last.
    if (row < 0 || row >= rowCount() || PendingRow() == row)
        return;
    if (IsPending())
        submit();
    pending_ = index(row, 0);
    pendingNew_ = false;
    pendingFailed_ = false;
    backup_ = rows_[static_cast<size_t>(row)];
}

// Forgets the edit without touching the row's cells: submit() calls it once they are stored, and
// revert() puts them back itself.
void SqlTableModel::EndPending() {
    pending_ = QPersistentModelIndex();
    pendingNew_ = false;
    pendingFailed_ = false;
    backup_.clear();
}

// False means that the write failed and the row is still pending. A row refused by CheckRow() is
// undone and still gives true, because nothing is left to settle.
bool SqlTableModel::submit() {
    if (!IsPending())
        return true;
    const int row = PendingRow();
    if (!CheckRow(row)) {
        revert();
        emit rowSettled();
        return true;
    }
    if (!IsPending() || PendingRow() != row)
        return true; // the check ended the edit itself
    if (!WriteRow(row)) {
        // The edit stays open so that the user can correct it and submit again; the flag only
        // tells Query() not to retry it.
        pendingFailed_ = true;
        return false;
    }
    EndPending();
    emit rowSettled();
    return true;
}

void SqlTableModel::revert() {
    if (!IsPending())
        return;
    const int row = PendingRow();
    const bool wasNew = pendingNew_;
    // The backup is moved out and the row number noted beforehand, because EndPending() clears
    // both. Ending the edit before the signals below means that a slot which calls back finds
    // nothing pending.
    std::vector<Value> backup = std::move(backup_);
    EndPending();
    if (wasNew) {
        beginRemoveRows(QModelIndex(), row, row);
        rows_.erase(rows_.begin() + row);
        endRemoveRows();
        return;
    }
    // A backup taken before a column was added is too short, and putting it back would break the
    // row width that the other methods index by.
    if (backup.size() == columns_.size() + 1) {
        rows_[static_cast<size_t>(row)] = std::move(backup);
        RowChanged(row);
    }
}

// Accepts every row. When a check returns false, submit() undoes the edit and nothing is written.
bool SqlTableModel::CheckRow(int) {
    return true;
}

void SqlTableModel::RowChanged(int row) {
    // Without columns there is no valid last index to report.
    if (columnCount() > 0)
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void SqlTableModel::WriteFailed(WriteKind kind) {
    const QString what = kind == WriteKind::Insert   ? tr("Can't insert record.")
                         : kind == WriteKind::Update ? tr("Can't update record.")
                                                     : tr("Can't delete record.");
    ShowDatabaseError(what, session_);
}

bool SqlTableModel::WriteRow(int row) {
    if (!table_) {
        // The error is set on the session first because WriteFailed() passes the session to the
        // error window.
        session_.SetError(QStringLiteral("the list is bound to no table"), QString());
        WriteFailed(pendingNew_ ? WriteKind::Insert : WriteKind::Update);
        return false;
    }
    return pendingNew_ ? WriteNew(row) : WriteChanges(row);
}

bool SqlTableModel::WriteNew(int row) {
    std::vector<SqlId> names;
    std::vector<Value> values;
    // All columns are written, including those nobody filled in, which go in with their default
    // Value.
    for (size_t c = 0; c < columns_.size(); ++c) {
        names.push_back(columns_[c].name);
        values.push_back(rows_[static_cast<size_t>(row)][c + 1]);
    }
    session_.ClearError();
    WriteSeen seen;
    if (Write(session_, RowWrite::Insert(*table_, names, values), &seen) != WriteOutcome::Done) {
        WriteFailed(WriteKind::Insert);
        return false;
    }
    // The key the database assigned goes into cell 0, so the new row can be updated, deleted or
    // found by FindKey() without a reload.
    if (key_)
        rows_[static_cast<size_t>(row)][0] = Value(seen.insertedId);
    return true;
}

bool SqlTableModel::WriteChanges(int row) {
    std::vector<SqlId> names;
    std::vector<Value> values;
    std::vector<Value> expected; // each changed column as read
    const std::vector<Value>& now = rows_[static_cast<size_t>(row)];
    for (size_t c = 0; c < columns_.size(); ++c) {
        // Only cells that differ from the backup are written: a backup of {4, "x", "y"} and a row
        // of {4, "x", "z"} update the second column alone, with "y" as the expected value. A
        // column missing from the backup counts as changed.
        if (c + 1 < backup_.size() && now[c + 1] == backup_[c + 1])
            continue;
        names.push_back(columns_[c].name);
        values.push_back(now[c + 1]);
        expected.push_back(c + 1 < backup_.size() ? backup_[c + 1] : Value());
    }
    if (names.empty())
        return true; // nothing changed, nothing to write
    // Tested after the comparison, so an edit that changed nothing still succeeds in a list
    // without a key.
    if (!key_) {
        session_.SetError(QStringLiteral("the list has no key"), QString());
        WriteFailed(WriteKind::Update);
        return false;
    }
    const Value key = now[0];
    std::vector<Value> seen;
    // Captures expected by reference: once the callback below has replaced it with the values
    // found stored, another call is checked against those.
    const auto write = [&] {
        session_.ClearError();
        WriteSeen stored;
        const WriteOutcome outcome = Write(
            session_, RowWrite::Update(*table_, *key_, key, names, values).ExpectValues(expected), &stored);
        seen = stored.values;
        return outcome;
    };
    if (!PromptWrite(
            write, [&] { expected = seen; }, [this] { WriteFailed(WriteKind::Update); }))
        return false;
    // What is stored now is what the next write of this row is checked against.
    for (size_t c = 0; c < columns_.size(); ++c)
        backup_[c + 1] = now[c + 1];
    return true;
}

// Removes the row without asking for confirmation, so any question belongs to the caller. It
// returns false for a row out of range or when the delete was not done.
bool SqlTableModel::RemoveRow(int row) {
    if (row < 0 || row >= rowCount())
        return false;
    if (PendingRow() == row) {
        // The edit goes first; a row that was only being added is then gone already.
        const bool onlyNew = pendingNew_;
        // pendingNew_ is read before this call because revert() resets it. For a new row, revert()
        // has already taken it out of the list.
        revert();
        if (onlyNew)
            return true;
    }
    const Value key = Key(row);
    // A row with a null key, or a list without a table or key, has no record to delete, so the row
    // only leaves the list.
    if (!key.IsNull() && table_ && key_) {
        session_.ClearError();
        const WriteOutcome outcome = Write(session_, RowWrite::Delete(*table_, *key_, key));
        if (outcome != WriteOutcome::Done) {
            // Passes on the outcome already known, so the delete is reported but not run again.
            // Only Removed, a record that was already gone, goes on to take the row out of the
            // list.
            PromptWrite([outcome] { return outcome; }, {}, [this] { WriteFailed(WriteKind::Delete); });
            if (outcome != WriteOutcome::Removed)
                return false;
        }
    }
    // A row removed meanwhile is gone from the list too.
    beginRemoveRows(QModelIndex(), row, row);
    rows_.erase(rows_.begin() + row);
    endRemoveRows();
    return true;
}

} // namespace kit
