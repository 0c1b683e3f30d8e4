/*
 * Plays the menus with scripted taps and back keys in a headless run of the game, then judges the
 * run by the JSON records it yields: scenes, logs, sounds, object trees and preferences. One test
 * walks a new user from the logo to an activity and back, the other leaves a quiz while its answer
 * is still playing out. Each script runs to its end before anything is checked, so the order of
 * records is the only evidence of what happened when. Small helpers filter those records, and some
 * return pointers into them, so the records must stay alive while they are used.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "layouts/common/assets.h"
#include "tests/support/headless_run.h"
#include "tests/support/scene_driver.h"

using Strings = std::vector<std::string>;
using nlohmann::json;

namespace {

const std::string kMenusExe = std::string(LUMORA_BINARY_DIR) + "/lumora";

using testing_support::runHeadless;

// Collects the string under `key` from the records of one type, in run order. An empty `action`
// accepts every record; otherwise one without an action counts as "" and is left out.
Strings field(const std::vector<json>& lines, const std::string& type, const std::string& key,
              const std::string& action = {}) {
    Strings out;
    for (const json& l : lines)
        if (l["type"] == type && (action.empty() || l.value("action", "") == action))
            out.push_back(l[key].get<std::string>());
    return out;
}

// Whether `want` appears in `all` in its order, other entries between allowed.
bool inOrder(const Strings& all, const Strings& want) {
    // The index of the next entry still wanted. For {a, b} in {a, x, b} it goes 1, 1, 2 and the
    // answer is true; in {b, a} it stops at 1. An empty `want` is always found.
    std::size_t i = 0;
    for (const std::string& s : all)
        if (i < want.size() && s == want[i]) ++i;
    return i == want.size();
}

// Null when the path is absent, so callers assert before they dereference; the pointer leads into
// `tree`.
const json* object(const json& tree, const std::string& path) {
    for (const json& o : tree["objects"])
        if (o["path"] == path) return &o;
    return nullptr;
}

}  // namespace

TEST(MenusCommandLine, ANewUserFromTheLogoThroughConsentAndOptionsToAnActivityAndBack) {
    ASSERT_TRUE(std::filesystem::exists(kMenusExe)) << kMenusExe << " is built with the game";
    testing_support::TempDir dir;
    int status = -1;
    // No scene is named, so the run begins at the logo, and the first wait has to outlast it or
    // there is no flag to tap. The preferences file of its own keeps the run apart from other
    // saved settings.
    const std::vector<json> lines =
        runHeadless("--prefs " + dir.file("prefs.sqlite3"),
                    "wait 5.2\n"
                    "tap-object FirstFlag1Button\n"
                    "wait 2\n"
                    "tap-object AgreeButton\n"
                    "wait 2\n"
                    "tap-object OptionsButton\n"
                    "tap-object FlagButton\n"
                    "dump\n"
                    "tap-object CloseButton\n"
                    "wait 2\n"
                    "tap-object GameButton\n"
                    "wait 2\n"
                    "tap-object Suara1Button\n"
                    "wait 2\n"
                    // Back from the activity to the hub, and from the hub to the menu; with no
                    // activity screen yet, the first goes to the menu and the second opens the
                    // exit dialog there.
                    "key back\n"
                    "wait 2\n"
                    "key back\n"
                    "wait 2\n"
                    "prefs\n",
                    status);
    ASSERT_EQ(status, 0);

    const Strings scenes = field(lines, "scene", "name");
    // Decides which expectations hold below, for the scenes as well as the warnings.
    const bool activityExists =
        std::find(scenes.begin(), scenes.end(), "GameTebakSuara1") != scenes.end();
    // The menu loads four times before the hub. With the activity the full list has nine entries,
    // without it seven.
    const Strings menus = {"Logo", "Menu", "Menu", "Menu", "Menu", "PilihPermainan"};
    Strings expected = menus;
    if (activityExists) expected.insert(expected.end(), {"GameTebakSuara1", "PilihPermainan"});
    expected.push_back("Menu");
    EXPECT_EQ(scenes, expected);

    // Nothing of the menus is missing; a screen that does not exist yet only says so. What
    // the activity's own screen reports is its own business.
    Strings warnings;
    // Follows the scene current at each record, so a warning is assigned to the screen it was
    // logged on; this relies on walking the records in run order.
    std::string scene;
    for (const json& l : lines) {
        if (l["type"] == "scene") scene = l["name"];
        if (l["type"] == "log" && l["level"] == "warning" && scene != "GameTebakSuara1")
            warnings.push_back(l["text"]);
    }
    EXPECT_EQ(warnings,
              activityExists
                  ? Strings{}
                  : Strings{"Scene 'GameTebakSuara1' couldn't be loaded because it has not been "
                            "defined"});
    Strings infos;
    for (const json& l : lines)
        if (l["type"] == "log" && l["level"] == "info") infos.push_back(l["text"]);
    // Exactly once, although the menu is loaded several times.
    EXPECT_EQ(std::count(infos.begin(), infos.end(), "GDPR Dijalankan"), 1);

    // Sounds are judged only where the asset folder has its sound index.
    if (std::filesystem::exists(layouts::assetDir() + "/sounds/index.json")) {
        EXPECT_TRUE(inOrder(field(lines, "sound", "clip", "play"),
                            {"button", "music0", "button", "menu", "button", "button", "button",
                             "menu2", "button", "pilih permainan2", "button", "music1", "menu2"}));
        const Strings plays = field(lines, "sound", "clip", "play");
        // The script taps seven buttons: flag, agree, options, flag again, close, game and the
        // activity. The two back keys add nothing.
        EXPECT_EQ(std::count(plays.begin(), plays.end(), "button"), 7) << "the back key is silent";
    }
    EXPECT_EQ(field(lines, "url", "url"), Strings{});

    const json* tree = nullptr;
    const json* prefs = nullptr;
    for (const json& l : lines) {
        if (l["type"] == "tree") tree = &l;
        if (l["type"] == "prefs") prefs = &l;
    }
    ASSERT_NE(tree, nullptr);
    const json* link = object(*tree, "Canvas/OptionsBox/Panel/LinkButton/linkGDPR");
    ASSERT_NE(link, nullptr);
    // The dump follows the FlagButton tap without a wait, which is why the link already has its
    // new text while the exit question below still has the old one.
    EXPECT_EQ((*link)["text"], "Privacy Policy") << "the link follows the flag at once";
    const json* exit = object(*tree, "Canvas/ExitBox/Panel/exitText");
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ((*exit)["text"], "Apakah Ingin Keluar?") << "the rest after the reload";
    ASSERT_NE(prefs, nullptr);
    EXPECT_EQ((*prefs)["values"]["GDPR"], 123);
    EXPECT_EQ((*prefs)["values"]["Lumora Initialized"], 123);
}

TEST(MenusCommandLine, AChildWhoLeavesAQuizMidAnswerStaysOnTheHub) {
    for (const char* leave : {"tap-object BackButton", "key back"}) {
        SCOPED_TRACE(leave);
        int status = -1;
        // Whichever card is tapped, the praise or the blink is running when the child leaves.
        const auto lines = runHeadless("--scene PilihPermainan --seed 3",
                                       "wait 1\n"
                                       "tap-object Suara1Button\n"
                                       "wait 2.5\n"
                                       "tap-object klikObject0\n"
                                       "wait 0.5\n" +
                                           std::string(leave) +
                                           "\n"
                                           "wait 6\n",
                                       status);
        // Not fatal, so the other way of leaving is tried even when this one fails.
        EXPECT_EQ(status, 0);
        // The six seconds after leaving let anything still pending from the answer fire; a scene
        // it loaded would lengthen this list.
        EXPECT_EQ(field(lines, "scene", "name"),
                  (Strings{"PilihPermainan", "GameTebakSuara1", "PilihPermainan"}));
    }
}
