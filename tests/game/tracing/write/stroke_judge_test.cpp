// The judge of a stroke written from memory, on strokes of the shipped shapes and a few made
// for the case: what a child's finger does that passes, and what does not.
#include "game/tracing/write/stroke_judge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/tracing/play/shape_definition.h"

using engine::Vec2;
using lumora::ShapeDefinition;
using lumora::StrokeDefinition;
using lumora::StrokeJudge;
using Miss = StrokeJudge::Miss;
using Fill = StrokeDefinition::FillMethod;

namespace {

StrokeDefinition line(Vec2 from, Vec2 to, float width = 64) {
    StrokeDefinition s;
    s.fill = Fill::Linear;
    s.from = from;
    s.to = to;
    s.width = width;
    return s;
}

StrokeDefinition arc(Vec2 centre, float radius, float start, float sweep, bool clockwise) {
    StrokeDefinition s;
    s.fill = Fill::Radial;
    s.centre = centre;
    s.radius = radius;
    s.startAngle = start;
    s.sweep = sweep;
    s.clockwise = clockwise;
    s.width = 64;
    return s;
}

StrokeDefinition dot(Vec2 at) {
    StrokeDefinition s;
    s.fill = Fill::Point;
    s.at = at;
    s.width = 64;
    s.dotRadius = 0.575f * 64;
    return s;
}

// The centre line from t0 to t1, `n` points, pushed `offset(t)` band widths to the left of
// the writing direction.
template <class Offset>
std::vector<Vec2> along(const StrokeDefinition& s, Offset offset, int n = 60, float t0 = 0,
                        float t1 = 1) {
    std::vector<Vec2> out;
    for (int i = 0; i <= n; ++i) {
        const float t = t0 + (t1 - t0) * static_cast<float>(i) / static_cast<float>(n);
        const Vec2 d = s.TangentAt(t);
        out.push_back(s.PointAt(t) + Vec2{-d.y, d.x} * (offset(t) * s.width));
    }
    return out;
}
std::vector<Vec2> onLine(const StrokeDefinition& s, int n = 60, float t0 = 0, float t1 = 1) {
    return along(
        s, [](float) { return 0.0f; }, n, t0, t1);
}

// A wobble of a quarter band width either side, about three waves along the stroke.
float wobble(float t) {
    return 0.25f * std::sin(t * 6.2831853f * 3);
}

const StrokeDefinition kDown = line({300, 500}, {300, 100});
const StrokeDefinition kBowl = arc({300, 300}, 180, 0, 200, false);   // ring from the right
const StrokeDefinition kRing = arc({300, 300}, 180, 90, 350, false);  // nearly closed

}  // namespace

TEST(StrokeJudge, TheCentreLineFitsEveryKindOfStroke) {
    for (const StrokeDefinition& s : {kDown, kBowl, kRing}) {
        const auto v = StrokeJudge(s).Judge(onLine(s));
        EXPECT_TRUE(v.fits);
        EXPECT_EQ(v.miss, Miss::None);
        EXPECT_NEAR(v.coverage, 1.0f, 0.01f);
        EXPECT_LT(v.meanDistance, 0.01f);
    }
    EXPECT_TRUE(StrokeJudge(dot({200, 450})).Judge({{200, 450}}).fits);
}

TEST(StrokeJudge, AQuarterBandWobbleAndEitherHandsLeanFit) {
    for (const StrokeDefinition& s : {kDown, kBowl, kRing}) {
        EXPECT_TRUE(StrokeJudge(s).Judge(along(s, wobble)).fits);
        // A left hand's fingertip lands on one side of the line, a right hand's on the other.
        EXPECT_TRUE(StrokeJudge(s).Judge(along(s, [](float) { return 0.35f; })).fits);
        EXPECT_TRUE(StrokeJudge(s).Judge(along(s, [](float) { return -0.35f; })).fits);
    }
}

TEST(StrokeJudge, OnlyThePathCountsNotHowDenselyItWasSampled) {
    // A slow finger gives many points, a quick one a few far apart: the same path, the same
    // verdict.
    for (const StrokeDefinition& s : {kDown, kBowl}) {
        const auto slow = StrokeJudge(s).Judge(along(s, wobble, 400));
        const auto quick = StrokeJudge(s).Judge(along(s, wobble, 12));
        EXPECT_TRUE(slow.fits);
        EXPECT_TRUE(quick.fits);
        EXPECT_NEAR(slow.coverage, quick.coverage, 0.05f);
    }
    // A finger that rests and trembles on the spot adds nothing wrong.
    std::vector<Vec2> resting = onLine(kDown, 30);
    for (int i = 0; i < 50; ++i) resting.insert(resting.begin() + 15, resting[15] + Vec2{1, 0});
    EXPECT_TRUE(StrokeJudge(kDown).Judge(resting).fits);
}

