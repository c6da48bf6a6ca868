#pragma once

#include "kit/sql/Sql.h"

#include <cstdint>
#include <vector>

// The one statement that fills the PCB list: every board, with its maker and game, its state's
// colours, its type, tag and location. Every board is listed, whatever it lacks: a board whose
// game, maker, type, state or location is missing gets NULL there (an empty cell, normal
// colours), since the list is the only way to reach a board.
// stateFilter 0 means every state; each ticked fault must be stored as ticked, as the board
// editor reads it: the statement needs FaultOptions::DefineTickedFunction on its connection.
// Columns: ID, MAKER_NAME, GAME_NAME, INK, PAPER, type LABEL, TAG, location LABEL.
kit::SqlStatement PcbListStatement(int64_t stateFilter, const std::vector<int64_t>& tickedFaults,
                                   bool ascending);
