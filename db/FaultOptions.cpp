/*
 * Writes and reads the fault text of a board, and offers the same reading to SQL. IsTicked and
 * TickedIds both go through ForEachEntry, and the SQL function calls IsTicked, so they agree on
 * odd or repeated entries.
 */
#include "db/FaultOptions.h"

#include "kit/sql/Session.h"

#include <algorithm>

namespace FaultOptions {

QString Encode(const std::vector<Entry>& entries) {
    QString out;
    // Faults 2 unticked and 6 ticked give "2:0;6:1;". The last ";" is needed too, as the reader
    // ignores an entry without one.
    for (const Entry& e : entries)
        out += QString::number(e.id) + (e.ticked ? QStringLiteral(":1;") : QStringLiteral(":0;"));
    return out;
}

bool IsTicked(const QString& stored, int64_t id) {
    bool ticked = false;
    ForEachEntry(stored.constData(), stored.size(), [&](int64_t entryId, bool entryTicked) {
        if (entryId != id)
            return false;
        ticked = entryTicked;
        return true;
    });
    return ticked;
}

std::vector<int64_t> TickedIds(const QString& stored) {
    std::vector<int64_t> seen, ticked;
    ForEachEntry(stored.constData(), stored.size(), [&](int64_t id, bool entryTicked) {
        // Unticked ids are remembered as well, so "2:0;2:1;" yields nothing: the first entry
        // decides.
        if (std::find(seen.begin(), seen.end(), id) == seen.end()) {
            seen.push_back(id);
            if (entryTicked)
                ticked.push_back(id);
        }
        return false;
    });
    return ticked;
}

bool DefineTickedFunction(kit::Session& session) {
    return session.DefineFunction(QStringLiteral("FAULT_TICKED"), 2, [](const std::vector<kit::Value>& args) {
        return kit::Value(IsTicked(args[0].ToText(), args[1].ToInt64()) ? 1 : 0);
    });
}

QString TickedCondition() {
    return QStringLiteral("FAULT_TICKED(pcb.pcb_fault_option, ?)");
}

} // namespace FaultOptions
