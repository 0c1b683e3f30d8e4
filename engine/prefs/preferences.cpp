#include "engine/prefs/preferences.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include "engine/core/recorder.h"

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

// Every row that could be read; `complete` is false when some could not (a damaged page).
struct Reading {
    Rows rows;
    bool complete = true;
    std::string error;
};

// Reads the prefs columns of the statement's current row into the reading; rows without a
// text key or a value are left out, and a later row of the same key wins.
struct RowReader {
    int keyCol = -1, intCol = -1, textCol = -1;
    explicit RowReader(const Stmt& st) {
        for (int i = 0; i < sqlite3_column_count(st.s); ++i) {
            const char* name = sqlite3_column_name(st.s, i);
            if (!name) continue;
            if (sqlite3_stricmp(name, "key") == 0) keyCol = i;
            if (sqlite3_stricmp(name, "int_value") == 0) intCol = i;
            if (sqlite3_stricmp(name, "text_value") == 0) textCol = i;
        }
    }
    void read(const Stmt& st, Rows& rows) const {
        if (sqlite3_column_type(st.s, keyCol) != SQLITE_TEXT) return;
        if (auto v = rowValue(st, intCol, textCol)) rows[st.text(keyCol)] = std::move(*v);
    }
};

// A plain scan, for a prefs of a shape without rowids (a view): it stops at the first error.
Reading scanRows(sqlite3* db) {
    Reading r;
    Stmt st(db, "SELECT * FROM prefs");
    if (!st) {
        r.complete = false;
        r.error = sqlite3_errmsg(db);
        return r;
    }
    const RowReader reader(st);
    if (reader.keyCol < 0) return r;
    int rc;
    while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) reader.read(st, r.rows);
    if (rc != SQLITE_DONE) {
        r.complete = false;
        r.error = sqlite3_errmsg(db);
    }
    return r;
}

// Every readable row of the prefs table (or view), whatever its shape, row by row in rowid
// order: where a damaged page stops the walk, it goes on at the first rowid after the damage
// that can be reached again, so one bad page loses only its own rows.
Reading readRows(sqlite3* db) {
    {
        Stmt type(db, "SELECT type FROM sqlite_master WHERE name = 'prefs' COLLATE NOCASE");
        if (type && sqlite3_step(type.s) == SQLITE_ROW && type.text(0) != "table")
            return scanRows(db);
    }
    // A table without rowids does not prepare.
    Stmt st(db, "SELECT rowid AS lumora_rowid, * FROM prefs WHERE rowid >= ?1 ORDER BY rowid");
    if (!st) return scanRows(db);
    Reading r;
    const RowReader reader(st);
    if (reader.keyCol < 0) return r;
    auto seek = [&](sqlite3_int64 at) {
        sqlite3_reset(st.s);
        sqlite3_bind_int64(st.s, 1, at);
        return sqlite3_step(st.s);
    };
    auto reaches = [](int rc) { return rc == SQLITE_ROW || rc == SQLITE_DONE; };
    constexpr sqlite3_int64 kMax = INT64_MAX;
    auto plus = [](sqlite3_int64 a, sqlite3_int64 d) {
        return a > 0 && d > kMax - a ? kMax : a + d;
    };
    sqlite3_int64 from = INT64_MIN;  // every row before it is read or lost
    int rc = seek(from);
    for (;;) {
        if (rc == SQLITE_ROW) {
            reader.read(st, r.rows);
            const sqlite3_int64 id = sqlite3_column_int64(st.s, 0);
            if (id == kMax) break;
            from = id + 1;
            rc = sqlite3_step(st.s);
            continue;
        }
        if (rc == SQLITE_DONE) break;
        if (r.complete) r.error = sqlite3_errmsg(db);
        r.complete = false;
        if (reaches(rc = seek(from))) continue;
        // Seeks at and after `from` fail up to some rowid: find the first that works, by
        // doubling the step and then halving the gap.
        sqlite3_int64 bad = from, good = from, stepSize = 1;
        for (;;) {
            good = plus(bad, stepSize);
            if (reaches(seek(good))) break;
            bad = good;
            if (good == kMax) return r;
            if (stepSize <= kMax / 2) stepSize *= 2;
        }
        while (static_cast<std::uint64_t>(good) - static_cast<std::uint64_t>(bad) > 1) {
            const sqlite3_int64 mid = static_cast<sqlite3_int64>(
                static_cast<std::uint64_t>(bad) +
                (static_cast<std::uint64_t>(good) - static_cast<std::uint64_t>(bad)) / 2);
            (reaches(seek(mid)) ? good : bad) = mid;
        }
        from = good;
        rc = seek(from);
    }
    return r;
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

// What an SQLite result means for a store that is being opened or written.
enum class Fault { None, Busy, Damaged, NoAccess, Full, NotOurs, Other };

Fault faultOf(int rc, int osError = 0) {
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
        case SQLITE_FULL:
            return Fault::Full;
        case SQLITE_IOERR:
            // A sync or a growth of the shared-memory file on a full disk is an I/O error.
            if (osError == ENOSPC || osError == EDQUOT) return Fault::Full;
            return Fault::Other;
        default:
            return Fault::Other;
    }
}

