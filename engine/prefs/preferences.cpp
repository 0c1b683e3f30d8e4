#include "engine/prefs/preferences.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include "engine/core/recorder.h"
#include "engine/core/stop_request.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* kCreate =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, text_value TEXT)";
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, int_value, text_value) VALUES (?, ?, ?) "
    "ON CONFLICT(key) DO UPDATE SET int_value = excluded.int_value, "
    "text_value = excluded.text_value";
constexpr const char* kProbeKey = "\x01lumora-open-probe";

struct Stmt {
    sqlite3_stmt* s = nullptr;
    Stmt(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) s = nullptr;
    }
    ~Stmt() { sqlite3_finalize(s); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    explicit operator bool() const { return s != nullptr; }
    void bind(int i, const std::string& v) {
        sqlite3_bind_text(s, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    }
    std::string text(int col) const {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
        return std::string(p ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(s, col)));
    }
};

using Rows = std::map<std::string, Preferences::Value>;

// The value of a row: an integer of 32 bits in the int column, else a text in the text column.
std::optional<Preferences::Value> rowValue(const Stmt& st, int intCol, int textCol) {
    if (intCol >= 0 && sqlite3_column_type(st.s, intCol) == SQLITE_INTEGER) {
        const sqlite3_int64 v = sqlite3_column_int64(st.s, intCol);
        if (v >= INT32_MIN && v <= INT32_MAX) return static_cast<int>(v);
    }
    if (textCol >= 0 && sqlite3_column_type(st.s, textCol) == SQLITE_TEXT) return st.text(textCol);
    return std::nullopt;
}

// Every readable row of the prefs table (or view), whatever its shape: rows without a text key
// or a value are left out, and a later row of the same key wins.
Rows readRows(sqlite3* db) {
    Rows rows;
    Stmt st(db, "SELECT * FROM prefs");
    if (!st) return rows;
    int keyCol = -1, intCol = -1, textCol = -1;
    for (int i = 0; i < sqlite3_column_count(st.s); ++i) {
        const std::string name = sqlite3_column_name(st.s, i);
        if (sqlite3_stricmp(name.c_str(), "key") == 0) keyCol = i;
        if (sqlite3_stricmp(name.c_str(), "int_value") == 0) intCol = i;
        if (sqlite3_stricmp(name.c_str(), "text_value") == 0) textCol = i;
    }
    if (keyCol < 0) return rows;
    while (sqlite3_step(st.s) == SQLITE_ROW) {
        if (sqlite3_column_type(st.s, keyCol) != SQLITE_TEXT) continue;
        if (auto v = rowValue(st, intCol, textCol)) rows[st.text(keyCol)] = std::move(*v);
    }
    return rows;
}

int bindAndStep(sqlite3* db, const std::string& key, const Preferences::Value& v) {
    Stmt st(db, kUpsert);
    if (!st) return sqlite3_errcode(db);
    st.bind(1, key);
    if (const int* i = std::get_if<int>(&v)) {
        sqlite3_bind_int64(st.s, 2, *i);
        sqlite3_bind_null(st.s, 3);
    } else {
        sqlite3_bind_null(st.s, 2);
        st.bind(3, std::get<std::string>(v));
    }
    const int rc = sqlite3_step(st.s);
    return rc == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db);
}

int run(sqlite3* db, const std::string& sql, std::string* error = nullptr) {
    char* msg = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &msg);
    if (rc != SQLITE_OK && error) *error = msg ? msg : sqlite3_errmsg(db);
    sqlite3_free(msg);
    return rc;
}

std::string quoted(const std::string& name) {
    std::string out = "\"";
    for (char c : name) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

sqlite3* memoryStore(const Rows& rows) {
    sqlite3* db = nullptr;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK || run(db, kCreate) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return nullptr;
    }
    run(db, "BEGIN");
    for (const auto& [k, v] : rows) bindAndStep(db, k, v);
    run(db, "COMMIT");
    return db;
}

// What an SQLite result means for a store that is being opened.
enum class Fault { None, Busy, Damaged, NoAccess, Other };

