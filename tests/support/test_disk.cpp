/*
 * A SQLite file layer that passes its work to the default one, counts writes and syncs, and can
 * make a chosen one fail or kill the process there. Installing copies the default layer and
 * replaces its open and last-error calls; each opened file then gets a method table whose calls
 * forward to the real file. The plan and the counters live in one process-wide state shared by all
 * files opened through the layer. Install must come before a database is opened under the layer's
 * name, and arming starts a new count.
 */
#include "tests/support/test_disk.h"

#include <sqlite3.h>

#include <algorithm>
#include <csignal>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace testing_support {

namespace {

// SQLite sees just the base, which must stay the first member so that its pointer can be cast back
// to this struct. The real layer's own file object lies in the same allocation, directly behind.
struct File {
    sqlite3_file base;
    sqlite3_file* real;
    int lastError;  // of a planned fault, as the real layer keeps the errno of a failure
    int padding;
};
// Keeps the real file object, which starts right after this struct, on an 8-byte boundary.
static_assert(sizeof(File) % 8 == 0);

struct State {
    sqlite3_vfs vfs{};
    sqlite3_vfs* real = nullptr;
    // One table for each version of the method interface, version v at index v - 1.
    sqlite3_io_methods methods[3]{};
    TestDisk::Fault fault;
    int writes = 0, syncs = 0, temporary = 0;
    bool faulted = false;
    int osError = 0;  // reported by xGetLastError once a fault with one happened
};

State& state() {
    static State s;
    return s;
}

sqlite3_file* real(sqlite3_file* f) {
    return reinterpret_cast<File*>(f)->real;
}

// The fault planned for the count-th operation of this kind, if it is due.
bool due(TestDisk::Op op, int count) {
    // Counts start at 1, and a plan with `at` 0 never fires. With `at` 3 the third operation of
    // the kind fails; if sticky, so do the fourth and those after it.
    const TestDisk::Fault& f = state().fault;
    if (f.at <= 0 || f.op != op) return false;
    return count == f.at || (f.sticky && count > f.at);
}

int fail(sqlite3_file* f) {
    State& s = state();
    s.faulted = true;
    // The error number is kept in three places because it can be asked for in three ways: from the
    // layer, from the file, and from errno. Without one, just the result code is returned.
    if (s.fault.osError) {
        s.osError = s.fault.osError;
        reinterpret_cast<File*>(f)->lastError = s.fault.osError;
        errno = s.fault.osError;
    }
    return s.fault.result;
}

int xClose(sqlite3_file* f) {
    sqlite3_file* r = real(f);
    const int rc = r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
    f->pMethods = nullptr;
    return rc;
}
int xRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 off) {
    return real(f)->pMethods->xRead(real(f), buf, n, off);
}
int xWrite(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
    State& s = state();
    // The count goes up before the check and for forwarded writes too, so an unarmed run tells how
    // many writes there are to fail.
    if (due(TestDisk::Op::Write, ++s.writes)) {
        if (s.fault.kill) {
            // Leaves a torn write: of 4096 bytes the first 2048 reach the real file, then the
            // process dies with no chance to clean up.
            real(f)->pMethods->xWrite(real(f), buf, n / 2, off);
            ::raise(SIGKILL);
        }
        return fail(f);
    }
    return real(f)->pMethods->xWrite(real(f), buf, n, off);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    return real(f)->pMethods->xTruncate(real(f), size);
}
int xSync(sqlite3_file* f, int flags) {
    State& s = state();
    if (due(TestDisk::Op::Sync, ++s.syncs)) {
        // Dies before the real sync, with the earlier writes already handed to the real layer.
        if (s.fault.kill) ::raise(SIGKILL);
        return fail(f);
    }
    return real(f)->pMethods->xSync(real(f), flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size) {
    return real(f)->pMethods->xFileSize(real(f), size);
}
int xLock(sqlite3_file* f, int l) {
    return real(f)->pMethods->xLock(real(f), l);
}
int xUnlock(sqlite3_file* f, int l) {
    return real(f)->pMethods->xUnlock(real(f), l);
}
int xCheckReservedLock(sqlite3_file* f, int* out) {
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
}
int xFileControl(sqlite3_file* f, int op, void* arg) {
    // SQLite asks here for the errno behind a failure. A planned one is answered from the file;
    // other requests, and files without a planned error, go to the real layer.
    if (op == SQLITE_FCNTL_LAST_ERRNO && reinterpret_cast<File*>(f)->lastError) {
        *static_cast<int*>(arg) = reinterpret_cast<File*>(f)->lastError;
        return SQLITE_OK;
    }
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}
int xSectorSize(sqlite3_file* f) {
    return real(f)->pMethods->xSectorSize(real(f));
}
int xDeviceCharacteristics(sqlite3_file* f) {
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
}
// The shared memory calls are in the tables from version 2 up, so the real file has them whenever
// they are reached here.
int xShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return real(f)->pMethods->xShmMap(real(f), page, size, extend, out);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void xShmBarrier(sqlite3_file* f) {
    real(f)->pMethods->xShmBarrier(real(f));
}
int xShmUnmap(sqlite3_file* f, int deleteFlag) {
    return real(f)->pMethods->xShmUnmap(real(f), deleteFlag);
}
// Memory-mapped reads are in the version 3 table alone.
int xFetch(sqlite3_file* f, sqlite3_int64 off, int n, void** out) {
    return real(f)->pMethods->xFetch(real(f), off, n, out);
}
int xUnfetch(sqlite3_file* f, sqlite3_int64 off, void* p) {
    return real(f)->pMethods->xUnfetch(real(f), off, p);
}

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    State& s = state();
    File* file = reinterpret_cast<File*>(f);
    // SQLite closes a file after a failed open only if its methods are set, so they stay null
    // until the real open has succeeded.
    file->base.pMethods = nullptr;
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    file->lastError = 0;
    // The real layer gets its own vfs pointer, not the copy SQLite called with.
    const int rc = s.real->xOpen(s.real, name, file->real, flags, outFlags);
    if (rc != SQLITE_OK || !file->real->pMethods) return rc;
    const int temporary = SQLITE_OPEN_TEMP_DB | SQLITE_OPEN_TEMP_JOURNAL | SQLITE_OPEN_SUBJOURNAL |
                          SQLITE_OPEN_TRANSIENT_DB;
    // A null name is how SQLite asks for a temporary file. Only files that did open are counted.
    if ((flags & temporary) != 0 || !name) ++s.temporary;
    // Offers no more than the real file can do: version 2 gets the table with shared memory but no
    // mapped reads, and anything above 3 is treated as 3.
    const int version = std::min(std::max(file->real->pMethods->iVersion, 1), 3);
    file->base.pMethods = &s.methods[version - 1];
    return SQLITE_OK;
}

