// The tracing screens' layout at three window sizes: buttons big and on the screen, none over
// the shape, readable texts, every picture known.

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "engine/ui/sprite_catalog.h"
#include "engine/ui/ui.h"
#include "game/tracing/progress/common_util.h"
#include "tests/game/tracing/play/tracing_screen_support.h"

using namespace tracing_screen;
namespace ui = engine::ui;

namespace {

// The comparisons are strict, so rectangles that only touch do not overlap: with a from 0 to 100
// and b starting at 100, 100 < 100 is false.
bool overlaps(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

// A situation to check the layout in; `reach` gets a freshly opened screen and plays it up to that
// point.
struct State {
    const char* name;
    std::function<void(TracingScreen&)> reach;
};

const std::vector<State>& states() {
    static const std::vector<State> s = {
        {"tracing", [](TracingScreen&) {}},
        {"reset question",
         [](TracingScreen& t) {
             t.trace(t.current().strokes[0]);
             // A failed ASSERT leaves only this lambda, so the layout checks after `reach` still
             // run, on whatever the screen then shows.
             ASSERT_TRUE(t.d.tapObject("ResetShapeButton"));
         }},
        {"win", [](TracingScreen& t) { t.traceAll(t.current()); }},
    };
    return s;
}

}  // namespace

// Three sizes, three states and two kinds make 18 rounds, each with its own TracingScreen, so no
// round inherits progress or an open dialog from the one before.
TEST(MenulisLayouts, ButtonsAreBigOnScreenAndClearOfTheShapeAtEverySize) {
    for (const Vec2 size : {Vec2{1280, 720}, Vec2{1024, 768}, Vec2{2340, 1080}})
        for (const State& s : states())
            for (const Kind* kind : {&kLetters, &kNumbers}) {
                SCOPED_TRACE(std::string(s.name) + " " + kind->scene + " " +
                             std::to_string(static_cast<int>(size.x)));
                TracingScreen t;
                // Set before the screen opens, so the layout is made for this size from the start.
                t.d.engine().setScreenSize(size);
                t.open(*kind, 1, 2);
                // One known sprite stands for the whole picture set: when the catalog lacks it,
                // the checks for missing sprites pass without judging anything.
                const bool art = t.e().service<ui::SpriteCatalog>().has("pencil");
                s.reach(t);
                t.d.wait(0.6);
                // The smaller ratio to 1280x720 decides. At 1024x768 it is min(0.8, 1.07) = 0.8,
                // so a button needs 96 * 0.8 - 0.5 = 76.3 pixels each way; at 2340x1080 it is 1.5,
                // which asks for 143.5.
                const float scale = std::min(size.x / 1280, size.y / 720);
                // The whole trace area of the shape.
                engine::Rect shapeRect = ui::rectOf(t.root())->worldRect();
                std::set<std::string> names;
                for (ui::Button* b : t.e().findObjectsOfType<ui::Button>()) {
                    const std::string& name = b->gameObject().name();
                    SCOPED_TRACE(name);
                    EXPECT_TRUE(names.insert(name).second) << "two buttons of one name";
                    const engine::Rect r = ui::rectOf(&b->gameObject())->worldRect();
                    EXPECT_GE(r.width, 96 * scale - 0.5f);
                    EXPECT_GE(r.height, 96 * scale - 0.5f);
                    EXPECT_GE(r.x, 0);
                    EXPECT_GE(r.y, 0);
                    EXPECT_LE(r.x + r.width, size.x);
                    EXPECT_LE(r.y + r.height, size.y);
                    // Dialog buttons may lie over the shape; rfind at position 0 tests whether the
                    // name begins with "Win".
                    const bool inDialog =
                        name == "YesButton" || name == "NoButton" || name.rfind("Win", 0) == 0;
                    EXPECT_TRUE(inDialog || !overlaps(r, shapeRect)) << "over the shape";
                    auto* picture = dynamic_cast<ui::Image*>(b->targetGraphic());
                    // Fatal, because the picture is dereferenced next; it ends the whole test,
                    // including the remaining rounds.
                    ASSERT_NE(picture, nullptr);
                    EXPECT_FALSE(picture->sprite().empty());
                    EXPECT_TRUE(!art || !picture->spriteMissing()) << picture->sprite();
                }
                // The set holds distinct names, so duplicates cannot help to reach this number.
                EXPECT_GE(names.size(), 12u);
                for (ui::Text* text : t.e().findObjectsOfType<ui::Text>()) {
                    SCOPED_TRACE(text->gameObject().name());
                    // The font size is compared as set on the text, without `scale`, unlike the
                    // button sizes above.
                    EXPECT_GE(text->fontSize(), 32);
                    EXPECT_FALSE(text->text().empty());
                }
                for (ui::Image* i : t.e().findObjectsOfType<ui::Image>())
                    EXPECT_TRUE(!art || !i->spriteMissing()) << i->gameObject().name();
                // The message is evaluated only when the check fails, so front() is not called on
                // an empty list.
                EXPECT_TRUE(t.d.warnings().empty()) << t.d.warnings().front();
            }
}
