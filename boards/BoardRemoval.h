#pragma once

#include "kit/sql/StoredRow.h"

#include <cstdint>

namespace kit {
class Session;
}

// The removal of a board: its row, its whole repair log and all their pictures go together or
// not at all, in one transaction of `session`.
namespace BoardRemoval {
kit::WriteOutcome Remove(kit::Session& session, int64_t pcbId);
}