// One line of at most a few hundred characters, for a warning.
std::string oneLine(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
        if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
        out += c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    if (out.size() > 300) out = out.substr(0, 300) + "...";
    return out;
}

std::string describe(sqlite3* db, int rc) {
    std::string s = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    if (db && sqlite3_system_errno(db) != 0)
        s += ": " + std::string(std::strerror(sqlite3_system_errno(db)));
    return s;
}

// The tables of another program in the file, by name; empty when every table is ours.
std::string foreignTables(sqlite3* db) {
    Stmt st(db,
            "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' "
            "ESCAPE '\\' AND name <> 'prefs' COLLATE NOCASE ORDER BY name");
    std::string names;
    int n = 0;
    while (st && sqlite3_step(st.s) == SQLITE_ROW) {
        if (++n <= 5) names += (names.empty() ? "" : ", ") + st.text(0);
    }
    if (n > 5) names += " and " + std::to_string(n - 5) + " more";
    return names;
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

const char* vfsName(const std::string& vfs) {
    return vfs.empty() ? nullptr : vfs.c_str();
}

// What the child sees of a run that keeps its progress in memory.
std::string shows(std::size_t rows, bool damaged) {
    if (rows == 0) return "this run starts empty and cannot be saved";
    if (!damaged) return "this run shows the stored progress, but its own progress cannot be saved";
    return "this run shows the " + std::to_string(rows) +
           (rows == 1 ? " entry that could still be read" : " entries that could still be read") +
           " and cannot be saved";
}

std::string entries(std::size_t n) {
    return std::to_string(n) + (n == 1 ? " entry" : " entries");
}

struct Attempt {
    sqlite3* db = nullptr;
    Fault fault = Fault::None;
    std::string error;
    std::string rebuilt;  // what was wrong with a table that was rebuilt, and where it is kept
    Reading kept;         // of a damaged store: every row that could still be read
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
    const Rows rows = readRows(db).rows;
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
        const std::string why = error.empty() ? describe(db, rc) : error;
        run(db, "ROLLBACK");
        a.error =
            "its table is of the wrong shape (" + problem + ") and rebuilding it failed: " + why;
        return rc;
    }
    a.rebuilt = "has a table of the wrong shape (" + problem + "); rebuilt it with its " +
                std::to_string(rows.size()) +
                (rows.size() == 1 ? " readable entry" : " readable entries") +
                " and kept the original as " + aside;
    return SQLITE_OK;
}

