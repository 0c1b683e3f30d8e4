#include "engine/prefs/preferences.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "engine/core/recorder.h"
#include "engine/core/stop_request.h"
#include "tests/support/scene_driver.h"

using engine::Log;
using engine::Preferences;
using engine::Recorder;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> warnings(const Recorder& rec) {
    std::vector<std::string> out;
    for (const auto& e : rec.ofType("log"))
        if (e.str("level") == "warning") out.push_back(e.str("text"));
    return out;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

// Names of the files in a folder other than the store itself and its journal.
std::vector<std::string> otherFiles(const fs::path& dir, const std::string& store) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string n = e.path().filename().string();
        if (n != store && n != store + "-wal" && n != store + "-shm") out.push_back(n);
    }
    return out;
}

std::string bytesOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs SQL on a file with a plain connection, the way another program or an old version would.
void sql(const std::string& file, const std::string& text) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* msg = nullptr;
    const int rc = sqlite3_exec(db, text.c_str(), nullptr, nullptr, &msg);
    EXPECT_EQ(rc, SQLITE_OK) << (msg ? msg : "") << " in " << text;
    sqlite3_free(msg);
    sqlite3_close(db);
}

bool runningAsRoot() {
    return ::geteuid() == 0;
}

// A child process that opens the file, takes an exclusive lock and holds it for `holdMs`.
// The constructor returns once the lock is held.
class LockHolder {
  public:
    // exclusive: nothing else may even read; otherwise only writers wait.
    LockHolder(const std::string& file, int holdMs, bool exclusive = true) {
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            sqlite3* db = nullptr;
            sqlite3_open(file.c_str(), &db);
            sqlite3_busy_timeout(db, 5000);
            sqlite3_exec(db,
                         exclusive ? "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                                     "SELECT count(*) FROM sqlite_master;"
                                   : "BEGIN IMMEDIATE; DELETE FROM prefs WHERE key = 'none';",
                         nullptr, nullptr, nullptr);
            const char ready = 1;
            (void)!::write(fds[1], &ready, 1);
            std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(db);
            ::_exit(0);
        }
        ::close(fds[1]);
        char ready = 0;
        (void)!::read(fds[0], &ready, 1);
        ::close(fds[0]);
    }
    ~LockHolder() { join(); }
    void join() {
        if (pid_ > 0) {
            int status = 0;
            ::waitpid(pid_, &status, 0);
            pid_ = -1;
        }
    }

  private:
    pid_t pid_ = -1;
};

// A store with a best score of 80 in the main file and 100 committed but still in the -wal, as a
// run killed before its checkpoint leaves it.
void storeWithPendingJournal(const std::string& file) {
    {
        Recorder r;
        Log l(r);
        auto p = Preferences::open(file, l);
        p->setInt("BestScoreLumoraJigsaw1", 80);
        p->save();
    }
    const pid_t child = ::fork();
    if (child == 0) {
        Recorder r;
        Log l(r);
        auto p = Preferences::open(file, l);
        p->setInt("BestScoreLumoraJigsaw1", 100);
        ::_exit(0);  // killed: no checkpoint, no close
    }
    int status = 0;
    ::waitpid(child, &status, 0);
}

}  // namespace

