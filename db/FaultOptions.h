#pragma once

#include <QChar>
#include <QString>
#include <cstdint>
#include <cstring>
#include <vector>

namespace kit {
class Session;
}

// The text a board stores in PCB_FAULT_OPTION: one entry per fault the editor listed, in its
// order, each "<id>:<1 or 0>;" with nothing between entries ("2:0;3:0;6:1;"). Older files hold
// exactly this, so the format is kept byte for byte.
namespace FaultOptions {

struct Entry {
    int64_t id;
    bool ticked;
};

QString Encode(const std::vector<Entry>& entries);

namespace Detail {
inline unsigned Code(char c) {
    return static_cast<unsigned char>(c);
}
inline unsigned Code(QChar c) {
    return c.unicode();
}

// A plain decimal integer, optionally signed, that fits 64 bits; anything else is unreadable.
template <class Char> bool ReadInt(const Char* p, qsizetype n, int64_t& out) {
    qsizetype i = n > 0 && (Code(p[0]) == '-' || Code(p[0]) == '+') ? 1 : 0;
    if (i == n)
        return false;
    const bool negative = Code(p[0]) == '-';
    uint64_t v = 0;
    const uint64_t limit = negative ? uint64_t(INT64_MAX) + 1 : uint64_t(INT64_MAX);
    for (; i < n; ++i) {
        const unsigned c = Code(p[i]);
        if (c < '0' || c > '9')
            return false;
        const uint64_t d = c - '0';
        if (v > (limit - d) / 10)
            return false;
        v = v * 10 + d;
    }
    out = negative ? static_cast<int64_t>(0 - v) : static_cast<int64_t>(v);
    return true;
}
} // namespace Detail

// The one reading of a stored fault text, over its UTF-16 characters or its UTF-8 bytes alike
// (every character that matters is ASCII): entries are read up to each ";" (text after the last
// ";" is never read), split at their first ":". `entry(id, ticked)` is called for every entry
// whose id part is a plain integer, in the order stored, ticked when its value part reads as a
// non-zero integer; it returns true to stop. The first entry of an id decides for that fault.
template <class Char, class F> void ForEachEntry(const Char* p, qsizetype n, F entry) {
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (Detail::Code(p[i]) != ';')
            continue;
        const Char* text = p + start;
        const qsizetype len = i - start;
        start = i + 1;
        qsizetype colon = 0;
        while (colon < len && Detail::Code(text[colon]) != ':')
            ++colon;
        int64_t id = 0;
        if (colon == len || !Detail::ReadInt(text, colon, id))
            continue;
        int64_t value = 0;
        const bool ticked = Detail::ReadInt(text + colon + 1, len - colon - 1, value) && value != 0;
        if (entry(id, ticked))
            return;
    }
}

// Whether fault `id` is stored as ticked, by ForEachEntry's reading.
bool IsTicked(const QString& stored, int64_t id);

// Every fault id stored as ticked, by ForEachEntry's reading, in the order stored.
std::vector<int64_t> TickedIds(const QString& stored);

// The PCB list's filter asks the database the same question through the SQL function
// FAULT_TICKED(stored text, id), which is IsTicked itself: no pattern of the stored text can then
// tick a fault for the list that the editor leaves unticked, or the reverse. Defines it on
// `session` (once per connection); false when the connection refused it.
bool DefineTickedFunction(kit::Session& session);
// The condition, with the fault's id as its one parameter.
QString TickedCondition();

} // namespace FaultOptions
