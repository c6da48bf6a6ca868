#pragma once

#include <vector>

namespace kit {
class Session;
}

// The default rows of the reference tables, in the order they are inserted (which gives their IDs).
struct DefaultState {
    const char* label;
    int ink;
    int paper;
};
const std::vector<const char*>& DefaultTypes();
const std::vector<DefaultState>& DefaultStates();
const std::vector<const char*>& DefaultFaults();

// Fills PCB_TYPE, PCB_STATE and PCB_FAULT with their default rows, each only when a read of it
// worked and found it empty.
void InsertDefaultValues(kit::Session& session);
