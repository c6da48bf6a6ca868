/*
 * Counts boards per state and per fault, log entries and returns to working order per month, and
 * lists the boards tested longest ago. Each of these functions sends its SQL through the caller's
 * session and gathers the rows into the result it returns; they share no data with one another.
 * The monthly ones lay out 24 months of zero first and then add to them by index. The outcome of a
 * read is reported after its fetch loop, so that an error halfway through is noticed too.
 */
#include "reports/CollectionStatistics.h"

#include "db/FaultOptions.h"
#include "db/StateColors.h"
#include "kit/sql/ChangeLog.h"
#include "kit/sql/Session.h"
#include "kit/sql/Sql.h"

#include <map>
#include <set>

namespace CollectionStatistics {

namespace {
void Told(const kit::Sql& sql, bool* failed) {
    if (failed)
        *failed = sql.WasError();
}
} // namespace

std::vector<StateCount> BoardsPerState(kit::Session& session, bool* failed) {
    std::vector<StateCount> out;
    kit::Sql sql(session);
    // The second select gathers the boards that the first can't count under a state. It tests for
    // null separately because in SQL a null compared with a list of states by "not in" is not
    // true.
    sql.Execute(QStringLiteral("select ID, LABEL, INK, PAPER, (select count(*) from PCB where PCB_STATE_ID = "
                               "PCB_STATE.ID) from PCB_STATE "
                               "union all "
                               "select 0, null, -1, -1, count(*) from PCB where PCB_STATE_ID is null "
                               "or PCB_STATE_ID not in (select ID from PCB_STATE)"));
    while (sql.Fetch()) {
        StateCount s{sql[0].ToInt64(), sql[1].ToText(), StateColor(sql[2]), StateColor(sql[3]),
                     sql[4].ToInt()};
        // A bare count(*) returns a row even when it finds nothing, so the row for boards without
        // a state is dropped here when it is 0.
        if (s.id == 0 && s.boards == 0)
            continue;
        if (s.id == 0)
            s.label = QStringLiteral("(no state)");
        out.push_back(s);
    }
    Told(sql, failed);
    return out;
}

std::vector<FaultCount> BoardsPerFault(kit::Session& session, bool* failed) {
    // The faults, then each stored fault text with the number of boards that store it: the
    // texts are read by the editor's own rule, so that odd texts count as the editor shows them.
    std::vector<FaultCount> out;
    // Maps a fault's ID to its place in `out`. It must be complete before the first stored text is
    // read, which the query ensures by sorting on its first column: 0 for faults, 1 for texts.
    std::map<int64_t, size_t> index;
    kit::Sql sql(session);
    sql.Execute(QStringLiteral("select 0, ID, LABEL from PCB_FAULT "
                               "union all "
                               "select 1, count(*), PCB_FAULT_OPTION from PCB group by PCB_FAULT_OPTION "
                               "order by 1, 3"));
    while (sql.Fetch()) {
        if (sql[0].ToInt() == 0) {
            index.emplace(sql[1].ToInt64(), out.size());
            out.push_back({sql[1].ToInt64(), sql[2].ToText(), 0});
            continue;
        }
        // A text stored by five boards with two faults ticked adds 5 to both, so the counts can
        // sum to more than the number of boards. An ID that is no longer among the faults is
        // passed over.
        for (int64_t id : FaultOptions::TickedIds(sql[2].ToText())) {
            const auto found = index.find(id);
            if (found != index.end())
                out[found->second].boards += sql[1].ToInt();
        }
    }
    Told(sql, failed);
    return out;
}

std::vector<MonthCount> EntriesPerMonth(kit::Session& session, const QDate& today, bool* failed) {
    const QDate last(today.year(), today.month(), 1);
    // 23 months back plus the current one makes 24. For a `today` in March the first is April two
    // years earlier, and March gets index 2 * 12 + 3 - 4 = 23, the last place.
    const QDate first = last.addMonths(-23);
    std::vector<MonthCount> out;
    for (QDate m = first; m <= last; m = m.addMonths(1))
        out.push_back({m, 0});
    kit::Sql sql(session);
    // The storage form is compared as it is (and can use the index); any other form is read by the
    // one date rule.
    sql.Execute(QStringLiteral("select substr(D, 1, 7), count(*) from (select case when ACTION_DATE glob "
                               "'[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]*' then ACTION_DATE "
                               "else STORED_DATE(ACTION_DATE) end as D from PCB_ACTION "
                               "where ACTION_DATE >= ? and ACTION_DATE < ? or ACTION_DATE not glob "
                               "'[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]*') group by 1"),
                {first.toString(QStringLiteral("yyyy-MM-dd")),
                 last.addMonths(1).toString(QStringLiteral("yyyy-MM-dd"))});
    while (sql.Fetch()) {
        const QDate m =
            QDate::fromString(sql[0].ToText() + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd"));
        // Dates in other forms pass the query without a check of their range, so the range is
        // tested here before the month serves as an index. A date that could not be read gives an
        // invalid month and is left out.
        if (m.isValid() && m >= first && m <= last)
            out[static_cast<size_t>((m.year() - first.year()) * 12 + m.month() - first.month())].entries +=
                sql[1].ToInt();
    }
    Told(sql, failed);
    return out;
}

bool IsWorkingState(const QString& label) {
    // Case and runs of spaces are evened out first, so that "NOT  Working" is still recognised as
    // "not working".
    const QString l = label.toCaseFolded().simplified();
    return l.contains(QLatin1String("working")) && !l.contains(QLatin1String("not working")) &&
           !l.contains(QLatin1String("non-working")) && !l.contains(QLatin1String("non working"));
}

std::vector<MonthCount> BroughtBackPerMonth(kit::Session& db, const QDate& today, bool* failed) {
    const QDate last(today.year(), today.month(), 1);
    const QDate first = last.addMonths(-23);
    std::vector<MonthCount> out;
    for (QDate m = first; m <= last; m = m.addMonths(1))
        out.push_back({m, 0});
    // Set at once because a collection without a change log returns early: its zeros are a valid
    // answer and not a failed read.
    if (failed)
        *failed = false;
    if (!kit::ChangeLog::IsKept(db))
        return out;
    kit::Sql sql(db);
    // Holds the states whose present labels say working, so past changes are judged by today's
    // labels. A state that has since been deleted counts as not working.
    std::set<int64_t> working;
    sql.Execute(QStringLiteral("select ID, LABEL from PCB_STATE"));
    while (sql.Fetch())
        if (IsWorkingState(sql[1].ToText()))
            working.insert(sql[0].ToInt64());
    // With only part of the states read, changes would be sorted wrongly, so the log is not read
    // at all.
    if (sql.WasError()) {
        Told(sql, failed);
        return out;
    }
    // The log dates its rows as DUVO writes them, "yyyy-MM-dd hh:mm:ss".
    sql.Execute(QStringLiteral("select substr(CHANGED, 1, 7), OLD_VALUE, NEW_VALUE, count(*) from CHANGE_LOG c "
                               "where TABLE_NAME = 'PCB' and COLUMN_NAME = 'PCB_STATE_ID' and OLD_VALUE is not null "
                               "and NEW_VALUE is not null and CHANGED >= ? and CHANGED < ? and not exists (select 1 "
                               "from CHANGE_LOG u where u.TABLE_NAME = 'CHANGE_LOG' and u.COLUMN_NAME = 'UNDONE' and "
                               "(u.ROW_ID = c.ACTION_ID or u.ACTION_ID = c.ACTION_ID)) group by 1, 2, 3"),
                {first.toString(QStringLiteral("yyyy-MM-dd")),
                 last.addMonths(1).toString(QStringLiteral("yyyy-MM-dd"))});
    while (sql.Fetch()) {
        // Keeps a change only if it leads from a state outside the set to one inside it; a move
        // between two working states does not count.
        if (working.count(sql[1].ToInt64()) || !working.count(sql[2].ToInt64()))
            continue;
        const QDate m =
            QDate::fromString(sql[0].ToText() + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd"));
        if (m.isValid() && m >= first && m <= last)
            out[static_cast<size_t>((m.year() - first.year()) * 12 + m.month() - first.month())].entries +=
                sql[3].ToInt();
    }
    Told(sql, failed);
    return out;
}

UntestedBoards LongestUntested(kit::Session& session, const QDate& today, int count, bool* failed) {
    UntestedBoards out;
    kit::Sql sql(session);
    // The count of boards never tested is the left side of the join, so it arrives even when no
    // board has a test date; the board columns are then null. The inner order decides which boards
    // the limit keeps, with unreadable dates last. The outer one repeats it because a join does
    // not promise to keep the order.
    sql.Execute(
        QStringLiteral("select B.ID, B.MAKER_NAME, B.GAME_NAME, B.TAG, B.LAST_TEST_DATE, N.NEVER from "
                       "(select count(*) as NEVER from PCB where coalesce(LAST_TEST_DATE, '') = '') as N "
                       "left join (select PCB.ID, MAKER_NAME, GAME_NAME, TAG, LAST_TEST_DATE from PCB "
                       "left join GAME on PCB.GAME_ID = GAME.ID "
                       "left join MAKER on GAME.MAKER_ID = MAKER.ID "
                       "where coalesce(LAST_TEST_DATE, '') <> '' "
                       "order by STORED_DATE(LAST_TEST_DATE) is null, STORED_DATE(LAST_TEST_DATE), PCB.ID "
                       "limit ?) as B on 1 "
                       "order by STORED_DATE(B.LAST_TEST_DATE) is null, STORED_DATE(B.LAST_TEST_DATE), B.ID"),
        {count});
    while (sql.Fetch()) {
        out.neverTested = sql[5].ToInt();
        if (sql[0].IsNull())
            continue;
        const QString maker = sql[1].ToText(), game = sql[2].ToText();
        Untested u;
        u.id = sql[0].ToInt64();
        // The dash appears only between two names; with one of them missing the other stands
        // alone.
        u.game = maker.isEmpty() || game.isEmpty() ? maker + game : maker + QStringLiteral(" - ") + game;
        u.tag = sql[3].ToText();
        u.tested = sql[4].ToDate();
        u.days = u.tested.isValid() ? static_cast<int>(u.tested.daysTo(today)) : 0;
        out.boards.push_back(u);
    }
    Told(sql, failed);
    return out;
}

} // namespace CollectionStatistics
