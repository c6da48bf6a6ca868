#pragma once

#include <QString>
#include <cstdint>
#include <vector>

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

// The LIKE pattern that finds boards on which fault `id` is ticked, to be matched against
// ';' || PCB_FAULT_OPTION so that every entry, the first included, is preceded by ";".
// It matches whole entries: fault 1 does not match "11:1;".
QString TickedPattern(int64_t id);

} // namespace FaultOptions
