// The tracing screen's input and its three fills, driven through the real screen.

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/physics/physics_2d.h"
#include "engine/ui/rect_transform.h"
#include "game/tracing/progress/common_util.h"
#include "tests/game/tracing/play/tracing_screen_support.h"
#include "tests/game/tracing/play/tracing_test_util.h"

using namespace tracing_screen;
using tracing_testing::shapeFrom;

namespace {

constexpr float kPi = 3.14159265f;

// Half a circle about the box's centre, from the bottom round through the left to the top
// (a clockwise stroke), and a straight stroke down its right side.
const char* kRing = R"({"title": "RING", "strokes": [
    {"fill": "radial", "from": [285, 150], "through": [150, 300], "to": [300, 450]},
    {"fill": "linear", "from": [450, 450], "to": [450, 150]}]})";
const char* kVertical = R"({"title": "DOWN", "strokes": [
    {"fill": "linear", "from": [300, 500], "to": [300, 100]}]})";
const char* kHorizontal = R"({"title": "ACROSS", "strokes": [
    {"fill": "linear", "from": [500, 300], "to": [100, 300]}]})";
const char* kSlanted = R"({"title": "SLANT", "strokes": [
    {"fill": "linear", "from": [120, 480], "to": [480, 120]}]})";

struct Fills : TracingScreen {
    // A catalogue of made-up shapes, open at `id`.
    void openShapes(std::vector<const char*> json, int id = 0) {
        std::vector<ShapeDefinition> defs;
        for (const char* j : json) defs.push_back(shapeFrom(j));
        open(kLetters, id, 1, defs);
    }
    // The ring's stroke set up as a plain clockwise stroke with its fill origin at the bottom;
    // `anywhere`: without a band of its own, it fills wherever the finger is inside the shape
    // and by the angle alone.
    Path* plainRing(bool quarterRestriction, bool anywhere = false) {
        Path* p = stroke(0);
        if (anywhere) p->traceArea.reset();
        auto* image = p->FillImage();
        image->setFillOrigin(0);
        image->setFillClockwise(true);
        image->transform().setLocalRotation(0);
        p->radialAngleOffset = 0;
        p->quarterRestriction = quarterRestriction;
        p->completeOffset = 0.85f;
        return p;
    }
    // On the ring at `deg` measured from the bottom, clockwise.
    Vec2 ringAt(float deg) {
        const float r = deg * kPi / 180;
        const Vec2 centre = stroke(0)->transform().position().xy();
        const float radius =
            shapeFrom(kRing).strokes[0].radius * root()->transform().worldScale().x;
        return centre + Vec2{-std::sin(r), -std::cos(r)} * radius;
    }
};

}  // namespace

TEST(TracingFills, RadialAnglesOfAClockwiseStrokeFromTheBottom) {
    Fills t;
    t.openShapes({kRing});
    t.plainRing(false, true);  // 270 degrees lies on the second stroke
    t.press(t.ringAt(0));
    ASSERT_EQ(t.gm()->currentPath(), t.stroke(0));
    for (float deg : {0.f, 90.f, 180.f, 270.f}) {
        t.move(t.ringAt(deg));
        EXPECT_NEAR(t.gm()->currentAngle(), deg, 0.05f) << deg;
        EXPECT_NEAR(t.fillOf(0), deg / 360, 0.001f) << deg;
    }
}

TEST(TracingFills, QuarterRestrictionLetsTheFingerSweepOnlyStepByStep) {
    Fills t;
    t.openShapes({kRing});
    t.plainRing(true, true);
    t.press(t.ringAt(0));
    t.move(t.ringAt(20));
    t.move(t.ringAt(40));
    EXPECT_NEAR(t.fillOf(0), 40.f / 360, 0.001f);
    EXPECT_EQ(t.gm()->currentTargetQuarter(), 90);

    t.move(t.ringAt(100));  // a jump past the limit empties the picture, the rest is kept
    EXPECT_EQ(t.fillOf(0), 0);
    EXPECT_NEAR(t.gm()->currentFillAmount(), 40.f / 360, 0.001f);
    EXPECT_EQ(t.gm()->currentTargetQuarter(), 90);
    EXPECT_EQ(t.gm()->currentPath(), t.stroke(0)) << "still tracing";

    t.move(t.ringAt(45));
    EXPECT_EQ(t.gm()->currentTargetQuarter(), 180);
    t.move(t.ringAt(100));
    EXPECT_NEAR(t.fillOf(0), 100.f / 360, 0.001f);
    EXPECT_EQ(t.gm()->currentTargetQuarter(), 270);

    t.move(t.ringAt(30));  // back under 45: the limit falls back
    EXPECT_EQ(t.gm()->currentTargetQuarter(), 90);
}

