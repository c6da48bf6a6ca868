/*
 * Rebuilds what happened to one board from the change log, puts it into words and takes single
 * actions back. Read() gathers the logged changes row by row, works out whose board each was and
 * regroups them into actions. Rows() splits an Action by row again for wording and undoing. Undo()
 * hands removals to RemovedItems and does the rest through UndoIn() in one transaction, then logs
 * a mark that the next Read() finds through ReadMarks(). An Action already in memory is not
 * changed by its undo, so it has to be read again to show as undone.
 */
#include "db/BoardHistory.h"

#include "db/FaultOptions.h"
#include "db/RemovedItems.h"
#include "db/RepairLog.h"
#include "db/Tables.h"
#include "kit/sql/ChangeLog.h"
#include "kit/sql/Dates.h"
#include "kit/sql/Session.h"
#include "kit/sql/Sql.h"

#include <QCoreApplication>
#include <algorithm>
#include <map>
#include <optional>
#include <set>

namespace BoardHistory {

namespace {

QString Tr(const char* text) {
    return QCoreApplication::translate("BoardHistory", text);
}

const QString Pcb = QStringLiteral("PCB");
const QString Entry = QStringLiteral("PCB_ACTION");
const QString Picture = QStringLiteral("PCB_PICTURE");

using RowKey = std::pair<QString, int64_t>;

// The changes of one row in one action.
struct RowChanges {
    RowKey key;
    // Points into the Action's own `changes`: the Action must outlive these rows and its list must
    // not grow meanwhile.
    std::vector<const Change*> changes;
    const Change* Find(const QString& column) const {
        for (const Change* c : changes)
            if (c->column == column)
                return c;
        return nullptr;
    }
    // Added (its key logged with no old value) or removed (no new value).
    bool Added() const {
        const Change* id = Find(QStringLiteral("ID"));
        return id && id->oldValue.IsNull() && !id->newValue.IsNull();
    }
    bool Removed() const {
        const Change* id = Find(QStringLiteral("ID"));
        return id && id->newValue.IsNull() && !id->oldValue.IsNull();
    }
};

// Rows come in the order they first appear in the action, which UndoIn() relies on when it walks
// them backwards. A row's changes are gathered even when other rows' changes lie between them.
std::vector<RowChanges> Rows(const Action& action) {
    std::vector<RowChanges> rows;
    for (const Change& c : action.changes) {
        const RowKey key{c.table, c.row};
        auto it = std::find_if(rows.begin(), rows.end(), [&](const RowChanges& r) { return r.key == key; });
        if (it == rows.end())
            it = rows.insert(rows.end(), RowChanges{key, {}});
        it->changes.push_back(&c);
    }
    return rows;
}

// The rows whose PARENT_ID the log's renumbering rewrote: in an action that changed an entry,
// every other entry whose only change is its number.
bool IsRenumbering(const RowChanges& row) {
    return row.key.first == Entry && row.changes.size() == 1 && row.changes.front()->column == QLatin1String("PARENT_ID");
}

// The identifier of a table or column named in the log: one of the program's own, which live as
// long as it does (a name the program does not know is not written to).
const kit::SqlId* IdOf(const QString& name) {
    static const std::vector<const kit::SqlId*> Known = {&MAKER, &ID, &MAKER_NAME, &GAME, &MAKER_ID, &GAME_NAME, &PCB_TYPE, &LABEL, &PCB_STATE, &INK, &PAPER, &PCB_FAULT, &PCB, &GAME_ID, &PCB_TYPE_ID, &PCB_STATE_ID, &PCB_FAULT_OPTION, &TAG, &LOCATION_ID, &ORIGIN_ID, &LAST_TEST_DATE, &PCB_ACTION, &PCB_ID, &PARENT_ID, &ACTION_DATE, &COMMENTARY, &FINISHED, &ACTION_TYPE, &LOCATION, &ORIGIN, &NAME, &PCB_PICTURE, &PCB_ACTION_ID, &ADDED, &CAPTION, &IMAGE, &THUMB, &WIDTH, &HEIGHT, &CHANGE_LOG, &CHANGED, &ACTION_ID, &TABLE_NAME, &ROW_ID, &COLUMN_NAME, &OLD_VALUE, &NEW_VALUE};
    for (const kit::SqlId* id : Known)
        if (name == QLatin1String(id->Name()))
            return id;
    return nullptr;
}

// The comparison is made on stamps built in SQL from the logged new value, so the value itself is
// not fetched. A failed read gives an empty text.
QString StampOfLogged(kit::Session& session, int64_t logId) {
    kit::Sql sql(session);
    return sql.Execute(QStringLiteral("select %1 from CHANGE_LOG where ID = ?").arg(kit::StampOf(NEW_VALUE)),
                       {logId}) &&
                   sql.Fetch()
               ? sql[0].ToText()
               : QString();
}

// ---- words

class Names {
public:
    explicit Names(kit::Session& session) : session_(session) {}

