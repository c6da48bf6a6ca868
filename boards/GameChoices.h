#pragma once

#include "kit/sql/Value.h"

#include <utility>
#include <vector>

namespace kit {
class Session;
}

// The board editor's game list, "Maker - Game" in maker and game order, read once and given
// again to every editor that opens while nothing in the file has changed: neither through this
// connection nor through any other.
// `read` tells whether the list could be read whole; one read in part is not kept.
const std::vector<std::pair<kit::Value, kit::Value>>& GameChoices(kit::Session& session, bool& read);
