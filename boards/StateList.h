#pragma once

namespace kit {
class DropList;
class Session;
} // namespace kit

// Appends one entry per row of PCB_STATE, in the database's row order: its ID as the key and its
// label drawn in the state's colours. False when the read failed; the caller tells the user.
bool AddStateEntries(kit::Session& session, kit::DropList& list);