Attempt tryOpen(const std::string& path, std::chrono::milliseconds wait, const std::string& vfs) {
    Attempt a;
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    int rc = sqlite3_open_v2(path.c_str(), &db, flags, vfsName(vfs));
    auto fail = [&](int code, std::string why = {}) {
        a.fault = faultOf(code, db ? sqlite3_system_errno(db) : 0);
        if (a.fault == Fault::None) a.fault = Fault::Other;
        if (a.error.empty()) a.error = why.empty() ? describe(db, code) : why;
        if (a.fault == Fault::Damaged && db) a.kept = readRows(db);
        sqlite3_close_v2(db);
        a.db = nullptr;
        return a;
    };
    if (rc != SQLITE_OK) return fail(rc);
    // A store that turns out damaged, unreadable or not ours keeps its journal as it is.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db, static_cast<int>(wait.count()));
    // Sorts, statement journals and rebuilds stay in memory, never in a shared temporary folder.
    run(db, "PRAGMA temp_store=MEMORY");
    if (sqlite3_db_readonly(db, "main") == 1)
        return fail(SQLITE_READONLY, "the file cannot be written");
    if ((rc = run(db, "SELECT count(*) FROM sqlite_master", &a.error)) != SQLITE_OK)
        return fail(rc);
    // Nothing is written before this: another program's database is left exactly as it is.
    if (const std::string foreign = foreignTables(db); !foreign.empty()) {
        a.error = foreign;
        a.fault = Fault::NotOurs;
        sqlite3_close_v2(db);
        return a;
    }
    {
        Stmt qc(db, "PRAGMA quick_check");
        if (!qc) return fail(sqlite3_errcode(db));
        rc = sqlite3_step(qc.s);
        if (rc != SQLITE_ROW) return fail(sqlite3_errcode(db));
        if (qc.text(0) != "ok")
            return fail(SQLITE_CORRUPT, "integrity check failed: " + oneLine(qc.text(0)));
    }
    if ((rc = run(db, "PRAGMA journal_mode=WAL", &a.error)) != SQLITE_OK) return fail(rc);
    // FULL in WAL mode: one sync of the journal per commit, so a commit is durable when it
    // returns and no checkpoint is needed for that.
    if ((rc = run(db, "PRAGMA synchronous=FULL", &a.error)) != SQLITE_OK) return fail(rc);
    // Checkpoints wait for idle moments; only a journal grown to 16 MB without one (a tool
    // writing thousands of keys in a row) is folded in by the commit that passes it.
    run(db, "PRAGMA wal_autocheckpoint=4096");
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

// A store read without changing anything.
struct Snapshot {
    bool readable = false;
    bool damaged = false;
    std::string damage;   // what is damaged
    std::string error;    // why it cannot be read
    std::string foreign;  // another program's tables: nothing is read
    Reading reading;
};

Snapshot snapshotOf(const std::string& path, const std::string& vfs) {
    Snapshot s;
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
        int rc =
            sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, vfsName(vfs));
        std::string error;
        if (rc == SQLITE_OK) {
            sqlite3_busy_timeout(db, 1000);
            run(db, "PRAGMA temp_store=MEMORY");
            rc = run(db, "SELECT count(*) FROM sqlite_master", &error);
        }
        if (rc == SQLITE_OK) {
            s.readable = true;
            s.foreign = foreignTables(db);
            if (s.foreign.empty()) {
                Stmt qc(db, "PRAGMA quick_check");
                if (qc && sqlite3_step(qc.s) == SQLITE_ROW && qc.text(0) != "ok") {
                    s.damaged = true;
                    s.damage = "integrity check failed: " + oneLine(qc.text(0));
                }
                s.reading = readRows(db);
                if (!s.reading.complete && !s.damaged) {
                    s.damaged = true;
                    s.damage = s.reading.error;
                }
            }
            sqlite3_close_v2(db);
            return s;
        }
        if (faultOf(rc) == Fault::Damaged) {
            s.damaged = true;
            s.damage = error.empty() ? describe(db, rc) : error;
        }
        if (s.error.empty()) s.error = error.empty() ? describe(db, rc) : error;
        sqlite3_close_v2(db);
    }
    return s;
}

// Why this user cannot write an existing file, in plain words, and where the child's store is
// for the warning ("in a read-only folder", "read-only").
struct Access {
    std::string why;
    std::string place;
};
Access accessProblem(const std::string& path) {
    if (::access(path.c_str(), R_OK) != 0) return {std::strerror(errno), "unreadable"};
    if (::access(path.c_str(), W_OK) != 0)
        return {"the file is read-only: " + std::string(std::strerror(errno)), "read-only"};
    const fs::path folder = fs::absolute(path).parent_path();
    if (::access(folder.c_str(), W_OK) != 0)
        return {"its folder " + folder.string() + " is read-only: " + std::strerror(errno),
                "in a read-only folder"};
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

// Puts the rows into a fresh store as one transaction.
int fill(sqlite3* db, const Rows& rows, std::string& error) {
    int rc = run(db, "BEGIN IMMEDIATE", &error);
    for (const auto& [k, v] : rows)
        if (rc == SQLITE_OK) rc = bindAndStep(db, k, v);
    if (rc == SQLITE_OK) rc = run(db, "COMMIT", &error);
    if (rc != SQLITE_OK) {
        if (error.empty()) error = describe(db, rc);
        run(db, "ROLLBACK");
    }
    return rc;
}

}  // namespace

