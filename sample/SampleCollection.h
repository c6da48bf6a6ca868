#pragma once

#include <QString>

// Builds a realistic collection in a new DUVO.db: 500 makers, 5,000 games, the default types and
// states, 30 faults, 50 locations, 20 origins, and `boards` boards with 0 to 30 log entries each
// (analyses at the top, actions linked under earlier entries, some finished). The same seed gives
// the same file. Returns false when the file could not be written.
struct SampleSizes {
    int boards = 1000;
    int makers = 500;
    int games = 5000;
    int faults = 30;
    int locations = 50;
    int origins = 20;
    int maxEntries = 30;
};

bool MakeSampleCollection(const QString& path, const SampleSizes& sizes, unsigned seed = 1);

// Adds one board with `entries` log entries and every fault listed; returns its ID (0 on failure).
long long AddHeavyBoard(const QString& path, int entries);
