#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/scene_driver.h"

namespace {

struct CliRun {
    int status = -1;
    std::vector<nlohmann::json> lines;
    std::string err;
};

// Runs the game binary headless with a script; collects its JSON lines and its error output.
CliRun runLumora(const std::string& args, const std::string& script) {
    testing_support::TempDir dir;
    const std::string scriptFile = dir.file("script.txt");
    const std::string errFile = dir.file("err.txt");
    std::ofstream(scriptFile) << script;
    const std::string cmd = std::string(LUMORA_EXE) + " --headless " + args + " --script " +
                            scriptFile + " 2>" + errFile;
    CliRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::string out;
    std::array<char, 4096> buf{};
    while (std::size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    const int raw = pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) r.lines.push_back(nlohmann::json::parse(line));
    std::ifstream e(errFile);
    std::stringstream es;
    es << e.rdbuf();
    r.err = es.str();
    return r;
}

}  // namespace

TEST(CommandLine, BadScriptLineStopsWithItsNumberAndStatus2) {
    for (const char* script : {"wait 1\nfly 3\n", "wait 1\n\ntap 10\n", "key up\n", "frames 1.5\n"}) {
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
    CliRun r = runLumora("--scene Nowhere --seed 7 --prefs " + dir.file("p.sqlite3"),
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
    const int unknown = at(warns("Nowhere"));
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
    for (const char* args : {"--size 0x10", "--size big", "--seed x", "--frobnicate"}) {
        CliRun r = runLumora(args, "");
        EXPECT_EQ(r.status, 2) << args;
    }
}

TEST(CommandLine, MalformedSettingsFileWarnsNamingIt) {
    testing_support::TempDir dir;
    const std::string settings = dir.file("settings.json");
    std::ofstream(settings) << "{ privacy: ";
    CliRun r = runLumora("--scene Nowhere --settings " + settings, "");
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
