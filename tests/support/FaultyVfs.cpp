/*
 * Registers an SQLite VFS that forwards its work to the system's default one and can make one
 * chosen operation return an I/O error. Install() must come before the connections that are to be
 * tested are opened. Open() wraps each file in a File, whose method table leads SQLite back to the
 * functions here; Read, Write, Sync and Lock first ask Fails(), which counts down what Arm() set.
 * The counters are shared by the whole process, so operations of all connections using this VFS
 * count together.
 */
#include "tests/support/FaultyVfs.h"

#include <atomic>
#include <cstring>
#include <sqlite3.h>

namespace FaultyVfs {

namespace {

// Atomic, as a test may arm on one thread while a connection works on another. The value -1
// matches no Op, since those start at 0.
std::atomic<int> armedOp{-1};
std::atomic<int> remaining{0};
std::atomic<bool> fired{false};

sqlite3_vfs* base = nullptr;
// SQLite keeps the pointer it is given at registration, so this must live as long as the process
// uses it.
sqlite3_vfs faulty;

// The header of one open file. The base VFS's own file object follows it directly in the same
// block, which SQLite allocates with the szOsFile bytes set in Install().
struct File {
    sqlite3_file file; // first: SQLite sees this
    bool counted;      // a database or a journal
    sqlite3_file* Inner() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

File* Of(sqlite3_file* f) {
    // Valid only because `file` is the first member: the address SQLite passes is also that of the
    // File.
    return reinterpret_cast<File*>(f);
}

// True when this operation is the one to fail.
bool Fails(File* f, Op op) {
    // Tested before the count is touched, so other operations and uncounted files, such as
    // temporary ones, don't use it up.
    if (!f->counted || armedOp.load() != static_cast<int>(op))
        return false;
    // fetch_sub gives the value before the subtraction. Armed with 3, the calls see 3, 2 and 1,
    // and the third fails; later ones see 0 and below and go through.
    if (remaining.fetch_sub(1) != 1)
        return false;
    fired = true;
    return true;
}

int Close(sqlite3_file* f) {
    sqlite3_file* inner = Of(f)->Inner();
    return inner->pMethods ? inner->pMethods->xClose(inner) : SQLITE_OK;
}
int Read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
    // The error is returned without calling the base, so a failed operation leaves the real file
    // untouched.
    if (Fails(Of(f), Op::Read))
        return SQLITE_IOERR_READ;
    sqlite3_file* inner = Of(f)->Inner();
    return inner->pMethods->xRead(inner, data, amount, offset);
}
int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    if (Fails(Of(f), Op::Write))
        return SQLITE_IOERR_WRITE;
    sqlite3_file* inner = Of(f)->Inner();
    return inner->pMethods->xWrite(inner, data, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    sqlite3_file* inner = Of(f)->Inner();
    return inner->pMethods->xTruncate(inner, size);
}
int Sync(sqlite3_file* f, int flags) {
    if (Fails(Of(f), Op::Sync))
        return SQLITE_IOERR_FSYNC;
    sqlite3_file* inner = Of(f)->Inner();
    return inner->pMethods->xSync(inner, flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    sqlite3_file* inner = Of(f)->Inner();
    return inner->pMethods->xFileSize(inner, size);
}
int Lock(sqlite3_file* f, int level) {
    // SQLite raises a lock in steps, and each step is a call counted here; Unlock is never made to
    // fail.
    if (Fails(Of(f), Op::Lock))
        return SQLITE_IOERR_LOCK;
    sqlite3_file* inner = Of(f)->Inner();
    return inner->pMethods->xLock(inner, level);
}
int Unlock(sqlite3_file* f, int level) {
    sqlite3_file* inner = Of(f)->Inner();
    return inner->pMethods->xUnlock(inner, level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    sqlite3_file* inner = Of(f)->Inner();
    return inner->pMethods->xCheckReservedLock(inner, out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    sqlite3_file* inner = Of(f)->Inner();
    return inner->pMethods->xFileControl(inner, op, arg);
}
int SectorSize(sqlite3_file* f) {
    sqlite3_file* inner = Of(f)->Inner();
    return inner->pMethods->xSectorSize(inner);
}
int DeviceCharacteristics(sqlite3_file* f) {
    sqlite3_file* inner = Of(f)->Inner();
    return inner->pMethods->xDeviceCharacteristics(inner);
}

// Version 1: no shared memory (DUVO keeps a rollback journal) and no memory mapping.
const sqlite3_io_methods methods = {1,    Close,        Read,        Write,       Truncate,
                                    Sync, FileSize,     Lock,        Unlock,      CheckReservedLock,
                                    FileControl, SectorSize, DeviceCharacteristics, nullptr, nullptr,
                                    nullptr,     nullptr,    nullptr,  nullptr};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    File* file = Of(f);
    // SQLite calls xClose on any file whose pMethods is set, even after a failed open. It stays
    // null until the base has opened its file.
    file->file.pMethods = nullptr;
    file->counted = (flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_MAIN_JOURNAL)) != 0;
    sqlite3_file* inner = file->Inner();
    // Cleared so that pMethods can be tested after a failed open, whatever the base did with the
    // rest.
    std::memset(inner, 0, static_cast<size_t>(base->szOsFile));
    const int rc = base->xOpen(base, name, inner, flags, outFlags);
    // On failure SQLite sees a null pMethods and won't call Close, so an inner file that still
    // asks for closing is closed here.
    if (rc == SQLITE_OK)
        file->file.pMethods = &methods;
    else if (inner->pMethods)
        inner->pMethods->xClose(inner);
    return rc;
}

// This and the functions below pass `base` in place of the VFS they were called with, because a
// VFS's functions may read the fields of their own object.
int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    return base->xDelete(base, name, syncDir);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
    return base->xAccess(base, name, flags, out);
}
int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return base->xFullPathname(base, name, size, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) {
    return base->xDlOpen(base, name);
}
void DlError(sqlite3_vfs*, int size, char* out) {
    base->xDlError(base, size, out);
}
// A function taking the VFS, a library handle and a symbol name, and returning a pointer to a
// function.
void (*DlSym(sqlite3_vfs*, void* handle, const char* name))(void) {
    return base->xDlSym(base, handle, name);
}
void DlClose(sqlite3_vfs*, void* handle) {
    base->xDlClose(base, handle);
}
int Randomness(sqlite3_vfs*, int size, char* out) {
    return base->xRandomness(base, size, out);
}
int Sleep(sqlite3_vfs*, int micro) {
    return base->xSleep(base, micro);
}
int CurrentTime(sqlite3_vfs*, double* out) {
    return base->xCurrentTime(base, out);
}
int GetLastError(sqlite3_vfs*, int size, char* out) {
    return base->xGetLastError ? base->xGetLastError(base, size, out) : 0;
}
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
    return base->xCurrentTimeInt64(base, out);
}

} // namespace

