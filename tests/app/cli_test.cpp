#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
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
    return testing_support::runProgram(env + " " + std::string(LUMORA_EXE) + " --headless " + args,
                                       script);
}

}  // namespace

// The game binary running headless in the background, its standard output read line by line
// as it comes.
class LiveRun {
  public:
    explicit LiveRun(const std::vector<std::string>& args) {
        int out[2];
        if (::pipe(out) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], 1);
            ::close(out[0]);
            ::close(out[1]);
            std::vector<char*> argv{const_cast<char*>(LUMORA_EXE)};
            for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(LUMORA_EXE, argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        fd_ = out[0];
    }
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
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        for (;;) {
            for (std::size_t nl; (nl = buffer_.find('\n')) != std::string::npos;) {
                const std::string line = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                lines.push_back(nlohmann::json::parse(line, nullptr, false));
                if (pred(lines.back())) return true;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                end - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
            char buf[4096];
            const ssize_t n = ::read(fd_, buf, sizeof buf);
            if (n <= 0) return false;
            buffer_.append(buf, static_cast<std::size_t>(n));
        }
    }
    void signal(int sig) { ::kill(pid_, sig); }
    // The raw wait status, once the program has ended.
    int status() {
        if (pid_ > 0) {
            ::waitpid(pid_, &status_, 0);
            pid_ = -1;
        }
        return status_;
    }
    std::vector<nlohmann::json> lines;

  private:
    pid_t pid_ = -1;
    int fd_ = -1;
    int status_ = -1;
    std::string buffer_;
};

bool isType(const nlohmann::json& l, const char* type) {
    return l.is_object() && l.value("type", "") == type;
}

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

TEST(CommandLine, PrintsJsonLinesWithTimeAndType) {
    testing_support::TempDir dir;
    CliRun r = runLumora("--scene Menu --seed 7 --prefs " + dir.file("p.sqlite3"),
                         "wait 0.5\ntap-object Missing\nprefs\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_GE(r.lines.size(), 4u);
    for (const auto& l : r.lines) {
        EXPECT_TRUE(l.contains("t") && l["t"].is_number());
        EXPECT_TRUE(l.contains("type") && l["type"].is_string());
    }
    // The lines of interest in their order; others (asset warnings) may stand between.
    auto at = [&](auto pred) {
        for (std::size_t i = 0; i < r.lines.size(); ++i)
            if (pred(r.lines[i])) return static_cast<int>(i);
        return -1;
    };
    auto warns = [](const char* what) {
        return [what](const nlohmann::json& l) {
            return l["type"] == "log" && l["level"] == "warning" &&
                   l["text"].get<std::string>().find(what) != std::string::npos;
        };
    };
    const int unknown = at([](const nlohmann::json& l) { return l["type"] == "scene"; });
    const int missing = at(warns("Missing"));
    const int prefs = at([](const nlohmann::json& l) { return l["type"] == "prefs"; });
    const int tree = at([](const nlohmann::json& l) { return l["type"] == "tree"; });
    ASSERT_GE(unknown, 0);
    EXPECT_GT(missing, unknown);
    EXPECT_NEAR(r.lines[missing]["t"].get<double>(), 0.5, 0.02);
    EXPECT_GT(prefs, missing);
    EXPECT_TRUE(r.lines[prefs]["values"].is_object());
    EXPECT_GT(tree, prefs);
    EXPECT_TRUE(r.lines[tree]["objects"].is_array());
}

TEST(CommandLine, BadOptionsAreRefused) {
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
    for (const char* name : {"Nowhere", "Logo", "Menu", "PilihPermainan", "GameTebakSuara1"})
        EXPECT_NE(r.err.find(name), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(prefs)) << "no store is made for a run that never starts";
}

TEST(CommandLine, AFolderAsScriptIsRefused) {
    testing_support::TempDir dir;
    const std::string cmd = std::string(LUMORA_EXE) + " --headless --script " +
                            dir.path().string() + " >/dev/null 2>" + dir.file("err.txt");
    const int raw = std::system(cmd.c_str());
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
    EXPECT_EQ(named, 1);
}

TEST(CommandLine, PrefsLeavesOutRowsWithoutAKey) {
    testing_support::TempDir dir;
    const std::string prefs = dir.file("p.sqlite3");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(prefs.c_str(), &db), SQLITE_OK);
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
    EXPECT_EQ(values, (nlohmann::json{{"GDPR", 123}, {"Shape-huruf0-Path-1-2", "1,0,0,1"}}));
}

TEST(CommandLine, EachEventLineIsOutAsSoonAsItHappens) {
    testing_support::TempDir dir;
    std::ofstream(dir.file("s.txt")) << "prefs\nwait 100000\n";
    LiveRun run({"--headless", "--scene", "Menu", "--script", dir.file("s.txt")});
    EXPECT_TRUE(run.readUntil([](const nlohmann::json& l) { return isType(l, "prefs"); }, 6))
        << "the lines before a long wait are readable during it, not when a buffer fills";
    for (const auto& l : run.lines) EXPECT_TRUE(l.is_object()) << "every line whole";
}

TEST(CommandLine, TerminateOrInterruptSavesAndEndsWithAQuitEvent) {
    for (const int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig == SIGTERM ? "SIGTERM" : "SIGINT");
        testing_support::TempDir dir;
        const std::string prefs = dir.file("p.sqlite3");
        std::ofstream(dir.file("s.txt")) << "frames 2\nprefs\nwait 100000\n";
        LiveRun run({"--headless", "--prefs", prefs, "--script", dir.file("s.txt")});
        ASSERT_TRUE(run.readUntil([](const nlohmann::json& l) { return isType(l, "prefs"); }));
        EXPECT_EQ(run.lines.back()["values"].value("Lumora Initialized", 0), 123);
        run.signal(sig);
        run.readUntil([](const nlohmann::json&) { return false; }, 20);
        const int status = run.status();
        ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0);
        ASSERT_FALSE(run.lines.empty());
        EXPECT_TRUE(isType(run.lines.back(), "quit")) << run.lines.back().dump();
        EXPECT_FALSE(std::filesystem::exists(prefs + "-wal")) << "the journal is folded in";
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(prefs.c_str(), &db), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT int_value FROM prefs WHERE key = 'Lumora Initialized'", -1,
                           &st, nullptr);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        EXPECT_EQ(sqlite3_column_int(st, 0), 123);
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
}

TEST(CommandLine, AMalformedAssetIndexCostsItsEntriesNotTheGame) {
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir.path() / "sounds");
    std::ofstream(dir.path() / "sounds" / "index.json")
        << R"({"clips": [{"id": "button", "file": 5}, {"id": "salah", "file": null},
                         {"id": "menu", "seconds": [1]}]})";
    CliRun r = runLumora("--scene Menu", "wait 1\n", "LUMORA_ASSETS=" + dir.path().string());
    EXPECT_EQ(r.status, 0) << r.err;
    int named = 0;
    for (const auto& l : r.lines)
        if (l["type"] == "log" &&
            l["text"].get<std::string>().find("index.json") != std::string::npos)
            ++named;
    EXPECT_EQ(named, 3);
    bool menu = false;
    for (const auto& l : r.lines)
        if (l["type"] == "scene" && l["name"] == "Menu") menu = true;
    EXPECT_TRUE(menu);
}