struct Preferences::Failure {
    bool diskFull = false;
    std::string detail;
};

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
    if (fs::is_symlink(path, ec) && !fs::exists(path, ec)) {
        // Following it would make a store wherever the link points.
        log.warning("Preferences path " + path + " is a link to " +
                    fs::read_symlink(path, ec).string() +
                    ", which does not exist; did not follow it: this run starts empty and "
                    "cannot be saved");
        return inMemory({});
    }
    if (fs::is_directory(path, ec)) {
        log.warning("Preferences path " + path +
                    " is a folder, not a store; left it alone: this run starts empty and cannot "
                    "be saved");
        return inMemory({});
    }
    const bool existed = fs::exists(path, ec);
    if (const auto parent = fs::path(path).parent_path(); !parent.empty())
        fs::create_directories(parent, ec);

    // Only what can be read, kept in memory: the stored stars still show.
    auto readOnly = [&](const Access& access) {
        const Snapshot s = snapshotOf(path, options.vfs);
        if (!s.foreign.empty()) {
            log.warning(head + " holds tables of another program (" + s.foreign +
                        "), so it is not a Lumora store and is left as it is: this run starts "
                        "empty and cannot be saved");
            return inMemory({});
        }
        const std::size_t n = s.reading.rows.size();
        if (s.damaged) {
            log.warning(head + " is damaged and " + access.place + ": " + shows(n, true) + " (" +
                        s.damage + "; " + access.why + ")");
            return inMemory(s.reading.rows);
        }
        if (s.readable) {
            log.warning(head + " cannot be written (" + access.why + "): " + shows(n, false));
            return inMemory(s.reading.rows);
        }
        log.warning(head + " cannot be read (" + access.why + "; " + s.error +
                    "); left it as it is: this run starts empty and cannot be saved");
        return inMemory({});
    };
    if (options.readOnly) {
        if (existed) return readOnly({"opened read-only", "opened read-only"});
        log.warning(head +
                    " does not exist and is not made (opened read-only): this run starts empty "
                    "and cannot be saved");
        return inMemory({});
    }

    const auto deadline = std::chrono::steady_clock::now() + options.busyWait;
    Attempt a;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        a = tryOpen(path, std::max(left, std::chrono::milliseconds(0)), options.vfs);
        if (a.fault != Fault::Busy || left.count() <= 0) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (a.db) {
        if (!a.rebuilt.empty()) log.warning(head + " " + a.rebuilt);
        sqlite3_busy_timeout(a.db, static_cast<int>(options.busyWait.count()));
        return std::unique_ptr<Preferences>(new Preferences(a.db, path, log, true));
    }

    switch (a.fault) {
        case Fault::NotOurs:
            log.warning(head + " holds tables of another program (" + a.error +
                        "), so it is not a Lumora store and is left as it is: this run starts "
                        "empty and cannot be saved");
            return inMemory({});
        case Fault::Busy: {
            const Snapshot s = snapshotOf(path, options.vfs);
            const Rows rows = s.foreign.empty() ? s.reading.rows : Rows{};
            log.warning(head + " is in use by another program (" + a.error + ") after waiting " +
                        std::to_string(options.busyWait.count()) +
                        " ms: " + shows(rows.size(), s.damaged));
            return inMemory(rows);
        }
        case Fault::Full: {
            const Snapshot s = snapshotOf(path, options.vfs);
            const Rows rows = s.foreign.empty() ? s.reading.rows : Rows{};
            log.warning(head + ": the disk is full: this run's progress cannot be saved (" +
                        a.error + "); " +
                        (rows.empty() ? "it starts empty" : "the stored progress is shown"));
            return inMemory(rows);
        }
        case Fault::NoAccess:
            if (!existed && !fs::exists(path, ec)) {
                log.warning(head + " cannot be created (" + creationProblem(path, a.error) +
                            "): this run starts empty and cannot be saved");
                return inMemory({});
            }
            {
                Access access = accessProblem(path);
                if (access.why.empty()) access = {a.error, "cannot be written"};
                return readOnly(access);
            }
        case Fault::Damaged:
            break;
        default: {
            const Snapshot s = snapshotOf(path, options.vfs);
            const Rows rows = s.foreign.empty() ? s.reading.rows : Rows{};
            log.warning(head + " cannot be used (" + a.error +
                        "); left it as it is: " + shows(rows.size(), s.damaged));
            return inMemory(rows);
        }
    }

    // Damaged: what can still be read goes into a fresh store; the file and its journal go
    // aside together, under one new name.
    const Rows& kept = a.kept.rows;
    if (const Access access = accessProblem(path); !access.why.empty()) {
        log.warning(head + " is damaged and " + access.place + ": " + shows(kept.size(), true) +
                    " (" + a.error + "; " + access.why + ")");
        return inMemory(kept);
    }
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
                    moveError + "); left it as it is: " + shows(kept.size(), true));
        return inMemory(kept);
    }
    const std::string where = aside + (moved.size() > 1 ? " (with its journal)" : "");
    Attempt fresh = tryOpen(path, options.busyWait, options.vfs);
    std::string fillError;
    if (fresh.db && fill(fresh.db, kept, fillError) != SQLITE_OK) {
        sqlite3_close_v2(fresh.db);
        fresh.db = nullptr;
        fresh.error = fillError;
    }
    if (!fresh.db) {
        log.warning(head + " is damaged (" + a.error + "); moved it to " + where +
                    ", but a fresh store cannot be started (" + fresh.error +
                    "): " + shows(kept.size(), true));
        return inMemory(kept);
    }
    if (kept.empty())
        log.warning(head + " is damaged (" + a.error +
                    ") and nothing in it could be read; moved it to " + where +
                    " and started a fresh, empty one: this run starts empty and saves as usual");
    else
        log.warning(head + " is damaged (" + a.error + "); kept the " + entries(kept.size()) +
                    " that could still be read in a fresh store, which saves as usual, and moved "
                    "the damaged "
                    "copy to " +
                    where);
    return std::unique_ptr<Preferences>(new Preferences(fresh.db, path, log, true));
}

