// An SQLite file layer that fails on request, the way a full disk or a dying drive would.
#include "tests/engine/prefs/FaultyVfs.h"

#include <sqlite3.h>

#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

// Stands between SQLite and the default VFS, passing calls on and answering chosen writes or syncs
// with an I/O error. SQLite hands Open a block of memory whose front holds our method table and
// whose rest holds the real file; the file methods reach that second part through Real(). One
// Faults object is shared by all files: Arm replaces it, ShouldFail counts it down and Disarm
// switches it off. Register must run before a connection is opened under kName.
struct Faults {
    bool armed = false;
    FaultyVfs::Call call = FaultyVfs::Call::Write;
    std::size_t countdown = 0;
    bool sticky = false;
    std::size_t failed = 0;
};

Faults& State() {
    static Faults faults;
    return faults;
}

// Called once per write or sync, as it changes the count. After Arm(Write, 3, false) two writes
// pass, taking the countdown from 3 to 1, and the third fails. Syncs in between leave the count
// alone.
bool ShouldFail(FaultyVfs::Call call) {
    Faults& faults = State();
    if (!faults.armed || faults.call != call) return false;
    if (faults.countdown > 1) {
        --faults.countdown;
        return false;
    }
    // Reached with a countdown of 0 or 1, so an `nth` of 0 fails the first call just as 1 does. A
    // sticky fault stays at 1 and fails each later call of its kind.
    faults.countdown = 1;
    // A single fault switches itself off; `failed` is kept, so the test can still read it
    // afterwards.
    if (!faults.sticky) faults.armed = false;
    ++faults.failed;
    return true;
}

// The file we hand to SQLite: our methods first, then the real file of the wrapped VFS.
struct WrappedFile {
    // Must stay the first member: SQLite knows the block only as a sqlite3_file and reads pMethods
    // from its start.
    sqlite3_file base;
    // The real file begins right behind this struct, in the extra bytes that Register asks for in
    // the file size.
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

// The real methods must get the real file, never `f`: they keep their own fields behind its base.
sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<WrappedFile*>(file)->real(); }
sqlite3_vfs* Wrapped();

int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
int Read(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
    return Real(f)->pMethods->xRead(Real(f), out, amount, offset);
}
int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    // Decided before the real call, so a failed write leaves the file untouched rather than half
    // written.
    if (ShouldFail(FaultyVfs::Call::Write)) return SQLITE_IOERR_WRITE;
    return Real(f)->pMethods->xWrite(Real(f), data, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
    // Only the sync is refused: data from earlier writes has already been passed to the real file
    // and stays there.
    if (ShouldFail(FaultyVfs::Call::Sync)) return SQLITE_IOERR_FSYNC;
    return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
// The WAL index is changed through this mapped memory and not through Write, so those changes are
// neither counted nor failed.
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}

// Version 2 of the methods: with shared memory for WAL, without memory-mapped reads, so every
// read and write goes through the calls above.
const sqlite3_io_methods kMethods = {2,
                                     Close,
                                     Read,
                                     Write,
                                     Truncate,
                                     Sync,
                                     FileSize,
                                     Lock,
                                     Unlock,
                                     CheckReservedLock,
                                     FileControl,
                                     SectorSize,
                                     DeviceCharacteristics,
                                     ShmMap,
                                     ShmLock,
                                     ShmBarrier,
                                     ShmUnmap,
                                     nullptr,
                                     nullptr};

// Our own VFS argument is ignored here and in the functions below: the default VFS has to be given
// its own sqlite3_vfs, as it may read its private data from it.
int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* wrapped = reinterpret_cast<WrappedFile*>(file);
    // Cleared first, so that pMethods is null if the real open returns without setting it; the
    // check below depends on that.
    std::memset(wrapped->real(), 0, static_cast<std::size_t>(Wrapped()->szOsFile));
    // Should the real open fail with its pMethods set, our table is installed too, so that
    // SQLite's xClose still reaches the real file.
    const int rc = Wrapped()->xOpen(Wrapped(), name, wrapped->real(), flags, outFlags);
    // SQLite calls xClose only when pMethods is set, so a failed open leaves it null.
    wrapped->base.pMethods = wrapped->real()->pMethods ? &kMethods : nullptr;
    return rc;
}

int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    return Wrapped()->xDelete(Wrapped(), name, syncDir);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
    return Wrapped()->xAccess(Wrapped(), name, flags, out);
}
int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return Wrapped()->xFullPathname(Wrapped(), name, size, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) { return Wrapped()->xDlOpen(Wrapped(), name); }
void DlError(sqlite3_vfs*, int size, char* out) { Wrapped()->xDlError(Wrapped(), size, out); }
// A function that takes three arguments and returns a pointer to a function, the shape SQLite
// demands for symbol lookup.
void (*DlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) {
    return Wrapped()->xDlSym(Wrapped(), handle, symbol);
}
void DlClose(sqlite3_vfs*, void* handle) { Wrapped()->xDlClose(Wrapped(), handle); }
int Randomness(sqlite3_vfs*, int size, char* out) {
    return Wrapped()->xRandomness(Wrapped(), size, out);
}
int Sleep(sqlite3_vfs*, int micros) { return Wrapped()->xSleep(Wrapped(), micros); }
int CurrentTime(sqlite3_vfs*, double* out) { return Wrapped()->xCurrentTime(Wrapped(), out); }
int GetLastError(sqlite3_vfs*, int size, char* out) {
    return Wrapped()->xGetLastError(Wrapped(), size, out);
}
// This entry exists from version 2 of the VFS structure on, so the default VFS must be at least
// that version.
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
    return Wrapped()->xCurrentTimeInt64(Wrapped(), out);
}

// Looks up the default VFS once and keeps it. Register calls this while filling in its own
// structure, before registering it, so the result cannot be our VFS, which would make each call
// forward to itself.
sqlite3_vfs* Wrapped() {
    static sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
    return real;
}

}  // namespace

void FaultyVfs::Register() {
    // The static initialiser runs on the first call only; later calls just check the stored result
    // again.
    static const int registered = [] {
        // Static because SQLite keeps the pointer and links the structure into its list. The file
        // size is our wrapper plus that of the default VFS, which makes room for both parts.
        // Version 2 ends before the system call hooks, so those stay null.
        static sqlite3_vfs vfs = {2,
                                  static_cast<int>(sizeof(WrappedFile)) + Wrapped()->szOsFile,
                                  Wrapped()->mxPathname,
                                  nullptr,
                                  kName,
                                  nullptr,
                                  Open,
                                  Delete,
                                  Access,
                                  FullPathname,
                                  DlOpen,
                                  DlError,
                                  DlSym,
                                  DlClose,
                                  Randomness,
                                  Sleep,
                                  CurrentTime,
                                  GetLastError,
                                  CurrentTimeInt64,
                                  nullptr,
                                  nullptr,
                                  nullptr};
        // The 0 keeps the default VFS in place, so connections that don't name this one are
        // unaffected.
        return sqlite3_vfs_register(&vfs, 0);
    }();
    // Stops at once, as tests of failures would mean nothing without this VFS.
    if (registered != SQLITE_OK) std::abort();
}

// Replaces the whole state, so an earlier fault is dropped and the failure count restarts at 0.
// Counting starts at 1 with the next call of that kind.
void FaultyVfs::Arm(Call call, std::size_t nth, bool sticky) {
    State() = Faults{true, call, nth, sticky, 0};
}

// Leaves the failure count alone, so failures() can be read after disarming.
void FaultyVfs::Disarm() { State().armed = false; }

std::size_t FaultyVfs::failures() { return State().failed; }

}  // namespace engine
