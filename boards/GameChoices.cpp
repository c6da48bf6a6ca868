#include "boards/GameChoices.h"

#include "kit/sql/Session.h"
#include "kit/sql/Sql.h"

#include <sqlite3.h>
#include <tuple>

namespace {

// What tells whether the file may have changed since the list was read: the connection, the
// rows it changed itself, and the file's version as changed by others.
using Stamp = std::tuple<uint64_t, long long, long long>;

Stamp Now(kit::Session& session) {
    kit::Sql sql(session);
    const long long version =
        sql.Execute(QStringLiteral("pragma data_version")) && sql.Fetch() ? sql[0].ToInt64() : -1;
    return {session.OpenSerial(), static_cast<long long>(sqlite3_total_changes64(session.Handle())), version};
}

} // namespace

const std::vector<std::pair<kit::Value, kit::Value>>& GameChoices(kit::Session& session, bool& read) {
    static std::vector<std::pair<kit::Value, kit::Value>> games;
    static Stamp stamp{0, -1, -1};
    const Stamp now = Now(session);
    read = true;
    if (now == stamp && std::get<2>(now) >= 0)
        return games;
    games.clear();
    kit::Sql sql(session);
    sql.Execute(QStringLiteral("select GAME.ID, MAKER_NAME, GAME_NAME from MAKER,GAME where GAME.MAKER_ID = "
                               "MAKER.ID order by MAKER_NAME,GAME_NAME"));
    while (sql.Fetch())
        games.emplace_back(sql[0], sql[1].ToText() + QStringLiteral(" - ") + sql[2].ToText());
    read = !sql.WasError();
    stamp = read ? Now(session) : Stamp{0, -1, -1};
    return games;
}
