/*
 * Checks a key-value store kept in a SQLite file against reopening, locks, damage, foreign files,
 * missing permissions, kills and full disks. Tests prepare a file in a temporary folder, open it
 * with a log that writes to a Recorder, and compare the values, persistent(), the warnings and the
 * files left behind. Helpers fork a child where a test needs another lock holder, a process that
 * dies or a user who is not root. TestDisk sits between SQLite and the file; it counts writes and
 * syncs and injects faults once armed, so tests arm it after opening unless the opening itself is
 * tested.
 */
#include "engine/prefs/preferences.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "engine/core/recorder.h"
#include "engine/core/stop_request.h"
#include "tests/support/scene_driver.h"
#include "tests/support/test_disk.h"

using engine::Log;
using engine::Preferences;
using engine::Recorder;
using testing_support::TempDir;
using testing_support::TestDisk;
namespace fs = std::filesystem;

namespace {

// Tests compare the number of these lines as well as their text, because one problem should be
// told once and not at every later write.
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
        // The comparison is with the store's own name, so the -wal and -shm of a copy that was
        // moved aside are still reported.
        if (n != store && n != store + "-wal" && n != store + "-shm") out.push_back(n);
    }
    return out;
}

// A file that cannot be opened gives an empty string.
std::string bytesOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs SQL on a file with a plain connection, the way another program or an old version would.
void sql(const std::string& file, const std::string& text) {
    sqlite3* db = nullptr;
    // On failure ASSERT_EQ returns from this helper only, not from the test that called it.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* msg = nullptr;
    const int rc = sqlite3_exec(db, text.c_str(), nullptr, nullptr, &msg);
    EXPECT_EQ(rc, SQLITE_OK) << (msg ? msg : "") << " in " << text;
    // msg stays null when the SQL succeeds, and sqlite3_free takes null.
    sqlite3_free(msg);
    sqlite3_close(db);
}

// A child process that opens the file, takes an exclusive lock and holds it for `holdMs`.
// The constructor returns once the lock is held.
class LockHolder {
  public:
    // exclusive: nothing else may even read; otherwise only writers wait.
    LockHolder(const std::string& file, int holdMs, bool exclusive = true) {
        // The pipe carries one byte, written after the child has run its locking SQL; the parent
        // blocks on it, so a test cannot reach the store ahead of the child.
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            // Opened after the fork, because a SQLite connection must not be carried into a child
            // process.
            sqlite3* db = nullptr;
            sqlite3_open(file.c_str(), &db);
            sqlite3_busy_timeout(db, 5000);
            // With a write-ahead journal BEGIN EXCLUSIVE alone would still let others read; the
            // exclusive locking mode, set before the file is first used, shuts readers out as
            // well. The other variant takes just the write lock, and its DELETE names a key that
            // no test stores.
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
        // With the write end closed on this side, read also returns when the child dies before
        // sending its byte.
        char ready = 0;
        (void)!::read(fds[0], &ready, 1);
        ::close(fds[0]);
    }
    // Waits for the child, so at the end of a block that holds a LockHolder the lock is gone.
    ~LockHolder() { join(); }
    void join() {
        if (pid_ > 0) {
            int status = 0;
            ::waitpid(pid_, &status, 0);
            // Makes a second join, such as the destructor's after an explicit one, do nothing.
            pid_ = -1;
        }
    }

  private:
    // -1 means there is no child to wait for: pipe or fork failed, or join has already run.
    pid_t pid_ = -1;
};

