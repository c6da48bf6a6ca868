#pragma once

#include "kit/sql/StoredRow.h"

#include <cstdint>

namespace kit {
class Session;
}

// The removal of a board: its row, its whole repair log and all their pictures go together or
// not at all, in one transaction of `session`.
namespace BoardRemoval {
// `action` gets the removal's number in the change log (0 when the file keeps none), by which
// "Recently removed" and Ctrl+Z put it back.
kit::WriteOutcome Remove(kit::Session& session, int64_t pcbId, int64_t* action = nullptr);
}
