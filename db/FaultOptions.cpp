#include "db/FaultOptions.h"

#include "kit/sql/Session.h"

#include <algorithm>

namespace FaultOptions {

namespace {

// A plain decimal integer, optionally signed; anything else (empty, letters, spaces) is unreadable.
bool ReadInt(QStringView text, int64_t& out) {
    if (text.isEmpty())
        return false;
    int i = text.front() == QLatin1Char('-') || text.front() == QLatin1Char('+') ? 1 : 0;
    if (i == text.size())
        return false;
    for (int j = i; j < text.size(); ++j)
        if (text[j] < QLatin1Char('0') || text[j] > QLatin1Char('9'))
            return false;
    bool ok = false;
    out = text.toLongLong(&ok);
    return ok;
}

} // namespace

QString Encode(const std::vector<Entry>& entries) {
    QString out;
    for (const Entry& e : entries)
        out += QString::number(e.id) + (e.ticked ? QStringLiteral(":1;") : QStringLiteral(":0;"));
    return out;
}

bool IsTicked(const QString& stored, int64_t id) {
    const QStringView text(stored);
    qsizetype pos = 0;
    for (;;) {
        const qsizetype end = text.indexOf(QLatin1Char(';'), pos);
        if (end < 0)
            return false;
        const QStringView entry = text.mid(pos, end - pos);
        pos = end + 1;
        const qsizetype colon = entry.indexOf(QLatin1Char(':'));
        int64_t entryId = 0;
        if (colon < 0 || !ReadInt(entry.left(colon), entryId) || entryId != id)
            continue;
        int64_t value = 0;
        return ReadInt(entry.mid(colon + 1), value) && value != 0;
    }
}

std::vector<int64_t> TickedIds(const QString& stored) {
    const QStringView text(stored);
    std::vector<int64_t> seen, ticked;
    qsizetype pos = 0;
    for (qsizetype end; (end = text.indexOf(QLatin1Char(';'), pos)) >= 0; pos = end + 1) {
        const QStringView entry = text.mid(pos, end - pos);
        const qsizetype colon = entry.indexOf(QLatin1Char(':'));
        int64_t id = 0;
        if (colon < 0 || !ReadInt(entry.left(colon), id))
            continue;
        // The first entry of an id decides.
        if (std::find(seen.begin(), seen.end(), id) != seen.end())
            continue;
        seen.push_back(id);
        int64_t value = 0;
        if (ReadInt(entry.mid(colon + 1), value) && value != 0)
            ticked.push_back(id);
    }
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
