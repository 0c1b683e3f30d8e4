// The level selection, a level's frame and the paged credits, played through the game binary's
// headless command line.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/headless_run.h"
#include "tests/support/scene_driver.h"

using Strings = std::vector<std::string>;
using nlohmann::json;

namespace {

// Used only for the check at the start of the first test, which stops with a clear message when
// the game has not been built; the runs themselves go through runHeadless.
const std::string kLevelsExe = std::string(LUMORA_BINARY_DIR) + "/lumora";

using testing_support::runHeadless;

// Keeps the order of the run and any repeats, so comparing the result with an exact list also
// catches a scene loaded twice or one nobody asked for.
Strings scenes(const std::vector<json>& lines) {
    Strings out;
    for (const json& l : lines)
        if (l["type"] == "scene") out.push_back(l["name"]);
    return out;
}

// The pointers lead into `lines`, which must outlive the result. Entries stand in the order of the
// script's "dump" commands, so t[0] belongs to the first one.
std::vector<const json*> trees(const std::vector<json>& lines) {
    std::vector<const json*> out;
    for (const json& l : lines)
        if (l["type"] == "tree") out.push_back(&l);
    return out;
}

// Returns a copy of the first object at `path`. An absent path gives an empty object, so a "text"
// or "page" looked up on the returned temporary reads as null and the comparison fails.
json object(const json* tree, const std::string& path) {
    for (const json& o : (*tree)["objects"])
        if (o["path"] == path) return o;
    return json::object();
}

Strings warnings(const std::vector<json>& lines) {
    Strings out;
    for (const json& l : lines)
        if (l["type"] == "log" && l["level"] == "warning") out.push_back(l["text"]);
    return out;
}

}  // namespace

TEST(LevelsCommandLine, ALevelFromTheSelectionShowsItsFrameAndBackLeadsToTheMenu) {
    ASSERT_TRUE(std::filesystem::exists(kLevelsExe)) << kLevelsExe << " is built with the game";
    int status = -1;
    // The wait after the locked button gives a wrongly opened level time to load and be reported
    // before the next tap.
    const auto lines = runHeadless("--scene PilihLevel",
                                   "wait 2\n"
                                   "dump\n"
                                   "tap-object levelButtons3\n"  // locked: nothing happens
                                   "wait 2\n"
                                   "tap-object levelButtons1\n"
                                   "wait 2.5\n"
                                   "dump\n"
                                   "tap-object BackButton\n"
                                   "wait 2.5\n",
                                   status);
    ASSERT_EQ(status, 0);
    // The exact list is also the proof that levelButtons3 did nothing: a scene opened by it would
    // stand between the selection and Game2.
    EXPECT_EQ(scenes(lines), (Strings{"PilihLevel", "Game2", "Menu"}));
    EXPECT_EQ(warnings(lines), Strings{});
    const auto t = trees(lines);
    ASSERT_EQ(t.size(), 2u);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const json b = object(t[0], "Canvas/levelButtons" + std::to_string(i));
        // Buttons count from 0 and labels from 1: buttons 0 to 2 are open and read 1 to 3, buttons
        // 3 and 4 are locked and read 4 and 5.
        EXPECT_EQ(b["interactable"], i < 3);
        EXPECT_EQ(b["sprite"], i < 3 ? "level_open" : "level_locked");
        EXPECT_EQ(object(t[0], "Canvas/levelButtons" + std::to_string(i) + "/Label")["text"],
                  std::to_string(i + 1));
    }
    // The tapped button was number 1, hence Game2 and "Level 2".
    EXPECT_EQ(object(t[1], "Canvas/lvShow")["text"], "Level 2");
    EXPECT_EQ(object(t[1], "Canvas/scoreShow")["text"], "Kesalahan : 0");
}

TEST(LevelsCommandLine, TheCreditsPagesAreSwipedAndSteppedWithTheirButtons) {
    int status = -1;
    // The finger goes 120 pixels left, from 700 to 580, with a single frame between steps.
    const std::string quickSwipe =
        "press 700 350\nframes 1\nmove 690 350\nframes 1\nmove 640 350\nframes 1\n"
        "move 580 350\nframes 1\nrelease\nframes 1\nwait 1\n";
    // The same path as the quick swipe but with 0.3 second rests, so only the speed can explain a
    // different outcome.
    const std::string slowDrag =
        "press 700 350\nframes 1\nmove 690 350\nwait 0.3\nmove 640 350\nwait 0.3\n"
        "move 580 350\nframes 1\nrelease\nframes 1\nwait 1\n";
    const auto lines = runHeadless("--scene Credits",
                                   "wait 2\n"
                                   "dump\n" +
                                       quickSwipe + "dump\n" + slowDrag +
                                       "dump\n"
                                       "tap-object nextButton\nwait 1\ndump\n"
                                       "tap-object nextButton\nwait 1\ndump\n"
                                       "tap-object prevButton\nwait 1\ndump\n"
                                       "key back\nwait 2.5\n",
                                   status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(scenes(lines), (Strings{"Credits", "Menu"}));
    EXPECT_EQ(warnings(lines), Strings{});
    const auto t = trees(lines);
    ASSERT_EQ(t.size(), 6u);
    // One page index for each dump: 0 at first, 1 after the swipe, still 1 after the slow drag, 2
    // after "next", still 2 as that is the last page, and 1 after "previous". Adding a dump to the
    // script means adding an entry here and in `why`.
    const int pages[] = {0, 1, 1, 2, 2, 1};
    const char* why[] = {"first", "a quick swipe goes on",   "a slow drag settles back",
                         "next",  "next clamps on the last", "previous"};
    for (std::size_t i = 0; i < t.size(); ++i) {
        SCOPED_TRACE(why[i]);
        EXPECT_EQ(object(t[i], "Canvas/ScrollView")["page"], pages[i]);
    }
    // Read from the first dump, so this is the icon's picture while page 0 shows.
    EXPECT_EQ(object(t[0], "Canvas/pageSelectionIcons/PageIcon1")["sprite"], "page_2");
}
