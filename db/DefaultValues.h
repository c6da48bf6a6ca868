#pragma once

// Fills PCB_TYPE, PCB_STATE and PCB_FAULT with their default rows, each only when a read of it
// worked and found it empty.
void InsertDefaultValues();
