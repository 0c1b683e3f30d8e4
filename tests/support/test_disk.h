#pragma once

#include <string>

namespace testing_support {

// A disk for the store that tests can watch and break: an SQLite VFS over the real one,
// registered under kName (never as the default), that counts the writes and syncs of the files
// opened through it, and can refuse the Nth write or sync as a full or failing disk does, or
// kill the process there. Counts and plans are process-wide; arm() starts them afresh.
class TestDisk {
  public:
    static constexpr const char* kName = "lumora-test-disk";

    enum class Op { Write, Sync };
    // What happens at the chosen operation.
    struct Fault {
        Op op = Op::Write;
        int at = 0;  // 1 for the first operation of its kind after arm(); 0 for never
        // Returned instead of doing it (SQLITE_FULL, SQLITE_IOERR_FSYNC, ...).
        int result = 0;
        // What the OS said, for the store's explanation (ENOSPC for a full disk).
        int osError = 0;
        // The process dies there instead (a write is torn: its first half is written).
        bool kill = false;
        // Every later operation of that kind fails too, as on a disk that stays full.
        bool sticky = false;
    };

    // Registers the VFS once; safe to call again.
    static void install();
    // Counts from zero, with the given fault (or none).
    static void arm();
    static void arm(const Fault& fault);
    static int writes();
    static int syncs();
    // Temporary files (statement journals, sort files, temporary databases) opened on disk.
    static int temporaryFiles();
    // True once the planned fault happened.
    static bool faulted();
};

}  // namespace testing_support