    QString Of(const QString& column, const kit::Value& v) {
        // Comes before the test for null, because a board without ticked faults reads "none"
        // whether the column is null or an empty text.
        if (column == QLatin1String("PCB_FAULT_OPTION")) {
            QStringList faults;
            for (int64_t id : FaultOptions::TickedIds(v.ToText()))
                faults << Lookup(QStringLiteral("select LABEL from PCB_FAULT where ID = ?"), kit::Value(id));
            return faults.isEmpty() ? Tr("none") : faults.join(QStringLiteral(", "));
        }
        if (v.IsNull() || (v.GetKind() == kit::Value::Kind::Text && v.ToText().isEmpty()))
            return Tr("(none)");
        if (column == QLatin1String("GAME_ID"))
            return Lookup(QStringLiteral("select MAKER_NAME || ' - ' || GAME_NAME from GAME left join MAKER on "
                                         "MAKER.ID = GAME.MAKER_ID where GAME.ID = ?"),
                          v);
        if (column == QLatin1String("PCB_TYPE_ID"))
            return Lookup(QStringLiteral("select LABEL from PCB_TYPE where ID = ?"), v);
        if (column == QLatin1String("PCB_STATE_ID"))
            return Lookup(QStringLiteral("select LABEL from PCB_STATE where ID = ?"), v);
        if (column == QLatin1String("LOCATION_ID"))
            return Lookup(QStringLiteral("select LABEL from LOCATION where ID = ?"), v);
        if (column == QLatin1String("ORIGIN_ID"))
            return Lookup(QStringLiteral("select ORIGIN from ORIGIN where ID = ?"), v);
        if (column == QLatin1String("LAST_TEST_DATE") || column == QLatin1String("ACTION_DATE"))
            return Date(v);
        if (column == QLatin1String("TAG"))
            return v.ToText();
        if (column == QLatin1String("FINISHED"))
            return v.ToText() == QLatin1String("0") ? Tr("not finished") : Tr("finished");
        return Quoted(v.ToText());
    }

    static QString Date(const kit::Value& v) {
        QDate date;
        QTime time;
        if (v.IsNull())
            return Tr("(none)");
        // A stored text that cannot be read as a date is shown as it is, so the history still
        // tells what was there.
        return kit::ReadStoredDateTime(v, date, time) ? kit::FormatDate(date) : v.ToText();
    }

    // Only the first line is quoted, cut to 60 characters with an ellipsis after them: a line of
    // 61 loses its last character, one of 60 stays whole.
    static QString Quoted(const QString& text) {
        QString line = text.section(QLatin1Char('\n'), 0, 0).trimmed();
        if (line.size() > 60)
            line = line.left(60) + QChar(0x2026);
        return QChar(0x201C) + line + QChar(0x201D);
    }

    // The kind of an entry ("analysis", "action") and its date, as logged in `row`, else as
    // stored now.
    std::pair<QString, QString> EntryName(const RowChanges& row) {
        kit::Value parent, date;
        // The new value is preferred; a removal has none, so there the old one names the entry.
        if (const Change* p = row.Find(QStringLiteral("PARENT_ID")))
            parent = p->newValue.IsNull() ? p->oldValue : p->newValue;
        if (const Change* d = row.Find(QStringLiteral("ACTION_DATE")))
            date = d->newValue.IsNull() ? d->oldValue : d->newValue;
        // An edit of the comment alone logs neither parent nor date, so both come from the stored
        // row. If that row is gone they stay null: the kind becomes the plain "entry" and the date
        // empty.
        if (parent.IsNull() || date.IsNull()) {
            kit::Sql sql(session_);
            if (sql.Execute(QStringLiteral("select PARENT_ID, ACTION_DATE from PCB_ACTION where ID = ?"),
                            {row.key.second}) &&
                sql.Fetch()) {
                if (parent.IsNull())
                    parent = sql[0];
                if (date.IsNull())
                    date = sql[1];
            }
        }
        // Parent 0 is the root of the log, so such an entry is an analysis; one linked to node 3,
        // say, is an action.
        const QString kind = parent.IsNull()         ? Tr("entry")
                             : parent.ToInt64() == 0 ? Tr("analysis")
                                                     : Tr("action");
        return {kind, date.IsNull() ? QString() : Date(date)};
    }

private:
    QString Lookup(const QString& select, const kit::Value& key) {
        // Keyed by the select as well as the ID, since ID 4 may be both a type and a state. A
        // failed or missing lookup is remembered too, as "#4 (no longer listed)".
        const auto found = known_.find({select, key.ToText()});
        if (found != known_.end())
            return found->second;
        kit::Sql sql(session_);
        QString name = sql.Execute(select, {key}) && sql.Fetch() ? sql[0].ToText() : QString();
        if (name.isEmpty())
            name = Tr("#%1 (no longer listed)").arg(key.ToText());
        known_[{select, key.ToText()}] = name;
        return name;
    }