std::unique_ptr<Preferences> Preferences::openInMemory(Log& log) {
    return std::unique_ptr<Preferences>(new Preferences(memoryStore({}), ":memory:", log, false));
}

Preferences::Preferences(sqlite3* db, std::string path, Log& log, bool persistent)
    : db_(db), path_(std::move(path)), log_(log), persistent_(persistent) {}

Preferences::~Preferences() {
    if (!db_) return;
    if (transactionOpen_) {
        transactionDepth_ = 1;
        endTransaction();
    }
    if (persistent_) run(db_, "PRAGMA wal_checkpoint(TRUNCATE)");
    sqlite3_close_v2(db_);
}

Preferences::Failure Preferences::failure(int rc) const {
    const int errnoNow = errno;
    // What the system said: SQLite keeps it for some failures only; a failed sync of the journal
    // at commit leaves it with the journal file, and a shared-memory file that cannot grow only
    // in errno.
    int osError = db_ ? sqlite3_system_errno(db_) : 0;
    sqlite3_file* journal = nullptr;
    if (osError == 0 && db_ &&
        sqlite3_file_control(db_, "main", SQLITE_FCNTL_JOURNAL_POINTER, &journal) == SQLITE_OK &&
        journal && journal->pMethods)
        journal->pMethods->xFileControl(journal, SQLITE_FCNTL_LAST_ERRNO, &osError);
    if (osError == 0 && db_) sqlite3_file_control(db_, "main", SQLITE_FCNTL_LAST_ERRNO, &osError);
    if (osError == 0 && (errnoNow == ENOSPC || errnoNow == EDQUOT)) osError = errnoNow;
    Failure f;
    f.diskFull = faultOf(rc, osError) == Fault::Full;
    f.detail = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    if (osError != 0 && (rc & 0xff) == SQLITE_IOERR)
        f.detail += ": " + std::string(std::strerror(osError));
    return f;
}

