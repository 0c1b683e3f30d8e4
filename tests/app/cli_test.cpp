/*
 * Tests the game binary from outside, through its options, scripts, JSON output lines, error text
 * and exit status. Most tests go through runLumora, which returns once the program has ended with
 * everything it printed. LiveRun is for the tests that must read output or send a signal while the
 * program still runs. AssetCopy and makeBad set up a damaged data file in a temporary folder, and
 * the last test runs every kind of file against every kind of damage. Status 2 stands throughout
 * for a refused command line or script, and 0 for a run that went through.
 */
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/headless_run.h"
#include "tests/support/scene_driver.h"

namespace {

using CliRun = testing_support::ProgramRun;

// Runs the game binary headless with a script; collects its JSON lines and its error output.
CliRun runLumora(const std::string& args, const std::string& script, const std::string& env = {}) {
    // env goes before the program's path in the form NAME=value, as in the tests that set
    // LUMORA_ASSETS. When it is empty only a leading blank remains.
    return testing_support::runProgram(env + " " + std::string(LUMORA_EXE) + " --headless " + args,
                                       script);
}

}  // namespace

// The game binary running headless in the background, its standard output read line by line
// as it comes.
class LiveRun {
  public:
    // Starts the program with its standard output on a pipe. If the pipe or the fork fails, pid_
    // stays -1, so the destructor has no child to end.
    explicit LiveRun(const std::vector<std::string>& args) {
        int out[2];
        if (::pipe(out) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], 1);
            ::close(out[0]);
            ::close(out[1]);
            // execv takes the arguments as they are, with no shell between, so paths need no
            // quoting. The first entry is the program itself and the list must end with a null
            // pointer.
            std::vector<char*> argv{const_cast<char*>(LUMORA_EXE)};
            for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(LUMORA_EXE, argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        // The parent has closed its own copy of the write end just above. With that copy open,
        // read would not report the end of the output after the child is gone.
        fd_ = out[0];
    }
    // SIGKILL cannot be caught, so the wait that follows ends even when the script is in the
    // middle of a very long wait. Reaping the child here leaves no zombie behind.
    ~LiveRun() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            status();
        }
        if (fd_ >= 0) ::close(fd_);
    }
    // Reads lines until one holds pred or the time runs out; false on time out or end.
    template <class Pred>
    bool readUntil(Pred pred, double seconds = 20) {
        // The deadline is set once for the whole call, so a program that keeps printing other
        // lines cannot push it back.
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        for (;;) {
            // Whole lines already in the buffer are used up before polling. One read may bring
            // several lines, and poll tells only of bytes still in the pipe, not of those left
            // here by an earlier call.
            for (std::size_t nl; (nl = buffer_.find('\n')) != std::string::npos;) {
                const std::string line = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                // With exceptions off, a line that is not JSON becomes a discarded value. It is
                // still kept in lines, where is_object() is false for it.
                lines.push_back(nlohmann::json::parse(line, nullptr, false));
                // Lines behind the match stay in buffer_ for the next call.
                if (pred(lines.back())) return true;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                end - std::chrono::steady_clock::now());
            // The rest is cut to whole milliseconds, so 0.7 ms left counts as 0 and ends the call.
            if (left.count() <= 0) return false;
            pollfd p{fd_, POLLIN, 0};
            // Neither a timeout nor an interrupted poll decides anything here: the loop goes round
            // and the check above ends it when the time is up.
            if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
            char buf[4096];
            const ssize_t n = ::read(fd_, buf, sizeof buf);
            // Zero means the program has closed its output. Bytes without a final newline stay in
            // buffer_ and do not reach lines.
            if (n <= 0) return false;
            buffer_.append(buf, static_cast<std::size_t>(n));
        }
    }
    // Must come before status(), which gives up the process id.
    void signal(int sig) { ::kill(pid_, sig); }
    // The raw wait status, once the program has ended.
    int status() {
        // A child can be waited for only once, so the status is kept and pid_ reset. Later calls,
        // and the destructor, then neither wait nor kill again.
        if (pid_ > 0) {
            ::waitpid(pid_, &status_, 0);
            pid_ = -1;
        }
        return status_;
    }
    // Every line taken so far, in order of arrival, the matching ones included.
    std::vector<nlohmann::json> lines;

  private:
    pid_t pid_ = -1;
    int fd_ = -1;
    int status_ = -1;
    // Bytes read from the pipe but not yet taken as lines: the start of an unfinished line, or
    // whole lines behind a match.
    std::string buffer_;
};