Fault faultOf(int rc) {
    switch (rc & 0xff) {
        case SQLITE_OK:
            return Fault::None;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return Fault::Busy;
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return Fault::Damaged;
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_READONLY:
        case SQLITE_AUTH:
            return Fault::NoAccess;
        default:
            return Fault::Other;
    }
}

std::string describe(sqlite3* db, int rc) {
    std::string s = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    if (db && sqlite3_system_errno(db) != 0)
        s += ": " + std::string(std::strerror(sqlite3_system_errno(db)));
    return s;
}

// What is wrong with the shape of the prefs table, or nothing; `missing` when there is none.
std::string schemaProblem(sqlite3* db, bool& missing) {
    missing = false;
    {
        Stmt st(db, "SELECT type FROM sqlite_master WHERE name = 'prefs' COLLATE NOCASE");
        if (!st || sqlite3_step(st.s) != SQLITE_ROW) {
            missing = true;
            return {};
        }
        if (st.text(0) != "table") return "prefs is a " + st.text(0) + ", not a table";
    }
    {
        Stmt st(db, "SELECT count(*) FROM sqlite_master WHERE type = 'trigger'");
        if (st && sqlite3_step(st.s) == SQLITE_ROW && sqlite3_column_int(st.s, 0) > 0)
            return "it has triggers";  // a trigger can swallow or alter every write
    }
    Stmt st(db, "PRAGMA table_info(prefs)");
    std::map<std::string, int> pk;
    while (st && sqlite3_step(st.s) == SQLITE_ROW) pk[st.text(1)] = sqlite3_column_int(st.s, 5);
    if (pk.size() != 3 || !pk.count("key") || !pk.count("int_value") || !pk.count("text_value"))
        return "its columns are not key, int_value and text_value";
    if (pk["key"] != 1 || pk["int_value"] != 0 || pk["text_value"] != 0)
        return "key is not its primary key";
    return {};
}

// A write that is rolled back at once: a store whose writes do not stick is of the wrong shape.
int probeWrite(sqlite3* db, bool& sticks) {
    sticks = false;
    // A whole transaction rolled back writes nothing to the journal.
    int rc = run(db, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) return rc;
    rc = bindAndStep(db, kProbeKey, 1);
    if (rc == SQLITE_OK) {
        Stmt st(db, "SELECT int_value FROM prefs WHERE key = ?");
        if (st) {
            st.bind(1, kProbeKey);
            sticks = sqlite3_step(st.s) == SQLITE_ROW && sqlite3_column_int(st.s, 0) == 1;
        }
    }
    run(db, "ROLLBACK");
    return rc;
}

std::string stamp() {
    return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count());
}

// A free name beside the store for a copy kept aside.
std::string asideName(const std::string& path, const char* what) {
    const std::string base = path + "." + what + "-" + stamp();
    std::string name = base;
    std::error_code ec;
    for (int n = 2; fs::exists(name, ec) || fs::exists(name + "-wal", ec); ++n)
        name = base + "-" + std::to_string(n);
    return name;
}

struct Attempt {
    sqlite3* db = nullptr;
    Fault fault = Fault::None;
    std::string error;
    std::string rebuilt;  // what was wrong with a table that was rebuilt, and where it is kept
};