    kit::Session& session_;
    std::map<std::pair<QString, QString>, QString> known_;
};

QString FieldName(const QString& column) {
    static const std::map<QString, const char*> names = {
        {QStringLiteral("GAME_ID"), QT_TRANSLATE_NOOP("BoardHistory", "Game")},
        {QStringLiteral("PCB_TYPE_ID"), QT_TRANSLATE_NOOP("BoardHistory", "Type")},
        {QStringLiteral("PCB_STATE_ID"), QT_TRANSLATE_NOOP("BoardHistory", "State")},
        {QStringLiteral("LOCATION_ID"), QT_TRANSLATE_NOOP("BoardHistory", "Location")},
        {QStringLiteral("ORIGIN_ID"), QT_TRANSLATE_NOOP("BoardHistory", "Origin")},
        {QStringLiteral("TAG"), QT_TRANSLATE_NOOP("BoardHistory", "Tag")},
        {QStringLiteral("LAST_TEST_DATE"), QT_TRANSLATE_NOOP("BoardHistory", "Tested last")},
        {QStringLiteral("PCB_FAULT_OPTION"), QT_TRANSLATE_NOOP("BoardHistory", "Faults")},
        {QStringLiteral("COMMENTARY"), QT_TRANSLATE_NOOP("BoardHistory", "comment")},
        {QStringLiteral("ACTION_DATE"), QT_TRANSLATE_NOOP("BoardHistory", "date")},
        {QStringLiteral("FINISHED"), QT_TRANSLATE_NOOP("BoardHistory", "finished")},
        {QStringLiteral("PARENT_ID"), QT_TRANSLATE_NOOP("BoardHistory", "linked to number")},
        {QStringLiteral("ACTION_TYPE"), QT_TRANSLATE_NOOP("BoardHistory", "type")},
        {QStringLiteral("CAPTION"), QT_TRANSLATE_NOOP("BoardHistory", "caption")},
    };
    const auto found = names.find(column);
    // A column without a wording is shown under its own name instead of being dropped.
    return found != names.end() ? Tr(found->second) : column;
}

QString Arrow(const QString& from, const QString& to) {
    return from + QStringLiteral(" \u2192 ") + to;
}

// ---- reading

bool ReadMarks(kit::Session& session, std::map<int64_t, int64_t>& undoneBy, std::map<int64_t, int64_t>& undoes) {
    kit::Sql sql(session);
    sql.Execute(QStringLiteral("select ACTION_ID, ROW_ID from CHANGE_LOG where TABLE_NAME = 'CHANGE_LOG' and "
                               "COLUMN_NAME = 'UNDONE'"));
    while (sql.Fetch()) {
        // In a mark, ACTION_ID is the action that undid and ROW_ID the action undone. If action 9
        // undid action 5, then undoneBy[5] is 9 and undoes[9] is 5.
        undoneBy[sql[1].ToInt64()] = sql[0].ToInt64();
        undoes[sql[0].ToInt64()] = sql[1].ToInt64();
    }
    return !sql.WasError();
}

} // namespace

// Also 0 for an empty log and for a failed read; callers cannot tell these apart.
int64_t LastActionId(kit::Session& session) {
    if (!kit::ChangeLog::IsKept(session))
        return 0;
    kit::Sql sql(session);
    return sql.Execute(QStringLiteral("select coalesce(max(ACTION_ID), 0) from CHANGE_LOG")) && sql.Fetch()
               ? sql[0].ToInt64()
               : 0;
}

bool Read(kit::Session& session, int64_t pcbId, std::vector<Action>& out) {
    out.clear();
    // Without a change log there is an empty history, which is not an error.
    if (!kit::ChangeLog::IsKept(session))
        return true;
    kit::Sql sql(session);
    // The board's history starts where it was last added; a restore puts the same board back.
    sql.Execute(QStringLiteral("select coalesce(max(ACTION_ID), 0) from CHANGE_LOG where TABLE_NAME = 'PCB' and "
                               "ROW_ID = ? and COLUMN_NAME = 'ID' and NEW_VALUE is not null and ACTION_ID not in "
                               "(select ACTION_ID from CHANGE_LOG where TABLE_NAME = 'CHANGE_LOG')"),
                {pcbId});
    // The coalesce yields a row even when no addition was logged, and 0 then takes in the whole
    // log. Actions that carry a mark are left out of the search, or a restore would cut off
    // everything before it.
    const int64_t start = sql.Fetch() ? sql[0].ToInt64() : 0;
    if (sql.WasError())
        return false;
    // Every row that was ever the board's, then each of their changes; the bytes of removed
    // pictures are not read, and the pictures table only through its index (a column stored
    // after a picture is reached by walking its pages).
    sql.Execute(
        QStringLiteral(
            "with R(T, R) as (select TABLE_NAME, ROW_ID from CHANGE_LOG where ACTION_ID >= ?1 and TABLE_NAME in "
            "('PCB_ACTION', 'PCB_PICTURE') and COLUMN_NAME = 'PCB_ID' and (OLD_VALUE = ?2 or NEW_VALUE = ?2) "
            "union select 'PCB_ACTION', ID from PCB_ACTION where PCB_ID = ?2 "
            "union select 'PCB_PICTURE', ID from PCB_PICTURE where PCB_ID = ?2 union select 'PCB', ?2) "
            "select c.ID, c.ACTION_ID, c.CHANGED, c.TABLE_NAME, c.ROW_ID, c.COLUMN_NAME, case when c.COLUMN_NAME "
            "in ('IMAGE', 'THUMB') then null else c.OLD_VALUE end, c.NEW_VALUE, "
            "case c.TABLE_NAME when 'PCB_ACTION' then (select PCB_ID from PCB_ACTION where ID = c.ROW_ID) "
            "when 'PCB_PICTURE' then (select PCB_ID from PCB_PICTURE where PCB_ID = ?2 and +ID = c.ROW_ID) else ?2 "
            "end "
            "from CHANGE_LOG c join R on c.TABLE_NAME = R.T and c.ROW_ID = R.R where c.ACTION_ID >= ?1 "
            "order by c.ID"),
        {start, pcbId});
    // The three lists run in parallel: index i in each is the same change. They are filled in log
    // order, which the grouping by action below depends on.
    struct Row {
        std::vector<Change> changes;
        std::vector<int64_t> actions; // per change
        std::vector<QDateTime> when;
        kit::Value ownerNow;
    };
    std::map<RowKey, Row> rows;
    while (sql.Fetch()) {
        Row& r = rows[{sql[3].ToText(), sql[4].ToInt64()}];
        r.changes.push_back({sql[0].ToInt64(), sql[3].ToText(), sql[4].ToInt64(), sql[5].ToText(), sql[6], sql[7]});
        r.actions.push_back(sql[1].ToInt64());
        r.when.push_back(sql[2].ToDateTime());
        // The same for each change of the row. Null when the row no longer exists, and for a
        // picture also when it now belongs to another board.
        r.ownerNow = sql[8];
    }
    if (sql.WasError())
        return false;
    std::map<int64_t, int64_t> undoneBy, undoes;
    if (!ReadMarks(session, undoneBy, undoes))
        return false;
    // An ID can be used again once its row is removed: each change is the board's whose row it
    // was then, as the row's added or removed PCB_ID tells, or its PCB_ID now.
    std::map<int64_t, Action> actions;
    for (auto& entry : rows) {
        const RowKey& key = entry.first;
        Row& r = entry.second;
        // Files one change under its action. The action takes the first valid time found among its
        // changes.
        const auto keep = [&](size_t i) {
            Action& a = actions[r.actions[i]];
            a.id = r.actions[i];
            if (!a.when.isValid())
                a.when = r.when[i];
            a.changes.push_back(r.changes[i]);
        };
        std::optional<int64_t> owner;   // the row's board after the actions so far
        std::vector<size_t> pending;    // changes of actions whose board is not known yet
        // Decides all waiting changes at once: they are kept if `who` is this board, dropped if it
        // is another or unknown. Either way nothing waits afterwards.
        const auto settle = [&](std::optional<int64_t> who) {
            if (who && *who == pcbId)
                for (size_t i : pending)
                    keep(i);
            pending.clear();
        };
        // One pass per action, [first, end) being its changes of this row. Say entry 12 was added
        // to board 3 by action 4, removed by action 7, and its ID used again for board 5 by action
        // 9. Read for board 3, actions 4 and 7 are kept: the addition names 3 as new value, the
        // removal as old value. Action 9 starts with no owner left and names 5, so it is dropped.
        for (size_t first = 0; first < r.changes.size();) {
            size_t end = first;
            const Change* moved = nullptr; // the action's change of PCB_ID, if any
            while (end < r.changes.size() && r.actions[end] == r.actions[first]) {
                if (r.changes[end].column == QLatin1String("PCB_ID"))
                    moved = &r.changes[end];
                ++end;
            }
            // An action that does not touch PCB_ID belongs to the board the row had before it.
            std::optional<int64_t> who = owner;
            if (key.first == Pcb) {
                who = pcbId;
            } else if (moved) {
                // A removal tells whose the row was until then; an addition starts anew.
                if (moved->oldValue.IsNull())
                    settle(std::nullopt);
                else
                    settle(moved->oldValue.ToInt64());
                // A removal still counts for the board it took the row from, but leaves no owner
                // for what follows. A move from board 3 to board 5 counts for 5, while the waiting
                // changes before it were settled for 3.
                who = moved->newValue.IsNull() ? moved->oldValue.ToInt64() : moved->newValue.ToInt64();
                owner = moved->newValue.IsNull() ? std::nullopt : std::optional<int64_t>(moved->newValue.ToInt64());
            }
            for (size_t i = first; i < end; ++i)
                pending.push_back(i);
            // With no board known the changes go on waiting: a later change of PCB_ID, or the
            // row's present owner, tells whose they were.
            if (who)
                settle(who);
            first = end;
        }
        // Decides rows whose PCB_ID was not logged in this span, such as an entry that was only
        // edited. If the row is gone and nothing in the log named its board, its changes are left
        // out.
        settle(r.ownerNow.IsNull() ? std::nullopt : std::optional<int64_t>(r.ownerNow.ToInt64()));
    }
    for (auto& [id, a] : actions) {
        // The changes were collected row by row; sorting by log number restores the order in which
        // they were made.
        std::sort(a.changes.begin(), a.changes.end(),
                  [](const Change& x, const Change& y) { return x.logId < y.logId; });
        const auto by = undoneBy.find(id);
        // Undone once is undone for good: undoing the undo applies the change anew, as an
        // action of its own.
        a.undone = by != undoneBy.end();
        const auto u = undoes.find(id);
        a.undoes = u != undoes.end() ? u->second : 0;
        out.push_back(std::move(a));
    }
    // The map runs from the lowest action number up. LastLogChange() needs the newest first, since
    // it stops at the first action that is too old.
    std::reverse(out.begin(), out.end());
    return true;
}

// One line per added or removed row, otherwise one per changed column. An addition or removal logs
// many columns, but its row gets a single line.
QStringList Describe(kit::Session& session, const Action& action) {
    Names names(session);
    QStringList lines;
    for (const RowChanges& row : Rows(action)) {
        const QString& table = row.key.first;
        if (table == Pcb) {
            if (row.Added()) {
                lines << Tr("Board added");
                continue;
            }
            if (row.Removed()) {
                lines << Tr("Board removed, with its log and pictures");
                continue;
            }
            for (const Change* c : row.changes)
                lines << FieldName(c->column) + QStringLiteral(": ") +
                             Arrow(names.Of(c->column, c->oldValue), names.Of(c->column, c->newValue));
        } else if (table == Entry) {
            // When it is all the action did, the new number is shown, since the action would
            // otherwise have no line.
            if (IsRenumbering(row) && Rows(action).size() > 1)
                continue; // the log's numbers kept in step
            const auto [kind, date] = names.EntryName(row);
            const QString dated = date.isEmpty() ? QString() : QStringLiteral(", ") + date;
            if (row.Added()) {
                lines << Tr("Log: %1 added").arg(kind) + dated;
                continue;
            }
            if (row.Removed()) {
                lines << Tr("Log: %1 removed").arg(kind) + dated;
                continue;
            }
            const QString entry = date.isEmpty() ? kind : Tr("%1 of %2").arg(kind, date);
            for (const Change* c : row.changes)
                lines << Tr("Log: %1, %2: %3")
                             .arg(entry, FieldName(c->column),
                                  Arrow(names.Of(c->column, c->oldValue), names.Of(c->column, c->newValue)));
        } else if (table == Picture) {
            const Change* entryOf = row.Find(QStringLiteral("PCB_ACTION_ID"));
            // Set on either side is enough: a removed picture names its entry only in the old
            // value, an added one only in the new.
            const bool ofEntry = entryOf && !(entryOf->newValue.IsNull() && entryOf->oldValue.IsNull());
            if (row.Added()) {
                lines << (ofEntry ? Tr("Picture added to a log entry") : Tr("Picture added"));
                continue;
            }
            if (row.Removed()) {
                const Change* caption = row.Find(QStringLiteral("CAPTION"));
                const QString what = ofEntry ? Tr("Picture of a log entry removed") : Tr("Picture removed");
                // The caption is the one thing left in the log by which the user can tell which
                // picture it was.
                lines << (caption && !caption->oldValue.ToText().isEmpty()
                              ? what + QStringLiteral(": ") + Names::Quoted(caption->oldValue.ToText())
                              : what);
                continue;
            }
            for (const Change* c : row.changes)
                lines << Tr("Picture %1: %2")
                             .arg(FieldName(c->column),
                                  Arrow(names.Of(c->column, c->oldValue), names.Of(c->column, c->newValue)));
        }
    }
    return lines;
}

QString Heading(const Action& action) {
    QString text = action.when.isValid() ? kit::FormatDateTime(action.when) : Tr("(no date)");
    if (action.undoes != 0)
        text += QStringLiteral("  ") + Tr("(an undo)");
    if (action.undone)
        text += QStringLiteral("  ") + Tr("(undone)");
    return text;
}

// Names the action after the first log entry or picture that tells something. Rows of the board
// itself are passed over, so "board change" is the answer only when no such row was found.
QString ShortWhat(const Action& action) {
    for (const RowChanges& row : Rows(action)) {
        // Without the second test, adding an entry could be called "entry change" if a renumbered
        // neighbour came first in the log.
        if (row.key.first == Entry && !(IsRenumbering(row) && action.changes.size() > 1)) {
            if (row.Added()) {
                const Change* p = row.Find(QStringLiteral("PARENT_ID"));
                return p && p->newValue.ToInt64() != 0 ? Tr("action added") : Tr("analysis added");
            }
            return row.Removed() ? Tr("entry removal") : Tr("entry change");
        }
        if (row.key.first == Picture)
            return row.Added() ? Tr("picture added") : row.Removed() ? Tr("picture removal") : Tr("caption change");
    }
    return Tr("board change");
}

namespace {

bool TouchesLog(const Action& action) {
    for (const Change& c : action.changes)
        if (c.table == Entry || c.table == Picture)
            return true;
    return false;
}

// Whether the row still holds what `row` gave it (the log's numbers aside); Removed when it is
// gone.
kit::WriteOutcome StillAsWritten(kit::Session& session, const RowChanges& row) {
    std::vector<kit::SqlId> columns;
    std::vector<QString> expected;
    for (const Change* c : row.changes) {
        // Other entries coming or going rewrite PARENT_ID, so a difference there does not mean
        // that the user edited this entry.
        if (c->column == QLatin1String("PARENT_ID") || c->column == QLatin1String("ID"))
            continue;
        const kit::SqlId* column = IdOf(c->column);
        if (!column)
            return kit::WriteOutcome::Failed;
        columns.push_back(*column);
        // Pushed in step with `columns`, because the two lists of stamps are compared position by
        // position.
        expected.push_back(StampOfLogged(session, c->logId));
    }
    std::vector<QString> stamps;
    const kit::SqlId* table = IdOf(row.key.first);
    if (!table)
        return kit::WriteOutcome::Failed;
    const kit::StoredRow::Read r =
        kit::StoredRow::Stamps(session, *table, columns, ID, kit::Value(row.key.second), stamps);
    if (r == kit::StoredRow::Read::Failed)
        return kit::WriteOutcome::Failed;
    if (r == kit::StoredRow::Read::Missing)
        return kit::WriteOutcome::Removed;
    return stamps == expected ? kit::WriteOutcome::Done : kit::WriteOutcome::Changed;
}

// Inside the caller's transaction; `wrote` tells whether anything was written.
kit::WriteOutcome UndoIn(kit::Session& session, int64_t pcbId, const Action& action, bool overwrite, bool& wrote) {
    wrote = false;
    if (const kit::WriteOutcome o = kit::CheckOwners(session, {kit::Owner(PCB, ID, kit::Value(pcbId))});
        o != kit::WriteOutcome::Done)
        return o;
    const std::vector<RowChanges> rows = Rows(action);
    const bool logTouched = TouchesLog(action);
    RepairLog before;
    // Has to be read before the first write: it is the state from which Renumber() later tells how
    // the entries' numbers moved.
    if (logTouched && !RepairLog::Read(session, pcbId, before))
        return kit::WriteOutcome::Failed;
    std::set<int64_t> relinked; // entries whose number is set back here, not by the renumbering
    const kit::Owner board(PCB, ID, kit::Value(pcbId));
    // Backwards, so that what was logged last is taken back first, as with a picture added after
    // the entry it belongs to.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        const RowChanges& row = *it;
        const QString& table = row.key.first;
        const kit::SqlId* tableId = IdOf(table);
        if (!tableId) {
            session.SetError(QStringLiteral("the change log names an unknown table"), table);
            return kit::WriteOutcome::Failed;
        }
        // The logged numbers may be out of date by now. They are worked out afresh from the log as
        // it stands, once all rows are done.
        if (table == Entry && IsRenumbering(row) && rows.size() > 1)
            continue;
        if (row.Added()) {
            if (table == Pcb)
                return kit::WriteOutcome::Removed; // a board's addition is undone by removing it
            const kit::WriteOutcome now = StillAsWritten(session, row);
            // Not counted as written. If this holds for every row, Undo() reports that nothing was
            // left to undo.
            if (now == kit::WriteOutcome::Removed)
                continue; // gone already
            if (now == kit::WriteOutcome::Failed || (now == kit::WriteOutcome::Changed && !overwrite))
                return now;
            if (table == Entry) {
                // What was added to it since goes with it: asked about first.
                kit::Sql sql(session);
                if (!sql.Execute(QStringLiteral("select count(*) from PCB_PICTURE where PCB_ID = ? and "
                                                "PCB_ACTION_ID = ?"),
                                 {pcbId, row.key.second}) ||
                    !sql.Fetch())
                    return kit::WriteOutcome::Failed;
                // Children are found by position, not ID. A negative index means the entry is not
                // in the log as read, and then no child is looked for.
                const int index = before.IndexOf(row.key.second);
                bool children = false;
                for (int e = 0; e < before.Count(); ++e)
                    children = children || (index >= 0 && e != index && before.ParentOf(e) == index);
                // sql[0] is still the count of pictures here; the next Execute replaces it.
                if ((sql[0].ToInt() > 0 || children) && !overwrite)
                    return kit::WriteOutcome::Changed;
                if (!sql.Execute(QStringLiteral("select ID from PCB_PICTURE where PCB_ID = ? and PCB_ACTION_ID = ?"),
                                 {pcbId, row.key.second}))
                    return kit::WriteOutcome::Failed;
                // The IDs are collected before the first delete, so that the select is not read
                // while its own rows disappear.
                std::vector<int64_t> pictures;
                while (sql.Fetch())
                    pictures.push_back(sql[0].ToInt64());
                for (int64_t p : pictures)
                    if (const kit::WriteOutcome o = kit::Write(session, kit::RowWrite::Delete(PCB_PICTURE, ID, p));
                        o != kit::WriteOutcome::Done)
                        return o;
            }
            const kit::WriteOutcome o = kit::Write(session, kit::RowWrite::Delete(*tableId, ID, row.key.second));
            // Removed is accepted, since the row being gone is what the undo wants.
            if (o != kit::WriteOutcome::Done && o != kit::WriteOutcome::Removed)
                return o;
            wrote = true;
            continue;
        }
        if (row.Removed())
            return kit::WriteOutcome::Failed; // put back by RemovedItems, not here
        std::vector<kit::SqlId> columns;
        std::vector<kit::Value> olds;
        std::vector<QString> stamps;
        for (const Change* c : row.changes) {
            const kit::SqlId* column = IdOf(c->column);
            if (!column) {
                session.SetError(QStringLiteral("the change log names an unknown column"), c->column);
                return kit::WriteOutcome::Failed;
            }
            // Column, old value and stamp share one index: the old value is what gets written, the
            // stamp belongs to the new value that the action left behind.
            columns.push_back(*column);
            olds.push_back(c->oldValue);
            stamps.push_back(StampOfLogged(session, c->logId));
            // Remembered so that the renumbering below does not replace the number set back here.
            if (table == Entry && c->column == QLatin1String("PARENT_ID"))
                relinked.insert(row.key.second);
        }
        kit::RowWrite write = kit::RowWrite::Update(*tableId, ID, kit::Value(row.key.second), columns, olds);
        // Entries and pictures are written under their board; the board's own row has no owner
        // above it.
        if (table != Pcb)
            write.Under(board);
        // Without `overwrite` the update is bound to the values this action wrote. If a state went
        // from 2 to 5 and later to 7, the stamp of 5 no longer fits and the 2 is not put back
        // unasked.
        if (!overwrite)
            write.ExpectStamps(stamps);
        const kit::WriteOutcome o = kit::Write(session, write);
        if (o != kit::WriteOutcome::Done)
            return o;
        wrote = true;
    }
    if (logTouched) {
        // The other entries keep the parents they have now.
        RepairLog after;
        if (!RepairLog::Read(session, pcbId, after))
            return kit::WriteOutcome::Failed;
        // Compares the log before and after the undo and yields the entries whose parent needs a
        // new number. If an entry in the middle is taken out, those after it move up and links to
        // them must follow.
        for (const auto& [entry, parent] : RepairLog::Renumber(before, after)) {
            if (relinked.count(entry))
                continue;
            if (kit::Write(session, kit::RowWrite::Update(PCB_ACTION, ID, entry, {PARENT_ID}, {parent})) !=
                kit::WriteOutcome::Done)
                return kit::WriteOutcome::Failed;
            wrote = true;
        }
    }
    return kit::WriteOutcome::Done;
}

} // namespace