// The object check comes first because value() throws on any other JSON value, and readUntil may
// hand over a discarded one.
bool isType(const nlohmann::json& l, const char* type) {
    return l.is_object() && l.value("type", "") == type;
}

// The scripts cover an unknown command, missing arguments, a fraction where a count belongs,
// negative values and numbers out of range. 1e39 is a valid double but is larger than a float can
// hold. Several begin with a good "wait 1", so an empty output shows that the whole script is read
// before its first command runs.
TEST(CommandLine, BadScriptLineStopsWithItsNumberAndStatus2) {
    for (const char* script :
         {"wait 1\nfly 3\n", "wait 1\n\ntap 10\n", "key up\n", "frames 1.5\n", "frames 1e300\n",
          "wait 1e300\n", "wait -1\n", "frames -3\n", "timescale 1e300\n", "tap -5 10\n",
          "tap 10 1e300\n", "move 1e39 5\n", "press 5 -0.5\n"}) {
        CliRun r = runLumora("", script);
        EXPECT_EQ(r.status, 2) << script;
        EXPECT_NE(r.err.find("line"), std::string::npos) << r.err;
        EXPECT_TRUE(r.lines.empty()) << "nothing runs before the script is known to be good";
    }
    CliRun r = runLumora("", "# a comment\nwait 1\nfly\n");
    EXPECT_NE(r.err.find("line 3"), std::string::npos) << r.err;
}

TEST(CommandLine, AScriptMayBeginWithAByteOrderMark) {
    // The last hex escape ends at the "w", which is not a hex digit. A command beginning with a
    // letter from a to f would be drawn into the escape and need a split string.
    CliRun r = runLumora("--scene Menu", "\xEF\xBB\xBFwait 0.1\nprefs\n");
    EXPECT_EQ(r.status, 0) << r.err;
    bool prefs = false;
    for (const auto& l : r.lines) prefs = prefs || l.value("type", "") == "prefs";
    EXPECT_TRUE(prefs);
    CliRun late = runLumora("--scene Menu", "wait 0.1\n\xEF\xBB\xBFprefs\n");
    EXPECT_EQ(late.status, 2) << "only before the first line";
    // The line has 9 + 70000 characters, more than the 65536 of 64 KiB.
    CliRun longLine = runLumora("--scene Menu", "wait 0.1 " + std::string(70000, ' ') + "\n");
    EXPECT_EQ(longLine.status, 2);
    EXPECT_NE(longLine.err.find("line 1: the line is longer than 64 KiB"), std::string::npos)
        << longLine.err;
}