// Rebuilds the prefs table into a fresh one with every readable row, after keeping a copy of
// the whole store aside.
int rebuild(sqlite3* db, const std::string& path, const std::string& problem, Attempt& a) {
    const std::string aside = asideName(path, "old-schema");
    std::string error;
    char* into = sqlite3_mprintf("VACUUM INTO %Q", aside.c_str());
    int rc = run(db, into, &error);
    sqlite3_free(into);
    if (rc != SQLITE_OK) {
        a.error = "its table is of the wrong shape (" + problem +
                  ") and no copy could be kept aside to rebuild it: " + error;
        return rc;
    }
    const Rows rows = readRows(db);
    std::vector<std::string> triggers;
    {
        Stmt st(db, "SELECT name FROM sqlite_master WHERE type = 'trigger'");
        while (st && sqlite3_step(st.s) == SQLITE_ROW) triggers.push_back(st.text(0));
    }
    std::string type;
    {
        Stmt st(db, "SELECT type FROM sqlite_master WHERE name = 'prefs' COLLATE NOCASE");
        if (st && sqlite3_step(st.s) == SQLITE_ROW) type = st.text(0);
    }
    rc = run(db, "BEGIN IMMEDIATE", &error);
    for (const auto& t : triggers)
        if (rc == SQLITE_OK) rc = run(db, "DROP TRIGGER " + quoted(t), &error);
    if (rc == SQLITE_OK)
        rc = run(db, std::string(type == "view" ? "DROP VIEW" : "DROP TABLE") + " prefs", &error);
    if (rc == SQLITE_OK) rc = run(db, kCreate, &error);
    for (const auto& [k, v] : rows)
        if (rc == SQLITE_OK) rc = bindAndStep(db, k, v);
    if (rc == SQLITE_OK) rc = run(db, "COMMIT", &error);
    if (rc != SQLITE_OK) {
        run(db, "ROLLBACK");
        a.error = "its table is of the wrong shape (" + problem +
                  ") and rebuilding it failed: " + (error.empty() ? describe(db, rc) : error);
        return rc;
    }
    a.rebuilt = "has a table of the wrong shape (" + problem + "); rebuilt it with its " +
                std::to_string(rows.size()) +
                (rows.size() == 1 ? " readable entry" : " readable entries") +
                " and kept the original as " + aside;
    return SQLITE_OK;
}

Attempt tryOpen(const std::string& path, std::chrono::milliseconds wait) {
    Attempt a;
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    auto fail = [&](int code, std::string why = {}) {
        a.fault = faultOf(code);
        if (a.fault == Fault::None) a.fault = Fault::Other;
        if (a.error.empty()) a.error = why.empty() ? describe(db, code) : why;
        sqlite3_close_v2(db);
        a.db = nullptr;
        return a;
    };
    if (rc != SQLITE_OK) return fail(rc);
    // A store that turns out damaged or unreadable keeps its journal as it is.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db, static_cast<int>(wait.count()));
    if (sqlite3_db_readonly(db, "main") == 1)
        return fail(SQLITE_READONLY, "the file cannot be written");
    if ((rc = run(db, "SELECT count(*) FROM sqlite_master", &a.error)) != SQLITE_OK)
        return fail(rc);
    {
        Stmt qc(db, "PRAGMA quick_check");
        if (!qc) return fail(sqlite3_errcode(db));
        rc = sqlite3_step(qc.s);
        if (rc != SQLITE_ROW) return fail(sqlite3_errcode(db));
        if (qc.text(0) != "ok")
            return fail(SQLITE_CORRUPT, "integrity check failed: " + qc.text(0));
    }
    if ((rc = run(db, "PRAGMA journal_mode=WAL", &a.error)) != SQLITE_OK) return fail(rc);
    // FULL in WAL mode: one sync of the journal per commit, so a commit is durable when it
    // returns and no checkpoint is needed for that.
    if ((rc = run(db, "PRAGMA synchronous=FULL", &a.error)) != SQLITE_OK) return fail(rc);
    bool missing = false;
    const std::string problem = schemaProblem(db, missing);
    if (missing && (rc = run(db, kCreate, &a.error)) != SQLITE_OK) return fail(rc);
    if (!problem.empty() && (rc = rebuild(db, path, problem, a)) != SQLITE_OK) return fail(rc);
    bool sticks = false;
    if ((rc = probeWrite(db, sticks)) != SQLITE_OK) return fail(rc);
    if (!sticks) return fail(SQLITE_ERROR, "a written value does not read back");
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    a.db = db;
    return a;
}

