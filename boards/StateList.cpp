/*
 * Turns each fetched state into a coloured list entry; entries added before a read error stay in
 * the list.
 */
#include "boards/StateList.h"

#include "db/StateColors.h"
#include "kit/sql/Sql.h"
#include "kit/ui/DropList.h"

bool AddStateEntries(kit::Session& session, kit::DropList& list) {
    kit::Sql sql(session);
    sql.Execute(QStringLiteral("select ID,LABEL,PAPER,INK from PCB_STATE"));
    while (sql.Fetch())
        list.Add(sql[0], kit::AttrText{sql[1].ToText(), StateColor(sql[3]), StateColor(sql[2])});
    return !sql.WasError();
}