TEST(CommandLine, PrintsJsonLinesWithTimeAndType) {
    testing_support::TempDir dir;
    CliRun r = runLumora("--scene Menu --seed 7 --prefs " + dir.file("p.sqlite3"),
                         "wait 0.5\ntap-object Missing\nprefs\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // At least the scene, the warning about the missing object, the prefs and the tree.
    ASSERT_GE(r.lines.size(), 4u);
    for (const auto& l : r.lines) {
        EXPECT_TRUE(l.contains("t") && l["t"].is_number());
        EXPECT_TRUE(l.contains("type") && l["type"].is_string());
    }
    // The lines of interest in their order; others (asset warnings) may stand between.
    auto at = [&](auto pred) {
        // Gives the index of the first line that matches, or -1, so comparing two results compares
        // the order of the events.
        for (std::size_t i = 0; i < r.lines.size(); ++i)
            if (pred(r.lines[i])) return static_cast<int>(i);
        return -1;
    };
    auto warns = [](const char* what) {
        // Captures the pointer, not the text, which is enough for the string literals passed here.
        return [what](const nlohmann::json& l) {
            return l["type"] == "log" && l["level"] == "warning" &&
                   l["text"].get<std::string>().find(what) != std::string::npos;
        };
    };
    // Despite its name, this is the index of the first scene event, which the later lines are
    // measured against.
    const int unknown = at([](const nlohmann::json& l) { return l["type"] == "scene"; });
    const int missing = at(warns("Missing"));
    const int prefs = at([](const nlohmann::json& l) { return l["type"] == "prefs"; });
    const int tree = at([](const nlohmann::json& l) { return l["type"] == "tree"; });
    ASSERT_GE(unknown, 0);
    EXPECT_GT(missing, unknown);
    // The tap comes right after "wait 0.5", so its warning must carry that time.
    EXPECT_NEAR(r.lines[missing]["t"].get<double>(), 0.5, 0.02);
    EXPECT_GT(prefs, missing);
    EXPECT_TRUE(r.lines[prefs]["values"].is_object());
    EXPECT_GT(tree, prefs);
    EXPECT_TRUE(r.lines[tree]["objects"].is_array());
}

TEST(CommandLine, BadOptionsAreRefused) {
    // Among the seeds are one with a sign, one of 23 digits, too long for 64 bits, and an empty
    // one. A lone "--renderer" lacks its value, while "vulkan" is a value that is not accepted.
    for (const char* args :
         {"--size 0x10", "--size big", "--seed x", "--frobnicate", "--seed -1", "--seed +5",
          "--seed 99999999999999999999999", "--seed ''", "--renderer", "--renderer vulkan"}) {
        CliRun r = runLumora(args, "");
        EXPECT_EQ(r.status, 2) << args;
    }
}

TEST(CommandLine, MalformedSettingsFileWarnsNamingIt) {
    testing_support::TempDir dir;
    const std::string settings = dir.file("settings.json");
    // The key has no quotes and the object is never closed. The temporary stream is closed at the
    // end of the statement, so the text is in the file before the program starts.
    std::ofstream(settings) << "{ privacy: ";
    CliRun r = runLumora("--scene Logo --settings " + settings, "");
    ASSERT_EQ(r.status, 0);
    bool named = false;
    for (const auto& l : r.lines)
        if (l["type"] == "log" && l["text"].get<std::string>().find(settings) != std::string::npos)
            named = true;
    EXPECT_TRUE(named);
}

TEST(CommandLine, TheGameStartsOnTheLogoAndMovesOnToTheMenu) {
    // No --scene is given, so this run takes the default start. The wait has to outlast the logo,
    // and the exact list below also fails if a third scene follows.
    CliRun r = runLumora("", "wait 6\n");
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> scenes;
    for (const auto& l : r.lines)
        if (l["type"] == "scene") scenes.push_back(l["name"]);
    EXPECT_EQ(scenes, (std::vector<std::string>{"Logo", "Menu"}));
}

TEST(CommandLine, AnUnknownSceneIsRefusedWithTheListOfScenes) {
    testing_support::TempDir dir;
    const std::string prefs = dir.file("p.sqlite3");
    CliRun r = runLumora("--scene Nowhere --prefs " + prefs, "wait 1\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.lines.empty()) << "refused before anything starts";
    // The wrong name must be repeated along with the known ones. The known ones must match the
    // names given to SceneRegistry::define, such as "GameTebakSuara1".
    for (const char* name : {"Nowhere", "Logo", "Menu", "PilihPermainan", "GameTebakSuara1"})
        EXPECT_NE(r.err.find(name), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(prefs)) << "no store is made for a run that never starts";
}

TEST(CommandLine, AFolderAsScriptIsRefused) {
    testing_support::TempDir dir;
    // Runs the program directly, since runLumora supplies a script of its own. The shell drops the
    // standard output and keeps the error text in a file.
    const std::string cmd = std::string(LUMORA_EXE) + " --headless --script " +
                            dir.path().string() + " >/dev/null 2>" + dir.file("err.txt");
    const int raw = std::system(cmd.c_str());
    // A run ended by a signal has no exit status, so it becomes -1 and cannot pass for 2.
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 2);
    std::ifstream e(dir.file("err.txt"));
    std::stringstream es;
    es << e.rdbuf();
    EXPECT_NE(es.str().find("folder"), std::string::npos) << es.str();
}

TEST(CommandLine, AMissingSettingsFileIsWarnedAbout) {
    testing_support::TempDir dir;
    const std::string settings = dir.file("absent.json");
    CliRun r = runLumora("--scene Logo --settings " + settings, "");
    ASSERT_EQ(r.status, 0) << r.err;
    int named = 0;
    for (const auto& l : r.lines)
        if (l["type"] == "log" && l["level"] == "warning" &&
            l["text"].get<std::string>().find(settings) != std::string::npos)
            ++named;
    // Exactly one: silence fails the test, and so does a repeated warning.
    EXPECT_EQ(named, 1);
}

TEST(CommandLine, PrefsLeavesOutRowsWithoutAKey) {
    testing_support::TempDir dir;
    const std::string prefs = dir.file("p.sqlite3");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(prefs.c_str(), &db), SQLITE_OK);
    // SQLite lets a TEXT primary key be NULL in an ordinary table, so the first row can exist. The
    // other two hold one number and one text, each in its own column with the other left NULL.
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE prefs (key TEXT PRIMARY KEY, int_value INTEGER, "
                           "text_value TEXT); INSERT INTO prefs VALUES (NULL, 1, NULL), "
                           "('GDPR', 123, NULL), ('Shape-huruf0-Path-1-2', NULL, '1,0,0,1');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    CliRun r = runLumora("--scene Logo --prefs " + prefs, "prefs\n");
    ASSERT_EQ(r.status, 0) << r.err;
    nlohmann::json values;
    for (const auto& l : r.lines)
        if (l["type"] == "prefs") values = l["values"];
    // The whole object is compared, so a stray entry for the NULL row fails the test, as does a
    // number turned into text.
    EXPECT_EQ(values, (nlohmann::json{{"GDPR", 123}, {"Shape-huruf0-Path-1-2", "1,0,0,1"}}));
}

TEST(CommandLine, EachEventLineIsOutAsSoonAsItHappens) {
    testing_support::TempDir dir;
    // The long wait keeps the program from ending. A normal exit flushes buffered output as well,
    // and the lines would then arrive even without a flush for each event.
    std::ofstream(dir.file("s.txt")) << "prefs\nwait 100000\n";
    // Declared after dir, so the child is killed and reaped before the folder object goes.
    LiveRun run({"--headless", "--scene", "Menu", "--script", dir.file("s.txt")});
    EXPECT_TRUE(run.readUntil([](const nlohmann::json& l) { return isType(l, "prefs"); }, 6))
        << "the lines before a long wait are readable during it, not when a buffer fills";
    for (const auto& l : run.lines) EXPECT_TRUE(l.is_object()) << "every line whole";
}

TEST(CommandLine, TerminateOrInterruptSavesAndEndsWithAQuitEvent) {
    for (const int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig == SIGTERM ? "SIGTERM" : "SIGINT");
        // A new folder for each signal, so the second round cannot find the key saved by the
        // first.
        testing_support::TempDir dir;
        const std::string prefs = dir.file("p.sqlite3");
        std::ofstream(dir.file("s.txt")) << "frames 2\nprefs\nwait 100000\n";
        LiveRun run({"--headless", "--prefs", prefs, "--script", dir.file("s.txt")});
        // The signal waits for this line, which shows that the program is up and running its
        // script.
        ASSERT_TRUE(run.readUntil([](const nlohmann::json& l) { return isType(l, "prefs"); }));
        EXPECT_EQ(run.lines.back()["values"].value("Lumora Initialized", 0), 123);
        run.signal(sig);
        // The condition is never met, so this reads until the output ends or the time runs out.
        // Only then is the last element of lines the program's last word.
        run.readUntil([](const nlohmann::json&) { return false; }, 20);
        const int status = run.status();
        ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0);
        ASSERT_FALSE(run.lines.empty());
        EXPECT_TRUE(isType(run.lines.back(), "quit")) << run.lines.back().dump();
        // Checked before the test opens the database itself, because reading a database in WAL
        // mode can create this file anew.
        EXPECT_FALSE(std::filesystem::exists(prefs + "-wal")) << "the journal is folded in";
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(prefs.c_str(), &db), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT int_value FROM prefs WHERE key = 'Lumora Initialized'", -1,
                           &st, nullptr);
        // A row must come back before its column is read. It is read through a new connection
        // after the program has ended, so the value was really stored.
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        EXPECT_EQ(sqlite3_column_int(st, 0), 123);
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
}

