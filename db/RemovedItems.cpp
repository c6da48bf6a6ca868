/*
 * Rebuilds deleted boards, log entries and pictures from the old values in CHANGE_LOG, and lists
 * or lets go of what can still be rebuilt. Restore opens one transaction and hands over to
 * RestoreIn, which reads the removal's logged columns, looks for the owners, inserts the board,
 * then the entries, then the pictures, mends the PARENT_ID numbers of a single entry's log and
 * last of all marks the removal. List leaves marked removals out and RestoreIn turns them down, so
 * the mark is what limits a removal to one restore. Empty takes its items from List and sets a
 * mark of the same form.
 */
#include "db/RemovedItems.h"

#include "db/RepairLog.h"
#include "db/Tables.h"
#include "kit/sql/ChangeLog.h"
#include "kit/sql/Session.h"
#include "kit/sql/Sql.h"

#include <QStringList>
#include <algorithm>
#include <map>

namespace RemovedItems {

namespace {

// A removal that was put back, or let go by "Empty", is marked so in the change log by a row of
// the action that did it: TABLE_NAME 'CHANGE_LOG', ROW_ID the removal's ACTION_ID.
const QString Undone = QStringLiteral("UNDONE");
const QString Emptied = QStringLiteral("EMPTIED");

// The mark is a change log row itself: ACTION_ID is `by`, the action that restores or empties, and
// ROW_ID is `action`, the removal it closes. Its NEW_VALUE is 1 because a null there is how the
// queries below recognise a removed value.
bool Mark(kit::Session& session, int64_t action, int64_t by, const QString& how) {
    kit::Sql sql(session);
    return sql.Execute(QStringLiteral("insert into CHANGE_LOG(CHANGED, ACTION_ID, TABLE_NAME, ROW_ID, COLUMN_NAME, "
                                      "NEW_VALUE) values(?, ?, 'CHANGE_LOG', ?, ?, 1)"),
                       {QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), by, action,
                        how});
}

// The rows an action removed: (table, row) -> column -> the change log row holding its old value.
using Columns = std::map<QString, int64_t>;
// The maps are keyed by the old row ID, and the column maps hold the IDs of change log rows
// instead of values, so a picture's bytes need not be loaded just to plan the restore.
struct Removed {
    std::map<int64_t, Columns> boards, entries, pictures;
    std::vector<int64_t> entryOrder, pictureOrder; // as the log and the strips order them
};

// A row counts as removed when this action logged its ID column with a null NEW_VALUE. The
// `exists` clause asks for that, since an update that merely cleared a column also leaves a null
// NEW_VALUE beside an old value. Columns that were null before the removal get no place in the
// maps.
bool ReadRemoved(kit::Session& session, int64_t action, Removed& out) {
    kit::Sql sql(session);
    sql.Execute(QStringLiteral("select c.ID, c.TABLE_NAME, c.ROW_ID, c.COLUMN_NAME from CHANGE_LOG c where "
                               "c.ACTION_ID = ? and c.NEW_VALUE is null and c.OLD_VALUE is not null and exists "
                               "(select 1 from CHANGE_LOG k where k.ACTION_ID = c.ACTION_ID and k.TABLE_NAME = "
                               "c.TABLE_NAME and k.ROW_ID = c.ROW_ID and k.COLUMN_NAME = 'ID' and k.NEW_VALUE is "
                               "null)"),
                {action});
    while (sql.Fetch()) {
        const QString table = sql[1].ToText();
        // Any other table name falls through to `pictures` here, which is why the name is tested
        // again before anything is stored.
        auto& rows = table == QLatin1String("PCB")          ? out.boards
                     : table == QLatin1String("PCB_ACTION") ? out.entries
                                                            : out.pictures;
        if (table == QLatin1String("PCB") || table == QLatin1String("PCB_ACTION") ||
            table == QLatin1String("PCB_PICTURE"))
            rows[sql[2].ToInt64()][sql[3].ToText()] = sql[0].ToInt64();
    }
    if (sql.WasError())
        return false;
    // Log order: the old dates as stored, then the IDs, as the board editor orders them.
    sql.Execute(QStringLiteral("select k.ROW_ID from CHANGE_LOG k left join CHANGE_LOG d on d.ACTION_ID = "
                               "k.ACTION_ID and d.TABLE_NAME = k.TABLE_NAME and d.ROW_ID = k.ROW_ID and "
                               "d.COLUMN_NAME = 'ACTION_DATE' where k.ACTION_ID = ? and k.TABLE_NAME = "
                               "'PCB_ACTION' and k.COLUMN_NAME = 'ID' and k.NEW_VALUE is null order by "
                               "d.OLD_VALUE, k.ROW_ID"),
                {action});
    // An entry with no logged ACTION_DATE gets a null from the left join. SQLite sorts nulls
    // first, so it leads here just as undated entries do under RepairLog::OrderClause.
    while (sql.Fetch())
        out.entryOrder.push_back(sql[0].ToInt64());
    if (sql.WasError())
        return false;
    // The map runs by ascending key, so pictures are ordered by their old IDs.
    for (const auto& [id, columns] : out.pictures)
        out.pictureOrder.push_back(id);
    return true;
}

// The answer is in `free`; the return value tells only whether the lookup worked, so that a failed
// read is not taken for a free ID.
bool IsFree(kit::Session& session, const kit::SqlId& table, int64_t id, bool& free) {
    const kit::StoredRow::Read r = kit::StoredRow::Exists(session, table, ID, id);
    free = r == kit::StoredRow::Read::Missing;
    return r != kit::StoredRow::Read::Failed;
}

// Whether every one of `ids` is free in `table`; false in `ok` when it can't be told.
bool AllFree(kit::Session& session, const kit::SqlId& table, const std::vector<int64_t>& ids, bool& ok) {
    ok = true;
    for (int64_t id : ids) {
        bool free = false;
        if (!IsFree(session, table, id, free)) {
            ok = false;
            return false;
        }
        if (!free)
            return false;
    }
    return true;
}

// Inserts one removed row: its logged columns as stored, but for the ones in `replace`; its old
// ID when `keepId`, else a new one. The ID it got.
kit::WriteOutcome PutBack(kit::Session& session, const kit::SqlId& table, const std::vector<kit::SqlId>& all,
                          const Columns& logged, bool keepId, const std::map<QString, kit::Value>& replace,
                          int64_t& id) {
    // Columns, expressions and parameters grow in step, one of each per column kept, so that every
    // ? meets its own value. Take an entry that gets a new ID, with PCB_ID replaced by 12 and
    // COMMENTARY logged in row 340: the select is "?, (select OLD_VALUE from CHANGE_LOG where ID =
    // ?)" and the parameters are 12 and 340.
    std::vector<kit::SqlId> columns;
    QStringList exprs;
    std::vector<kit::Value> params;
    for (const kit::SqlId& c : all) {
        const QString name = c.ToString();
        // With the ID left out of the insert the database picks one, and `seen` brings it back.
        if (name == QLatin1String("ID") && !keepId)
            continue;
        // A replacement is looked up before the logged value and wins over it; this is how a row
        // is pointed at a board or an entry whose ID has changed.
        const auto r = replace.find(name);
        if (r != replace.end()) {
            columns.push_back(c);
            exprs << QStringLiteral("?");
            params.emplace_back(r->second);
            continue;
        }
        const auto l = logged.find(name);
        if (l == logged.end())
            continue; // it was NULL
        columns.push_back(c);
        // The subselect lets SQLite copy the value from row to row, so neither text nor image
        // bytes pass through a kit::Value on the way.
        exprs << QStringLiteral("(select OLD_VALUE from CHANGE_LOG where ID = ?)");
        params.emplace_back(static_cast<int64_t>(l->second));
    }
    kit::WriteSeen seen;
    const kit::WriteOutcome outcome =
        kit::Write(session,
                   kit::RowWrite::InsertSelect(table, columns, QStringLiteral("select ") + exprs.join(QStringLiteral(", ")),
                                               params),
                   &seen);
    id = seen.insertedId;
    return outcome;
}

// The columns a restored row can get. One that is missing from these lists is not put back even
// when the log holds its old value, so a column added to a table has to be added here too.
const std::vector<kit::SqlId> BoardColumns = {ID,        GAME_ID,     PCB_TYPE_ID, PCB_STATE_ID,  PCB_FAULT_OPTION,
                                              TAG,       LOCATION_ID, ORIGIN_ID,   LAST_TEST_DATE};
const std::vector<kit::SqlId> EntryColumns = {ID, PCB_ID, PARENT_ID, ACTION_DATE, COMMENTARY, FINISHED, ACTION_TYPE};
const std::vector<kit::SqlId> PictureColumns = {ID,      PCB_ID, PCB_ACTION_ID, ADDED, CAPTION,
                                                IMAGE, THUMB,  WIDTH,         HEIGHT};

// Fetches a single old value for the decisions the restore makes itself, such as which board a row
// belonged to. A column without a log row gives null, and so does a read that fails.
kit::Value Old(kit::Session& session, const Columns& logged, const QString& column) {
    const auto it = logged.find(column);
    if (it == logged.end())
        return {};
    kit::Sql sql(session);
    return sql.Execute(QStringLiteral("select OLD_VALUE from CHANGE_LOG where ID = ?"), {it->second}) && sql.Fetch()
               ? sql[0]
               : kit::Value();
}

// The widest thing removed decides the case: a board brings its entries and pictures along, an
// entry brings its pictures, and a picture comes alone. Returning halfway is fine at any step,
// because Restore commits only on Done and the rows inserted so far are rolled back.
kit::WriteOutcome RestoreIn(kit::Session& session, int64_t action, const kit::ChangeAction& restoring, int64_t& id) {
    Removed removed;
    if (!ReadRemoved(session, action, removed))
        return kit::WriteOutcome::Failed;
    {
        // EMPTIED stops a restore just as UNDONE does. The old values of an emptied removal, other
        // than its image bytes, are still in the log, so without this test it could be put back.
        kit::Sql sql(session);
        if (!sql.Execute(QStringLiteral("select 1 from CHANGE_LOG where TABLE_NAME = 'CHANGE_LOG' and ROW_ID = ? and "
                                        "COLUMN_NAME in ('UNDONE', 'EMPTIED')"),
                         {action}))
            return kit::WriteOutcome::Failed;
        if (sql.Fetch())
            return kit::WriteOutcome::Removed; // put back already
    }
    bool ok = true;
    int64_t board = 0;
    std::map<int64_t, int64_t> entryIds; // old -> new
    RepairLog before;
    int64_t parentOfEntry = 0; // a single entry's parent, by ID
    if (!removed.boards.empty()) {
        const auto& [oldId, columns] = *removed.boards.begin();
        bool free = false;
        // A board added since may have taken the old ID. The board then comes back under a new
        // one, and `board` carries that to the entries and pictures below.
        if (!IsFree(session, PCB, oldId, free))
            return kit::WriteOutcome::Failed;
        const kit::WriteOutcome o = PutBack(session, PCB, BoardColumns, columns, free, {}, board);
        if (o != kit::WriteOutcome::Done)
            return o;
        id = board;
    } else if (!removed.entries.empty()) {
        // A single entry goes back under its board, as it hung there: its stored number named
        // its parent's place in the log as it was, which is the log now with the entry in it.
        const Columns& columns = removed.entries.begin()->second;
        board = Old(session, columns, QStringLiteral("PCB_ID")).ToInt64();
        if (const kit::WriteOutcome o = kit::CheckOwners(session, {kit::Owner(PCB, ID, kit::Value(board))});
            o != kit::WriteOutcome::Done)
            return o;
        // This has to be read before the entry is inserted: it records which parent each remaining
        // entry has now, and Renumber needs that once the insert has shifted the positions.
        if (!RepairLog::Read(session, board, before))
            return kit::WriteOutcome::Failed;
        const int64_t oldId = removed.entries.begin()->first;
        const int64_t number = Old(session, columns, QStringLiteral("PARENT_ID")).ToInt64();
        kit::Sql sql(session);
        const kit::Value date = Old(session, columns, QStringLiteral("ACTION_DATE"));
        // Its place: the entries of the log before it in log order, then it.
        std::vector<int64_t> order;
        // The conditions mirror the sort order. `is` matches two null dates where `=` would not,
        // so undated entries are compared by ID, and the last condition puts undated entries ahead
        // of a dated one.
        sql.Execute(QStringLiteral("select ID from PCB_ACTION where PCB_ID = ? and (ACTION_DATE < ? or "
                                   "(ACTION_DATE is ? and ID < ?) or (ACTION_DATE is null and ? is not null))") +
                        QLatin1String(RepairLog::OrderClause),
                    {board, date, date, oldId, date});
        while (sql.Fetch())
            order.push_back(sql[0].ToInt64());
        if (sql.WasError())
            return kit::WriteOutcome::Failed;
        // Numbers count from 1: with `order` holding 7 and 9, a stored 2 means parent 9. The entry
        // itself would be number 3, which is how an action under the root names itself; that is
        // past the end, so parentOfEntry stays 0 and Renumber goes by the stored number instead.
        if (number >= 1 && number <= static_cast<int64_t>(order.size()))
            parentOfEntry = order[static_cast<size_t>(number - 1)];
    } else if (!removed.pictures.empty()) {
        // A single picture goes back under its board, and its entry when it had one.
        const Columns& columns = removed.pictures.begin()->second;
        board = Old(session, columns, QStringLiteral("PCB_ID")).ToInt64();
        std::vector<kit::Owner> owners{kit::Owner(PCB, ID, kit::Value(board))};
        const kit::Value entry = Old(session, columns, QStringLiteral("PCB_ACTION_ID"));
        if (!entry.IsNull())
            owners.emplace_back(PCB_ACTION, ID, entry, kit::WriteOutcome::ParentRemoved);
        if (const kit::WriteOutcome o = kit::CheckOwners(session, owners); o != kit::WriteOutcome::Done)
            return o;
    } else {
        // The action removed no row of the three tables, or the log has no such action.
        return kit::WriteOutcome::Removed;
    }
    const bool pictureOnly = removed.boards.empty() && removed.entries.empty();
    // The log's order is its shape: all of it keeps its IDs, or all of it gets new ones in the
    // same order.
    const bool keepEntries = AllFree(session, PCB_ACTION, removed.entryOrder, ok);
    if (!ok)
        return kit::WriteOutcome::Failed;
    // Inserting in log order lets rising new IDs keep entries of the same date in sequence, since
    // the ID breaks ties. Suppose 4, 5 and 6 share a date and 5 is taken: keeping 4 and 6 and
    // giving the middle one 50 would make the order 4, 6, 50, and numbers 2 and 3 would name each
    // other's entries.
    for (int64_t oldId : removed.entryOrder) {
        int64_t newId = 0;
        // PARENT_ID goes in as logged. For a whole board the numbers still fit, because the order
        // is the same; for a single entry the last part of this function sets them right.
        const kit::WriteOutcome o = PutBack(session, PCB_ACTION, EntryColumns, removed.entries[oldId], keepEntries,
                                            {{QStringLiteral("PCB_ID"), kit::Value(board)}}, newId);
        if (o != kit::WriteOutcome::Done)
            return o;
        entryIds[oldId] = newId;
        // When a board was restored, `id` already holds the board's ID and must keep it.
        if (removed.boards.empty())
            id = newId;
    }
    const bool keepPictures = AllFree(session, PCB_PICTURE, removed.pictureOrder, ok);
    if (!ok)
        return kit::WriteOutcome::Failed;
    for (int64_t oldId : removed.pictureOrder) {
        const Columns& columns = removed.pictures[oldId];
        if (!columns.count(QStringLiteral("IMAGE")))
            continue; // its bytes were let go
        std::map<QString, kit::Value> replace{{QStringLiteral("PCB_ID"), kit::Value(board)}};
        const kit::Value entry = Old(session, columns, QStringLiteral("PCB_ACTION_ID"));
        // An entry restored above may have a new ID, and its pictures follow it through
        // `entryIds`. A picture removed alone finds nothing in that map and keeps its logged
        // PCB_ACTION_ID, whose entry CheckOwners has looked up already.
        if (!entry.IsNull()) {
            const auto mapped = entryIds.find(entry.ToInt64());
            if (mapped != entryIds.end())
                replace[QStringLiteral("PCB_ACTION_ID")] = kit::Value(mapped->second);
        }
        int64_t newId = 0;
        const kit::WriteOutcome o =
            PutBack(session, PCB_PICTURE, PictureColumns, columns, keepPictures, replace, newId);
        if (o != kit::WriteOutcome::Done)
            return o;
        if (pictureOnly)
            id = newId;
    }
    // This relies on Restore having set `id` to 0. Nothing was inserted, so the removal gets no
    // mark either.
    if (pictureOnly && id == 0)
        return kit::WriteOutcome::Removed; // its bytes were let go
    // A board's log came back complete and its numbers agree with one another. A single entry
    // pushes those behind it one position further, so numbers stored in other entries may have to
    // change as well.
    if (removed.boards.empty() && !pictureOnly) {
        // Untouched since, the log gets back exactly the numbers the removal rewrote.
        bool exact = true;
        // Looks for changes that later actions made to entries now in this log. Rows logged under
        // the restoring action are left out, or the entry just inserted would itself count as a
        // later change.
        kit::Sql sql(session);
        sql.Execute(QStringLiteral("select 1 from CHANGE_LOG c join PCB_ACTION a on a.ID = c.ROW_ID where "
                                   "c.ACTION_ID > ? and c.ACTION_ID <> ? and c.TABLE_NAME = 'PCB_ACTION' and a.PCB_ID = ? limit 1"),
                    {action, restoring.Id(), board});
        if (sql.Fetch())
            exact = false;
        if (sql.WasError())
            return kit::WriteOutcome::Failed;
        std::vector<std::pair<int64_t, kit::Value>> renumbered;
        sql.Execute(QStringLiteral("select c.ROW_ID, c.OLD_VALUE, a.PARENT_ID is c.NEW_VALUE from CHANGE_LOG c left "
                                   "join PCB_ACTION a on a.ID = c.ROW_ID where c.ACTION_ID = ? and c.TABLE_NAME = "
                                   "'PCB_ACTION' and c.COLUMN_NAME = 'PARENT_ID' and c.NEW_VALUE is not null"),
                    {action});
        // Each row is a number the removal rewrote, with a flag for whether the entry still holds
        // the rewritten one. If the entry has been deleted since, the left join gives a null
        // PARENT_ID, which differs from the non-null NEW_VALUE, so `exact` becomes false.
        while (sql.Fetch()) {
            renumbered.emplace_back(sql[0].ToInt64(), sql[1]);
            exact = exact && sql[2].ToInt() == 1;
        }
        if (sql.WasError())
            return kit::WriteOutcome::Failed;
        // The old numbers are positions, so they fit only if the entry returns to its old place,
        // and under a new ID it could sort differently among entries of its date. For example,
        // removing the second of four entries turned the fourth's 3 into 2; if it still holds 2,
        // the 3 is written back.
        if (exact && keepEntries) {
            for (const auto& [entry, parent] : renumbered)
                if (kit::Write(session, kit::RowWrite::Update(PCB_ACTION, ID, entry, {PARENT_ID}, {parent})) !=
                    kit::WriteOutcome::Done)
                    return kit::WriteOutcome::Failed;
            return Mark(session, action, restoring.Id(), Undone) ? kit::WriteOutcome::Done
                                                                 : kit::WriteOutcome::Failed;
        }
        // Else the other actions keep the parents they have; the entry hangs under its own again.
        RepairLog after;
        // Read after the insert, so its positions count the restored entry while the other stored
        // numbers do not yet. With entries 10, 20 and 30, where 30 stores 2 for parent 20,
        // restoring 15 makes the order 10, 15, 20, 30. That 2 would now name 15, and Renumber
        // changes it to 3.
        if (!RepairLog::Read(session, board, after))
            return kit::WriteOutcome::Failed;
        std::map<int64_t, int64_t> parentOfNew;
        if (parentOfEntry != 0)
            parentOfNew[id] = parentOfEntry;
        for (const auto& [entry, parent] : RepairLog::Renumber(before, after, parentOfNew))
            if (kit::Write(session, kit::RowWrite::Update(PCB_ACTION, ID, entry, {PARENT_ID}, {parent})) !=
                kit::WriteOutcome::Done)
                return kit::WriteOutcome::Failed;
    }
    return Mark(session, action, restoring.Id(), Undone) ? kit::WriteOutcome::Done : kit::WriteOutcome::Failed;
}

} // namespace

