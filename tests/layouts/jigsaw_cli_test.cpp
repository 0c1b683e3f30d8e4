// Both jigsaws played from the game's command line as a child would: pieces pressed, moved and
// let go by name, with the next moves chosen from what the screen shows (a dump of the tree).

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/headless_run.h"
#include "tests/support/scene_driver.h"

using nlohmann::json;
using Strings = std::vector<std::string>;
namespace fs = std::filesystem;

namespace {

const std::string kExe = std::string(LUMORA_BINARY_DIR) + "/lumora";

// The game binary, headless from the menu with a fixed seed, on a script and a copy of a
// preferences file (so that trying a script leaves the child's store as it was).
std::vector<json> playHeadless(const std::string& script, const std::string& prefs, int& status,
                               const std::string& scene = "Menu") {
    return testing_support::runHeadless("--scene " + scene + " --seed 11 --prefs " + prefs, script,
                                        status);
}

std::vector<json> tryScript(const std::string& script, const std::string& prefs,
                            const std::string& scene) {
    testing_support::TempDir dir;
    const std::string copy = dir.file("prefs.sqlite3");
    if (fs::exists(prefs)) fs::copy_file(prefs, copy);
    int status = -1;
    std::vector<json> lines = playHeadless(script, copy, status, scene);
    EXPECT_EQ(status, 0);
    return lines;
}

// The last tree dump: object name → its entry.
std::map<std::string, json> lastTree(const std::vector<json>& lines) {
    std::map<std::string, json> out;
    for (const json& l : lines)
        if (l["type"] == "tree") {
            out.clear();
            for (const json& o : l["objects"]) {
                const std::string path = o["path"];
                out[path.substr(path.rfind('/') + 1)] = o;
            }
        }
    return out;
}

std::string spriteOf(const std::map<std::string, json>& tree, const std::string& name) {
    auto it = tree.find(name);
    return it == tree.end() ? "" : it->second.value("sprite", "");
}

std::string drag(int piece, const std::string& onto) {
    return "press-object dragObject" + std::to_string(piece) + "\nframes 2\nmove-object " + onto +
           "\nframes 2\nrelease\nframes 2\n";
}

int count(const std::vector<json>& lines, const std::string& clip) {
    int n = 0;
    for (const json& l : lines)
        n += l["type"] == "sound" && l.value("action", "") == "play" && l.value("clip", "") == clip;
    return n;
}

struct PlayedRun {
    std::string script;
    int wrongDrops = 0;
};

// From the menu in a language (or from the jigsaw's own screen, opened by name) to the end box
// of a whole run: every level the two right pieces go onto their slots; on levels named in
// `wrongAt` a wrong piece is tried first.
PlayedRun playRun(int game, int lang, const std::vector<int>& wrongAt, const std::string& prefs,
                  const std::string& scene = "Menu") {
    PlayedRun run;
    run.script = scene != "Menu" ? "wait 1\n"
                                 : "wait 1\ntap-object FirstFlag" + std::to_string(lang) +
                                       "Button\nwait 2.5\ntap-object AgreeButton\nwait "
                                       "2.5\ntap-object GameButton\nwait 2.5\ntap-object Puzzle" +
                                       std::to_string(game) + "Button\nwait 2.5\n";
    for (int level = 1; level <= 10; ++level) {
        const auto tree = lastTree(tryScript(run.script + "dump\n", prefs, scene));
        EXPECT_EQ(tree.count("lvShow") ? tree.at("lvShow").value("text", "") : "",
                  "Level " + std::to_string(level));
        std::vector<std::pair<int, std::string>> right;
        for (const std::string slot : {"dropObject", "dropObject2"})
            for (int i = 0; i < 4; ++i)
                if (!spriteOf(tree, slot).empty() &&
                    spriteOf(tree, "dragObject" + std::to_string(i)) == spriteOf(tree, slot))
                    right.emplace_back(i, slot);
        EXPECT_EQ(right.size(), 2u) << "level " << level;
        if (right.size() != 2) return run;
        if (std::find(wrongAt.begin(), wrongAt.end(), level) != wrongAt.end()) {
            int wrong = 0;
            while (wrong == right[0].first || wrong == right[1].first) ++wrong;
            run.script += drag(wrong, "dropObject") + drag(right[0].first, "TrayLeft");
            run.wrongDrops += 2;  // a wrong picture, then a right one let go over the tray
        }
        for (const auto& [piece, slot] : right) run.script += drag(piece, slot);
        run.script += level < 10 ? "wait 3\n" : "wait 2\n";
    }
    run.script += "dump\nprefs\n";
    return run;
}

}  // namespace