TEST(CommandLine, AMalformedAssetIndexCostsItsEntriesNotTheGame) {
    testing_support::TempDir dir;
    // The folder named in LUMORA_ASSETS holds nothing but this index. Other assets may bring
    // warnings too, which is why only lines naming the index are counted.
    std::filesystem::create_directories(dir.path() / "sounds");
    std::ofstream(dir.path() / "sounds" / "index.json")
        << R"({"clips": [{"id": "button", "file": 5}, {"id": "salah", "file": null},
                         {"id": "menu", "seconds": [1]}]})";
    CliRun r = runLumora("--scene Menu", "wait 1\n", "LUMORA_ASSETS=" + dir.path().string());
    EXPECT_EQ(r.status, 0) << r.err;
    int named = 0;
    for (const auto& l : r.lines)
        if (l["type"] == "log" &&
            l["text"].get<std::string>().find("sounds/index.json") != std::string::npos)
            ++named;
    // One for each entry: a number as the file, a null as the file and a list as the seconds.
    EXPECT_EQ(named, 3);
    bool menu = false;
    for (const auto& l : r.lines)
        if (l["type"] == "scene" && l["name"] == "Menu") menu = true;
    EXPECT_TRUE(menu);
}

namespace {

namespace fs = std::filesystem;

// A copy of the built asset folder made of links, with one file of one folder replaced.
class AssetCopy {
  public:
    // `damaged` is a path with exactly one folder, such as "sounds/index.json", because its parent
    // is compared with the top entries of the built folder. Here "sounds" becomes a real folder
    // with links to its other files, and everything beside it is a link. The damaged file itself
    // is left out for makeBad to create.
    AssetCopy(const testing_support::TempDir& dir, const std::string& damaged) {
        const fs::path built = fs::path(LUMORA_BINARY_DIR) / "assets";
        root_ = dir.path() / "assets";
        const fs::path folder = fs::path(damaged).parent_path();
        fs::create_directories(root_ / folder);
        for (const auto& e : fs::directory_iterator(built)) {
            const fs::path name = e.path().filename();
            // The damaged file's folder must not be a link, or makeBad would write into the built
            // assets.
            if (name != folder) fs::create_symlink(e.path(), root_ / name);
        }
        for (const auto& e : fs::directory_iterator(built / folder))
            if (e.path().filename() != fs::path(damaged).filename())
                fs::create_symlink(e.path(), root_ / folder / e.path().filename());
        good_ = bytesOf(built / damaged);
    }
    fs::path path(const std::string& relative) const { return root_ / relative; }
    const std::string& good() const { return good_; }
    std::string env() const { return "LUMORA_ASSETS=" + root_.string(); }