TEST(TracingFills, WithoutQuarterRestrictionAJumpPast306Completes) {
    Fills t;
    t.openShapes({kRing});
    t.plainRing(false, true);
    t.press(t.ringAt(0));
    t.move(t.ringAt(310));
    EXPECT_TRUE(t.stroke(0)->completed);
}

TEST(TracingFills, LinearFillIsClampedAtTheEndOfStraightStrokes) {
    for (int id : {0, 1}) {
        SCOPED_TRACE(id == 0 ? "vertical" : "horizontal");
        Fills t;
        t.openShapes({kVertical, kHorizontal}, id);
        const ShapeDefinition def = shapeFrom(id == 0 ? kVertical : kHorizontal);
        const StrokeDefinition& s = def.strokes[0];
        const Vec2 d = (s.to - s.from) / s.Length();
        t.stroke(0)->completeOffset = 1;  // so that only the very end completes it
        t.press(t.onScreen(s.from));
        for (int i = 1; i <= 10; ++i) t.move(t.onScreen(s.PointAt(i * 0.05f)));
        // Half way along the centre line, the cap before the start counted in.
        const float full = s.Length() + s.width;
        EXPECT_NEAR(t.gm()->currentFillAmount(), (s.Length() / 2 + s.width / 2) / full, 0.01f);
        EXPECT_FALSE(t.stroke(0)->completed);
        for (int i = 11; i <= 20; ++i) t.move(t.onScreen(s.PointAt(i * 0.05f)));
        EXPECT_LT(t.gm()->currentFillAmount(), 1.0f);
        EXPECT_FALSE(t.stroke(0)->completed);
        t.move(t.onScreen(s.to + d * 40));  // beyond the end, still on the band
        EXPECT_EQ(t.gm()->currentFillAmount(), 1.0f);
        EXPECT_TRUE(t.stroke(0)->completed);
    }
}

TEST(TracingFills, LinearFillOfASlantedStrokeIsClampedIntoTheBoxOfItsEnds) {
    Fills t;
    t.openShapes({kSlanted});
    const StrokeDefinition s = shapeFrom(kSlanted).strokes[0];
    const Vec2 d = (s.to - s.from) / s.Length(), n{-d.y, d.x};
    // The stroke's ends, with its round caps.
    const Vec2 a = t.onScreen(s.from - d * (s.width / 2)), b = t.onScreen(s.to + d * (s.width / 2));
    auto expected = [&](Vec2 p) {
        const Vec2 c{std::clamp(p.x, std::min(a.x, b.x), std::max(a.x, b.x)),
                     std::clamp(p.y, std::min(a.y, b.y), std::max(a.y, b.y))};
        return (c - a).length() / (b - a).length();
    };
    t.press(t.onScreen(s.from));
    for (int i = 1; i <= 8; ++i) t.move(t.onScreen(s.PointAt(i * 0.05f)));
    const Vec2 beside = t.onScreen(s.PointAt(0.4f) + n * 40);
    t.move(beside);
    EXPECT_NEAR(t.gm()->currentFillAmount(), expected(beside), 1e-4f);
    for (int i = 7; i >= 0; --i) t.move(t.onScreen(s.PointAt(i * 0.05f) + n * 40));
    const Vec2 pastCorner = t.onScreen(s.from + n * 40);  // above and right of the start
    t.move(pastCorner);
    EXPECT_NEAR(t.gm()->currentFillAmount(), expected(pastCorner), 1e-4f);
    EXPECT_LT(t.gm()->currentFillAmount(), 0.15f);
}

TEST(TracingFills, LiftingMidStrokeDrainsItAndTheHintReturnsAfterASecond) {
    TracingScreen t;
    t.open(kLetters, 0);  // ALIF
    const StrokeDefinition s = definitions(kLetters, t.e().log()).at(0).strokes[0];
    auto* animator = t.root()->getComponent<engine::Animator>();
    t.d.wait(0.5);
    EXPECT_EQ(animator->currentState(), "ALIF-1-2") << "the hint shows at the start";

    t.press(t.onScreen(s.from));
    EXPECT_NE(animator->currentState(), "ALIF-1-2") << "a press ends the hint";
    EXPECT_TRUE(t.d.component<engine::ui::Image>("hand")->enabled()) << "the finger cursor shows";
    for (float u : {0.1f, 0.2f, 0.3f, 0.4f, 0.5f}) t.move(t.onScreen(s.PointAt(u)));
    EXPECT_GT(t.fillOf(0), 0.4f);
    t.lift();
    EXPECT_FALSE(t.d.component<engine::ui::Image>("hand")->enabled());
    EXPECT_EQ(t.gm()->currentPath(), nullptr);
    t.d.wait(0.9);
    EXPECT_EQ(t.fillOf(0), 0) << "drained";
    EXPECT_NE(animator->currentState(), "ALIF-1-2");
    t.d.wait(0.2);
    EXPECT_EQ(animator->currentState(), "ALIF-1-2") << "the hint is back a second later";

    // A press within that second cancels the hint that was about to come back.
    t.press(t.onScreen(s.from));
    t.lift();
    t.d.wait(0.5);
    t.press(t.onScreen(s.from));
    t.d.wait(1.5);
    EXPECT_NE(animator->currentState(), "ALIF-1-2");
    EXPECT_FALSE(t.shape()->hasPendingCall());
}