// Two queries fill the list, one for boards and entries and one for single pictures. Their `not
// exists` clauses show a removal by the widest thing in it, so the entries and pictures that went
// with a board get no items of their own. An action that removed several entries and no board
// gives one item for each, all with the same action. On failure `out` may hold part of the list.
bool List(kit::Session& session, std::vector<Item>& out) {
    out.clear();
    kit::Sql sql(session);
    // The removals: an action that deleted a board, or that deleted entries and no board.
    sql.Execute(QStringLiteral(
        "select k.ACTION_ID, k.TABLE_NAME, k.ROW_ID, k.CHANGED, "
        "(select OLD_VALUE from CHANGE_LOG t where t.ACTION_ID = k.ACTION_ID and t.TABLE_NAME = k.TABLE_NAME and "
        "t.ROW_ID = k.ROW_ID and t.COLUMN_NAME = case k.TABLE_NAME when 'PCB' then 'TAG' else 'COMMENTARY' end), "
        "(select GAME_NAME from GAME where ID = (select OLD_VALUE from CHANGE_LOG g where g.ACTION_ID = k.ACTION_ID "
        "and g.TABLE_NAME = 'PCB' and g.ROW_ID = k.ROW_ID and g.COLUMN_NAME = 'GAME_ID')) "
        "from CHANGE_LOG k where k.COLUMN_NAME = 'ID' and k.NEW_VALUE is null and (k.TABLE_NAME = 'PCB' or "
        "(k.TABLE_NAME = 'PCB_ACTION' and not exists (select 1 from CHANGE_LOG b where b.ACTION_ID = k.ACTION_ID "
        "and b.TABLE_NAME = 'PCB' and b.COLUMN_NAME = 'ID' and b.NEW_VALUE is null))) and not exists (select 1 "
        "from CHANGE_LOG u where u.TABLE_NAME = 'CHANGE_LOG' and u.ROW_ID = k.ACTION_ID and u.COLUMN_NAME in "
        "('UNDONE', 'EMPTIED')) order by k.ACTION_ID desc, k.ROW_ID"));
    while (sql.Fetch()) {
        Item item;
        item.action = sql[0].ToInt64();
        item.board = sql[1].ToText() == QLatin1String("PCB");
        item.rowId = sql[2].ToInt64();
        item.removed = sql[3].ToDateTime();
        const QString text = sql[4].ToText();
        // A board without a known game is shown by its tag alone, and an entry by the first line
        // of its comment.
        item.what = item.board ? (sql[5].IsNull() ? text : QStringLiteral("%1 (%2)").arg(sql[5].ToText(), text))
                               : text.section(QLatin1Char('\n'), 0, 0);
        out.push_back(std::move(item));
    }
    if (sql.WasError())
        return false;
    // Single pictures: removed by an action that removed no board and no entry, and whose bytes
    // are still kept.
    sql.Execute(QStringLiteral(
        "select k.ACTION_ID, k.ROW_ID, k.CHANGED, (select OLD_VALUE from CHANGE_LOG t where t.ACTION_ID = "
        "k.ACTION_ID and t.TABLE_NAME = k.TABLE_NAME and t.ROW_ID = k.ROW_ID and t.COLUMN_NAME = 'CAPTION'), "
        "(select GAME_NAME || ' (' || coalesce(PCB.TAG, '') || ')' from PCB left join GAME on GAME.ID = "
        "PCB.GAME_ID where PCB.ID = (select OLD_VALUE from CHANGE_LOG b where b.ACTION_ID = k.ACTION_ID and "
        "b.TABLE_NAME = k.TABLE_NAME and b.ROW_ID = k.ROW_ID and b.COLUMN_NAME = 'PCB_ID')) "
        "from CHANGE_LOG k where k.TABLE_NAME = 'PCB_PICTURE' and k.COLUMN_NAME = 'ID' and k.NEW_VALUE is null "
        "and not exists (select 1 from CHANGE_LOG b where b.ACTION_ID = k.ACTION_ID and b.TABLE_NAME in ('PCB', "
        "'PCB_ACTION') and b.COLUMN_NAME = 'ID' and b.NEW_VALUE is null) and exists (select 1 from CHANGE_LOG i "
        "where i.ACTION_ID = k.ACTION_ID and i.TABLE_NAME = k.TABLE_NAME and i.ROW_ID = k.ROW_ID and "
        "i.COLUMN_NAME = 'IMAGE') and not exists (select 1 from CHANGE_LOG u where u.TABLE_NAME = 'CHANGE_LOG' "
        "and u.ROW_ID = k.ACTION_ID and u.COLUMN_NAME in ('UNDONE', 'EMPTIED'))"));
    while (sql.Fetch()) {
        Item item;
        item.action = sql[0].ToInt64();
        item.picture = true;
        item.rowId = sql[1].ToInt64();
        item.removed = sql[2].ToDateTime();
        const QString caption = sql[3].ToText().section(QLatin1Char('\n'), 0, 0);
        item.what = caption.isEmpty() ? sql[4].ToText() : QStringLiteral("%1: %2").arg(sql[4].ToText(), caption);
        out.push_back(std::move(item));
    }
    // Merges the pictures among the boards and entries. The stable sort keeps the ROW_ID order
    // that the first query gave to items of one action, and puts items of one action side by side,
    // which Empty depends on.
    std::stable_sort(out.begin(), out.end(), [](const Item& a, const Item& b) { return a.action > b.action; });
    return !sql.WasError();
}