// The rows of a store that cannot be written, read without changing anything; nullopt when it
// cannot even be read.
std::optional<Rows> readOnlyRows(const std::string& path, std::string& error) {
    for (const bool immutable : {false, true}) {
        std::string uri = "file:";
        for (char c : fs::absolute(path).string()) {
            if (c == '?' || c == '#' || c == '%') {
                char hex[4];
                std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
                uri += hex;
            } else {
                uri += c;
            }
        }
        // Immutable: a folder where even the shared-memory file cannot be made.
        uri += immutable ? "?mode=ro&immutable=1" : "?mode=ro";
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_busy_timeout(db, 1000);
            rc = run(db, "SELECT count(*) FROM sqlite_master", &error);
        }
        if (rc == SQLITE_OK) {
            Rows rows = readRows(db);
            sqlite3_close_v2(db);
            return rows;
        }
        if (error.empty()) error = describe(db, rc);
        sqlite3_close_v2(db);
    }
    return std::nullopt;
}

// Why this user cannot use an existing file, in plain words.
std::string accessProblem(const std::string& path) {
    if (::access(path.c_str(), R_OK) != 0) return std::strerror(errno);
    if (::access(path.c_str(), W_OK) != 0)
        return "the file is read-only: " + std::string(std::strerror(errno));
    const fs::path folder = fs::absolute(path).parent_path();
    if (::access(folder.c_str(), W_OK) != 0)
        return "its folder " + folder.string() + " is read-only: " + std::strerror(errno);
    return {};
}

// Why a store cannot be made at the path, in plain words.
std::string creationProblem(const std::string& path, const std::string& sqliteError) {
    std::error_code ec;
    for (fs::path p = fs::absolute(path).parent_path(); !p.empty(); p = p.parent_path()) {
        if (fs::exists(p, ec)) {
            if (!fs::is_directory(p, ec)) return p.string() + " is not a folder";
            if (::access(p.c_str(), W_OK) != 0)
                return "the folder " + p.string() + " cannot be written: " + std::strerror(errno);
            break;
        }
        if (p == p.parent_path()) break;
    }
    return sqliteError;
}

}  // namespace

std::unique_ptr<Preferences> Preferences::open(const std::string& path, Log& log) {
    return open(path, log, OpenOptions{});
}

