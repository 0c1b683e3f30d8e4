#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

struct sqlite3;

namespace engine {

class Log;

// Stored preferences: integers and strings by key in one SQLite file. Every set is committed
// at once; save() also checkpoints the journal into the main file.
class Preferences {
  public:
    using Value = std::variant<int, std::string>;

    // A file that is not a readable store is moved aside ("<file>.unreadable-<time>") and a
    // fresh store is started, with a warning.
    static std::unique_ptr<Preferences> open(const std::string& path, Log& log);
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
    void save();
    std::map<std::string, Value> all() const;
    const std::string& path() const { return path_; }
    // Called after every write that reached the file (the browser build then copies the file
    // to the browser's persistent storage).
    void setWriteListener(std::function<void()> listener) { onWrite_ = std::move(listener); }

  private:
    Preferences(sqlite3* db, std::string path, Log& log);
    static sqlite3* tryOpen(const std::string& path, std::string& error);
    bool exec(const char* sql) const;
    void set(const std::string& key, const Value& v);
    void written() const {
        if (onWrite_) onWrite_();
    }

    sqlite3* db_;
    std::string path_;
    Log& log_;
    std::function<void()> onWrite_;
};

}  // namespace engine
