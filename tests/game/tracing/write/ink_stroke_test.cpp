// The ink of a stroke written from memory: a calm line of dots along the finger's way, which
// fades and goes when asked.
#include "game/tracing/write/ink_stroke.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/engine.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui.h"
#include "tests/support/scene_driver.h"

using engine::Vec2;
using lumora::InkStroke;

namespace {

// Boots a canvas with a single 600 by 600 box carrying the stroke. The stroke is held through a
// Ref, which reads as empty once the object is destroyed; the fade test relies on that.
struct Ink {
    testing_support::SceneDriver d{false};
    engine::Ref<InkStroke> ink;

    Ink() {
        engine::ui::installUi(d.engine());
        d.engine().scenes().define("Paper", [](engine::Engine& e) {
            engine::GameObject* canvas = engine::ui::createCanvas(e);
            engine::GameObject* g = engine::ui::createUiObject(e, "Stroke1", canvas);
            engine::ui::rectOf(g)->setSizeDelta({600, 600});
            g->addComponent<InkStroke>();
        });
        d.boot("Paper");
        d.frames(1);
        ink = d.component<InkStroke>("Stroke1");
    }
    // The dots' centres in the box's units.
    std::vector<Vec2> dots() {
        std::vector<Vec2> out;
        // Anchored positions count from the middle of the box, while AddPoint counts from its
        // corner. Adding half the size joins the two: a dot at (-200, -4) becomes (100, 296).
        for (engine::GameObject* g : ink->gameObject().children())
            out.push_back(engine::ui::rectOf(g)->anchoredPosition() + Vec2{300, 300});
        return out;
    }
};

}  // namespace

TEST(InkStroke, DotsFollowTheFingerEvenlyAndSmoothlyToItsLastPoint) {
    Ink t;
    t.ink->spacing = 6;
    t.ink->color = {0.2f, 0.4f, 0.9f, 1};
    // A finger that shakes a few pixels each side of a straight line.
    for (int i = 0; i <= 40; ++i)
        t.ink->AddPoint({100.0f + 10.0f * static_cast<float>(i), 300.0f + (i % 2 ? 4.0f : -4.0f)});
    t.ink->Finish();
    const auto dots = t.dots();
    // The way is 400 long from x 100 to 500, so a spacing of 6 gives about 66 dots.
    ASSERT_GT(dots.size(), 60u);
    EXPECT_EQ(dots.front(), (Vec2{100, 296}));
    EXPECT_NEAR(dots.back().x, 500, 6.5f) << "up to the last point";
    float worst = 0;
    // Starts at the second dot, since the first sits exactly on the first point, 4 off the middle
    // line. The raw shake is 4 as well, so staying below 3 requires smoothing.
    for (std::size_t i = 1; i < dots.size(); ++i) {
        EXPECT_LE((dots[i] - dots[i - 1]).length(), 6.5f) << "no gap in the line";
        worst = std::max(worst, std::fabs(dots[i].y - 300));
    }
    EXPECT_LT(worst, 3.0f) << "the shake is smoothed out";
    for (engine::GameObject* g : t.ink->gameObject().children()) {
        auto* image = g->getComponent<engine::ui::Image>();
        EXPECT_EQ(image->sprite(), "ink_dot");
        EXPECT_EQ(image->color(), t.ink->color);
        EXPECT_FALSE(image->raycastTarget());
    }
    // The recorded points stay as they came in, all 41 of them; only the dots are smoothed.
    EXPECT_EQ(t.ink->points().size(), 41u);
}

TEST(InkStroke, AFingerAtRestAddsNothingAndAFinishedStrokeTakesNoMore) {
    Ink t;
    t.ink->AddPoint({300, 300});
    // Each repeat lies just 0.3 from the recorded point, too little to add a point or a dot.
    for (int i = 0; i < 30; ++i) t.ink->AddPoint({300.3f, 300});
    EXPECT_EQ(t.ink->points().size(), 1u);
    EXPECT_EQ(t.ink->dotCount(), 1u);
    t.ink->Finish();
    t.ink->AddPoint({400, 300});
    EXPECT_EQ(t.ink->points().size(), 1u);
}

TEST(InkStroke, ItFadesAwayAndGoes) {
    Ink t;
    for (int i = 0; i <= 10; ++i) t.ink->AddPoint({100.0f + 20.0f * static_cast<float>(i), 300});
    t.ink->startRoutine(t.ink->FadeOut(0.5));
    t.d.wait(0.25);
    ASSERT_TRUE(t.ink);
    // Half way through the fade the alpha should be near the middle; the wide limits leave room
    // for frame steps.
    const float alpha =
        t.ink->gameObject().children().front()->getComponent<engine::ui::Image>()->color().a;
    EXPECT_GT(alpha, 0.2f);
    EXPECT_LT(alpha, 0.8f);
    // Brings the total wait to 0.65 seconds, past the fade's 0.5, when the stroke must have
    // destroyed itself.
    t.d.wait(0.4);
    EXPECT_FALSE(t.ink) << "gone";
}
