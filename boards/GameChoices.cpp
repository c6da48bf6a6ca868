/*
 * Keeps the game list in a static and queries again when the session's data stamp is unknown or
 * differs from the one saved with the list. The reference returned is to that static, so a later
 * call can change the list under whoever holds it.
 */
#include "boards/GameChoices.h"

#include "kit/sql/Session.h"
#include "kit/sql/Sql.h"


const std::vector<std::pair<kit::Value, kit::Value>>& GameChoices(kit::Session& session, bool& read) {
    static std::vector<std::pair<kit::Value, kit::Value>> games;
    static kit::Session::DataStamp stamp;
    const kit::Session::DataStamp now = session.GetDataStamp();
    read = true;
    if (now == stamp && now.IsKnown())
        return games;
    games.clear();
    kit::Sql sql(session);
    sql.Execute(QStringLiteral("select GAME.ID, MAKER_NAME, GAME_NAME from MAKER,GAME where GAME.MAKER_ID = "
                               "MAKER.ID order by MAKER_NAME,GAME_NAME"));
    while (sql.Fetch())
        games.emplace_back(sql[0], sql[1].ToText() + QStringLiteral(" - ") + sql[2].ToText());
    read = !sql.WasError();
    // After a failed read the stamp is reset, so that the partial list is not taken for a current
    // one.
    stamp = read ? session.GetDataStamp() : kit::Session::DataStamp{};
    return games;
}
