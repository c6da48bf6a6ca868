#pragma once

// The PCB list measured pair by pair: each operation and its reference run in turn, many times,
// and the ratio of each pair gives the median and its spread. Also the first opening in a new
// process and the peak memory at a million boards, each against its reference in a process of
// its own.
void RunListPairs(bool quick);
// The child processes' work; returns -1 when `argv` names none of them.
int ListPairsChild(int argc, char** argv);