TEST(TracingFills, LeavingTheTraceAreaPlaysTheWrongSoundOnceAndReleasesTheStroke) {
    TracingScreen t;
    t.open(kLetters, 0);
    const StrokeDefinition s = definitions(kLetters, t.e().log()).at(0).strokes[0];
    t.press(t.onScreen(s.from));
    for (float u : {0.1f, 0.2f, 0.3f}) t.move(t.onScreen(s.PointAt(u)));
    const float before = t.fillOf(0);
    EXPECT_GT(before, 0.2f);
    t.d.clearRecord();
    const Vec2 outside = t.onScreen({80, 300});
    ASSERT_FALSE(engine::Physics2D::raycast(t.e(), outside));
    t.move(outside);
    t.move(outside + Vec2{-10, 0});
    t.move(outside + Vec2{-20, 0});
    EXPECT_EQ(t.played("salah"), 1);
    EXPECT_EQ(t.gm()->currentPath(), nullptr);
    // Coming back onto the stroke without a new press fills nothing.
    t.move(t.onScreen(s.PointAt(0.6f)));
    t.d.wait(0.5);
    EXPECT_EQ(t.fillOf(0), 0);
    EXPECT_EQ(t.played("salah"), 1);
}

TEST(TracingFills, APressOffTheCurrentStrokesStartBeginsNothing) {
    Fills t;
    t.openShapes({tracing_testing::kThreeStrokes});
    const ShapeDefinition def = shapeFrom(tracing_testing::kThreeStrokes);
    t.press(t.onScreen(def.strokes[2].at));  // the dot, third in order
    EXPECT_EQ(t.gm()->currentPath(), nullptr);
    t.lift();
    t.press(t.onScreen(def.strokes[0].PointAt(0.5f)));  // the first stroke's middle
    EXPECT_EQ(t.gm()->currentPath(), nullptr);
    EXPECT_TRUE(t.d.component<engine::ui::Image>("hand")->enabled());
    t.move(t.onScreen(def.strokes[0].to));
    EXPECT_EQ(t.fillOf(0), 0);
}

TEST(TracingFills, APointStrokeCompletesOnThePress) {
    Fills t;
    t.openShapes({tracing_testing::kThreeStrokes});
    const ShapeDefinition def = shapeFrom(tracing_testing::kThreeStrokes);
    for (std::size_t k = 0; k < 2; ++k) {
        t.press(t.onScreen(def.strokes[k].Start()));
        for (const Vec2& p : centreLine(def.strokes[k])) t.move(t.onScreen(p));
        t.lift();
        ASSERT_TRUE(t.stroke(k)->completed) << k;
    }
    t.press(t.onScreen(def.strokes[2].at));
    EXPECT_TRUE(t.stroke(2)->completed);
    EXPECT_TRUE(t.shape()->completed);
}

// A click whose press and lift fall in one frame (a touchpad's tap) is a press and a lift: the
// stroke it began is released, and the pointer moving on with nothing held traces nothing. A
// lift and a new press in one frame release the stroke before the new press counts.
TEST(TracingFills, APressAndALiftInOneFrameReleaseTheStroke) {
    Fills t;
    t.openShapes({tracing_testing::kThreeStrokes});
    const ShapeDefinition def = shapeFrom(tracing_testing::kThreeStrokes);
    const std::vector<Vec2> first = centreLine(def.strokes[0]);
    t.d.press(t.onScreen(first.front()));
    t.d.release();
    t.d.frames(1);
    EXPECT_EQ(t.gm()->currentPath(), nullptr) << "released with the frame";
    for (const Vec2& p : first) t.move(t.onScreen(p));  // hovering, nothing held
    EXPECT_FALSE(t.stroke(0)->completed);
    EXPECT_EQ(t.fillOf(0), 0);

    // Lifted half way and pressed again on the trace area within one frame.
    t.press(t.onScreen(first.front()));
    for (std::size_t i = 1; i < first.size() / 2; ++i) t.move(t.onScreen(first[i]));
    ASSERT_GT(t.fillOf(0), 0);
    t.d.release();
    t.d.press(t.onScreen(first[first.size() / 2]));
    t.d.frames(1);
    EXPECT_EQ(t.gm()->currentPath(), nullptr) << "the lift released the stroke";
    for (std::size_t i = first.size() / 2; i < first.size(); ++i) t.move(t.onScreen(first[i]));
    EXPECT_FALSE(t.stroke(0)->completed) << "a new press away from the start begins nothing";
    t.lift();

    // A quick click on a dot still completes it.
    for (std::size_t k = 0; k < 2; ++k) {
        t.press(t.onScreen(def.strokes[k].Start()));
        for (const Vec2& p : centreLine(def.strokes[k])) t.move(t.onScreen(p));
        t.lift();
        ASSERT_TRUE(t.stroke(k)->completed) << k;
    }
    t.d.press(t.onScreen(def.strokes[2].at));
    t.d.release();
    t.d.frames(1);
    EXPECT_TRUE(t.stroke(2)->completed);
    EXPECT_TRUE(t.shape()->completed);
}