std::unique_ptr<Preferences> Preferences::open(const std::string& path, Log& log,
                                               const OpenOptions& options) {
    const std::string head = "Preferences file " + path;
    auto inMemory = [&](const Rows& rows) {
        return std::unique_ptr<Preferences>(new Preferences(memoryStore(rows), path, log, false));
    };
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        log.warning("Preferences path " + path +
                    " is a folder, not a store; left it alone, and the progress of this run is "
                    "kept in memory only");
        return inMemory({});
    }
    const bool existed = fs::exists(path, ec);
    if (const auto parent = fs::path(path).parent_path(); !parent.empty())
        fs::create_directories(parent, ec);

    // Only what can be read, kept in memory: the stored stars still show.
    auto readOnly = [&](const std::string& why) {
        std::string error;
        if (auto rows = readOnlyRows(path, error)) {
            log.warning(head + " cannot be written (" + why +
                        "); the stored progress is shown, but progress of this run cannot be "
                        "saved");
            return inMemory(*rows);
        }
        log.warning(head + " cannot be read (" + why + "; " + error +
                    "); left it as it is, and the progress of this run is kept in memory only");
        return inMemory({});
    };
    if (options.readOnly) {
        if (existed) return readOnly("opened read-only");
        log.warning(head +
                    " does not exist and is not made (opened read-only); the progress "
                    "of this run is kept in memory only");
        return inMemory({});
    }

    const auto deadline = std::chrono::steady_clock::now() + options.busyWait;
    Attempt a;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        a = tryOpen(path, std::max(left, std::chrono::milliseconds(0)));
        if (a.fault != Fault::Busy || left.count() <= 0) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (a.db) {
        if (!a.rebuilt.empty()) log.warning(head + " " + a.rebuilt);
        auto prefs = std::unique_ptr<Preferences>(new Preferences(a.db, path, log, true));
        prefs->waitWhenBusy(options.busyWait);
        return prefs;
    }

    switch (a.fault) {
        case Fault::Busy: {
            std::string error;
            auto rows = readOnlyRows(path, error);
            log.warning(head + " is in use by another program (" + a.error + ") after waiting " +
                        std::to_string(options.busyWait.count()) +
                        " ms; the progress of this run is kept in memory only");
            return inMemory(rows.value_or(Rows{}));
        }
        case Fault::NoAccess:
            if (!existed && !fs::exists(path, ec)) {
                log.warning(head + " cannot be created (" + creationProblem(path, a.error) +
                            "); the progress of this run is kept in memory only");
                return inMemory({});
            }
            {
                const std::string why = accessProblem(path);
                return readOnly(why.empty() ? a.error : why);
            }
        case Fault::Damaged:
            break;
        default: {
            std::string error;
            auto rows = readOnlyRows(path, error);
            log.warning(head + " cannot be used (" + a.error +
                        "); left it as it is, and the progress of this run is kept in memory "
                        "only");
            return inMemory(rows.value_or(Rows{}));
        }
    }

    // Damaged: the file and its journal go aside together, under one new name.
    const std::string aside = asideName(path, "damaged");
    std::vector<std::pair<std::string, std::string>> moved;
    std::string moveError;
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const std::string from = path + suffix;
        if (!fs::exists(from, ec)) continue;
        fs::rename(from, aside + suffix, ec);
        if (ec) {
            moveError = from + ": " + ec.message();
            break;
        }
        moved.emplace_back(from, aside + suffix);
    }
    if (!moveError.empty()) {
        // A fresh store must never meet the old journal: put back what was moved.
        for (const auto& [from, to] : moved) fs::rename(to, from, ec);
        log.warning(head + " is damaged (" + a.error + ") and could not be moved aside (" +
                    moveError +
                    "); left it as it is, and the progress of this run is kept in "
                    "memory only");
        return inMemory({});
    }
    Attempt fresh = tryOpen(path, options.busyWait);
    if (!fresh.db) {
        log.warning(head + " is damaged (" + a.error + "); moved it to " + aside +
                    ", but a fresh store cannot be started (" + fresh.error +
                    "); the progress of this run is kept in memory only");
        return inMemory({});
    }
    log.warning(head + " is damaged (" + a.error + "); moved it to " + aside +
                (moved.size() > 1 ? " (with its journal)" : "") + " and started a fresh one");
    auto prefs = std::unique_ptr<Preferences>(new Preferences(fresh.db, path, log, true));
    prefs->waitWhenBusy(options.busyWait);
    return prefs;
}

std::unique_ptr<Preferences> Preferences::openInMemory(Log& log) {
    return std::unique_ptr<Preferences>(new Preferences(memoryStore({}), ":memory:", log, false));
}

Preferences::Preferences(sqlite3* db, std::string path, Log& log, bool persistent)
    : db_(db), path_(std::move(path)), log_(log), persistent_(persistent) {}

void Preferences::waitWhenBusy(std::chrono::milliseconds wait) {
    busyWaitMs_ = static_cast<int>(wait.count());
    // Short naps up to the wait, so that a program asked to stop stops waiting at once.
    sqlite3_busy_handler(
        db_,
        [](void* most, int naps) -> int {
            constexpr int kNap = 10;
            if (StopRequest::isSet() || naps * kNap >= *static_cast<int*>(most)) return 0;
            sqlite3_sleep(kNap);
            return 1;
        },
        &busyWaitMs_);
}

Preferences::~Preferences() {
    if (!db_) return;
    if (transactionOpen_) run(db_, "COMMIT");
    if (persistent_) run(db_, "PRAGMA wal_checkpoint(TRUNCATE)");
    sqlite3_close_v2(db_);
}

void Preferences::keepInMemory(const std::string& why) {
    // The open transaction's own changes are read back here, so none is lost to the switch.
    transactionOpen_ = false;
    log_.warning("Preferences file " + path_ + " cannot be saved (" + why +
                 "); the progress of this run is kept in memory only");
    sqlite3* mem = memoryStore(readRows(db_));
    sqlite3_close_v2(db_);
    db_ = mem;
    persistent_ = false;
}

