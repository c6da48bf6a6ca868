#pragma once

#include <QString>

// Sample databases for the benchmarks, made once and kept in bench-data/ beside the benchmark
// executable (they take a while to make at 100,000 boards).
QString SampleDatabase(int boards);
// A million boards with at most two log entries each (made in a few minutes, kept likewise).
QString MillionBoards();
// A fresh empty database (the schema and default rows only), remade on every call.
QString EmptyDatabase();
