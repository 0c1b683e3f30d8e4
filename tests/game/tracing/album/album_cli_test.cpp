// The albums through the game's command line, as a child would use it: from the hub to the
// album, the first shape traced with the pointer, back to the album; then a second launch on
// the same --prefs finds the same stars, unlocks and colours.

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

#include "tests/game/tracing/play/tracing_screen_support.h"
#include "tests/support/headless_run.h"
#include "tests/support/scene_driver.h"

using nlohmann::json;
using Strings = std::vector<std::string>;

namespace {

const std::string kExe = std::string(LUMORA_BINARY_DIR) + "/lumora";

using testing_support::runHeadless;

// The script lines that trace the first shape of a kind along its strokes on a 1280 x 720
// screen: where the strokes lie is read from the tracing screen itself.
std::string traceFirstShape(const tracing_screen::Kind& kind) {
    tracing_screen::TracingScreen t;
    t.open(kind, 0);
    const auto defs = tracing_screen::definitions(kind, t.e().log());
    std::ostringstream s;
    for (const auto& stroke : defs.at(0).strokes) {
        const engine::Vec2 start = t.onScreen(stroke.Start());
        s << "press " << start.x << " " << start.y << "\nframes 1\n";
        for (const engine::Vec2& p : tracing_screen::centreLine(stroke)) {
            const engine::Vec2 at = t.onScreen(p);
            s << "move " << at.x << " " << at.y << "\nframes 1\n";
        }
        s << "release\nframes 1\n";
    }
    return s.str();
}

const json* lastTree(const std::vector<json>& lines) {
    const json* tree = nullptr;
    for (const json& l : lines)
        if (l["type"] == "tree") tree = &l;
    return tree;
}

const json* object(const json& tree, const std::string& suffix) {
    for (const json& o : tree["objects"]) {
        const std::string path = o["path"];
        if (path.size() >= suffix.size() &&
            path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0)
            return &o;
    }
    return nullptr;
}

Strings scenes(const std::vector<json>& lines) {
    Strings out;
    for (const json& l : lines)
        if (l["type"] == "scene") out.push_back(l["name"]);
    return out;
}

// The first cell as the tree shows it: its stars' sprites, whether the second cell's lock
// shows, the stars text.
struct Seen {
    Strings stars;
    bool secondLocked = true;
    std::string starsText;
};
Seen seen(const json& tree) {
    Seen s;
    for (const char* n : {"FirstStar", "SecondStar", "ThirdStar"}) {
        const json* o = object(tree, "/Shape-0/Stars/" + std::string(n));
        s.stars.push_back(o ? o->value("sprite", "") : "<none>");
    }
    const json* lock = object(tree, "/Shape-1/Lock");
    s.secondLocked = lock && lock->value("active", false);
    const json* text = object(tree, "/collectedStarsText");
    s.starsText = text ? text->value("text", "") : "<none>";
    return s;
}

}  // namespace

TEST(AlbumCommandLine, TracedOnceAndFoundAgainOnTheNextLaunch) {
    ASSERT_TRUE(std::filesystem::exists(kExe)) << kExe << " is built with the game";
    struct Road {
        tracing_screen::Kind kind;
        const char* hubButton;
        const char* fresh;
    };
    const Road roads[] = {{tracing_screen::kLetters, "Menulis1Button", "0/90"},
                          {tracing_screen::kNumbers, "Menulis2Button", "0/33"}};
    testing_support::TempDir dir;
    const std::string prefs = "--prefs " + dir.file("prefs.sqlite3");
    for (const Road& road : roads) {
        SCOPED_TRACE(road.kind.album);
        const std::string toAlbum =
            std::string("wait 1\ntap-object ") + road.hubButton + "\nwait 2\n";
        int status = -1;
        const auto first = runHeadless(prefs + " --scene PilihPermainan",
                                       toAlbum + "dump\ntap-object Shape-0\nwait 0.5\n" +
                                           traceFirstShape(road.kind) +
                                           "wait 3\ntap-object WinAlbumButton\nwait 0.5\ndump\n",
                                       status);
        ASSERT_EQ(status, 0);
        EXPECT_EQ(scenes(first),
                  (Strings{"PilihPermainan", road.kind.album, road.kind.scene, road.kind.album}));
        const json* before = nullptr;
        for (const json& l : first)
            if (l["type"] == "tree") {
                before = &l;
                break;
            }
        ASSERT_TRUE(before);
        EXPECT_EQ(seen(*before).starsText, road.fresh) << "each kind starts on its own";
        EXPECT_TRUE(seen(*before).secondLocked);
        const json* after = lastTree(first);
        ASSERT_TRUE(after);
        const Seen back = seen(*after);
        EXPECT_EQ(back.stars[0], "star_on");
        EXPECT_FALSE(back.secondLocked) << "the second cell is open";
        EXPECT_NE(back.starsText, road.fresh);

        const auto second =
            runHeadless(prefs + " --scene PilihPermainan", toAlbum + "dump\n", status);
        ASSERT_EQ(status, 0);
        const json* again = lastTree(second);
        ASSERT_TRUE(again);
        const Seen relaunched = seen(*again);
        EXPECT_EQ(relaunched.stars, back.stars);
        EXPECT_EQ(relaunched.secondLocked, back.secondLocked);
        EXPECT_EQ(relaunched.starsText, back.starsText);
        // The traced strokes keep their colour: every fill of the first thumbnail is full.
        int fills = 0;
        for (const json& o : (*again)["objects"]) {
            const std::string path = o["path"];
            if (path.find("/Shape-0/Content/") != std::string::npos && path.size() > 5 &&
                path.compare(path.size() - 5, 5, "/Fill") == 0) {
                EXPECT_EQ(o.value("fill", -1.0), 1.0) << path;
                ++fills;
            }
        }
        EXPECT_GT(fills, 0);
    }
}