kit::WriteOutcome Restore(kit::Session& session, int64_t action, int64_t& id) {
    id = 0;
    session.ClearError();
    // Without a change log there are neither old values to read nor a place for the mark.
    if (!kit::ChangeLog::IsKept(session)) {
        session.SetError(QStringLiteral("the file keeps no change log"), QString());
        return kit::WriteOutcome::Failed;
    }
    const kit::ChangeAction restoring(session);
    // The immediate lock takes SQLite's write lock at the start, so no other connection can claim
    // an ID or delete an owner between the checks and the inserts that rely on them.
    kit::Transaction transaction(session, kit::Transaction::Lock::Immediate);
    if (!transaction.IsOpen())
        return kit::WriteOutcome::Failed;
    const kit::WriteOutcome outcome = RestoreIn(session, action, restoring, id);
    if (outcome != kit::WriteOutcome::Done)
        return outcome; // rolled back
    return transaction.Commit() ? kit::WriteOutcome::Done : kit::WriteOutcome::Failed;
}

bool PurgePictures(kit::Session& session, const QDateTime& before) {
    if (!kit::ChangeLog::IsKept(session))
        return true;
    kit::Sql sql(session);
    // `before` is written in the format Mark uses for CHANGED. It runs from year to second in
    // fixed width, so comparing the texts compares the times. With its IMAGE row gone, a single
    // picture drops out of List, and a board or entry is restored without that picture.
    return sql.Execute(QStringLiteral("delete from CHANGE_LOG where TABLE_NAME = 'PCB_PICTURE' and COLUMN_NAME in "
                                      "('IMAGE', 'THUMB') and NEW_VALUE is null and CHANGED < ?"),
                       {before.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
}

bool Empty(kit::Session& session) {
    std::vector<Item> items;
    if (!List(session, items))
        return false;
    const kit::ChangeAction emptying(session);
    kit::Transaction transaction(session, kit::Transaction::Lock::Immediate);
    if (!transaction.IsOpen())
        return false;
    kit::Sql sql(session);
    // One number serves all marks of this run: one past the highest in the log, so 42 after 41, or
    // 1 when the log is empty. The write lock is already held, so no other connection can add rows
    // in between.
    if (!sql.Execute(QStringLiteral("select coalesce(max(ACTION_ID), 0) + 1 from CHANGE_LOG")) || !sql.Fetch())
        return false;
    const int64_t by = sql[0].ToInt64();
    int64_t last = 0;
    for (const Item& item : items) {
        // Several items can share an action, and List leaves them side by side, so comparing with
        // the previous one is enough to mark each action once.
        if (item.action == last)
            continue;
        last = item.action;
        // The mark takes the removal off the list; of its old values only the image and thumbnail
        // bytes are deleted. A failure on any item returns before the commit, so no removal is
        // left emptied by half a run.
        if (!Mark(session, item.action, by, Emptied) ||
            !sql.Execute(QStringLiteral("delete from CHANGE_LOG where ACTION_ID = ? and TABLE_NAME = 'PCB_PICTURE' "
                                        "and COLUMN_NAME in ('IMAGE', 'THUMB') and NEW_VALUE is null"),
                         {item.action}))
            return false;
    }
    return transaction.Commit();
}

} // namespace RemovedItems