TEST(StrokeJudge, AStrokeWrittenBackwardsMisses) {
    auto reversed = [](std::vector<Vec2> v) { return std::vector<Vec2>(v.rbegin(), v.rend()); };
    EXPECT_EQ(StrokeJudge(kDown).Judge(reversed(onLine(kDown))).miss, Miss::Start);
    EXPECT_EQ(StrokeJudge(kBowl).Judge(reversed(onLine(kBowl))).miss, Miss::Start);
    // A ring that ends where it began: the start fits, the way round does not.
    const auto ring = StrokeJudge(kRing).Judge(reversed(onLine(kRing)));
    EXPECT_FALSE(ring.fits);
    EXPECT_EQ(ring.miss, Miss::Coverage);
    EXPECT_LT(ring.coverage, 0.3f);
}

TEST(StrokeJudge, TheStartAndTheLengthAreTheStrokes) {
    // Begun a little beyond the start area still counts; begun half way along does not.
    auto late = onLine(kDown);
    late.insert(late.begin(), kDown.Start() + Vec2{0, StrokeJudge::StartRadius(kDown) + 20});
    EXPECT_TRUE(StrokeJudge(kDown).Judge(late).fits);
    EXPECT_EQ(StrokeJudge(kDown).Judge(onLine(kDown, 30, 0.45f, 1)).miss, Miss::Start);
    // Lifted at three quarters: too short. At nine tenths: the rest is the stroke's own slack.
    EXPECT_EQ(StrokeJudge(kBowl).Judge(onLine(kBowl, 40, 0, 0.7f)).miss, Miss::Coverage);
    EXPECT_TRUE(StrokeJudge(kBowl).Judge(onLine(kBowl, 40, 0, 0.9f)).fits);
    // Up and down the stroke three times.
    std::vector<Vec2> rubbing;
    for (int pass = 0; pass < 3; ++pass) {
        auto leg = onLine(kDown, 30);
        if (pass % 2 == 1) leg.assign(leg.rbegin(), leg.rend());
        rubbing.insert(rubbing.end(), leg.begin(), leg.end());
    }
    EXPECT_EQ(StrokeJudge(kDown).Judge(rubbing).miss, Miss::Length);
}

TEST(StrokeJudge, AStrayOrAScribbleMisses) {
    // A whole band width and a half off the line, all the way.
    EXPECT_EQ(StrokeJudge(kDown).Judge(along(kDown, [](float) { return 1.2f; })).miss, Miss::Path);
    // On the line but for one swerve far out.
    auto swerve = along(kDown, [](float t) { return t > 0.5f && t < 0.55f ? 2.0f : 0.0f; });
    EXPECT_EQ(StrokeJudge(kDown).Judge(swerve).miss, Miss::Path);
    // A zigzag from the start across the box.
    std::vector<Vec2> scribble{kDown.Start()};
    for (int i = 1; i < 16; ++i)
        scribble.push_back({i % 2 == 0 ? 120.f : 480.f, 500.f - 25.f * static_cast<float>(i)});
    EXPECT_FALSE(StrokeJudge(kDown).Judge(scribble).fits);
    EXPECT_FALSE(StrokeJudge(kBowl).Judge({}).fits);
    EXPECT_EQ(StrokeJudge(kBowl).Judge({}).miss, Miss::Empty);
}

TEST(StrokeJudge, ADotIsATouchWithinIt) {
    const StrokeDefinition d = dot({345, 420});
    const float reach = d.dotRadius + 0.5f * d.width;
    EXPECT_TRUE(StrokeJudge(d).Judge({{345 + reach - 2, 420}}).fits);
    EXPECT_TRUE(StrokeJudge(d).Judge({{340, 418}, {350, 424}, {345, 420}}).fits);
    EXPECT_EQ(StrokeJudge(d).Judge({{345 + reach + 2, 420}}).miss, Miss::Dot);
    // The other dot of ت, a hundred pixels to the left.
    EXPECT_FALSE(StrokeJudge(d).Judge({{245, 420}}).fits);
    // A touch that slides off it, or draws a ring inside it.
    EXPECT_FALSE(StrokeJudge(d).Judge({{345, 420}, {345, 300}}).fits);
    std::vector<Vec2> ring;
    for (int i = 0; i <= 24; ++i)
        ring.push_back(Vec2{345, 420} + Vec2{std::cos(i * 0.2618f), std::sin(i * 0.2618f)} * 20);
    EXPECT_EQ(StrokeJudge(d).Judge(ring).miss, Miss::Dot);
}

TEST(StrokeJudge, AWiderBandGivesMoreRoomInTheSameMeasure) {
    // A bold stroke's band is wider: the same wobble in its band widths fits, and the same
    // stray in them misses.
    const StrokeDefinition wide = line({300, 500}, {300, 100}, 110);
    EXPECT_TRUE(StrokeJudge(wide).Judge(along(wide, wobble)).fits);
    EXPECT_FALSE(StrokeJudge(wide).Judge(along(wide, [](float) { return 1.2f; })).fits);
    // 40 px off the line is inside the wide band's reach but not the narrow one's mean.
    auto off = [](const StrokeDefinition& s) {
        return along(s, [&s](float) { return 40.0f / s.width; });
    };
    EXPECT_TRUE(StrokeJudge(wide).Judge(off(wide)).fits);
    EXPECT_FALSE(StrokeJudge(kDown).Judge(off(kDown)).fits);
}
