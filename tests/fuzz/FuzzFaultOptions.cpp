// The stored fault text: any text decodes without crashing, and what the editor encodes decodes
// back to the same ticks.
#include "db/FaultOptions.h"

#include <QString>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <set>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    // First byte picks the id asked about; the rest is the stored text.
    const int64_t asked = static_cast<int8_t>(data[0]);
    const QString stored =
        QString::fromUtf8(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    // Reading every tick at once follows the one-fault rule.
    const std::vector<int64_t> ticked = FaultOptions::TickedIds(stored);
    const bool listed = std::find(ticked.begin(), ticked.end(), asked) != ticked.end();
    if (listed != FaultOptions::IsTicked(stored, asked))
        std::abort();

    // The same bytes as a list of distinct faults with ticks: encoding then decoding is lossless.
    std::vector<FaultOptions::Entry> entries;
    std::set<int64_t> seen;
    for (size_t i = 1; i + 1 < size; i += 2) {
        const int64_t id = data[i];
        if (seen.insert(id).second)
            entries.push_back({id, (data[i + 1] & 1) != 0});
    }
    const QString encoded = FaultOptions::Encode(entries);
    for (const auto& e : entries)
        if (FaultOptions::IsTicked(encoded, e.id) != e.ticked)
            std::abort();
    if (!seen.count(asked) && FaultOptions::IsTicked(encoded, asked))
        std::abort();
    return 0;
}