    // Read in binary so that pictures and sounds come through unchanged. A file that cannot be
    // opened gives an empty string.
    static std::string bytesOf(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

  private:
    fs::path root_;
    std::string good_;
};

// The first three are not regular files: reading /dev/zero never ends, and opening a FIFO for
// reading normally blocks until a writer comes. A new value also needs its case in nameOf and
// makeBad and a place in the last test's list.
enum class Bad { Folder, Device, Pipe, Empty, Truncated, Oversized, WrongType, NotUtf8 };

const char* nameOf(Bad b) {
    switch (b) {
        case Bad::Folder:
            return "a folder";
        case Bad::Device:
            return "/dev/zero";
        case Bad::Pipe:
            return "a FIFO";
        case Bad::Empty:
            return "empty";
        case Bad::Truncated:
            return "truncated";
        case Bad::Oversized:
            return "oversized";
        case Bad::WrongType:
            return "of the wrong type";
        case Bad::NotUtf8:
            return "with bytes that are not UTF-8";
    }
    return "";
}

// Puts a bad file at `at`: `good` is what belongs there, `limit` the size it may not pass,
// `wrong` a file of another kind and `notUtf8` a good file but for a few bytes.
void makeBad(Bad b, const fs::path& at, const std::string& good, std::uintmax_t limit,
             const std::string& wrong, const std::string& notUtf8) {
    // The stream is a temporary, so the file is written and closed when the call returns. The
    // Oversized case relies on this when it resizes the file.
    auto write = [&](const std::string& bytes) { std::ofstream(at, std::ios::binary) << bytes; };
    switch (b) {
        case Bad::Folder:
            fs::create_directory(at);
            break;
        case Bad::Device:
            fs::create_symlink("/dev/zero", at);
            break;
        case Bad::Pipe:
            // A failed ASSERT returns from makeBad only; the calling test carries on.
            ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0);
            break;
        case Bad::Empty:
            write("");
            break;
        case Bad::Truncated:
            write(good.substr(0, 20));
            // Of the good settings this leaves {"privacyPolicyUrl": which is a key without a
            // value. The good script has only 9 bytes, so it stays whole.
            break;
        case Bad::Oversized:
            write(good);
            // One byte past the limit, 65537 for the settings. The good content stays in front and
            // zeros fill the rest.
            fs::resize_file(at, limit + 1);  // sparse: made at once
            break;
        case Bad::WrongType:
            write(wrong);
            break;
        case Bad::NotUtf8:
            write(notUtf8);
            break;
    }
}

}  // namespace

