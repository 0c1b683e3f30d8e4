// Every shape of the game traced by a simulated finger through the real tracing screen, as a
// child would: along each band's centre, along both its edges, with a wobble and fast, at
// three window sizes. Each stroke must complete, the finger must never leave the trace area,
// and the shape must end with its stars stored.

#include <gtest/gtest.h>

#include <cmath>

#include "tests/game/tracing/play/tracing_screen_support.h"

using namespace tracing_screen;

namespace {

constexpr float kTwoPi = 6.2831853f;

enum class Way { Centre, LeftEdge, RightEdge, Wobble, Fast };

const char* name(Way w) {
    switch (w) {
        case Way::Centre:
            return "centre";
        case Way::LeftEdge:
            return "left edge";
        case Way::RightEdge:
            return "right edge";
        case Way::Wobble:
            return "wobble";
        case Way::Fast:
            return "fast";
    }
    return "";
}

// Where the finger is along stroke `s`, in box units, one point a frame. `scale` is the
// shape's scale on the screen: the fast finger covers 30 screen pixels a frame.
std::vector<Vec2> fingerPoints(const StrokeDefinition& s, Way way, float scale) {
    if (s.fill == StrokeDefinition::FillMethod::Point) {
        const float off = 0.8f * s.HalfWidth();
        switch (way) {
            case Way::LeftEdge:
                return {s.at + Vec2{-off, 0}};
            case Way::RightEdge:
                return {s.at + Vec2{off, 0}};
            default:
                return {s.at};
        }
    }
    const float step = way == Way::Fast ? 30 / scale : 6;
    const int n = std::max(2, static_cast<int>(std::ceil(s.Length() / step)));
    std::vector<Vec2> out;
    for (int i = 0; i <= n; ++i) {
        const float t = static_cast<float>(i) / n;
        const Vec2 d = s.TangentAt(t), normal{-d.y, d.x};
        float side = 0;
        if (way == Way::LeftEdge) side = 1;
        if (way == Way::RightEdge) side = -1;
        if (way == Way::Wobble) side = 0.6f * std::sin(kTwoPi * t * s.Length() / 120);
        out.push_back(s.PointAt(t) + normal * (side * s.HalfWidth()));
    }
    return out;
}

struct Case {
    Vec2 size;
    const Kind* kind;
    int id;
};

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    const Case& c = info.param;
    std::string n = std::string(c.kind == &kLetters ? "huruf" : "angka") + std::to_string(c.id) +
                    "_" + std::to_string(static_cast<int>(c.size.x)) + "x" +
                    std::to_string(static_cast<int>(c.size.y));
    return n;
}

std::vector<Case> cases() {
    std::vector<Case> out;
    // Every shape at the reference size; every third at a large 16:9 window and at 4:3.
    for (const auto& [kind, count] : {std::pair{&kLetters, 30}, std::pair{&kNumbers, 11}})
        for (int id = 0; id < count; ++id) {
            out.push_back({{1280, 720}, kind, id});
            if (id % 3 == 0) out.push_back({{1920, 1080}, kind, id});
            if (id % 3 == 1) out.push_back({{1024, 768}, kind, id});
        }
    return out;
}

struct TracedByFinger : ::testing::TestWithParam<Case> {};

}  // namespace

TEST_P(TracedByFinger, EveryWayAlongTheBandsCompletesTheShape) {
    const Case& c = GetParam();
    TracingScreen t;
    t.d.engine().setScreenSize(c.size);
    t.open(*c.kind, c.id);
    const ShapeDefinition def = t.current();
    const float scale = t.root()->transform().worldScale().x;
    const std::string starsKey =
        std::string("Shape-") + c.kind->jenis + std::to_string(c.id) + "-Stars";

    for (Way way : {Way::Centre, Way::LeftEdge, Way::RightEdge, Way::Wobble, Way::Fast}) {
        SCOPED_TRACE(name(way));
        t.d.prefs().deleteKey(starsKey);
        t.d.clearRecord();
        for (std::size_t k = 0; k < def.strokes.size(); ++k) {
            SCOPED_TRACE("stroke " + std::to_string(k + 1));
            const auto points = fingerPoints(def.strokes[k], way, scale);
            t.press(t.onScreen(points.front()));
            ASSERT_TRUE(t.gm()->currentPath() == t.stroke(k) || t.stroke(k)->completed)
                << "the press begins the stroke (and completes a dot)";
            for (std::size_t i = 1; i < points.size() && !t.stroke(k)->completed; ++i)
                t.move(t.onScreen(points[i]));
            ASSERT_TRUE(t.stroke(k)->completed)
                << "only " << t.gm()->currentFillAmount() << " of " << t.stroke(k)->completeOffset;
            t.lift();
        }
        EXPECT_TRUE(t.shape()->completed);
        EXPECT_EQ(t.played("salah"), 0) << "the finger never left the trace area";
        EXPECT_EQ(t.played("completed"), 1);
        EXPECT_TRUE(t.stored(starsKey));
        t.gm()->ResetShape();
        t.d.wait(1.2);
    }
}

INSTANTIATE_TEST_SUITE_P(AllShapes, TracedByFinger, ::testing::ValuesIn(cases()), caseName);
