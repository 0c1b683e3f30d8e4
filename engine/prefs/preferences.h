#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;

namespace engine {

class Log;

// Stored preferences: integers and strings by key in one SQLite file. Every set outside a
// Transaction is committed, durably, at once; the changes made while a Transaction lives are
// committed together, durably (one sync of the journal), when it ends. save() only makes sure
// of that; checkpoint() folds the journal into the main file and is for moments when nothing
// waits on it (idle, hidden, quitting).
//
// Opening never throws progress away on a guess: only a file that SQLite finds damaged is moved
// aside (with its -wal and -shm, under one new name), and every row that can still be read goes
// into the fresh store that replaces it. A store that is busy is waited for, then used from
// memory; one that cannot be written is read and used from memory; a table of the wrong shape
// is rebuilt with every readable row, its original kept aside. A file that holds another
// program's tables, and a link to nothing, are left as they are. A write that fails later
// (a full disk) leaves the run in memory with everything it had changed, the open
// Transaction's changes too. Whatever happens is said once, truthfully, as a warning that says
// what the child will see.
class Preferences {
  public:
    using Value = std::variant<int, std::string>;

    struct OpenOptions {
        // How long a store held by another program is waited for, at open and at each write.
        std::chrono::milliseconds busyWait{5000};
        // Read the file, never write it: every change is kept in memory for this run.
        bool readOnly = false;
        // The SQLite file system layer (VFS) to go through; empty for the system's own. Tests
        // give one that counts syncs or fails on purpose.
        std::string vfs;
    };

    // One change to the file, reported before it is tried and again once it is committed (for
    // the changes of a Transaction: all of them, once it commits).
    struct Change {
        enum Kind { Set, Delete, DeleteAll } kind = Set;
        std::string key;
        Value value;
    };
    using Observer = std::function<void(const Change&, bool committed)>;

    // Every change made while one lives is one commit: after a kill the file holds all of
    // them or none. Transactions nest; only the outermost commits, when commit() is called or
    // it is destroyed.
    class Transaction {
      public:
        explicit Transaction(Preferences& prefs);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        void commit();

      private:
        Preferences* prefs_;
    };

    static std::unique_ptr<Preferences> open(const std::string& path, Log& log);
    static std::unique_ptr<Preferences> open(const std::string& path, Log& log,
                                             const OpenOptions& options);
    static std::unique_ptr<Preferences> openInMemory(Log& log);
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    bool hasKey(const std::string& key) const;
    // A key of the other type reads as absent.
    std::optional<int> findInt(const std::string& key) const;
    std::optional<std::string> findString(const std::string& key) const;
    int getInt(const std::string& key, int def = 0) const { return findInt(key).value_or(def); }
    std::string getString(const std::string& key, const std::string& def = {}) const {
        return findString(key).value_or(def);
    }
    void setInt(const std::string& key, int value);
    void setString(const std::string& key, const std::string& value);
    void deleteKey(const std::string& key);
    void deleteAll();
    // Changes are durable once committed; this commits nothing of an open Transaction.
    void save();
    // Folds the journal into the main file when anything was committed since the last time, and
    // readies the journal so that the next commit costs one sync; a checkpoint that would wait
    // is skipped. For moments when nothing waits: idle, hidden, quitting.
    void checkpoint();
    // Every readable entry; rows without a text key or without a value of either type are
    // left out.
    std::map<std::string, Value> all() const;
    const std::string& path() const { return path_; }
    // True while changes go to the file; false once they are kept in memory for this run.
    bool persistent() const { return persistent_; }
    // Only changes to the file are reported (tools that check durability listen here).
    void setObserver(Observer observer) { observer_ = std::move(observer); }

  private:
    Preferences(sqlite3* db, std::string path, Log& log, bool persistent);
    struct Failure;
    void change(const Change& c);
    int apply(const Change& c);
    Failure failure(int rc) const;
    void keepInMemory(const Failure& why, std::vector<Change> replay);
    void beginTransaction();
    void endTransaction();

    sqlite3* db_;
    std::string path_;
    Log& log_;
    bool persistent_;
    Observer observer_;
    int transactionDepth_ = 0;
    bool transactionOpen_ = false;  // a BEGIN on db_ that is not yet committed
    std::vector<Change> pending_;   // the open transaction's changes, in order
    bool committedSinceCheckpoint_ = false;
    bool journalReady_ = false;  // the journal was restarted after the last checkpoint
};

}  // namespace engine
