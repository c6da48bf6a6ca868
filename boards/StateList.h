#pragma once

namespace kit {
class DropList;
}

// Appends one entry per row of PCB_STATE, in the database's row order: its ID as the key and its
// label drawn in the state's colours. False when the read failed; the caller tells the user.
bool AddStateEntries(kit::DropList& list);