// A store with a best score of 80 in the main file and 100 committed but still in the -wal, as a
// run killed before its checkpoint leaves it.
void storeWithPendingJournal(const std::string& file) {
    {
        // This first store is closed normally at the end of the block, which folds the 80 into the
        // main file and leaves the journal to the child's write.
        Recorder r;
        Log l(r);
        auto p = Preferences::open(file, l);
        p->setInt("BestScoreLumoraJigsaw1", 80);
        p->save();
    }
    // The child opens a connection of its own. Since _exit runs no destructors, p is never closed
    // and the 100 stays in the journal, although it is committed.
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

// A finished shape as the tracing screen saves it: its stars, the next shape's unlock and the
// colour of each of its three strokes, in one transaction.
constexpr const char* kCompletionKeys[] = {"Shape-huruf0-Stars", "Shape-huruf1-isLocked",
                                           "Shape-huruf0-Path-1-2", "Shape-huruf0-Path-2-3",
                                           "Shape-huruf0-Path-3-4"};

// The commit comes when t is destroyed on return, so t has to be declared before the first change.
// Inside a caller's transaction it would wait for that one to end.
void complete(Preferences& p, int stars, const std::string& colour, int locked) {
    Preferences::Transaction t(p);
    p.setInt(kCompletionKeys[0], stars);
    p.setInt(kCompletionKeys[1], locked);
    for (int i = 2; i < 5; ++i) p.setString(kCompletionKeys[i], colour);
}

// The rows besides the completion show whether a failed save harms its neighbours: 39 % 4 leaves 3
// stars at index 39, which completionInFile checks together with GDPR.
void oldState(Preferences& p) {
    complete(p, 1, "1,0,0,1", 1);
    for (int i = 0; i < 40; ++i) p.setInt("Shape-angka" + std::to_string(i) + "-Stars", i % 4);
    p.setInt("GDPR", 123);
}
// Differs from oldState in each of the five completion keys, so a mixture of the two can be told
// from both.
void newState(Preferences& p) {
    complete(p, 3, "0,0,1,1", 0);
}

// "old", "new", or what else the store holds of the completion.
std::string completionIn(Preferences& p) {
    const bool isOld = p.getInt(kCompletionKeys[0]) == 1 && p.getInt(kCompletionKeys[1]) == 1;
    const bool isNew = p.getInt(kCompletionKeys[0]) == 3 && p.getInt(kCompletionKeys[1]) == 0;
    std::string colours;
    // The three colours have to agree with each other and with the stars and the lock. Stars of 3
    // with one old colour, for example, fall through to the half text, which lists the values for
    // the failure message.
    bool allOld = true, allNew = true;
    for (int i = 2; i < 5; ++i) {
        const std::string c = p.getString(kCompletionKeys[i]);
        colours += c + " ";
        allOld = allOld && c == "1,0,0,1";
        allNew = allNew && c == "0,0,1,1";
    }
    if (isOld && allOld) return "old";
    if (isNew && allNew) return "new";
    return "half: stars " + std::to_string(p.getInt(kCompletionKeys[0])) + ", lock " +
           std::to_string(p.getInt(kCompletionKeys[1])) + ", colours " + colours;
}

// Reopens the store as the next run would and returns what it finds as text. Even one log line
// counts as a failure, because an interrupted commit has to be recovered quietly.
std::string completionInFile(const std::string& file) {
    Recorder r;
    Log l(r);
    auto p = Preferences::open(file, l);
    if (!r.ofType("log").empty()) return "opens with a warning: " + r.ofType("log")[0].str("text");
    // The unrelated rows are checked first, so a completion that looks right cannot hide that they
    // were lost.
    if (p->getInt("GDPR") != 123 || p->getInt("Shape-angka39-Stars") != 3)
        return "lost the other progress";
    return completionIn(*p);
}

// A store with the old completion, closed; put back before each trial.
struct OldStore {
    // Declared before the two paths, because their initialisers call it.
    TempDir dir;
    std::string file = dir.file("prefs.sqlite3");
    std::string copy = dir.file("old.copy");
    OldStore() {
        {
            Recorder r;
            Log l(r);
            // The store that open returns is a temporary, closed at the end of this statement.
            // That folds the journal into the main file, so copying this one file copies the whole
            // store.
            oldState(*Preferences::open(file, l));
        }
        fs::copy_file(file, copy);
    }
    // The journal files of the last trial go first: left beside the restored main file, they could
    // bring that trial's changes back. The error code makes it no failure when they are absent.
    void restore() const {
        std::error_code ec;
        fs::remove(file + "-wal", ec);
        fs::remove(file + "-shm", ec);
        fs::copy_file(copy, file, fs::copy_options::overwrite_existing);
    }
};

Preferences::OpenOptions throughTestDisk() {
    // The disk has to be registered before the open, because SQLite looks it up by the name given
    // in the options.
    TestDisk::install();
    Preferences::OpenOptions o;
    o.vfs = TestDisk::kName;
    return o;
}

// The writes and syncs the completion costs on the old store.
std::pair<int, int> completionCost(const OldStore& store) {
    store.restore();
    Recorder r;
    Log l(r);
    auto p = Preferences::open(store.file, l, throughTestDisk());
    // Armed after the open, so the counts start with the completion. They are read before p is
    // closed, which keeps the writes of closing out of them too. Callers use them as the upper
    // bounds of loops that fault the n-th write or sync.
    TestDisk::arm();
    newState(*p);
    return {TestDisk::writes(), TestDisk::syncs()};
}

// Runs `body` in a child process that ends with `_exit(0)`; the child's death by SIGKILL is
// what the plan is for. Returns how the child ended.
int inChild(const std::function<void()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        body();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // The raw wait status, to be read with WIFSIGNALED and WTERMSIG. A body that returns normally
    // shows up as a normal exit and not as a kill.
    return status;
}

// Runs `body` as a user who is not root (root writes where nobody else may), in a child; its
// lines come back. A run that is not root runs it in a child all the same.
std::vector<std::string> asPlainUser(const std::function<std::vector<std::string>()>& body) {
    int fds[2];
    if (::pipe(fds) != 0) return {"no pipe"};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        // The group changes before the user, since after setuid the process would no longer have
        // the right to change it. If either call fails the child sends nothing, and the caller
        // notices by the number of lines.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
        std::string out;
        // A newline ends each line on its way through the pipe, so a line that contained one would
        // come back as two.
        for (const auto& line : body()) out += line + "\n";
        (void)!::write(fds[1], out.data(), out.size());
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string in;
    char buf[4096];
    // Reads to the end before waiting for the child: once the pipe was full, the child would block
    // in write while the parent blocked in waitpid.
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
        in.append(buf, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    std::vector<std::string> lines;
    std::istringstream ss(in);
    for (std::string l; std::getline(ss, l);) lines.push_back(l);
    return lines;
}

// Hands a folder and everything in it to the plain user of asPlainUser, so that a run as root
// sees the store as its own user sees it: owned, but denied by its mode.
void giveToPlainUser(const fs::path& dir) {
    // Without root, asPlainUser keeps the current user, who owns the files already.
    if (::geteuid() != 0) return;
    (void)!::chown(dir.c_str(), 65534, 65534);
    for (const auto& e : fs::recursive_directory_iterator(dir))
        (void)!::lchown(e.path().c_str(), 65534, 65534);
}

// Overwrites one page of a closed store (its journal folded in) with other bytes.
void damagePage(const std::string& file, int page) {
    // Opening for both reading and writing keeps the rest of the file; writing alone would
    // truncate it.
    std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
    // SQLite counts pages from 1, so with pages of 4096 bytes page 1 starts at offset 0 and page 3
    // at 8192.
    f.seekp(static_cast<std::streamoff>(page - 1) * 4096);
    for (int i = 0; i < 4096; ++i) f.put(static_cast<char>(0xA5 ^ (i * 7)));
}

// Reads four bytes, highest first, as SQLite stores the numbers in its file header: 00 00 01 02
// gives 258. The cast keeps a byte above 127 from being taken as negative. The string must hold at
// least at + 4 bytes.
int readBigEndian(const std::string& bytes, std::size_t at) {
    int v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

// A store in a folder of its own, which a test makes read-only (the folder or the store) for
// the plain user of asPlainUser; the modes come back when it ends, so that the folder can go.
struct StoreInAFolder {
    // The order of the members matters: folder is built from dir, and file from folder.
    TempDir dir;
    fs::path folder = dir.path() / "data";
    std::string file = (folder / "prefs.sqlite3").string();
    StoreInAFolder() { fs::create_directories(folder); }
    // The body runs before dir is destroyed, while the folder can still be made writable; entries
    // cannot be removed from a folder its user may not write to.
    ~StoreInAFolder() { restoreModes(); }
    // The results of chmod are not looked at, so this may run twice, or before the store exists.
    void restoreModes() const {
        ::chmod(folder.c_str(), 0755);
        ::chmod(file.c_str(), 0644);
    }
    // What the folder holds besides the store and its journal.
    std::vector<std::string> otherFiles() const { return ::otherFiles(folder, "prefs.sqlite3"); }
};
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
    // The type belongs to the entry: a number read as text is absent, and a text read as a number
    // gives the caller's default.
    EXPECT_EQ(p->findString("BestScoreLumoraJigsaw1"), std::nullopt);
    EXPECT_EQ(p->getInt("Shape-huruf1-Path-1-2", -1), -1);
    EXPECT_EQ(p->getInt("absent", 4), 4);
    // Writing the other type replaces the entry, so the 70 must not show through beside the text.
    p->setString("BestScoreLumoraJigsaw1", "now text");
    EXPECT_EQ(p->findInt("BestScoreLumoraJigsaw1"), std::nullopt);
    p->deleteAll();
    EXPECT_TRUE(p->all().empty());
    // No line of any level, not merely no warning.
    EXPECT_TRUE(rec.ofType("log").empty());
}

TEST(Preferences, DamagedFileIsMovedAsideWithItsJournalAndAFreshStoreStarts) {
    TempDir dir;
    Recorder rec;
    Log log(rec);
    const std::string file = dir.file("prefs.sqlite3");
    storeWithPendingJournal(file);
    // Without a journal on disk the comparison at the end would prove nothing.
    ASSERT_TRUE(fs::exists(file + "-wal"));
    const std::string wal = bytesOf(file + "-wal");
    {
        // A fault of the disk fills the main file with something else.
        const auto size = fs::file_size(file);
        // The file keeps its old size, but neither a SQLite header nor a page of rows is left in
        // it.
        std::ofstream f(file, std::ios::binary | std::ios::trunc);
        for (std::uintmax_t i = 0; i < size; ++i) f.put("not a database "[i % 15]);
    }
    auto p = Preferences::open(file, log);
    // Neither the 80 nor the journal's 100 is offered as a value of the fresh store.
    EXPECT_FALSE(p->hasKey("BestScoreLumoraJigsaw1"));
    p->setInt("Lumora Initialized", 123);
    EXPECT_EQ(p->getInt("Lumora Initialized"), 123);
    EXPECT_TRUE(p->persistent());
    const auto w = warnings(rec);
    ASSERT_EQ(w.size(), 1u) << joined(w);
    EXPECT_NE(w[0].find("damaged"), std::string::npos) << w[0];
    EXPECT_NE(w[0].find("moved it to"), std::string::npos) << w[0];

    std::vector<std::string> asides;
    // Leaves the moved main file alone in the list, so that its new name can be used to look for
    // its journal.
    for (const auto& n : otherFiles(dir.path(), "prefs.sqlite3"))
        if (!n.ends_with("-wal") && !n.ends_with("-shm")) asides.push_back(n);
    ASSERT_EQ(asides.size(), 1u);
    const fs::path aside = dir.path() / asides[0];
    // Each exists adds 1 when true. With both journal files there the total is 3, and a file left
    // under any other name would exceed it.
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
        // The 3 s hold is shorter than the default wait of 5 s, so open has to block until the
        // child is done instead of falling back to memory.
        LockHolder holder(file, 3000);
        auto p = Preferences::open(file, log);
        EXPECT_EQ(p->getInt("BestScoreLumoraTebakSuara1"), 90);
        EXPECT_TRUE(p->persistent());
        p->setInt("GDPR", 123);
    }
    EXPECT_TRUE(warnings(rec).empty()) << joined(warnings(rec));
    EXPECT_TRUE(otherFiles(dir.path(), "prefs.sqlite3").empty());
    // Reopened to show that the value set after the wait reached the file.
    auto again = Preferences::open(file, log);
    EXPECT_EQ(again->getInt("BestScoreLumoraTebakSuara1"), 90);
    EXPECT_EQ(again->getInt("GDPR"), 123);
}

TEST(Preferences, AFolderAtThePathIsLeftAloneAndTheRunKeepsItsProgressInMemory) {
    TempDir dir;
    Recorder rec;
    Log log(rec);
    const std::string file = dir.file("prefs.sqlite3");
    // The inner folder would reveal it if the path had been emptied or replaced.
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
    // A path that leads through a regular file fails for every user. A folder without write
    // permission would not stop root.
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
    EXPECT_NE(w[0].find("this run starts empty and cannot be saved"), std::string::npos) << w[0];
}

TEST(Preferences, AStoreThisUserCannotReadIsNeitherMovedNorReplaced) {
    TempDir dir;
    Recorder rec;
    Log log(rec);
    const std::string file = dir.file("prefs.sqlite3");
    storeWithPendingJournal(file);
    const std::string before = bytesOf(file);
    const std::string wal = bytesOf(file + "-wal");
    // The plain user owns the store but is denied by its mode. Root would pass over the mode,
    // which is why the open below runs in asPlainUser.
    giveToPlainUser(dir.path());
    ::chmod(file.c_str(), 0);
    const auto lines = asPlainUser([&] {
        Recorder r;
        Log l(r);
        std::vector<std::string> out;
        {
            // p is closed before the warnings are collected, so a message given while closing
            // would be counted too.
            auto p = Preferences::open(file, l);
            p->setInt("GDPR", 123);
            out.push_back("GDPR " + std::to_string(p->getInt("GDPR")));
            out.push_back("persistent " + std::to_string(p->persistent()));
        }
        for (const auto& w : warnings(r)) out.push_back(w);
        return out;
    });
    ::chmod(file.c_str(), 0644);
    // Two values and exactly one warning.
    ASSERT_EQ(lines.size(), 3u) << "one warning: " << joined(lines);
    EXPECT_EQ(lines[0], "GDPR 123");
    EXPECT_EQ(lines[1], "persistent 0");
    EXPECT_NE(lines[2].find("cannot be read"), std::string::npos) << lines[2];
    EXPECT_EQ(lines[2].find("moved"), std::string::npos) << lines[2];
    // Neither a copy set aside nor a replacement appears, and the bytes of the store and of its
    // journal are unchanged.
    EXPECT_TRUE(otherFiles(dir.path(), "prefs.sqlite3").empty());
    EXPECT_EQ(bytesOf(file), before);
    EXPECT_EQ(bytesOf(file + "-wal"), wal);
    // Readable again, the committed value of the journal is read.
    EXPECT_EQ(Preferences::open(file, log)->getInt("BestScoreLumoraJigsaw1"), 100);
}

TEST(Preferences, AStoreThatCannotBeWrittenIsReadAndTheRunKeepsItsChangesInMemory) {
    // The two cases block different things: a read-only file refuses the data itself, while a
    // read-only folder refuses the journal files that SQLite creates beside a store it could
    // otherwise write.
    for (const bool folderReadOnly : {false, true}) {
        SCOPED_TRACE(folderReadOnly ? "read-only folder" : "read-only file");
        StoreInAFolder store;
        const std::string& file = store.file;
        Recorder rec;
        Log log(rec);
        Preferences::open(file, log)->setInt("Shape-huruf0-Stars", 3);
        const std::string before = bytesOf(file);
        giveToPlainUser(store.dir.path());
        ::chmod(folderReadOnly ? store.folder.c_str() : file.c_str(), folderReadOnly ? 0555 : 0444);
        const auto lines = asPlainUser([&] {
            Recorder r;
            Log l(r);
            std::vector<std::string> out;
            {
                auto p = Preferences::open(file, l);
                out.push_back("stars " + std::to_string(p->getInt("Shape-huruf0-Stars")));
                // Changes a stored value and adds a new one, so the memory copy has to hold the
                // file's rows as well as the run's own: two keys in the end.
                p->setInt("Shape-huruf0-Stars", 1);
                p->setInt("Shape-huruf1-Stars", 2);
                out.push_back("stars " + std::to_string(p->getInt("Shape-huruf0-Stars")));
                out.push_back("keys " + std::to_string(p->all().size()));
                out.push_back("persistent " + std::to_string(p->persistent()));
            }
            for (const auto& w : warnings(r)) out.push_back(w);
            return out;
        });
        store.restoreModes();
        ASSERT_EQ(lines.size(), 5u) << "one warning: " << joined(lines);
        EXPECT_EQ(lines[0], "stars 3") << "the child's stars still show";
        EXPECT_EQ(lines[1], "stars 1");
        EXPECT_EQ(lines[2], "keys 2");
        EXPECT_EQ(lines[3], "persistent 0");
        // The single warning comes last, after the four values.
        EXPECT_NE(lines[4].find("cannot be saved"), std::string::npos) << lines[4];
        EXPECT_TRUE(warnings(rec).empty()) << joined(warnings(rec));
        // The 1 star and the second key lived in memory only; the file still holds what it held
        // before.
        EXPECT_EQ(bytesOf(file), before);
        EXPECT_TRUE(store.otherFiles().empty());
    }
}

TEST(Preferences, ATableOfTheWrongShapeIsRebuiltWithItsRowsAndTheOriginalKeptAside) {
    struct Case {
        const char* name;
        const char* schema;
        // Run after the rows are inserted. The trigger case needs this order, because keep2 would
        // otherwise drop the second row.
        const char* after = "";
    };
    // The four stores hold the same two entries in a form that cannot be used as it is. A table
    // without a key accepts the same key twice, for example, a view takes no plain writes, and
    // RAISE(IGNORE) drops a write without reporting an error.
    const Case cases[] = {
        {"no key", "CREATE TABLE prefs (key TEXT, int_value INTEGER, text_value TEXT);"},
        {"unique but not the primary key",
         "CREATE TABLE prefs (id INTEGER PRIMARY KEY, key TEXT UNIQUE, int_value INTEGER, "
         "text_value TEXT);"},
        {"a view over itself",
         "CREATE VIEW prefs AS SELECT 'BestScoreLumoraJigsaw1' AS key, 80 AS int_value, NULL AS "
         "text_value UNION ALL SELECT 'Shape-huruf0-Path-1-2', NULL, '1,0,0,1';"},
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
        // The view brings its rows in its own definition, so nothing is inserted for it.
        const bool view = std::string(c.name) == "a view over itself";
        sql(file, std::string(c.schema) +
                      (view ? ""
                            : "INSERT INTO prefs (key, int_value, text_value) VALUES "
                              "('BestScoreLumoraJigsaw1', 80, NULL),"
                              " ('Shape-huruf0-Path-1-2', NULL, '1,0,0,1');") +
                      c.after);
        {
            auto p = Preferences::open(file, log);
            EXPECT_TRUE(p->persistent());
            EXPECT_EQ(p->getInt("BestScoreLumoraJigsaw1"), 80);
            EXPECT_EQ(p->getString("Shape-huruf0-Path-1-2"), "1,0,0,1");
            // Changes an old row and adds a new one. With the triggers still in place both writes
            // would vanish without an error, so the reopen below has to find them.
            p->setInt("BestScoreLumoraJigsaw1", 100);
            p->setInt("GDPR", 123);
            EXPECT_EQ(p->getInt("BestScoreLumoraJigsaw1"), 100);
        }
        const auto w = warnings(rec);
        ASSERT_EQ(w.size(), 1u) << joined(w);
        EXPECT_NE(w[0].find("rebuilt"), std::string::npos) << w[0];
        const auto others = otherFiles(dir.path(), "prefs.sqlite3");
        ASSERT_EQ(others.size(), 1u) << "the original, kept aside";
        // The warning has to name the copy, so that the user can find it.
        EXPECT_NE(w[0].find(others[0]), std::string::npos) << w[0];
        auto p = Preferences::open(file, log);
        EXPECT_EQ(p->getInt("BestScoreLumoraJigsaw1"), 100) << "what the child saw is stored";
        EXPECT_EQ(p->getInt("GDPR"), 123);
        // The two original entries and GDPR.
        EXPECT_EQ(p->all().size(), 3u);
        // The recorder is the one from the first open, so a count of 1 means that the second added
        // nothing.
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
    // Of the five rows only GDPR is usable: one has no key, one has no value, one holds
    // 99999999999, which is beyond a 32-bit int, and one has a blob as its key.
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
    // Forked while no connection is open; parent and child each open their own in the block below.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    const bool isChild = child == 0;
    {
        Recorder r;
        Log l(r);
        auto p = Preferences::open(file, l);
        // 200 separate commits on each side compete for the write lock. The prefixes keep the keys
        // apart, so a lost write shows as a total below 400.
        for (int i = 0; i < 200; ++i)
            p->setInt((isChild ? "child-" : "parent-") + std::to_string(i), i);
        p->save();
    }
    // The child ends here, after the block has closed its store. Going on would run the checks
    // twice and clean up the folder while the parent still uses it.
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
        // Much shorter than the 1.5 s hold, so open gives up while the lock is still held.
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
    // The holder has finished by now. The file has its old value and nothing of what the run kept
    // in memory.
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
    // The main file holds 80 and the journal 100, so the value read shows whether the journal was
    // taken into account.
    storeWithPendingJournal(file);
    Preferences::OpenOptions o;
    o.readOnly = true;
    {
        auto p = Preferences::open(file, log, o);
        EXPECT_FALSE(p->persistent());
        EXPECT_EQ(p->getInt("BestScoreLumoraJigsaw1"), 100) << "the journal's value is read";
        p->setInt("BestScoreLumoraJigsaw1", 40);
        p->setString("Shape-huruf0-Path-1-2", "1,0,0,1");
        // Empties the copy in memory only; the reopen at the end still finds the 100 in the file.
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
    // Keeps the failing write short: it gives up after 200 ms, well within the 1.5 s for which the
    // lock is held.
    o.busyWait = std::chrono::milliseconds(200);
    auto p = Preferences::open(file, log, o);
    p->setInt("BestScoreLumoraJigsaw1", 80);
    std::vector<std::pair<std::string, bool>> seen;
    // The observer hears of a change with false when it is about to be tried on the file and with
    // true once it is committed.
    p->setObserver(
        [&](const Preferences::Change& c, bool committed) { seen.emplace_back(c.key, committed); });
    {
        // Takes the write lock only, so the values already stored can still be read when the run
        // moves to memory.
        LockHolder holder(file, 1500, false);
        // This write waits, fails and turns the run over to memory. The two calls after it no
        // longer try the file, which is why the observer sees one entry and not three.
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
    // Closed before the reopen, which then shows that the refused 100 did not reach the file later
    // either.
    p.reset();
    EXPECT_EQ(Preferences::open(file, log)->getInt("BestScoreLumoraJigsaw1"), 80);
}

TEST(Preferences, AKillAnywhereInAFinishedShapesSaveLeavesTheOldStateOrTheWholeNewOne) {
    OldStore store;
    // A dry run counts the writes and syncs of one save, so that the loops below can interrupt
    // each of them in turn.
    const auto [writes, syncs] = completionCost(store);
    ASSERT_GT(writes, 0);
    ASSERT_GT(syncs, 0);
    struct Plan {
        std::string name;
        // Counted from 1; the 0 of the other plans matches no change.
        int beforeChange = 0;  // killed when the store is about to try this change
        bool afterCommit = false;
        TestDisk::Fault disk;
        std::string expect;  // empty: old or new
    };
    std::vector<Plan> plans;
    // newState makes five changes. A kill before any of them comes before the commit, so the old
    // state has to be found.
    for (int i = 1; i <= 5; ++i)
        plans.push_back({"before change " + std::to_string(i), i, false, {}, "old"});
    // Whether the commit counts depends on how much of it reached the journal, so either state is
    // accepted and only a mixture fails.
    for (int n = 1; n <= writes; ++n)
        plans.push_back({"torn write " + std::to_string(n) + " of the commit",
                         0,
                         false,
                         {TestDisk::Op::Write, n, 0, 0, true, false},
                         ""});
    for (int n = 1; n <= syncs; ++n)
        plans.push_back({"at sync " + std::to_string(n) + " of the commit",
                         0,
                         false,
                         {TestDisk::Op::Sync, n, 0, 0, true, false},
                         ""});
    // The first report with committed set arrives when the whole transaction is in the file, so
    // here only the new state will do.
    plans.push_back({"right after the commit", 0, true, {}, "new"});
    for (const Plan& plan : plans) {
        SCOPED_TRACE(plan.name);
        store.restore();
        const int status = inChild([&] {
            Recorder r;
            Log l(r);
            auto p = Preferences::open(store.file, l, throughTestDisk());
            int tried = 0;
            // tried goes up only for changes that are not yet committed, so with beforeChange 3
            // the child dies with two changes made and the third not begun.
            p->setObserver([&](const Preferences::Change&, bool committed) {
                if ((!committed && ++tried == plan.beforeChange) || (committed && plan.afterCommit))
                    ::raise(SIGKILL);
            });
            // Armed after the open, as in completionCost, so that the n-th write here is the n-th
            // write counted there.
            TestDisk::arm(plan.disk);
            newState(*p);
        });
        // A child that ended normally would mean that the planned point was never reached, and the
        // check of the file would prove nothing.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "killed as planned";
        const std::string found = completionInFile(store.file);
        if (plan.expect.empty())
            EXPECT_TRUE(found == "old" || found == "new") << found;
        else
            EXPECT_EQ(found, plan.expect);
    }
}

TEST(Preferences, ATransactionsChangesAreCommittedAndReportedTogetherWhenTheOutermostEnds) {
    TempDir dir;
    Recorder rec;
    Log log(rec);
    const std::string file = dir.file("prefs.sqlite3");
    auto p = Preferences::open(file, log);
    std::vector<std::pair<std::string, bool>> seen;
    p->setObserver(
        [&](const Preferences::Change& c, bool committed) { seen.emplace_back(c.key, committed); });
    // Looks through a second, read-only connection, which sees only what has been committed.
    auto committedElsewhere = [&](const std::string& key) {
        Recorder r;
        Log l(r);
        Preferences::OpenOptions o;
        o.readOnly = true;
        return Preferences::open(file, l, o)->hasKey(key);
    };
    {
        Preferences::Transaction outer(*p);
        p->setInt("a", 1);
        {
            Preferences::Transaction inner(*p);
            p->setInt("b", 2);
        }
        // Deletes a key set in the same transaction, so the commit has to apply the changes in
        // order and leave no a behind.
        p->deleteKey("a");
        EXPECT_EQ(p->getInt("b"), 2) << "the run reads its own changes at once";
        EXPECT_FALSE(committedElsewhere("b")) << "the inner one did not commit";
        EXPECT_EQ(seen, (std::vector<std::pair<std::string, bool>>{
                            {"a", false}, {"b", false}, {"a", false}}));
    }
    EXPECT_TRUE(committedElsewhere("b"));
    EXPECT_FALSE(committedElsewhere("a"));
    // Three changes tried, then the same three reported as committed, in the order in which they
    // were made: a, b, a.
    EXPECT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen[3], std::make_pair(std::string("a"), true));
    EXPECT_EQ(seen[4], std::make_pair(std::string("b"), true));
    EXPECT_TRUE(warnings(rec).empty()) << joined(warnings(rec));
}

TEST(Preferences, AFailingDiskAtAnyWriteOfASaveKeepsTheWholeSaveOnScreenAndOneStateInTheFile) {
    OldStore store;
    const auto [writes, syncs] = completionCost(store);
    constexpr const char* kFull = "the disk is full: this run's progress cannot be saved";
    struct Case {
        std::string name;
        TestDisk::Fault fault;
        const char* says;
    };
    std::vector<Case> cases;
    for (int n = 1; n <= writes; ++n) {
        const std::string at = " at write " + std::to_string(n);
        cases.push_back(
            {"full" + at, {TestDisk::Op::Write, n, SQLITE_FULL, ENOSPC, false, true}, kFull});
        // SQLite reports a plain I/O error here; only the system's error number tells that the
        // disk is full, and the message has to say so all the same.
        cases.push_back({"no space, said as an I/O error" + at,
                         {TestDisk::Op::Write, n, SQLITE_IOERR_WRITE, ENOSPC, false, true},
                         kFull});
        // Any other error number must not be called a full disk; the message then carries the text
        // of both errors.
        cases.push_back({"a failing disk" + at,
                         {TestDisk::Op::Write, n, SQLITE_IOERR_WRITE, EIO, false, true},
                         "cannot be saved (disk I/O error: Input/output error)"});
    }
    for (int n = 1; n <= syncs; ++n)
        cases.push_back({"no space at sync " + std::to_string(n),
                         {TestDisk::Op::Sync, n, SQLITE_IOERR_FSYNC, ENOSPC, false, true},
                         kFull});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store.restore();
        Recorder rec;
        Log log(rec);
        {
            auto p = Preferences::open(store.file, log, throughTestDisk());
            TestDisk::arm(c.fault);
            newState(*p);
            // Proves that the save really ran into the fault, since otherwise the case would pass
            // as an ordinary save.
            EXPECT_TRUE(TestDisk::faulted());
            EXPECT_FALSE(p->persistent());
            EXPECT_EQ(completionIn(*p), "new") << "the child sees the whole save";
            EXPECT_EQ(p->getInt("GDPR"), 123) << "and what was saved before";
            // A write made after the failure must work too, and must not add a second warning.
            p->setInt("BestScoreLumoraJigsaw1", 90);
            EXPECT_EQ(p->getInt("BestScoreLumoraJigsaw1"), 90);
        }
        const auto w = warnings(rec);
        ASSERT_EQ(w.size(), 1u) << joined(w);
        EXPECT_NE(w[0].find(c.says), std::string::npos) << w[0];
        EXPECT_NE(w[0].find(store.file), std::string::npos) << w[0];
        // Without arguments nothing is set to fail, so what follows is not disturbed by the last
        // fault.
        TestDisk::arm();
        const std::string found = completionInFile(store.file);
        // A failed sync can leave a complete commit in the journal, so the new state is as valid
        // as the old one.
        EXPECT_TRUE(found == "old" || found == "new") << found;
    }
}

TEST(Preferences, AWriteThatFailsInsideATransactionKeepsTheTransactionsEarlierChanges) {
    OldStore store;
    store.restore();
    Recorder rec;
    Log log(rec);
    {
        auto p = Preferences::open(store.file, log, throughTestDisk());
        // The first write after this fails, and it comes inside the transaction because of the
        // large value below.
        TestDisk::arm({TestDisk::Op::Write, 1, SQLITE_FULL, ENOSPC, false, true});
        // More than the page cache holds: SQLite writes it out before the commit, and on a full
        // disk rolls the whole transaction back.
        const std::string big(3 << 20, 'x');
        {
            // SQLite's rollback takes the stars and the lock with it, so the run has to bring
            // these earlier changes back in memory. The colours are set after the failure, in the
            // same transaction, and go there directly.
            Preferences::Transaction t(*p);
            p->setInt(kCompletionKeys[0], 3);
            p->setInt(kCompletionKeys[1], 0);
            p->setString("Shape-huruf0-Big", big);
            EXPECT_FALSE(p->persistent()) << "the disk refused a write inside the transaction";
            for (int i = 2; i < 5; ++i) p->setString(kCompletionKeys[i], "0,0,1,1");
        }
        EXPECT_EQ(completionIn(*p), "new");
        EXPECT_EQ(p->getString("Shape-huruf0-Big"), big);
        EXPECT_EQ(p->getInt("GDPR"), 123);
    }
    const auto w = warnings(rec);
    ASSERT_EQ(w.size(), 1u) << joined(w);
    EXPECT_NE(w[0].find("the disk is full: this run's progress cannot be saved"), std::string::npos)
        << w[0];
    TestDisk::arm();
    // Nothing was committed, so the file can only hold the old state.
    EXPECT_EQ(completionInFile(store.file), "old");
}

TEST(Preferences, AFullDiskWhenTheStoreIsMadeIsSaidAsSuch) {
    TempDir dir;
    Recorder rec;
    Log log(rec);
    const auto o = throughTestDisk();
    // Armed before the open this time: the write that fails belongs to the making of the store.
    TestDisk::arm({TestDisk::Op::Write, 1, SQLITE_FULL, ENOSPC, false, true});
    auto p = Preferences::open(dir.file("prefs.sqlite3"), log, o);
    EXPECT_FALSE(p->persistent());
    p->setInt("GDPR", 123);
    EXPECT_EQ(p->getInt("GDPR"), 123);
    const auto w = warnings(rec);
    ASSERT_EQ(w.size(), 1u) << joined(w);
    EXPECT_NE(w[0].find("the disk is full: this run's progress cannot be saved"), std::string::npos)
        << w[0];
    // The plan belongs to the whole process and not to this test, so it is cleared for the tests
    // that follow.
    TestDisk::arm();
}

TEST(Preferences, EverySaveSyncsOnceAndCheckpointsWaitForIdleMoments) {
    OldStore store;
    store.restore();
    Recorder rec;
    Log log(rec);
    auto p = Preferences::open(store.file, log, throughTestDisk());
    auto mainFileHolds = [&](const std::string& key, int value) {
        // Immutable: the main file alone, without the journal.
        sqlite3* db = nullptr;
        // The immutable flag makes SQLite ignore the journal, so a value that is committed but not
        // yet folded in is not found. The path is given as a URI, which needs its own open flag.
        sqlite3_open_v2(("file:" + store.file + "?immutable=1").c_str(), &db,
                        SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT int_value FROM prefs WHERE key = ?", -1, &st, nullptr);
        // SQLITE_TRANSIENT makes SQLite take its own copy of the key.
        sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        const bool holds = sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int(st, 0) == value;
        sqlite3_finalize(st);
        sqlite3_close(db);
        return holds;
    };
    p->checkpoint();  // the first idle moment of the run
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // Arming starts the counters again, so each count below covers a single save.
        TestDisk::arm();
        // Five changes in one transaction, and therefore one sync and not five.
        complete(*p, 3, "0,0,1," + std::to_string(round), 0);
        EXPECT_EQ(TestDisk::syncs(), 1) << "one sync for the whole finished shape";
        TestDisk::arm();
        p->setInt("BestScoreLumoraJigsaw1", 70 + round);
        EXPECT_EQ(TestDisk::syncs(), 1) << "and one for a single write";
        // The value is committed, but so far only in the journal; a save does not pay for the
        // checkpoint itself.
        EXPECT_FALSE(mainFileHolds("BestScoreLumoraJigsaw1", 70 + round)) << "no checkpoint yet";
        p->checkpoint();
        EXPECT_TRUE(mainFileHolds("BestScoreLumoraJigsaw1", 70 + round)) << "folded in when idle";
        TestDisk::arm();
        // Nothing was saved since the last checkpoint, so this one must not touch the disk at all.
        p->checkpoint();
        EXPECT_EQ(TestDisk::writes() + TestDisk::syncs(), 0) << "an idle moment with nothing new";
    }
    EXPECT_TRUE(warnings(rec).empty()) << joined(warnings(rec));
}

TEST(Preferences, ADamagedStoreGivesBackEveryRowThatCanStillBeRead) {
    struct Case {
        const char* name;
        bool unusedPage;  // else a page of the table itself
    };
    for (const Case c : {Case{"an unused page", true}, Case{"a page of rows", false}}) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        Recorder rec;
        Log log(rec);
        const std::string file = dir.file("prefs.sqlite3");
        // 600 texts of 40 characters spread the table over several pages, so that one can be
        // damaged while others stay readable.
        constexpr int kRows = 600;
        {
            auto p = Preferences::open(file, log);
            p->setInt("Shape-huruf0-Stars", 3);
            p->setString("Shape-huruf0-Path-1-2", "0.5,0.25,1,1");
            p->setInt("GDPR", 123);
            // Declared after p, so it commits before the store is closed at the end of the block.
            Preferences::Transaction t(*p);
            for (int i = 0; i < kRows; ++i)
                p->setString("Filler-" + std::to_string(i), std::string(40, 'f'));
            if (c.unusedPage)  // their pages go to the free list
                for (int i = 0; i < kRows; ++i) p->deleteKey("Filler-" + std::to_string(i));
            p->setInt("BestScoreLumoraJigsaw1", 80);
        }  // closed: everything is in the main file
        int page = 0;
        if (c.unusedPage) {
            page = readBigEndian(bytesOf(file), 32);  // the first page of the free list
        } else {
            sqlite3* db = nullptr;
            sqlite3_open(file.c_str(), &db);
            sqlite3_stmt* st = nullptr;
            // dbstat is SQLite's table of the pages in use. The leaf pages hold the rows, and
            // sorting by path puts them in the order of the table.
            sqlite3_prepare_v2(db,
                               "SELECT pageno FROM dbstat WHERE name = 'prefs' AND "
                               "pagetype = 'leaf' ORDER BY path",
                               -1, &st, nullptr);
            std::vector<int> leaves;
            while (sqlite3_step(st) == SQLITE_ROW) leaves.push_back(sqlite3_column_int(st, 0));
            sqlite3_finalize(st);
            sqlite3_close(db);
            ASSERT_GE(leaves.size(), 3u);
            // The four entries checked below were written before or after the filler, so a page in
            // the middle costs filler rows only.
            page = leaves[leaves.size() / 2];  // neither the first rows nor the last
        }
        // 0 would mean that there is no free page, and page 1 holds the file header and the
        // schema; damage there would be a different case.
        ASSERT_GT(page, 1);
        damagePage(file, page);
        std::size_t kept = 0;
        {
            auto p = Preferences::open(file, log);
            EXPECT_TRUE(p->persistent());
            EXPECT_EQ(p->getInt("Shape-huruf0-Stars"), 3);
            EXPECT_EQ(p->getString("Shape-huruf0-Path-1-2"), "0.5,0.25,1,1");
            EXPECT_EQ(p->getInt("GDPR"), 123);
            EXPECT_EQ(p->getInt("BestScoreLumoraJigsaw1"), 80);
            // 4 is the number of entries besides the filler. When a page of rows is lost, more
            // than 300 entries have to survive, but fewer than the full 604.
            kept = p->all().size();
            if (c.unusedPage)
                EXPECT_EQ(kept, 4u);
            else
                EXPECT_TRUE(kept > kRows / 2 && kept < kRows + 4) << kept;
        }
        const auto w = warnings(rec);
        ASSERT_EQ(w.size(), 1u) << joined(w);
        EXPECT_NE(w[0].find("damaged"), std::string::npos) << w[0];
        // The warning has to give the number of entries that the run really shows.
        EXPECT_NE(w[0].find("kept the " + std::to_string(kept) + " entries"), std::string::npos)
            << w[0];
        std::vector<std::string> asides;
        for (const auto& n : otherFiles(dir.path(), "prefs.sqlite3"))
            if (!n.ends_with("-wal") && !n.ends_with("-shm")) asides.push_back(n);
        ASSERT_EQ(asides.size(), 1u);
        EXPECT_NE(w[0].find((dir.path() / asides[0]).string()), std::string::npos) << w[0];
        // The rescued entries were written to the new file and not just kept in memory.
        EXPECT_EQ(Preferences::open(file, log)->all().size(), kept) << "saved in the fresh store";
        EXPECT_EQ(warnings(rec).size(), 1u) << "which opens quietly";
    }
}

TEST(Preferences, ADamagedStoreInAReadOnlyFolderSaysWhatTheChildWillSee) {
    struct Case {
        const char* name;
        // Chooses the damage: page 1, without which SQLite cannot find any table, or a free page,
        // which leaves all rows readable.
        bool nothingReadable;
        const char* says;
    };
    const Case cases[] = {
        {"nothing readable", true,
         "is damaged and in a read-only folder: this run starts empty and cannot be saved"},
        {"rows readable", false,
         "is damaged and in a read-only folder: this run shows the 2 entries that could still "
         "be read and cannot be saved"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreInAFolder store;
        const std::string& file = store.file;
        {
            Recorder r;
            Log l(r);
            auto p = Preferences::open(file, l);
            p->setInt("Shape-huruf0-Stars", 3);
            p->setInt("GDPR", 123);
            for (int i = 0; i < 300; ++i)
                p->setString("x" + std::to_string(i), std::string(40, 'x'));
            Preferences::Transaction t(*p);
            // Deleting the 300 rows leaves free pages to damage and exactly two entries, the
            // number the warning has to give.
            for (int i = 0; i < 300; ++i) p->deleteKey("x" + std::to_string(i));
        }
        damagePage(file, c.nothingReadable ? 1 : readBigEndian(bytesOf(file), 32));
        const std::string before = bytesOf(file);
        ::chmod(store.dir.path().c_str(), 0755);
        ::chmod(file.c_str(), 0666);
        ::chmod(store.folder.c_str(), 0555);
        const auto lines = asPlainUser([&] {
            Recorder r;
            Log l(r);
            auto p = Preferences::open(file, l);
            p->setInt("BestScoreLumoraJigsaw1", 90);
            // The warnings go first, so with four lines in all there was exactly one and it is
            // lines[0].
            std::vector<std::string> out = warnings(r);
            out.push_back("persistent " + std::to_string(p->persistent()));
            out.push_back("stars " + std::to_string(p->getInt("Shape-huruf0-Stars")));
            out.push_back("score " + std::to_string(p->getInt("BestScoreLumoraJigsaw1")));
            return out;
        });
        store.restoreModes();
        ASSERT_EQ(lines.size(), 4u) << joined(lines);
        EXPECT_NE(lines[0].find(c.says), std::string::npos) << lines[0];
        EXPECT_EQ(lines[1], "persistent 0");
        // With nothing readable the stars fall back to 0, while the score set during the run shows
        // in both cases.
        EXPECT_EQ(lines[2], c.nothingReadable ? "stars 0" : "stars 3");
        EXPECT_EQ(lines[3], "score 90");
        EXPECT_EQ(bytesOf(file), before);
        EXPECT_TRUE(store.otherFiles().empty());
    }
}

TEST(Preferences, AnotherProgramsDatabaseIsLeftByteForByteAsItIs) {
    struct Case {
        const char* name;
        const char* schema;
    };
    // The last two contain GDPR in a prefs table or view of the usual columns, so the name alone
    // must not make the file count as the store. What marks it as foreign is the other table
    // beside it.
    const Case cases[] = {
        {"tables of its own",
         "CREATE TABLE contacts (name TEXT, phone TEXT);"
         "INSERT INTO contacts VALUES ('Ani', '0812');"},
        {"a prefs table among others",
         "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, text_value TEXT);"
         "INSERT INTO prefs VALUES ('GDPR', 123, NULL); CREATE TABLE notes (text TEXT);"},
        {"a prefs view over its own table",
         "CREATE TABLE real_prefs (key TEXT PRIMARY KEY, int_value INTEGER, text_value TEXT);"
         "INSERT INTO real_prefs VALUES ('GDPR', 123, NULL);"
         "CREATE VIEW prefs AS SELECT key, int_value, text_value FROM real_prefs;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Opening for writing and opening read-only must both refuse the file, with the same
        // single warning.
        for (const bool readOnly : {false, true}) {
            TempDir dir;
            Recorder rec;
            Log log(rec);
            const std::string file = dir.file("other.db");
            sql(file, c.schema);
            const std::string before = bytesOf(file);
            {
                Preferences::OpenOptions o;
                o.readOnly = readOnly;
                auto p = Preferences::open(file, log, o);
                EXPECT_FALSE(p->persistent());
                EXPECT_FALSE(p->hasKey("GDPR")) << "nothing of it is taken for progress";
                p->setInt("Shape-huruf0-Stars", 3);
                EXPECT_EQ(p->getInt("Shape-huruf0-Stars"), 3);
                // A transaction has to work on a store in memory as well. It ends before p is
                // destroyed, because it was declared later.
                Preferences::Transaction t(*p);
                p->setInt("GDPR", 123);
            }
            const auto w = warnings(rec);
            ASSERT_EQ(w.size(), 1u) << joined(w);
            EXPECT_NE(w[0].find(file), std::string::npos) << w[0];
            EXPECT_NE(w[0].find("another program"), std::string::npos) << w[0];
            EXPECT_NE(w[0].find("this run starts empty and cannot be saved"), std::string::npos)
                << w[0];
            EXPECT_EQ(bytesOf(file), before);
            EXPECT_TRUE(otherFiles(dir.path(), "other.db").empty());
        }
    }
}

TEST(Preferences, ALinkToNothingAtThePathIsNotFollowed) {
    TempDir dir;
    Recorder rec;
    Log log(rec);
    const std::string file = dir.file("prefs.sqlite3");
    const fs::path target = dir.path() / "elsewhere" / "store.sqlite3";
    // The folder of the target does not exist either, so following the link would have to create
    // it, which the check below would notice.
    fs::create_symlink(target, file);
    {
        auto p = Preferences::open(file, log);
        EXPECT_FALSE(p->persistent());
        p->setInt("GDPR", 123);
        EXPECT_EQ(p->getInt("GDPR"), 123);
    }
    EXPECT_FALSE(fs::exists(target.parent_path()));
    EXPECT_TRUE(fs::is_symlink(file));
    const auto w = warnings(rec);
    ASSERT_EQ(w.size(), 1u) << joined(w);
    // The warning names the target, because the path of the store alone would not show where the
    // link leads.
    EXPECT_NE(w[0].find(target.string()), std::string::npos) << w[0];
    EXPECT_NE(w[0].find("this run starts empty and cannot be saved"), std::string::npos) << w[0];
}

TEST(Preferences, RebuildingATableOfTheWrongShapeWritesNoTemporaryFile) {
    TempDir dir;
    Recorder rec;
    Log log(rec);
    const std::string file = dir.file("prefs.sqlite3");
    // 20,000 rows of 200 characters make about 4 MB, enough to tempt a rebuild into spilling to a
    // temporary file.
    sql(file,
        "CREATE TABLE prefs (key TEXT, int_value INTEGER, text_value TEXT);"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
        "INSERT INTO prefs SELECT 'Key-' || i, NULL, printf('%.200c', 'v') FROM n;");
    const auto o = throughTestDisk();
    TestDisk::arm();
    auto p = Preferences::open(file, log, o);
    EXPECT_TRUE(p->persistent());
    // All rows came through, so the count of temporary files below belongs to a complete rebuild.
    EXPECT_EQ(p->all().size(), 20000u);
    EXPECT_EQ(TestDisk::temporaryFiles(), 0);
    const auto w = warnings(rec);
    ASSERT_EQ(w.size(), 1u) << joined(w);
    EXPECT_NE(w[0].find("rebuilt"), std::string::npos) << w[0];
}

TEST(Preferences, AWriteWaitingForABusyStoreGivesUpOnceTheProgramIsAskedToStop) {
    TempDir dir;
    Recorder rec;
    Log log(rec);
    const std::string file = dir.file("prefs.sqlite3");
    auto p = Preferences::open(file, log);  // waits 5 s for a busy store
    p->setInt("BestScoreLumoraJigsaw1", 80);
    // Holds only the write lock, so the open store can still read. The child is forked before the
    // thread below starts.
    LockHolder holder(file, 1500, false);
    // Sets the stop 100 ms into the write's wait, long before the lock is released at 1.5 s.
    std::thread stop([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        engine::StopRequest::set();
    });
    const auto start = std::chrono::steady_clock::now();
    p->setInt("BestScoreLumoraJigsaw1", 100);
    const auto waited = std::chrono::steady_clock::now() - start;
    // The thread is joined before the flag is cleared; in the other order the stop could be set
    // again after the clear and reach later tests.
    stop.join();
    engine::StopRequest::clear();
    EXPECT_LT(waited, std::chrono::milliseconds(1000)) << "not the whole 5 s, nor the 1.5 s held";
    EXPECT_EQ(p->getInt("BestScoreLumoraJigsaw1"), 100) << "the run keeps what the child sees";
    // Waits until the lock is gone, so the reopen below reads the file without competing for it.
    holder.join();
    p.reset();
    EXPECT_EQ(Preferences::open(file, log)->getInt("BestScoreLumoraJigsaw1"), 80)
        << "the store is as it was";
}
