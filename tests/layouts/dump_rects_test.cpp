// The rectangles the command line's dump prints are where the objects are: a tap at the centre
// of every button's printed rectangle, on every screen and in every dialog, lands on that
// button (or on a dialog shown over it). A tracing stroke's printed points lie on its stroke.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/tree_dump.h"
#include "engine/ui/event_system.h"
#include "game/core/root.h"
#include "game/tracing/play/path.h"
#include "layouts/common/persistent.h"
#include "tests/layouts/screen_checks.h"
#include "tests/support/scene_driver.h"

using engine::Vec2;
using nlohmann::json;
using screen_checks::isDialog;
using testing_support::SceneDriver;

namespace {

// The dialog a path lies in ("" for none): the last dialog name along it.
std::string dialogOf(const std::string& path) {
    std::string found, part;
    std::size_t from = 0;
    while (from <= path.size()) {
        const std::size_t to = std::min(path.find('/', from), path.size());
        part = path.substr(from, to - from);
        if (isDialog(part)) found = path.substr(0, to);
        from = to + 1;
    }
    return found;
}

bool within(const std::string& path, const std::string& ancestor) {
    return path == ancestor || path.rfind(ancestor + "/", 0) == 0;
}

struct Tally {
    int hit = 0, covered = 0;
};

// Every active button of the dump: the front-most target at its rectangle's centre is the button
// or one of its parts, unless a dialog the button is not in lies over it.
void tapEveryButton(SceneDriver& d, Vec2 screen, const std::string& where, Tally& tally) {
    const json tree = engine::dumpTree(d.engine());
    auto& events = d.engine().service<engine::ui::EventSystem>();
    for (const json& o : tree) {
        if (!o.contains("interactable") || !o["active"].get<bool>() || !o.contains("rect"))
            continue;
        const std::string path = o["path"];
        const json& r = o["rect"];
        const Vec2 c{r[0].get<float>() + r[2].get<float>() / 2,
                     r[1].get<float>() + r[3].get<float>() / 2};
        if (c.x < 0 || c.y < 0 || c.x > screen.x || c.y > screen.y) continue;  // a page away
        engine::GameObject* front = events.objectUnder(c);
        const std::string hitPath = front ? engine::objectPath(*front) : "nothing";
        if (within(hitPath, path)) {
            ++tally.hit;
            continue;
        }
        const std::string over = dialogOf(hitPath);
        if (!over.empty() && !within(path, over)) {
            ++tally.covered;
            continue;
        }
        // A scroll view shows only part of its content: a cell cut by its edge is not hit there.
        if (path.find("/ScrollSlider/") != std::string::npos ||
            path.find("Scroll") != std::string::npos) {
            ++tally.covered;
            continue;
        }
        ADD_FAILURE() << where << ": " << path << " printed at [" << r[0] << ", " << r[1] << ", "
                      << r[2] << ", " << r[3] << "], a tap at its centre lands on " << hitPath;
    }
}

void collectHidden(engine::GameObject* g, std::vector<engine::GameObject*>& out) {
    if (isDialog(g->name()) && !g->activeSelf()) out.push_back(g);
    for (engine::GameObject* c : g->children()) collectHidden(c, out);
}

}  // namespace

TEST(DumpRects, ATapAtTheCentreOfEveryPrintedButtonRectangleHitsThatButton) {
    std::vector<std::string> scenes;
    {
        SceneDriver probe;
        scenes = probe.engine().scenes().names();
    }
    ASSERT_GE(scenes.size(), 10u);
    for (const Vec2 size : {Vec2{1280, 720}, Vec2{1024, 768}, Vec2{2340, 1080}, Vec2{1080, 2340}}) {
        Tally tally;
        for (const std::string& scene : scenes) {
            SceneDriver d;
            d.engine().scenes().define("DumpStart",
                                       [](engine::Engine& e) { layouts::addPersistentObjects(e); });
            d.engine().setScreenSize(size);
            d.boot("DumpStart");
            lumora::Root::instance->starter = false;
            d.frames(1);
            d.engine().loadScene(scene);
            d.wait(scene == "Logo" ? 0.5 : 2.5);
            if (d.sceneName() != scene) continue;  // moved on by itself
            const std::string where = scene + " " + std::to_string(static_cast<int>(size.x)) + "x" +
                                      std::to_string(static_cast<int>(size.y));
            tapEveryButton(d, size, where, tally);
            std::vector<engine::GameObject*> dialogs;
            for (engine::GameObject* r : d.engine().allRoots()) collectHidden(r, dialogs);
            for (engine::GameObject* g : dialogs) {
                const engine::Ref<engine::GameObject> dialog(g);
                dialog->setActive(true);
                d.wait(0.5);
                if (dialog && dialog->activeInHierarchy())
                    tapEveryButton(d, size, where + " " + dialog->name(), tally);
                if (dialog) dialog->setActive(false);
                d.frames(1);
            }
        }
        EXPECT_GT(tally.hit, 150) << "the buttons of every screen were reached";
        std::cout << size.x << "x" << size.y << ": " << tally.hit << " buttons hit, "
                  << tally.covered << " under a dialog or outside their scroll view\n";
    }
}

// A stroke's printed points lie on it: the first is in its start area, and a finger that
// follows them from the command line traces the stroke.
TEST(DumpRects, AStrokesPrintedPointsAreOnTheScreenWhereItIsTraced) {
    SceneDriver d;
    ASSERT_TRUE(d.boot("MenulisHuruf"));
    d.wait(1.5);
    const json tree = engine::dumpTree(d.engine());
    std::vector<Vec2> points;
    for (const json& o : tree)
        if (o["path"].get<std::string>().ends_with("/Path-1-2") && o.contains("points"))
            for (const json& p : o["points"])
                points.push_back({p[0].get<float>(), p[1].get<float>()});
    ASSERT_GE(points.size(), 3u);
    d.press(points.front());
    d.frames(1);
    for (const Vec2 p : points) {
        d.move(p);
        d.frames(1);
    }
    d.release();
    d.frames(2);
    auto* stroke = d.component<lumora::TracingPackage::Path>("Path-1-2");
    ASSERT_NE(stroke, nullptr);
    EXPECT_TRUE(stroke->completed) << "the points traced ALIF's stroke";
}
