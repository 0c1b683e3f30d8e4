// Interrupt, terminate and hang-up end the game cleanly whatever it is doing, through the real
// program: status 0 within 0.2 s; a game that had opened its store saves it and says "quit".

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/scene_driver.h"

namespace {

using Clock = std::chrono::steady_clock;
// The tests that loop over these start a new game and a new store for each signal, as a game can
// be stopped only once.
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

const char* nameOf(int sig) {
    return sig == SIGINT ? "SIGINT" : sig == SIGTERM ? "SIGTERM" : "SIGHUP";
}

// The game running headless, its standard input a pipe that stays open and its standard output
// read line by line.
class Game {
  public:
    // Forks, then joins the child's standard input and output to two pipes; standard error stays
    // that of the test. The environment is changed in the child only, so one game's variables do
    // not reach the next.
    explicit Game(const std::vector<std::string>& args,
                  const std::vector<std::pair<std::string, std::string>>& env = {}) {
        int in[2], out[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            // The copies on 0 and 1 stay open after this. A write end of the input pipe left open
            // in the child would keep its own standard input from ever reaching the end.
            for (int fd : {in[0], in[1], out[0], out[1]}) ::close(fd);
            for (const auto& [name, value] : env) ::setenv(name.c_str(), value.c_str(), 1);
            // execv needs a list that starts with the program and ends with a null pointer. If it
            // fails, the child leaves with 127 through _exit, without running the test program's
            // exit handlers.
            std::vector<char*> argv{const_cast<char*>(LUMORA_EXE)};
            for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(LUMORA_EXE, argv.data());
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        // Nothing is written here. Holding it open makes a game that reads its script from "-"
        // wait instead of seeing the end of the input.
        stdin_ = in[1];
        stdout_ = out[0];
    }
    ~Game() {
        // A game still running, for example after a failed assertion, is killed and reaped. After
        // stop has reaped it pid_ is -1, so a number the system may have reused is not signalled.
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        for (int fd : {stdin_, stdout_})
            if (fd >= 0) ::close(fd);
    }

    // Once the program's own code runs: its handler for SIGTERM is in place.
    bool handlersInPlace(double seconds = 10) {
        // Looks at Linux's /proc every 200 microseconds, so that the caller can send its signal
        // very soon after the handler appears.
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < end) {
            std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
            for (std::string line; std::getline(status, line);)
                if (line.rfind("SigCgt:", 0) == 0) {
                    // The field is a hexadecimal mask in which signal n has bit n - 1. SIGTERM is
                    // 15, so bit 14, 0x4000, is tested: 0000000000004002 passes and
                    // 0000000000000002 does not.
                    const unsigned long long caught = std::stoull(line.substr(7), nullptr, 16);
                    if (caught & (1ull << (SIGTERM - 1))) return true;
                }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return false;
    }

    // Turns output into entries of lines until one satisfies pred. Lines from earlier calls are
    // not offered again, and text after the match stays in buffer_ for the next call. False means
    // that the time ran out or the output ended.
    template <class Pred>
    bool readUntil(Pred pred, double seconds = 20) {
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        for (;;) {
            // Whole lines left by an earlier call are used up before polling, because poll reports
            // only bytes still in the pipe.
            for (std::size_t nl; (nl = buffer_.find('\n')) != std::string::npos;) {
                // With exceptions off, a line that is not JSON becomes a discarded value, which
                // isLine rejects.
                lines.push_back(nlohmann::json::parse(buffer_.substr(0, nl), nullptr, false));
                buffer_.erase(0, nl + 1);
                if (pred(lines.back())) return true;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
            // This also keeps a negative timeout from poll, which would then wait without limit.
            if (left.count() <= 0) return false;
            pollfd p{stdout_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
            char buf[4096];
            const ssize_t n = ::read(stdout_, buf, sizeof buf);
            // Zero means that every write end is closed; a last line without its newline stays in
            // buffer_ and is not parsed.
            if (n <= 0) return false;
            buffer_.append(buf, static_cast<std::size_t>(n));
        }
    }

    // Sends the signal and waits for the end; the seconds it took, and the raw status. With
    // `saidQuit`, also the seconds until the game said "quit" (-1 if it never did).
    double stop(int sig, int& status, double* saidQuit = nullptr) {
        const auto start = Clock::now();
        ::kill(pid_, sig);
        // Set before any call of noteQuit, which takes a value of 0 or more as already noted and
        // so keeps the first time.
        if (saidQuit) *saidQuit = -1;
        const auto noteQuit = [&](double at) {
            if (!saidQuit || *saidQuit >= 0) return;
            for (const auto& l : lines)
                if (l.is_object() && l.value("type", "") == "quit") *saidQuit = at;
        };
        for (;;) {
            // Asking without blocking leaves room to read the output between checks, which is how
            // "quit" gets a time of its own, earlier than the end.
            const pid_t done = ::waitpid(pid_, &status, WNOHANG);
            const double took = std::chrono::duration<double>(Clock::now() - start).count();
            if (saidQuit && readWaiting()) noteQuit(took);
            if (done == pid_) {
                pid_ = -1;
                // The pipe can still hold the last lines after the process has gone. The predicate
                // never matches, so this reads to the end of the output, or for half a second at
                // most. A "quit" found only now is given the time of the end.
                readUntil([](const nlohmann::json&) { return false; }, 0.5);
                noteQuit(took);
                return took;
            }
            // Gives up with pid_ still set, so the destructor kills the game.
            if (took > 10) return took;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }

    // All output parsed so far, in order of arrival; stop adds to it too, so tests can look at the
    // last line afterwards.
    std::vector<nlohmann::json> lines;

  private:
    // Takes in whatever lines are waiting, without blocking; whether any came.
    bool readWaiting() {
        pollfd p{stdout_, POLLIN, 0};
        if (::poll(&p, 1, 0) <= 0) return false;
        char buf[4096];
        const ssize_t n = ::read(stdout_, buf, sizeof buf);
        if (n <= 0) return false;
        buffer_.append(buf, static_cast<std::size_t>(n));
        // A read that brings only part of a line returns false; the part waits in buffer_ until a
        // later read completes it.
        bool any = false;
        for (std::size_t nl; (nl = buffer_.find('\n')) != std::string::npos; any = true) {
            lines.push_back(nlohmann::json::parse(buffer_.substr(0, nl), nullptr, false));
            buffer_.erase(0, nl + 1);
        }
        return any;
    }

    pid_t pid_ = -1;
    int stdin_ = -1, stdout_ = -1;
    // Text not yet made into lines, shared by readUntil and readWaiting so that a line split
    // between them is joined.
    std::string buffer_;
};

bool isLine(const nlohmann::json& l, const char* type) {
    // The object check must come first: value() throws on other kinds of JSON, including a
    // discarded line.
    return l.is_object() && l.value("type", "") == type;
}

// A store of a child who has played before, with one best score.
void makeStore(const std::string& file) {
    // The ASSERT macros return from this function only, without a value, so it has to be void and
    // the calling test carries on after a failure.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(db,
                     "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, "
                     "text_value TEXT); INSERT INTO prefs VALUES "
                     "('BestScoreLumoraJigsaw1', 80, NULL), ('Lumora Initialized', 123, NULL);",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
}

// Gives -1 when the store cannot be opened, the query fails or the key has no row, which differs
// from the 80 and 123 the tests expect. The key is pasted into the SQL, so it must not contain a
// single quote.
int storedInt(const std::string& file, const std::string& key) {
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) return -1;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, ("SELECT int_value FROM prefs WHERE key = '" + key + "'").c_str(), -1,
                       &st, nullptr);
    const int v = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
    sqlite3_finalize(st);
    sqlite3_close(db);
    return v;
}

void expectCleanEnd(int status, double took) {
    // Takes the raw waitpid status. A game killed by the signal's default action fails here,
    // before its exit code is read.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_LT(took, 0.2) << "seconds from the signal to the end";
}

}  // namespace

TEST(StopSignals, WhileTheScriptIsReadFromAnOpenPipeTheGameEndsAtOnce) {
    for (const int sig : kSignals) {
        SCOPED_TRACE(nameOf(sig));
        testing_support::TempDir dir;
        const std::string prefs = dir.file("p.sqlite3");
        makeStore(prefs);
        Game game({"--headless", "--prefs", prefs, "--script", "-"});
        ASSERT_TRUE(game.handlersInPlace());
        std::this_thread::sleep_for(std::chrono::milliseconds(200));  // reading, and waiting
        int status = -1;
        const double took = game.stop(sig, status);
        expectCleanEnd(status, took);
        EXPECT_EQ(storedInt(prefs, "BestScoreLumoraJigsaw1"), 80);
        EXPECT_TRUE(game.lines.empty()) << "nothing had started";
    }
}

TEST(StopSignals, WhileWaitingForAStoreHeldByAnotherProgramTheGameEndsAtOnce) {
    for (const int sig : kSignals) {
        SCOPED_TRACE(nameOf(sig));
        testing_support::TempDir dir;
        const std::string prefs = dir.file("p.sqlite3");
        makeStore(prefs);
        // Another program holds the store: the game waits up to 5 s for it.
        sqlite3* holder = nullptr;
        ASSERT_EQ(sqlite3_open(prefs.c_str(), &holder), SQLITE_OK);
        // BEGIN EXCLUSIVE takes the lock at once, so the game finds the store busy from its first
        // attempt.
        ASSERT_EQ(sqlite3_exec(holder,
                               "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                               "SELECT count(*) FROM prefs;",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        std::ofstream(dir.file("s.txt")) << "wait 100000\n";
        Game game({"--headless", "--prefs", prefs, "--script", dir.file("s.txt")});
        ASSERT_TRUE(game.handlersInPlace());
        // Long enough for the game to reach the store, and well inside its wait of up to 5 s.
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        int status = -1;
        const double took = game.stop(sig, status);
        expectCleanEnd(status, took);
        sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
        // In exclusive locking mode the lock outlasts the commit and goes with the connection.
        // storedInt opens its own, so it must come after this.
        sqlite3_close(holder);
        EXPECT_EQ(storedInt(prefs, "BestScoreLumoraJigsaw1"), 80);
        for (const auto& l : game.lines) EXPECT_FALSE(isLine(l, "scene")) << "it never began";
    }
}

TEST(StopSignals, OneMillisecondAfterTheProgramsOwnCodeBeginsTheGameEndsAtOnce) {
    for (const int sig : kSignals) {
        SCOPED_TRACE(nameOf(sig));
        testing_support::TempDir dir;
        const std::string prefs = dir.file("p.sqlite3");
        makeStore(prefs);
        std::ofstream(dir.file("s.txt")) << "wait 100000\n";
        Game game({"--headless", "--prefs", prefs, "--script", dir.file("s.txt")});
        ASSERT_TRUE(game.handlersInPlace());
        // How far start-up gets in this time varies, so the test checks the clean end and the kept
        // score but not what was printed.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        int status = -1;
        const double took = game.stop(sig, status);
        expectCleanEnd(status, took);
        EXPECT_EQ(storedInt(prefs, "BestScoreLumoraJigsaw1"), 80);
    }
}

TEST(StopSignals, DuringTheGameTheStoreIsSavedAndQuitIsSaid) {
    for (const int sig : kSignals) {
        SCOPED_TRACE(nameOf(sig));
        testing_support::TempDir dir;
        const std::string prefs = dir.file("p.sqlite3");
        makeStore(prefs);
        std::ofstream(dir.file("s.txt")) << "frames 2\nprefs\nwait 100000\n";
        Game game({"--headless", "--prefs", prefs, "--script", dir.file("s.txt")});
        // This line comes from the script's second command, so the signal falls in the long wait
        // that follows, with the game under way.
        ASSERT_TRUE(game.readUntil([](const nlohmann::json& l) { return isLine(l, "prefs"); }));
        int status = -1;
        const double took = game.stop(sig, status);
        expectCleanEnd(status, took);
        // back() on an empty vector is undefined, so the test must stop here if nothing was
        // printed.
        ASSERT_FALSE(game.lines.empty());
        EXPECT_TRUE(isLine(game.lines.back(), "quit")) << game.lines.back().dump();
        // SQLite removes its write-ahead log when the last connection closes properly. The check
        // comes before storedInt, which opens the store again and could change what is on disk.
        EXPECT_FALSE(std::filesystem::exists(prefs + "-wal")) << "the journal is folded in";
        EXPECT_EQ(storedInt(prefs, "Lumora Initialized"), 123);
        EXPECT_EQ(storedInt(prefs, "BestScoreLumoraJigsaw1"), 80);
    }
}

TEST(StopSignals, InTheWindowAStillScreenWaitingForEventsIsWokenAndEnds) {
    testing_support::TempDir dir;
    const std::string prefs = dir.file("p.sqlite3");
    makeStore(prefs);
    // Started without a script, so the game has no end of its own and only the signal stops it.
    Game game({"--scene", "Menu", "--prefs", prefs},
              {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}});
    ASSERT_TRUE(game.readUntil([](const nlohmann::json& l) {
        return isLine(l, "scene") && l.value("name", "") == "Menu";
    }));
    // The flags wait for a tap: nothing moves, and the loop sleeps until an event.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    int status = -1;
    double saidQuit = -1;
    const double took = game.stop(SIGTERM, status, &saidQuit);
    // The signal is acted on (the store saved and "quit" said) as quickly as without a
    // window; closing the window and the video system afterwards is SDL's own time.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Needed beside the next check, because the -1 of a game that never said "quit" is also below
    // 0.2.
    EXPECT_GE(saidQuit, 0) << "quit was said before the end";
    EXPECT_LT(saidQuit, 0.2) << "seconds from the signal to quit";
    EXPECT_LT(took, 1.0) << "seconds from the signal to the end";
    ASSERT_FALSE(game.lines.empty());
    EXPECT_TRUE(isLine(game.lines.back(), "quit")) << game.lines.back().dump();
    EXPECT_EQ(storedInt(prefs, "BestScoreLumoraJigsaw1"), 80);
}
