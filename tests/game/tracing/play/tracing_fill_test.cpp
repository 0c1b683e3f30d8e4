#include "game/tracing/play/tracing_fill.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::Vec2;
using engine::Vec3;
using lumora::TracingFill;
using ShapeType = lumora::TracingPackage::Path::ShapeType;

namespace {

struct AngleCase {
    Vec2 direction;
    int origin;
    bool clockwise;
    float expected;
};

}  // namespace

TEST(TracingFill, RadialAngleStartsAtTheOriginAndGrowsInTheFillDirection) {
    const AngleCase cases[] = {
        // Clockwise from the bottom: below 0, left 90, above 180, right 270.
        {{0, -1}, TracingFill::kOriginBottom, true, 0},
        {{-1, 0}, TracingFill::kOriginBottom, true, 90},
        {{0, 1}, TracingFill::kOriginBottom, true, 180},
        {{1, 0}, TracingFill::kOriginBottom, true, 270},
        // Counter-clockwise from the bottom: the right comes first.
        {{1, 0}, TracingFill::kOriginBottom, false, 90},
        {{-1, 0}, TracingFill::kOriginBottom, false, 270},
        // The other origins measure from their own side, either way round.
        {{1, 0}, TracingFill::kOriginRight, true, 0},
        {{0, -1}, TracingFill::kOriginRight, true, 90},
        {{0, 1}, TracingFill::kOriginRight, false, 90},
        {{0, 1}, TracingFill::kOriginTop, true, 0},
        {{1, 0}, TracingFill::kOriginTop, true, 90},
        {{-1, 0}, TracingFill::kOriginTop, false, 90},
        {{-1, 0}, TracingFill::kOriginLeft, true, 0},
        {{0, 1}, TracingFill::kOriginLeft, true, 90},
        {{0, -1}, TracingFill::kOriginLeft, false, 90},
        // An unknown origin measures as the bottom.
        {{-1, 0}, 7, true, 90},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(TracingFill::RadialAngle(c.direction, c.origin, c.clockwise, 0), c.expected,
                    1e-3)
            << "direction (" << c.direction.x << ", " << c.direction.y << ") origin " << c.origin
            << (c.clockwise ? " clockwise" : " counter-clockwise");
}

TEST(TracingFill, RadialAngleOffsetIsTakenOffAfterTheClamp) {
    EXPECT_NEAR(TracingFill::RadialAngle({-1, 0}, TracingFill::kOriginBottom, true, 30), 60, 1e-3);
    EXPECT_NEAR(TracingFill::RadialAngle({0, -1}, TracingFill::kOriginBottom, true, 30), -30, 1e-3);
}

TEST(TracingFill, QuarterRestrictionMakesTheFingerSweepStepByStep) {
    // From 40 a jump to 100 empties the fill and is ignored.
    auto s = TracingFill::Radial(40, true, 90);
    ASSERT_TRUE(s.accepted);
    EXPECT_EQ(s.targetQuarter, 90);
    EXPECT_FALSE(TracingFill::Radial(100, true, s.targetQuarter).accepted);
    // Passing 45 first raises the limit to 180; then 100 counts and raises it to 270.
    s = TracingFill::Radial(50, true, s.targetQuarter);
    EXPECT_EQ(s.targetQuarter, 180);
    s = TracingFill::Radial(100, true, s.targetQuarter);
    ASSERT_TRUE(s.accepted);
    EXPECT_FLOAT_EQ(s.fillAmount, 100.0f / 360);
    EXPECT_EQ(s.targetQuarter, 270);
    // Going back under 45 sets the limit to 90 again; it never passes 360.
    EXPECT_EQ(TracingFill::Radial(30, true, 270).targetQuarter, 90);
    EXPECT_EQ(TracingFill::Radial(300, true, 360).targetQuarter, 360);
    // Below 0 is behind the start.
    EXPECT_FALSE(TracingFill::Radial(-5, true, 90).accepted);
}

TEST(TracingFill, WithoutQuarterRestrictionAnyAngleFillsAtOnce) {
    const auto s = TracingFill::Radial(310, false, 90);
    ASSERT_TRUE(s.accepted);
    EXPECT_GE(s.fillAmount, 0.85f);
    EXPECT_EQ(s.targetQuarter, 90);
}

TEST(TracingFill, StraightStrokesFillFromTopAndFromRightAndFlipReverses) {
    const Vec3 centre{100, 100, 2};
    const auto v = TracingFill::LinearStroke(centre, 0, 90, ShapeType::Vertical, {20, 200}, false);
    EXPECT_NEAR(v.start.y, 200, 1e-3);
    EXPECT_NEAR(v.end.y, 0, 1e-3);
    EXPECT_EQ(v.start.z, 2);
    const auto h =
        TracingFill::LinearStroke(centre, 0, 90, ShapeType::Horizontal, {200, 20}, false);
    EXPECT_NEAR(h.start.x, 200, 1e-3);
    EXPECT_NEAR(h.end.x, 0, 1e-3);
    const auto f = TracingFill::LinearStroke(centre, 0, 90, ShapeType::Vertical, {20, 200}, true);
    EXPECT_NEAR(f.start.y, 0, 1e-3);

    // Halfway, and beyond the end counts as the end.
    EXPECT_NEAR(TracingFill::Linear({100, 100, 0}, v), 0.5f, 1e-5);
    EXPECT_NEAR(TracingFill::Linear({130, -50, 0}, v), 1.0f, 1e-5);
    EXPECT_NEAR(TracingFill::Linear({100, 260, 0}, v), 0.0f, 1e-5);
    EXPECT_NEAR(TracingFill::Linear({-40, 100, 0}, h), 1.0f, 1e-5);
}

TEST(TracingFill, ATurnedStrokeClampsThePointerIntoTheBoxOfItsEnds) {
    // Turned 45 degrees counter-clockwise, local down points down and right: the ends span a
    // box, and the pointer is clamped into it.
    const auto d = TracingFill::LinearStroke({50, 50, 0}, 45, 90, ShapeType::Vertical,
                                             {10, 100 * std::sqrt(2.0f)}, false);
    EXPECT_NEAR(d.start.x, 0, 1e-3);
    EXPECT_NEAR(d.start.y, 100, 1e-3);
    EXPECT_NEAR(d.end.x, 100, 1e-3);
    EXPECT_NEAR(d.end.y, 0, 1e-3);
    // (80, 120) clamps to (80, 100): 80 from the start over a length of 141.
    EXPECT_NEAR(TracingFill::Linear({80, 120, 0}, d), 80 / (100 * std::sqrt(2.0f)), 1e-4);
    EXPECT_NEAR(TracingFill::Linear({150, -30, 0}, d), 1.0f, 1e-5);
}

TEST(TracingFill, AStrokeOfNoLengthFillsNothing) {
    const auto z = TracingFill::LinearStroke({5, 5, 0}, 0, 90, ShapeType::Vertical, {10, 0}, false);
    EXPECT_EQ(TracingFill::Linear({5, 5, 0}, z), 0.0f);
}