TEST(Preferences, ValuesSurviveAReopenAndWrongTypeReadsAsAbsent) {
    TempDir dir;
    Recorder rec;
    Log log(rec);
    const std::string file = dir.file("prefs.sqlite3");
    {
        auto p = Preferences::open(file, log);
        p->setInt("BestScoreLumoraJigsaw1", 70);
        p->setString("Shape-huruf1-Path-1-2", "1,0.5,0,1");
        p->setInt("GDPR", 123);
        p->deleteKey("GDPR");
    }  // no save(): every set is already committed
    auto p = Preferences::open(file, log);
    EXPECT_EQ(p->getInt("BestScoreLumoraJigsaw1"), 70);
    EXPECT_EQ(p->getString("Shape-huruf1-Path-1-2"), "1,0.5,0,1");
    EXPECT_FALSE(p->hasKey("GDPR"));
    EXPECT_EQ(p->findString("BestScoreLumoraJigsaw1"), std::nullopt);
    EXPECT_EQ(p->getInt("Shape-huruf1-Path-1-2", -1), -1);
    EXPECT_EQ(p->getInt("absent", 4), 4);
    p->setString("BestScoreLumoraJigsaw1", "now text");
    EXPECT_EQ(p->findInt("BestScoreLumoraJigsaw1"), std::nullopt);
    p->deleteAll();
    EXPECT_TRUE(p->all().empty());
    EXPECT_TRUE(rec.ofType("log").empty());
}

TEST(Preferences, DamagedFileIsMovedAsideWithItsJournalAndAFreshStoreStarts) {
    TempDir dir;
    Recorder rec;
    Log log(rec);
    const std::string file = dir.file("prefs.sqlite3");
    storeWithPendingJournal(file);
    ASSERT_TRUE(fs::exists(file + "-wal"));
    const std::string wal = bytesOf(file + "-wal");
    {
        // A fault of the disk fills the main file with something else.
        const auto size = fs::file_size(file);
        std::ofstream f(file, std::ios::binary | std::ios::trunc);
        for (std::uintmax_t i = 0; i < size; ++i) f.put("not a database "[i % 15]);
    }
    auto p = Preferences::open(file, log);
    EXPECT_FALSE(p->hasKey("BestScoreLumoraJigsaw1"));
    p->setInt("Lumora Initialized", 123);
    EXPECT_EQ(p->getInt("Lumora Initialized"), 123);
    EXPECT_TRUE(p->persistent());
    const auto w = warnings(rec);
    ASSERT_EQ(w.size(), 1u) << joined(w);
    EXPECT_NE(w[0].find("damaged"), std::string::npos) << w[0];
    EXPECT_NE(w[0].find("moved it to"), std::string::npos) << w[0];

    std::vector<std::string> asides;
    for (const auto& n : otherFiles(dir.path(), "prefs.sqlite3"))
        if (!n.ends_with("-wal") && !n.ends_with("-shm")) asides.push_back(n);
    ASSERT_EQ(asides.size(), 1u);
    const fs::path aside = dir.path() / asides[0];
    EXPECT_EQ(otherFiles(dir.path(), "prefs.sqlite3").size(),
              1u + fs::exists(aside.string() + "-wal") + fs::exists(aside.string() + "-shm"))
        << "the file and its journal go aside under one new name";
    EXPECT_NE(w[0].find(aside.string()), std::string::npos) << w[0];
    ASSERT_TRUE(fs::exists(aside.string() + "-wal"));
    EXPECT_EQ(bytesOf(aside.string() + "-wal"), wal) << "the committed 100 is kept beside it";
}

TEST(Preferences, AStoreHeldByAnotherProgramIsWaitedForNotMovedAside) {
    TempDir dir;
    Recorder rec;
    Log log(rec);
    const std::string file = dir.file("prefs.sqlite3");
    Preferences::open(file, log)->setInt("BestScoreLumoraTebakSuara1", 90);
    {
        LockHolder holder(file, 3000);
        auto p = Preferences::open(file, log);
        EXPECT_EQ(p->getInt("BestScoreLumoraTebakSuara1"), 90);
        EXPECT_TRUE(p->persistent());
        p->setInt("GDPR", 123);
    }
    EXPECT_TRUE(warnings(rec).empty()) << joined(warnings(rec));
    EXPECT_TRUE(otherFiles(dir.path(), "prefs.sqlite3").empty());
    auto again = Preferences::open(file, log);
    EXPECT_EQ(again->getInt("BestScoreLumoraTebakSuara1"), 90);
    EXPECT_EQ(again->getInt("GDPR"), 123);
}

