#pragma once

#include "kit/sql/Sql.h"

struct sqlite3;

// The PCB list measured pair by pair: each operation and its reference run in turn, many times,
// and the ratio of each pair gives the median and its spread. Also the first opening in a new
// process and the peak memory at a million boards, each against its reference in a process of
// its own.
void RunListPairs(bool quick);
// The child processes' work; returns -1 when `argv` names none of them.
int ListPairsChild(int argc, char** argv);
// The reference of every list figure: prepare, bind, step every row and read every column.
void RawFetch(sqlite3* db, const kit::SqlStatement& st);