bool Preferences::apply(const Change& c) {
    if (!db_) return false;
    int rc = SQLITE_OK;
    switch (c.kind) {
        case Change::Set:
            rc = bindAndStep(db_, c.key, c.value);
            break;
        case Change::Delete: {
            Stmt st(db_, "DELETE FROM prefs WHERE key = ?");
            if (!st) {
                rc = sqlite3_errcode(db_);
                break;
            }
            st.bind(1, c.key);
            rc = sqlite3_step(st.s) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db_);
            break;
        }
        case Change::DeleteAll:
            rc = run(db_, "DELETE FROM prefs");
            break;
    }
    return rc == SQLITE_OK;
}

void Preferences::change(const Change& c) {
    const bool toFile = persistent_;
    if (toFile && observer_) observer_(c, false);
    if (apply(c)) {
        if (toFile && observer_) observer_(c, true);
        return;
    }
    if (!toFile) return;
    // Said once; from here on what the child sees and what is read back still agree.
    keepInMemory(db_ ? sqlite3_errmsg(db_) : "no store");
    apply(c);
}

void Preferences::setInt(const std::string& key, int value) {
    change({Change::Set, key, value});
}
void Preferences::setString(const std::string& key, const std::string& value) {
    change({Change::Set, key, value});
}
void Preferences::deleteKey(const std::string& key) {
    change({Change::Delete, key, 0});
}
void Preferences::deleteAll() {
    change({Change::DeleteAll, {}, 0});
}

void Preferences::save() {
    // Every commit is already durable (synchronous=FULL); nothing waits here.
}

void Preferences::checkpoint() {
    if (!db_ || !persistent_ || transactionOpen_) return;
    // PASSIVE: a checkpoint that must wait is no loss, every change is already in the journal.
    sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

void Preferences::beginTransaction() {
    if (transactionDepth_++ > 0 || !db_) return;
    if (run(db_, "BEGIN IMMEDIATE") == SQLITE_OK) {
        transactionOpen_ = true;
        return;
    }
    if (persistent_) keepInMemory(sqlite3_errmsg(db_));
}

void Preferences::endTransaction() {
    if (transactionDepth_ == 0 || --transactionDepth_ > 0 || !db_ || !transactionOpen_) return;
    transactionOpen_ = false;
    if (run(db_, "COMMIT") == SQLITE_OK) return;
    // Keep what this run sees: the uncommitted changes are still readable on this connection.
    if (persistent_) keepInMemory(sqlite3_errmsg(db_));
}

Preferences::Transaction::Transaction(Preferences& prefs) : prefs_(&prefs) {
    prefs_->beginTransaction();
}

Preferences::Transaction::~Transaction() {
    commit();
}

void Preferences::Transaction::commit() {
    if (!prefs_) return;
    prefs_->endTransaction();
    prefs_ = nullptr;
}

bool Preferences::hasKey(const std::string& key) const {
    if (!db_) return false;
    Stmt st(db_, "SELECT 1 FROM prefs WHERE key = ?");
    if (!st) return false;
    st.bind(1, key);
    return sqlite3_step(st.s) == SQLITE_ROW;
}

std::optional<int> Preferences::findInt(const std::string& key) const {
    if (!db_) return std::nullopt;
    Stmt st(db_, "SELECT int_value FROM prefs WHERE key = ?");
    if (!st) return std::nullopt;
    st.bind(1, key);
    if (sqlite3_step(st.s) != SQLITE_ROW) return std::nullopt;
    const auto v = rowValue(st, 0, -1);
    if (!v) return std::nullopt;
    return std::get<int>(*v);
}

std::optional<std::string> Preferences::findString(const std::string& key) const {
    if (!db_) return std::nullopt;
    Stmt st(db_, "SELECT text_value FROM prefs WHERE key = ?");
    if (!st) return std::nullopt;
    st.bind(1, key);
    if (sqlite3_step(st.s) != SQLITE_ROW) return std::nullopt;
    const auto v = rowValue(st, -1, 0);
    if (!v) return std::nullopt;
    return std::get<std::string>(*v);
}

std::map<std::string, Preferences::Value> Preferences::all() const {
    if (!db_) return {};
    return readRows(db_);
}

}  // namespace engine