// A board's addition is refused here because UndoIn() would answer Removed to it.
bool CanUndo(const Action& action) {
    if (action.undone || action.changes.empty())
        return false;
    for (const RowChanges& row : Rows(action))
        if (row.key.first == Pcb && row.Added())
            return false;
    return true;
}

kit::WriteOutcome Undo(kit::Session& session, int64_t pcbId, const Action& action, bool overwrite,
                       int64_t* undoAction) {
    if (undoAction)
        *undoAction = 0;
    // An error left by earlier work must not be taken for one of this undo.
    session.ClearError();
    if (action.undone)
        return kit::WriteOutcome::Removed;
    // A removal comes back as "Recently removed" brings it back.
    for (const RowChanges& row : Rows(action)) {
        // One removed row sends the whole action to Restore(), before the transaction below is
        // opened. `overwrite` plays no part on this way.
        if (row.Removed()) {
            int64_t id = 0;
            const kit::WriteOutcome o = RemovedItems::Restore(session, action.id, id);
            // Restore() does not hand back the number of its action, so the newest one in the log
            // is taken.
            if (o == kit::WriteOutcome::Done && undoAction)
                *undoAction = LastActionId(session);
            return o;
        }
    }
    // Declared before the transaction and so destroyed after it; it is still in place when the
    // mark below asks for the action's number.
    const kit::ChangeAction undoing(session);
    kit::Transaction transaction(session, kit::Transaction::Lock::Immediate);
    if (!transaction.IsOpen())
        return kit::WriteOutcome::Failed;
    bool wrote = false;
    const kit::WriteOutcome outcome = UndoIn(session, pcbId, action, overwrite, wrote);
    // Returns without a commit, so an undo refused at its third row does not leave the first two
    // half done.
    if (outcome != kit::WriteOutcome::Done)
        return outcome;
    if (!wrote)
        return kit::WriteOutcome::Removed; // nothing left of it to undo
    // Marked undone by the undo's own action, as a restore marks a removal.
    const int64_t id = kit::ChangeLog::ActionId(session);
    kit::Sql sql(session);
    // The mark is part of the same transaction: either the board is changed back and the action
    // marked, or neither. Undoing action 5 as action 9 writes ACTION_ID 9 and ROW_ID 5, the form
    // that ReadMarks() expects. Without an action number there is nothing to mark with, and the
    // undo fails.
    if (id == 0 ||
        !sql.Execute(QStringLiteral("insert into CHANGE_LOG(CHANGED, ACTION_ID, TABLE_NAME, ROW_ID, COLUMN_NAME, "
                                    "NEW_VALUE) values(?, ?, 'CHANGE_LOG', ?, 'UNDONE', 1)"),
                     {QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), id, action.id}) ||
        !transaction.Commit())
        return kit::WriteOutcome::Failed;
    // Set only after the commit, so a number other than 0 means the undo is stored.
    if (undoAction)
        *undoAction = id;
    return kit::WriteOutcome::Done;
}

// The newest change of the log or its pictures made after action `after`. False both when there is
// none and when reading failed; `out` is then left as it was.
bool LastLogChange(kit::Session& session, int64_t pcbId, int64_t after, Action& out) {
    std::vector<Action> actions;
    if (!Read(session, pcbId, actions))
        return false;
    for (const Action& a : actions) {
        if (a.id <= after)
            break;
        // Skipping undone actions and the undos themselves lets repeated calls step back: once
        // action 8 is undone by action 9, the next one found is 7, if it touched the log and is
        // newer than `after`.
        if (!a.undone && a.undoes == 0 && TouchesLog(a)) {
            out = a;
            return true;
        }
    }
    return false;
}

} // namespace BoardHistory
