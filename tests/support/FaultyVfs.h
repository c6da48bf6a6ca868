#pragma once

// A VFS over the system's that makes one chosen read, write, sync or lock of a database file or of
// its journal fail, as a failing disk or a lost network share would. Installed, it is the process's
// default, so every connection opened afterwards goes through it; unarmed, it only counts.
namespace FaultyVfs {

enum class Op { Read, Write, Sync, Lock };
inline constexpr Op AllOps[] = {Op::Read, Op::Write, Op::Sync, Op::Lock};
const char* Name(Op op);

void Install();
// The `n`th operation `op` from now on fails (once); the others go through.
void Arm(Op op, int n);
void Disarm();
// Whether the armed failure happened.
bool Fired();

} // namespace FaultyVfs