const char* Name(Op op) {
    switch (op) {
    case Op::Read:
        return "read";
    case Op::Write:
        return "write";
    case Op::Sync:
        return "sync";
    case Op::Lock:
        return "lock";
    }
    return "?";
}

void Install() {
    // A second call must stop here: the default VFS would by then be `faulty` itself, and
    // forwarding to it would recurse without end.
    if (base)
        return;
    base = sqlite3_vfs_find(nullptr);
    faulty = {};
    // Version 2 is the first with xCurrentTimeInt64; the system call hooks of version 3 are left
    // out.
    faulty.iVersion = 2;
    // Room for both objects: with a File of 16 bytes and a base file of 120, SQLite allocates 136
    // and Inner() starts at byte 16.
    faulty.szOsFile = static_cast<int>(sizeof(File)) + base->szOsFile;
    faulty.mxPathname = base->mxPathname;
    faulty.zName = "faulty";
    faulty.xOpen = Open;
    faulty.xDelete = Delete;
    faulty.xAccess = Access;
    faulty.xFullPathname = FullPathname;
    faulty.xDlOpen = DlOpen;
    faulty.xDlError = DlError;
    faulty.xDlSym = DlSym;
    faulty.xDlClose = DlClose;
    faulty.xRandomness = Randomness;
    faulty.xSleep = Sleep;
    faulty.xCurrentTime = CurrentTime;
    faulty.xGetLastError = GetLastError;
    faulty.xCurrentTimeInt64 = CurrentTimeInt64;
    // The 1 makes it the default, used by connections that name no VFS.
    sqlite3_vfs_register(&faulty, 1);
}

void Arm(Op op, int n) {
    fired = false;
    remaining = n;
    // Stored last: starting from the disarmed state, no operation is counted before the new count
    // is in place.
    armedOp = static_cast<int>(op);
}

void Disarm() {
    // `fired` is kept, so Fired() can still be asked after disarming; the next Arm() resets it.
    armedOp = -1;
    remaining = 0;
}

bool Fired() {
    return fired;
}

} // namespace FaultyVfs