TEST(JigsawCommandLine, WholeRunsOfBothJigsawsInBothLanguagesKeepTheBestOnlyWhenHigher) {
    ASSERT_TRUE(fs::exists(kExe)) << kExe << " is built with the game";
    for (int game : {1, 2})
        for (int lang : {1, 2}) {
            SCOPED_TRACE("jigsaw " + std::to_string(game) + " language " + std::to_string(lang));
            testing_support::TempDir dir;
            const std::string prefs = dir.file("prefs.sqlite3");
            const std::string scene = "GameJigsaw" + std::to_string(game);
            const std::string key = "BestScoreLumoraJigsaw" + std::to_string(game);
            // A run with few mistakes, then one with more on the same store, then a clean one.
            int best = 0;
            for (const std::vector<int>& wrongAt :
                 {std::vector<int>{2, 5}, std::vector<int>{1, 3, 4, 6, 8, 9}, std::vector<int>{}}) {
                const PlayedRun run = playRun(game, lang, wrongAt, prefs);
                int status = -1;
                const std::vector<json> lines = playHeadless(run.script, prefs, status);
                ASSERT_EQ(status, 0);
                int loads = 0;
                for (const json& l : lines) loads += l["type"] == "scene" && l["name"] == scene;
                EXPECT_EQ(loads, 10) << "a load for each level";
                EXPECT_EQ(count(lines, "terpasang"), 20);
                EXPECT_EQ(count(lines, "salah"), run.wrongDrops);
                EXPECT_EQ(count(lines, "komplit"), 1);
                const std::string prompt =
                    std::string(game == 1 ? "puzzle huruf" : "puzzle angka") +
                    (lang == 2 ? "2" : "");
                EXPECT_EQ(count(lines, prompt), 1);
                const int score = 100 - 2 * run.wrongDrops;
                best = std::max(best, score);
                const auto tree = lastTree(lines);
                ASSERT_TRUE(tree.count("EndBox"));
                EXPECT_TRUE(tree.at("EndBox").value("active", false));
                EXPECT_EQ(tree.at("EndScore").value("text", ""), " " + std::to_string(score));
                EXPECT_EQ(tree.at("EndBest").value("text", ""), " " + std::to_string(best));
                EXPECT_EQ(tree.at("scoreShow").value("text", ""),
                          "Kesalahan : " + std::to_string(run.wrongDrops));
                EXPECT_EQ(tree.at("Title").value("text", ""),
                          lang == 1 ? "Selesai!" : "Well done!");
                json stored;
                for (const json& l : lines)
                    if (l["type"] == "prefs") stored = l["values"];
                EXPECT_EQ(stored.value(key, -1), best);
                // Nothing in the jigsaw is missing (the consent is asked on the first run only).
                bool inJigsaw = false;
                for (const json& l : lines) {
                    inJigsaw = inJigsaw || (l["type"] == "scene" && l["name"] == scene);
                    if (inJigsaw && l["type"] == "log") {
                        EXPECT_NE(l["level"], "warning") << l["text"];
                    }
                }
            }
        }
}

TEST(JigsawCommandLine, AJigsawOpenedByNamePlaysItsTenLevelsWithPictures) {
    ASSERT_TRUE(fs::exists(kExe)) << kExe << " is built with the game";
    for (int game : {1, 2}) {
        SCOPED_TRACE("jigsaw " + std::to_string(game));
        testing_support::TempDir dir;
        const std::string prefs = dir.file("prefs.sqlite3");
        const std::string scene = "GameJigsaw" + std::to_string(game);
        const PlayedRun run = playRun(game, 1, {}, prefs, scene);
        int status = -1;
        const std::vector<json> lines = playHeadless(run.script, prefs, status, scene);
        ASSERT_EQ(status, 0);
        EXPECT_GE(count(lines, "music1"), 1) << "the activity's music";
        EXPECT_EQ(count(lines, "terpasang"), 20) << "every level's two pieces went home";
        EXPECT_EQ(count(lines, "salah"), 0);
        const auto tree = lastTree(lines);
        ASSERT_TRUE(tree.count("EndBox"));
        EXPECT_TRUE(tree.at("EndBox").value("active", false));
        EXPECT_EQ(tree.at("EndScore").value("text", ""), " 100");
        json stored;
        for (const json& l : lines)
            if (l["type"] == "prefs") stored = l["values"];
        EXPECT_EQ(stored.value("BestScoreLumoraJigsaw" + std::to_string(game), -1), 100);
    }
}
