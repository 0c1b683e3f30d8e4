#include "engine/prefs/preferences.h"

#include <sqlite3.h>

#include <chrono>
#include <filesystem>

#include "engine/core/recorder.h"

namespace engine {

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, "
    "int_value INTEGER, text_value TEXT)";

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
};

}  // namespace

sqlite3* Preferences::tryOpen(const std::string& path, std::string& error) {
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        error = db ? sqlite3_errmsg(db) : "cannot open";
        sqlite3_close(db);
        return nullptr;
    }
    // Another process on the same file waits its turn instead of failing.
    sqlite3_busy_timeout(db, 2000);
    auto run = [&](const char* sql) {
        char* msg = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &msg) == SQLITE_OK) return true;
        error = msg ? msg : sqlite3_errmsg(db);
        sqlite3_free(msg);
        return false;
    };
    bool ok = run("PRAGMA journal_mode=WAL") && run("PRAGMA synchronous=NORMAL") && run(kSchema);
    if (ok) {
        // The table must have the columns this store writes.
        Stmt check(db, "SELECT key, int_value, text_value FROM prefs LIMIT 0");
        if (!check) {
            error = sqlite3_errmsg(db);
            ok = false;
        }
    }
    if (ok) {
        Stmt qc(db, "PRAGMA quick_check");
        if (!qc || sqlite3_step(qc.s) != SQLITE_ROW ||
            std::string(reinterpret_cast<const char*>(sqlite3_column_text(qc.s, 0))) != "ok") {
            error = "integrity check failed";
            ok = false;
        }
    }
    if (!ok) {
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

std::unique_ptr<Preferences> Preferences::open(const std::string& path, Log& log) {
    std::error_code ec;
    const auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    std::string error;
    if (sqlite3* db = tryOpen(path, error))
        return std::unique_ptr<Preferences>(new Preferences(db, path, log));

    const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    const std::string aside = path + ".unreadable-" + std::to_string(stamp);
    std::filesystem::rename(path, aside, ec);
    for (const char* suffix : {"-wal", "-shm"}) std::filesystem::remove(path + suffix, ec);
    log.warning("Preferences file " + path + " is not a readable store (" + error +
                "); moved it to " + aside + " and started a fresh one");
    std::string error2;
    if (sqlite3* db = tryOpen(path, error2))
        return std::unique_ptr<Preferences>(new Preferences(db, path, log));
    log.warning("Preferences file " + path + " cannot be created (" + error2 +
                "); progress is kept in memory only");
    return openInMemory(log);
}

std::unique_ptr<Preferences> Preferences::openInMemory(Log& log) {
    std::string error;
    sqlite3* db = tryOpen(":memory:", error);
    return std::unique_ptr<Preferences>(new Preferences(db, ":memory:", log));
}

Preferences::Preferences(sqlite3* db, std::string path, Log& log)
    : db_(db), path_(std::move(path)), log_(log) {}

Preferences::~Preferences() {
    if (db_) {
        exec("PRAGMA wal_checkpoint(TRUNCATE)");
        sqlite3_close(db_);
    }
}

bool Preferences::exec(const char* sql) const {
    if (!db_) return false;
    char* msg = nullptr;
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &msg);
    if (rc != SQLITE_OK) {
        log_.warning(std::string("Preferences: ") + (msg ? msg : sqlite3_errmsg(db_)));
        sqlite3_free(msg);
        return false;
    }
    return true;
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
    Stmt st(db_, "SELECT int_value FROM prefs WHERE key = ? AND int_value IS NOT NULL");
    if (!st) return std::nullopt;
    st.bind(1, key);
    if (sqlite3_step(st.s) != SQLITE_ROW) return std::nullopt;
    const sqlite3_int64 v = sqlite3_column_int64(st.s, 0);
    if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
    return static_cast<int>(v);
}

std::optional<std::string> Preferences::findString(const std::string& key) const {
    if (!db_) return std::nullopt;
    Stmt st(db_, "SELECT text_value FROM prefs WHERE key = ? AND text_value IS NOT NULL");
    if (!st) return std::nullopt;
    st.bind(1, key);
    if (sqlite3_step(st.s) != SQLITE_ROW) return std::nullopt;
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st.s, 0));
    return std::string(p ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(st.s, 0)));
}

void Preferences::set(const std::string& key, const Value& v) {
    if (!db_) return;
    Stmt st(db_,
            "INSERT INTO prefs (key, int_value, text_value) VALUES (?, ?, ?) "
            "ON CONFLICT(key) DO UPDATE SET int_value = excluded.int_value, "
            "text_value = excluded.text_value");
    if (!st) {
        log_.warning(std::string("Preferences: ") + sqlite3_errmsg(db_));
        return;
    }
    st.bind(1, key);
    if (const int* i = std::get_if<int>(&v)) {
        sqlite3_bind_int64(st.s, 2, *i);
        sqlite3_bind_null(st.s, 3);
    } else {
        sqlite3_bind_null(st.s, 2);
        st.bind(3, std::get<std::string>(v));
    }
    if (sqlite3_step(st.s) != SQLITE_DONE) {
        log_.warning("Preferences: cannot write " + key + ": " + sqlite3_errmsg(db_));
        return;
    }
    written();
}

void Preferences::setInt(const std::string& key, int value) {
    set(key, value);
}
void Preferences::setString(const std::string& key, const std::string& value) {
    set(key, value);
}

void Preferences::deleteKey(const std::string& key) {
    if (!db_) return;
    Stmt st(db_, "DELETE FROM prefs WHERE key = ?");
    if (!st) return;
    st.bind(1, key);
    if (sqlite3_step(st.s) == SQLITE_DONE) written();
}

void Preferences::deleteAll() {
    if (exec("DELETE FROM prefs")) written();
}

void Preferences::save() {
    if (!db_) return;
    sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr);
    written();
}

std::map<std::string, Preferences::Value> Preferences::all() const {
    std::map<std::string, Value> out;
    if (!db_) return out;
    Stmt st(db_, "SELECT key, int_value, text_value FROM prefs ORDER BY key");
    if (!st) return out;
    while (sqlite3_step(st.s) == SQLITE_ROW) {
        const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(st.s, 0));
        if (sqlite3_column_type(st.s, 1) != SQLITE_NULL)
            out[key] = static_cast<int>(sqlite3_column_int64(st.s, 1));
        else if (const auto* t = sqlite3_column_text(st.s, 2))
            out[key] = std::string(reinterpret_cast<const char*>(t));
    }
    return out;
}

}  // namespace engine