// Each kind of data file, each way of being bad, through the real start-up: the game runs on
// (a script is refused with status 2), with one warning naming the file, and the default.
TEST(CommandLine, EveryKindOfBadDataFileCostsOneWarningAndItsDefaultNeverTheGame) {
    // Serves as the wrong type where text is expected; the sound and the picture get JSON instead.
    const std::string png =
        AssetCopy::bytesOf(fs::path(LUMORA_BINARY_DIR) / "assets" / "sprites" / "huruf_1.png");
    // One row for each kind of data file. `limit` has to agree with the largest size the game
    // accepts for that kind, or the Oversized case no longer tests the border.
    struct Kind {
        const char* what;
        std::string file;  // in the asset folder; empty for the settings and the script
        std::uintmax_t limit;
        std::string scene;
        std::string wrong, notUtf8;
    };
    const std::string goodSettings = R"({"privacyPolicyUrl": "https://example.org/p"})";
    const Kind kinds[] = {
        {"sound index", "sounds/index.json", 4 * 1024 * 1024, "Menu", png,
         "{\"clips\": [{\"id\": \"button\", \"file\": \"\xff\xfe.ogg\"}]}"},
        {"sound file", "sounds/ALIF.ogg", 16 * 1024 * 1024, "Menu", R"({"clips": []})",
         "OggS\xff\xfe\xfd"},
        {"shape file", "shapes/huruf_01_alif.json", 256 * 1024, "PilihHuruf", png,
         "{\"title\": \"\xff\xfe\", \"strokes\": [{\"fill\": \"point\", \"at\": [300, 300]}]}"},
        {"picture", "art/bg_sky.svg", 16 * 1024 * 1024, "Menu", R"({"clips": []})",
         "<svg width=\"\xff\xfe\" height=\"\xff\"></svg>"},
        {"settings", "", 64 * 1024, "Menu", png,
         "{\"privacyPolicyUrl\": \"https://example.org/\xff\xfe\"}"},
        {"script", "", 16 * 1024 * 1024, "Menu", png, "wait 0.1\nwait \xff\xfe\n"},
    };
    for (const Kind& kind : kinds) {
        // Six kinds and eight ways make 48 runs, each with its own folder.
        for (Bad bad : {Bad::Folder, Bad::Device, Bad::Pipe, Bad::Empty, Bad::Truncated,
                        Bad::Oversized, Bad::WrongType, Bad::NotUtf8}) {
            SCOPED_TRACE(std::string(kind.what) + " " + nameOf(bad));
            testing_support::TempDir dir;
            std::string env, args = "--scene " + kind.scene, named;
            // Stays empty for the settings and the script, which lie outside the asset folder.
            std::optional<AssetCopy> assets;
            if (!kind.file.empty()) {
                assets.emplace(dir, kind.file);
                env = assets->env();
                // For an asset the warning is searched for the bare file name, for the settings
                // and the script for the full path.
                named = fs::path(kind.file).filename().string();
                makeBad(bad, assets->path(kind.file), assets->good(), kind.limit, kind.wrong,
                        kind.notUtf8);
            } else {
                named = dir.file(std::string(kind.what) + ".txt");
                makeBad(bad, named,
                        kind.what == std::string("script") ? "wait 0.1\n" : goodSettings,
                        kind.limit, kind.wrong, kind.notUtf8);
            }
            CliRun r;
            if (std::string(kind.what) == "script") {
                // The script is the bad file here, so it is passed by path and not through
                // runLumora.
                const std::string cmd = std::string(LUMORA_EXE) + " --headless --script " + named +
                                        " >/dev/null 2>" + dir.file("err.txt");
                const int raw = std::system(cmd.c_str());
                r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
                r.err = AssetCopy::bytesOf(dir.file("err.txt"));
                if (bad == Bad::Empty || bad == Bad::Truncated) {
                    EXPECT_EQ(r.status, 0) << "a script cut short is still a script: " << r.err;
                    continue;
                }
                EXPECT_EQ(r.status, 2) << "refused, never run";
                // A file that cannot be read as a script is refused by name, a bad command by its
                // line; either will do.
                EXPECT_TRUE(r.err.find(named) != std::string::npos ||
                            r.err.find("line") != std::string::npos)
                    << r.err;
                continue;
            }
            if (std::string(kind.what) == "settings") args += " --settings " + named;
            r = runLumora(args, "wait 0.5\n", env);
            // Being an ASSERT, this ends the whole test at the first failing run, while the checks
            // below let the other combinations go on.
            ASSERT_EQ(r.status, 0) << r.err;
            int warned = 0;
            bool scene = false;
            for (const auto& l : r.lines) {
                if (l["type"] == "scene" && l["name"] == kind.scene) scene = true;
                if (l["type"] == "log" && l["level"] == "warning" &&
                    (l["text"].get<std::string>().find(named) != std::string::npos ||
                     (kind.file == "sounds/index.json" &&
                      l["text"].get<std::string>().find("index.json") != std::string::npos)))
                    ++warned;
            }
            EXPECT_TRUE(scene) << "the game went on to " << kind.scene;
            // Zero would mean the damage went unnoticed, two or more that the same file was
            // reported again.
            EXPECT_EQ(warned, 1);
        }
    }
}