int xGetLastError(sqlite3_vfs*, int n, char* buf) {
    State& s = state();
    // After a planned error its number and text hide the real layer's until the next arm().
    if (s.osError) {
        if (n > 0) std::snprintf(buf, static_cast<std::size_t>(n), "%s", std::strerror(s.osError));
        return s.osError;
    }
    return s.real->xGetLastError(s.real, n, buf);
}

}  // namespace

void TestDisk::install() {
    State& s = state();
    // A set real layer marks the work as done, so tests may call this repeatedly.
    if (s.real) return;
    s.real = sqlite3_vfs_find(nullptr);
    // The copy keeps the default layer's other entries, such as those for deleting files or
    // telling time, along with its private data.
    s.vfs = *s.real;
    // SQLite allocates this many bytes for a file, which must hold both this layer's struct and
    // the real one behind it.
    s.vfs.szOsFile = static_cast<int>(sizeof(File)) + s.real->szOsFile;
    s.vfs.zName = kName;
    s.vfs.pNext = nullptr;
    s.vfs.xOpen = xOpen;
    s.vfs.xGetLastError = xGetLastError;
    for (int v = 1; v <= 3; ++v) {
        sqlite3_io_methods& m = s.methods[v - 1];
        m = sqlite3_io_methods{v,
                               xClose,
                               xRead,
                               xWrite,
                               xTruncate,
                               xSync,
                               xFileSize,
                               xLock,
                               xUnlock,
                               xCheckReservedLock,
                               xFileControl,
                               xSectorSize,
                               xDeviceCharacteristics,
                               v >= 2 ? xShmMap : nullptr,
                               v >= 2 ? xShmLock : nullptr,
                               v >= 2 ? xShmBarrier : nullptr,
                               v >= 2 ? xShmUnmap : nullptr,
                               v >= 3 ? xFetch : nullptr,
                               v >= 3 ? xUnfetch : nullptr};
    }
    // The 0 leaves the default layer as it was; a connection has to name this one to go through
    // it.
    sqlite3_vfs_register(&s.vfs, 0);
}

void TestDisk::arm() {
    // An empty plan clears the last fault and still restarts the counters.
    arm(Fault{});
}

void TestDisk::arm(const Fault& fault) {
    State& s = state();
    s.fault = fault;
    // Since the counts restart, a fault's position is relative to this call: arming after the
    // database is set up leaves the setup's writes out.
    s.writes = s.syncs = s.temporary = 0;
    s.faulted = false;
    s.osError = 0;
}

int TestDisk::writes() {
    return state().writes;
}
int TestDisk::syncs() {
    return state().syncs;
}
int TestDisk::temporaryFiles() {
    return state().temporary;
}
bool TestDisk::faulted() {
    return state().faulted;
}

}  // namespace testing_support