TEST(Preferences, AFolderAtThePathIsLeftAloneAndTheRunKeepsItsProgressInMemory) {
    TempDir dir;
    Recorder rec;
    Log log(rec);
    const std::string file = dir.file("prefs.sqlite3");
    fs::create_directories(fs::path(file) / "inside");
    auto p = Preferences::open(file, log);
    p->setInt("GDPR", 123);
    EXPECT_EQ(p->getInt("GDPR"), 123);
    EXPECT_FALSE(p->persistent());
    EXPECT_TRUE(fs::is_directory(fs::path(file) / "inside"));
    EXPECT_TRUE(otherFiles(dir.path(), "prefs.sqlite3").empty());
    const auto w = warnings(rec);
    ASSERT_EQ(w.size(), 1u) << joined(w);
    EXPECT_NE(w[0].find("is a folder"), std::string::npos) << w[0];
    EXPECT_EQ(w[0].find("moved"), std::string::npos) << w[0];
}

TEST(Preferences, AStoreThatCannotBeCreatedSaysSoAndClaimsNoMove) {
    TempDir dir;
    Recorder rec;
    Log log(rec);
    std::ofstream(dir.file("plain")) << "a regular file where a folder should be";
    const std::string file = dir.file("plain") + "/prefs.sqlite3";
    auto p = Preferences::open(file, log);
    p->setInt("GDPR", 123);
    EXPECT_EQ(p->getInt("GDPR"), 123);
    EXPECT_FALSE(p->persistent());
    const auto w = warnings(rec);
    ASSERT_EQ(w.size(), 1u) << joined(w);
    EXPECT_NE(w[0].find("cannot be created"), std::string::npos) << w[0];
    EXPECT_EQ(w[0].find("moved"), std::string::npos) << w[0];
    EXPECT_NE(w[0].find("memory"), std::string::npos) << w[0];
}

TEST(Preferences, AStoreThisUserCannotReadIsNeitherMovedNorReplaced) {
    if (runningAsRoot()) GTEST_SKIP() << "root reads a file of mode 000";
    TempDir dir;
    Recorder rec;
    Log log(rec);
    const std::string file = dir.file("prefs.sqlite3");
    storeWithPendingJournal(file);
    const std::string before = bytesOf(file);
    const std::string wal = bytesOf(file + "-wal");
    ::chmod(file.c_str(), 0);
    {
        auto p = Preferences::open(file, log);
        p->setInt("GDPR", 123);
        EXPECT_EQ(p->getInt("GDPR"), 123);
        EXPECT_FALSE(p->persistent());
    }
    ::chmod(file.c_str(), 0644);
    const auto w = warnings(rec);
    ASSERT_EQ(w.size(), 1u) << joined(w);
    EXPECT_NE(w[0].find("cannot be read"), std::string::npos) << w[0];
    EXPECT_EQ(w[0].find("moved"), std::string::npos) << w[0];
    EXPECT_TRUE(otherFiles(dir.path(), "prefs.sqlite3").empty());
    EXPECT_EQ(bytesOf(file), before);
    EXPECT_EQ(bytesOf(file + "-wal"), wal);
    // Readable again, the committed value of the journal is read.
    EXPECT_EQ(Preferences::open(file, log)->getInt("BestScoreLumoraJigsaw1"), 100);
}

