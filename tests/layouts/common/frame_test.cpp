// Home and back stand in one place on every screen at each window shape, never over the sun of
// the hills, and the introduction strip fades out where it ends inside a wide window.

#include "layouts/common/frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/ui.h"
#include "game/core/root.h"
#include "layouts/common/persistent.h"
#include "tests/support/scene_driver.h"

using engine::Rect;
using engine::Vec2;
using testing_support::SceneDriver;
namespace ui = engine::ui;

namespace {

const Vec2 kSizes[] = {{1280, 720}, {1024, 768}, {2340, 1080}, {1080, 2340}};

struct Nav {
    const char* scene;
    const char* button;
    int slot;
};
const Nav kNavs[] = {
    {"PilihPermainan", "HomeButton", 0},
    {"Intro1", "HomeButton", 0},
    {"Intro2", "HomeButton", 0},
    {"PilihHuruf", "BackButton", 0},
    {"PilihAngka", "BackButton", 0},
    {"MenulisHuruf", "BackButton", 0},
    {"MenulisHuruf", "LoadAlbumSceneButton", 1},
    {"MenulisAngka", "BackButton", 0},
    {"GameTebakSuara1", "BackButton", 0},
    {"GameTebakSuara2", "BackButton", 0},
    {"GameJigsaw1", "BackButton", 0},
    {"GameJigsaw2", "BackButton", 0},
    {"PilihLevel", "BackButton", 0},
    {"Credits", "BackButton", 0},
};

void open(SceneDriver& d, Vec2 size, const std::string& scene) {
    d.engine().scenes().define("FrameStart",
                               [](engine::Engine& e) { layouts::addPersistentObjects(e); });
    d.engine().setScreenSize(size);
    d.boot("FrameStart");
    d.frames(1);
    d.engine().loadScene(scene);
    d.frames(3);
}

Rect rectOf(SceneDriver& d, const std::string& name) {
    engine::GameObject* g = d.find(name);
    return g ? ui::rectOf(g)->worldRect() : Rect{};
}

std::string where(Vec2 s, const std::string& scene) {
    return scene + " " + std::to_string(static_cast<int>(s.x)) + "x" +
           std::to_string(static_cast<int>(s.y));
}

}  // namespace

TEST(Frame, HomeAndBackStandInOnePlaceOnEveryScreenAtEachWindowShape) {
    for (const Vec2 size : kSizes) {
        for (const Nav& n : kNavs) {
            SCOPED_TRACE(where(size, n.scene) + " " + n.button);
            SceneDriver d;
            open(d, size, n.scene);
            const Rect want = layouts::frame::navRect(d.engine(), n.slot);
            const Rect got = rectOf(d, n.button);
            EXPECT_NEAR(got.x, want.x, 1);
            EXPECT_NEAR(got.y, want.y, 1);
            EXPECT_NEAR(got.width, want.width, 1);
            EXPECT_NEAR(got.height, want.height, 1);
        }
    }
}

TEST(Frame, TheCornerPlaceIsTheSameSizeInPixelsAndBigEnoughUpright) {
    SceneDriver d;
    d.engine().setScreenSize({1080, 2340});
    const Rect r = layouts::frame::navRect(d.engine(), 0);
    // About 9 mm at 400 dots an inch is 142 pixels.
    EXPECT_GE(r.width, 142);
    EXPECT_NEAR(r.y + r.height, 2340 - 16 * layouts::frame::layoutScale(d.engine()), 1);
}

// The sun of the hills: its disc in the art (1280 x 720, y down), drawn to cover the window.
Rect sunOnScreen(Vec2 size) {
    const float cover = std::max(size.x / 1280, size.y / 720);
    const Vec2 art{950, 70};
    const float radius = 50;
    const Vec2 at{size.x / 2 + (art.x - 640) * cover, size.y / 2 - (art.y - 360) * cover};
    return {at.x - radius * cover, at.y - radius * cover, 2 * radius * cover, 2 * radius * cover};
}

TEST(Frame, NoButtonStandsOverTheSunOfTheHills) {
    for (const Vec2 size : kSizes)
        for (const char* scene : {"PilihPermainan", "Intro1", "Intro2", "GameTebakSuara1",
                                  "GameTebakSuara2", "PilihLevel"}) {
            SCOPED_TRACE(where(size, scene));
            SceneDriver d;
            open(d, size, scene);
            const Rect sun = engine::intersect(sunOnScreen(size), Rect{0, 0, size.x, size.y});
            for (ui::Button* b : d.engine().findObjectsOfType<ui::Button>()) {
                if (!b->isLive()) continue;
                const Rect r = ui::rectOf(&b->gameObject())->worldRect();
                const Rect over = engine::intersect(r, sun);
                EXPECT_FALSE(over.width > 1 && over.height > 1) << b->gameObject().name();
            }
        }
}

