#pragma once

#include "kit/sql/Value.h"

// PCB_STATE.INK and PAPER as every window reads them: the stored integer is the colour value,
// unchanged. A NULL, which DUVO never writes, is no colour (-1), drawn in the normal colours, as
// is a board whose state row is missing: read as black, a state with both colours NULL would
// draw its label, and every board in it, black on black.
inline int StateColor(const kit::Value& stored) {
    return stored.ToInt(-1);
}
