#pragma once

#include <QString>
#include <cstdint>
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

// Whether fault `id` is stored as ticked: entries are read up to each ";" (text after the last
// ";" is never read), split at their first ":"; the first entry whose id part reads as `id`
// decides, by its value part read as an integer (non-zero is ticked). An entry without ":", or
// whose parts are not plain integers, matches nothing.
bool IsTicked(const QString& stored, int64_t id);

// Every fault id stored as ticked, by the rule of IsTicked, in the order stored.
std::vector<int64_t> TickedIds(const QString& stored);

// The PCB list's filter asks the database the same question through the SQL function
// FAULT_TICKED(stored text, id), which is IsTicked itself: no pattern of the stored text can then
// tick a fault for the list that the editor leaves unticked, or the reverse. Defines it on
// `session` (once per connection); false when the connection refused it.
bool DefineTickedFunction(kit::Session& session);
// The condition, with the fault's id as its one parameter.
QString TickedCondition();

} // namespace FaultOptions
