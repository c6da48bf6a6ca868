// Any stored log, however untidy its PARENT_ID numbers, gives a tree in which every entry appears
// exactly once, under an entry of the same log or the root, with no loop; and renumbering keeps
// every entry's parent.
#include "db/RepairLog.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<RepairLog::Entry> entries;
    for (size_t i = 0; i + 1 < size && entries.size() < 2000; i += 2)
        entries.push_back({static_cast<int64_t>(entries.size()) + 1, static_cast<int8_t>(data[i + 1])});
    const RepairLog log(entries);
    const int n = log.Count();
    if (n != static_cast<int>(entries.size()) || static_cast<int>(log.AddOrder().size()) != n)
        std::abort();
    std::vector<int> added(static_cast<size_t>(n), 0);
    for (int index : log.AddOrder()) {
        if (index < 0 || index >= n || added[static_cast<size_t>(index)]++)
            std::abort();
        const int parent = log.ParentOf(index);
        // A parent is added before its children.
        if (parent != -1 && (parent < 0 || parent >= n || !added[static_cast<size_t>(parent)]))
            std::abort();
    }
    // Storing what renumbering asks for keeps every entry under the parent it had.
    std::vector<RepairLog::Entry> stored = entries;
    for (const auto& [id, parent] : RepairLog::Renumber(log, log))
        stored[static_cast<size_t>(id - 1)].parent = parent;
    const RepairLog again(stored);
    for (const auto& e : entries)
        if (again.ParentIdOf(e.id) != log.ParentIdOf(e.id))
            std::abort();
    return 0;
}