TEST(Frame, TheIntroductionStripFadesOutWhereItEndsInsideAWideWindow) {
    SceneDriver d;
    open(d, {2340, 1080}, "Intro1");
    // Two letters on: the strip has glided by part of a button.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(d.tapObject("NextButton"));
        d.wait(1.0);
    }
    const Rect view = rectOf(d, "ScrollView");
    ASSERT_GT(view.x, 1);  // the strip ends inside the window
    int cut = 0, shown = 0;
    for (int i = 0; i < 30; ++i) {
        engine::GameObject* g = d.find("ButtonInsideScroll" + std::to_string(i) + "Button");
        ASSERT_NE(g, nullptr);
        const Rect r = ui::rectOf(g)->worldRect();
        const float alpha = g->getComponent<ui::Button>()->targetGraphic()->displayColor().a;
        const float right = view.x + view.width;
        if (r.x < right && r.x + r.width > right) {
            ++cut;
            const float visible = (right - r.x) / r.width;
            EXPECT_LT(alpha, visible) << "a button cut by the strip's side shows " << i;
        } else if (r.x + r.width <= right && r.x >= view.x) {
            ++shown;
            EXPECT_GT(alpha, 0.99f) << "a button wholly in the strip is faded " << i;
        }
    }
    EXPECT_GT(shown, 3);
    EXPECT_GT(cut, 0);
    // Side to side of the window behind it.
    const Rect band = rectOf(d, "StripBand");
    EXPECT_NEAR(band.x, 0, 1);
    EXPECT_NEAR(band.width, 2340, 1);
}

// The soft band lies behind the strip: drawn in tree order, it comes before every strip button
// and its card, so the cards show their own colours and not through a veil.
TEST(Frame, TheBandOfTheIntroductionStripIsDrawnBehindItsCards) {
    for (const char* scene : {"Intro1", "Intro2"})
        for (const Vec2 size : kSizes) {
            SCOPED_TRACE(std::string(scene) + " " + std::to_string(int(size.x)));
            SceneDriver d;
            open(d, size, scene);
            std::vector<const engine::GameObject*> drawn;
            std::vector<const engine::GameObject*> todo{d.find("Canvas")};
            ASSERT_NE(todo.back(), nullptr);
            while (!todo.empty()) {
                const engine::GameObject* g = todo.back();
                todo.pop_back();
                drawn.push_back(g);
                const auto& children = g->children();
                for (auto it = children.rbegin(); it != children.rend(); ++it) todo.push_back(*it);
            }
            auto order = [&](const engine::GameObject* g) {
                return std::find(drawn.begin(), drawn.end(), g) - drawn.begin();
            };
            const engine::GameObject* band = d.find("StripBand");
            ASSERT_NE(band, nullptr);
            int cards = 0;
            for (const engine::GameObject* g : drawn) {
                if (g->name().rfind("ButtonInsideScroll", 0) != 0) continue;
                ++cards;
                EXPECT_LT(order(band), order(g)) << g->name() << " is under the band";
                for (const engine::GameObject* part : g->children())
                    EXPECT_LT(order(band), order(part)) << g->name() << "'s " << part->name();
            }
            EXPECT_EQ(cards, std::string(scene) == "Intro1" ? 30 : 11);
        }
}

// Upright, every screen with a layout of its own keeps its targets about 9 mm wide and high at
// 1080 x 2340 (about 400 dots an inch: 142 pixels), inside the window and apart from each other.
TEST(Frame, UprightScreensKeepTheirTargetsBigInsideTheWindowAndApart) {
    const Vec2 size{1080, 2340};
    for (const char* scene : {"PilihPermainan", "Intro1", "Intro2", "MenulisHuruf", "MenulisAngka",
                              "GameTebakSuara1", "GameTebakSuara2", "PilihHuruf", "PilihAngka"}) {
        SCOPED_TRACE(scene);
        SceneDriver d;
        open(d, size, scene);
        d.wait(1.0);
        std::vector<std::pair<std::string, Rect>> targets;
        for (ui::Button* b : d.engine().findObjectsOfType<ui::Button>()) {
            if (!b->isLive()) continue;
            engine::GameObject* g = &b->gameObject();
            // What takes the touch: the button and the parts of it that catch rays.
            Rect r = ui::rectOf(g)->worldRect();
            for (engine::GameObject* part : g->children()) {
                auto* img = part->getComponent<ui::Image>();
                if (!img || !img->raycastTarget() || !part->activeInHierarchy()) continue;
                const Rect p = ui::rectOf(part)->worldRect();
                const float x0 = std::min(r.x, p.x), y0 = std::min(r.y, p.y);
                r = {x0, y0, std::max(r.x + r.width, p.x + p.width) - x0,
                     std::max(r.y + r.height, p.y + p.height) - y0};
            }
            // A page or strip button scrolled out of the view, or cut by its side, is not a
            // target until it glides in.
            const Rect shown = engine::intersect(r, Rect{0, 0, size.x, size.y});
            if (!(shown.width > 0) && g->name().rfind("Shape", 0) == 0) continue;
            if (g->name().rfind("ButtonInsideScroll", 0) == 0 && shown.width < r.width - 1)
                continue;
            EXPECT_GE(r.width, 142) << g->name();
            EXPECT_GE(r.height, 142) << g->name();
            EXPECT_GE(r.x, -1) << g->name();
            EXPECT_GE(r.y, -1) << g->name();
            EXPECT_LE(r.x + r.width, size.x + 1) << g->name();
            EXPECT_LE(r.y + r.height, size.y + 1) << g->name();
            targets.push_back({g->name(), r});
        }
        EXPECT_GE(targets.size(), 3u);
        for (std::size_t i = 0; i < targets.size(); ++i)
            for (std::size_t j = i + 1; j < targets.size(); ++j) {
                const Rect o = engine::intersect(targets[i].second, targets[j].second);
                EXPECT_FALSE(o.width > 1 && o.height > 1)
                    << targets[i].first << " and " << targets[j].first << " overlap";
            }
    }
}