// A straight line from a curved stroke's start to its end, a shortcut across the inside of
// the curve, does not trace the curve once it strays off the stroke's band: the fill holds
// there and does not jump ahead when the line comes back onto the band. A gentle curve whose
// chord stays on its band may be traced along the chord.
TEST(TracingFills, AChordAcrossACurvedStrokeDoesNotCompleteIt) {
    std::set<std::string> stopped;
    for (const Kind& kind : {kLetters, kNumbers}) {
        TracingScreen t;
        t.open(kind, 0);
        const auto defs = definitions(kind, t.e().log());
        for (std::size_t id = 0; id < defs.size(); ++id) {
            lumora::ShapesManager::Shape::selectedShapeID = static_cast<int>(id);
            t.gm()->CreateShape();
            t.d.frames(1);
            const ShapeDefinition& def = defs[id];
            for (std::size_t k = 0; k < def.strokes.size(); ++k) {
                const StrokeDefinition& s = def.strokes[k];
                // How far the chord strays from the centre line.
                float stray = 0;
                for (int i = 0; i <= 30; ++i) {
                    const Vec2 p = s.Start() + (s.End() - s.Start()) * (i / 30.0f);
                    stray = std::max(stray, std::fabs((p - s.centre).length() - s.radius));
                }
                if (s.fill == StrokeDefinition::FillMethod::Radial &&
                    stray > s.HalfWidth() + ShapeDefinition::kBandMargin + 4) {
                    const std::string name = def.title + " " + std::to_string(k + 1);
                    SCOPED_TRACE(name);
                    t.press(t.onScreen(s.Start()));
                    ASSERT_EQ(t.gm()->currentPath(), t.stroke(k));
                    for (int i = 1; i <= 30; ++i)
                        t.move(t.onScreen(s.Start() + (s.End() - s.Start()) * (i / 30.0f)));
                    EXPECT_FALSE(t.stroke(k)->completed);
                    t.lift();
                    stopped.insert(name);
                }
                t.stroke(k)->completed = true;
                t.shape()->ShowPathNumbers(t.shape()->GetCurrentPathIndex());
            }
        }
    }
    // The curves a child would most like to cut short are among them.
    for (const char* curve : {"BA' 3", "TA 3", "TSA 3", "SHAD 2", "DHAD 2", "YA' 1", "DAL 2"})
        EXPECT_TRUE(stopped.count(curve)) << curve;
    EXPECT_GT(stopped.size(), 30u);
}

TEST(TracingScreenStart, TheAlbumsPromptStopsWhenTheShapeIsOpenedDuringIt) {
    testing_support::SceneDriver d;
    defineClips(d.engine());
    ASSERT_TRUE(d.boot("PilihPermainan"));
    d.wait(1);
    ASSERT_TRUE(d.tapObject("Menulis1Button"));
    ASSERT_TRUE(d.waitUntil([&] { return d.sceneName() == "PilihHuruf" && d.find("Shape-0"); }));
    d.wait(0.75);  // the fade has uncovered the album; its prompt is still being spoken
    d.clearRecord();
    ASSERT_TRUE(d.tapObject("Shape-0"));
    ASSERT_TRUE(d.waitUntil([&] { return d.sceneName() == "MenulisHuruf"; }, 1));
    d.frames(2);
    const auto stopped = d.sounds("stop");
    EXPECT_NE(std::find(stopped.begin(), stopped.end(), "pilih huruf"), stopped.end())
        << "the shape's name is not spoken over the album's prompt";
    const auto played = d.sounds("play");
    EXPECT_NE(std::find(played.begin(), played.end(), "ALIF"), played.end());
}