void Preferences::keepInMemory(const Failure& why, std::vector<Change> replay) {
    // What the file holds as committed, then every change of this run it did not take: the
    // child sees everything it did, whatever SQLite rolled back.
    if (db_ && !sqlite3_get_autocommit(db_)) run(db_, "ROLLBACK");
    transactionOpen_ = false;
    pending_.clear();
    if (why.diskFull)
        log_.warning("Preferences file " + path_ +
                     ": the disk is full: this run's progress cannot be saved (" + why.detail +
                     "); it stays on screen until the game closes, and what was saved before is "
                     "kept");
    else
        log_.warning("Preferences file " + path_ + " cannot be saved (" + why.detail +
                     "): from now on this run's progress is kept in memory only, shown until the "
                     "game closes but not saved");
    sqlite3* mem = memoryStore(db_ ? readRows(db_).rows : Rows{});
    sqlite3_close_v2(db_);
    db_ = mem;
    persistent_ = false;
    for (const Change& c : replay) apply(c);
}

int Preferences::apply(const Change& c) {
    if (!db_) return SQLITE_MISUSE;
    switch (c.kind) {
        case Change::Set:
            return bindAndStep(db_, c.key, c.value);
        case Change::Delete: {
            Stmt st(db_, "DELETE FROM prefs WHERE key = ?");
            if (!st) return sqlite3_errcode(db_);
            st.bind(1, c.key);
            return sqlite3_step(st.s) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db_);
        }
        case Change::DeleteAll:
            return run(db_, "DELETE FROM prefs");
    }
    return SQLITE_MISUSE;
}

void Preferences::change(const Change& c) {
    if (!persistent_) {
        apply(c);
        return;
    }
    if (observer_) observer_(c, false);
    if (transactionOpen_) pending_.push_back(c);
    const int rc = apply(c);
    if (rc == SQLITE_OK) {
        if (transactionOpen_) return;  // reported as committed with the transaction
        committedSinceCheckpoint_ = true;
        if (observer_) observer_(c, true);
        return;
    }
    // Said once; from here on what the child sees and what is read back still agree.
    keepInMemory(failure(rc), transactionOpen_ ? pending_ : std::vector<Change>{c});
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
    if (!committedSinceCheckpoint_ && journalReady_) return;
    // PASSIVE: a checkpoint that must wait is no loss, every change is already in the journal.
    int logged = -1, folded = -1;
    if (sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logged, &folded) !=
        SQLITE_OK)
        return;
    committedSinceCheckpoint_ = false;
    journalReady_ = false;
    if (logged < 0 || logged != folded) return;
    // The next commit would start the journal again from its beginning, which costs a second
    // sync (of its header). A commit of nothing but the unchanged schema cookie does that now,
    // while nothing waits, so the child's next save syncs once.
    Stmt st(db_, "PRAGMA user_version");
    if (!st || sqlite3_step(st.s) != SQLITE_ROW) return;
    const int version = sqlite3_column_int(st.s, 0);
    journalReady_ = run(db_, "PRAGMA user_version = " + std::to_string(version)) == SQLITE_OK;
}

void Preferences::beginTransaction() {
    if (transactionDepth_++ > 0 || !db_ || !persistent_) return;
    const int rc = run(db_, "BEGIN IMMEDIATE");
    if (rc == SQLITE_OK) {
        transactionOpen_ = true;
        pending_.clear();
        return;
    }
    keepInMemory(failure(rc), {});
}

void Preferences::endTransaction() {
    if (transactionDepth_ > 0) --transactionDepth_;
    if (transactionDepth_ > 0 || !db_ || !transactionOpen_) return;
    const int rc = run(db_, "COMMIT");
    if (rc == SQLITE_OK) {
        transactionOpen_ = false;
        committedSinceCheckpoint_ = true;
        std::vector<Change> done;
        done.swap(pending_);
        if (observer_)
            for (const Change& c : done) observer_(c, true);
        return;
    }
    keepInMemory(failure(rc), pending_);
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
    return readRows(db_).rows;
}

}  // namespace engine