TEST(Preferences, AStoreThatCannotBeWrittenIsReadAndTheRunKeepsItsChangesInMemory) {
    if (runningAsRoot()) GTEST_SKIP() << "root writes a read-only file and folder";
    for (const bool folderReadOnly : {false, true}) {
        SCOPED_TRACE(folderReadOnly ? "read-only folder" : "read-only file");
        TempDir dir;
        Recorder rec;
        Log log(rec);
        const fs::path sub = dir.path() / "data";
        fs::create_directories(sub);
        const std::string file = (sub / "prefs.sqlite3").string();
        Preferences::open(file, log)->setInt("Shape-huruf0-Stars", 3);
        const std::string before = bytesOf(file);
        ::chmod(folderReadOnly ? sub.c_str() : file.c_str(), folderReadOnly ? 0555 : 0444);
        {
            auto p = Preferences::open(file, log);
            EXPECT_EQ(p->getInt("Shape-huruf0-Stars"), 3) << "the child's stars still show";
            p->setInt("Shape-huruf0-Stars", 1);
            p->setInt("Shape-huruf1-Stars", 2);
            EXPECT_EQ(p->getInt("Shape-huruf0-Stars"), 1);
            EXPECT_EQ(p->all().size(), 2u);
            EXPECT_FALSE(p->persistent());
        }
        ::chmod(sub.c_str(), 0755);
        ::chmod(file.c_str(), 0644);
        const auto w = warnings(rec);
        ASSERT_EQ(w.size(), 1u) << joined(w);
        EXPECT_NE(w[0].find("cannot be saved"), std::string::npos) << w[0];
        EXPECT_EQ(bytesOf(file), before);
        EXPECT_TRUE(otherFiles(sub, "prefs.sqlite3").empty());
    }
}

TEST(Preferences, ATableOfTheWrongShapeIsRebuiltWithItsRowsAndTheOriginalKeptAside) {
    struct Case {
        const char* name;
        const char* schema;
        const char* after = "";
    };
    const Case cases[] = {
        {"no key", "CREATE TABLE prefs (key TEXT, int_value INTEGER, text_value TEXT);"},
        {"unique but not the primary key",
         "CREATE TABLE prefs (id INTEGER PRIMARY KEY, key TEXT UNIQUE, int_value INTEGER, "
         "text_value TEXT);"},
        {"a view",
         "CREATE TABLE real_prefs (key TEXT PRIMARY KEY, int_value INTEGER, text_value TEXT);"
         "CREATE VIEW prefs AS SELECT key, int_value, text_value FROM real_prefs;"},
        {"a trigger that ignores writes",
         "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, text_value TEXT);",
         "CREATE TRIGGER keep BEFORE UPDATE ON prefs BEGIN SELECT RAISE(IGNORE); END;"
         "CREATE TRIGGER keep2 BEFORE INSERT ON prefs WHEN NEW.key <> 'BestScoreLumoraJigsaw1' "
         "BEGIN SELECT RAISE(IGNORE); END;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        Recorder rec;
        Log log(rec);
        const std::string file = dir.file("prefs.sqlite3");
        const std::string table = std::string(c.name) == "a view" ? "real_prefs" : "prefs";
        sql(file, std::string(c.schema) + "INSERT INTO " + table +
                      " (key, int_value, text_value) VALUES ('BestScoreLumoraJigsaw1', 80, NULL),"
                      " ('Shape-huruf0-Path-1-2', NULL, '1,0,0,1');" +
                      c.after);
        {
            auto p = Preferences::open(file, log);
            EXPECT_TRUE(p->persistent());
            EXPECT_EQ(p->getInt("BestScoreLumoraJigsaw1"), 80);
            EXPECT_EQ(p->getString("Shape-huruf0-Path-1-2"), "1,0,0,1");
            p->setInt("BestScoreLumoraJigsaw1", 100);
            p->setInt("GDPR", 123);
            EXPECT_EQ(p->getInt("BestScoreLumoraJigsaw1"), 100);
        }
        const auto w = warnings(rec);
        ASSERT_EQ(w.size(), 1u) << joined(w);
        EXPECT_NE(w[0].find("rebuilt"), std::string::npos) << w[0];
        const auto others = otherFiles(dir.path(), "prefs.sqlite3");
        ASSERT_EQ(others.size(), 1u) << "the original, kept aside";
        EXPECT_NE(w[0].find(others[0]), std::string::npos) << w[0];
        auto p = Preferences::open(file, log);
        EXPECT_EQ(p->getInt("BestScoreLumoraJigsaw1"), 100) << "what the child saw is stored";
        EXPECT_EQ(p->getInt("GDPR"), 123);
        EXPECT_EQ(p->all().size(), 3u);
        EXPECT_EQ(warnings(rec).size(), 1u) << "a rebuilt store opens quietly";
    }
}

TEST(Preferences, RowsWithoutAKeyOrAValueAreLeftOut) {
    TempDir dir;
    Recorder rec;
    Log log(rec);
    const std::string file = dir.file("prefs.sqlite3");
    // A primary key of text allows NULL in SQLite; an old writer left such rows behind.
    sql(file,
        "CREATE TABLE prefs (key TEXT PRIMARY KEY, int_value INTEGER, text_value TEXT);"
        "INSERT INTO prefs VALUES (NULL, 5, NULL), ('GDPR', 123, NULL), ('empty', NULL, NULL),"
        " ('huge', 99999999999, NULL), (x'6869', 1, NULL);");
    auto p = Preferences::open(file, log);
    const auto all = p->all();
    EXPECT_EQ(all.size(), 1u);
    EXPECT_EQ(all.count("GDPR"), 1u);
    EXPECT_EQ(p->findInt("huge"), std::nullopt);
}

TEST(Preferences, TwoProcessesWritingOneFileKeepEveryValue) {
    TempDir dir;
    const std::string file = dir.file("prefs.sqlite3");
    Recorder rec;
    Log log(rec);
    Preferences::open(file, log);  // create it before the writers race
    pid_t child = fork();
    ASSERT_GE(child, 0);
    const bool isChild = child == 0;
    {
        Recorder r;
        Log l(r);
        auto p = Preferences::open(file, l);
        for (int i = 0; i < 200; ++i)
            p->setInt((isChild ? "child-" : "parent-") + std::to_string(i), i);
        p->save();
    }
    if (isChild) _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    auto p = Preferences::open(file, log);
    EXPECT_EQ(p->all().size(), 400u);
    EXPECT_EQ(p->getInt("child-199"), 199);
    EXPECT_EQ(p->getInt("parent-199"), 199);
}

TEST(Preferences, AStoreHeldTooLongIsUsedFromMemoryAndLeftAsItIs) {
    TempDir dir;
    Recorder rec;
    Log log(rec);
    const std::string file = dir.file("prefs.sqlite3");
    Preferences::open(file, log)->setInt("BestScoreLumoraTebakSuara1", 90);
    const std::string before = bytesOf(file);
    {
        LockHolder holder(file, 1500);
        Preferences::OpenOptions o;
        o.busyWait = std::chrono::milliseconds(200);
        auto p = Preferences::open(file, log, o);
        EXPECT_FALSE(p->persistent());
        p->setInt("GDPR", 123);
        EXPECT_EQ(p->getInt("GDPR"), 123);
    }
    const auto w = warnings(rec);
    ASSERT_EQ(w.size(), 1u) << joined(w);
    EXPECT_NE(w[0].find("in use by another program"), std::string::npos) << w[0];
    EXPECT_EQ(w[0].find("moved"), std::string::npos) << w[0];
    EXPECT_TRUE(otherFiles(dir.path(), "prefs.sqlite3").empty());
    EXPECT_EQ(bytesOf(file), before);
    auto again = Preferences::open(file, log);
    EXPECT_EQ(again->getInt("BestScoreLumoraTebakSuara1"), 90);
    EXPECT_FALSE(again->hasKey("GDPR"));
}

// Also covers, for a run as root, what a file that cannot be written does to the store.
TEST(Preferences, AStoreOpenedReadOnlyShowsItsValuesAndKeepsChangesInMemory) {
    TempDir dir;
    Recorder rec;
    Log log(rec);
    const std::string file = dir.file("prefs.sqlite3");
    storeWithPendingJournal(file);
    Preferences::OpenOptions o;
    o.readOnly = true;
    {
        auto p = Preferences::open(file, log, o);
        EXPECT_FALSE(p->persistent());
        EXPECT_EQ(p->getInt("BestScoreLumoraJigsaw1"), 100) << "the journal's value is read";
        p->setInt("BestScoreLumoraJigsaw1", 40);
        p->setString("Shape-huruf0-Path-1-2", "1,0,0,1");
        p->deleteAll();
        p->setInt("GDPR", 123);
        EXPECT_EQ(p->all().size(), 1u);
        EXPECT_FALSE(p->hasKey("BestScoreLumoraJigsaw1"));
    }
    const auto w = warnings(rec);
    ASSERT_EQ(w.size(), 1u) << joined(w);
    EXPECT_NE(w[0].find("cannot be saved"), std::string::npos) << w[0];
    auto p = Preferences::open(file, log);
    EXPECT_EQ(p->getInt("BestScoreLumoraJigsaw1"), 100);
    EXPECT_FALSE(p->hasKey("GDPR"));
}

TEST(Preferences, AFailedWriteIsSaidOnceAndTheRunKeepsWhatTheChildSees) {
    TempDir dir;
    Recorder rec;
    Log log(rec);
    const std::string file = dir.file("prefs.sqlite3");
    Preferences::OpenOptions o;
    o.busyWait = std::chrono::milliseconds(200);
    auto p = Preferences::open(file, log, o);
    p->setInt("BestScoreLumoraJigsaw1", 80);
    std::vector<std::pair<std::string, bool>> seen;
    p->setObserver(
        [&](const Preferences::Change& c, bool committed) { seen.emplace_back(c.key, committed); });
    {
        LockHolder holder(file, 1500, false);
        p->setInt("BestScoreLumoraJigsaw1", 100);
        p->setInt("GDPR", 123);
        p->deleteKey("absent");
        EXPECT_FALSE(p->persistent());
        EXPECT_EQ(p->getInt("BestScoreLumoraJigsaw1"), 100);
        EXPECT_EQ(p->getInt("GDPR"), 123);
        EXPECT_EQ(p->all().size(), 2u);
    }
    const auto w = warnings(rec);
    ASSERT_EQ(w.size(), 1u) << joined(w);
    EXPECT_NE(w[0].find("cannot be saved"), std::string::npos) << w[0];
    EXPECT_NE(w[0].find("memory"), std::string::npos) << w[0];
    // The one change tried on the file was never reported as committed.
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, bool>>{{"BestScoreLumoraJigsaw1", false}}));
    p.reset();
    EXPECT_EQ(Preferences::open(file, log)->getInt("BestScoreLumoraJigsaw1"), 80);
}

TEST(Preferences, AWriteWaitingForABusyStoreGivesUpOnceTheProgramIsAskedToStop) {
    TempDir dir;
    Recorder rec;
    Log log(rec);
    const std::string file = dir.file("prefs.sqlite3");
    auto p = Preferences::open(file, log);  // waits 5 s for a busy store
    p->setInt("BestScoreLumoraJigsaw1", 80);
    LockHolder holder(file, 1500, false);
    std::thread stop([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        engine::StopRequest::set();
    });
    const auto start = std::chrono::steady_clock::now();
    p->setInt("BestScoreLumoraJigsaw1", 100);
    const auto waited = std::chrono::steady_clock::now() - start;
    stop.join();
    engine::StopRequest::clear();
    EXPECT_LT(waited, std::chrono::milliseconds(1000)) << "not the whole 5 s, nor the 1.5 s held";
    EXPECT_EQ(p->getInt("BestScoreLumoraJigsaw1"), 100) << "the run keeps what the child sees";
    holder.join();
    p.reset();
    EXPECT_EQ(Preferences::open(file, log)->getInt("BestScoreLumoraJigsaw1"), 80)
        << "the store is as it was";
}
