/*
 * Pins the arithmetic of paged scrolling with plain numbers, without an engine or a scene:
 * choosing the next page, gliding towards it, deciding when it has been reached, and reading
 * swipes and flicks. Many cases sit exactly on a limit and just beside it, because whether a
 * comparison is strict decides if a page turns or a glide ends. NaN and infinite input are covered
 * where a loop or comparison must not pick them.
 */
#include "game/common/paged_scroll.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace paged = lumora::paged_scroll;
using engine::Vec2;

namespace {

// NaN makes every ordered comparison false, which is what the cases using it rely on.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(PagedScroll, StepStopsOrWrapsAtTheEnds) {
    struct Case {
        int page, direction, count;
        paged::Ends ends;
        int expected;
    };
    const std::vector<Case> cases = {
        {0, +1, 3, paged::Ends::Stop, 1},
        {1, -1, 3, paged::Ends::Stop, 0},
        {2, +1, 3, paged::Ends::Stop, 2},
        {0, -1, 3, paged::Ends::Stop, 0},
        {2, +1, 3, paged::Ends::Wrap, 0},
        {0, -1, 3, paged::Ends::Wrap, 2},
        {0, +1, 1, paged::Ends::Wrap, 0},
        {0, -1, 1, paged::Ends::Stop, 0},
        // Outside the pages: the same comparisons, no bringing into range.
        {9, -1, 3, paged::Ends::Stop, 8},
        {-5, +1, 3, paged::Ends::Stop, -4},
        {-5, -1, 3, paged::Ends::Wrap, 2},
        {9, +1, 3, paged::Ends::Stop, 9},
    };
    // With three pages the valid indexes are 0 to 2. From 9, a step back gives 8 and not 2, while
    // -5 stepped back under Wrap goes to the last page, 2.
    for (const Case& c : cases)
        EXPECT_EQ(paged::step(c.page, c.direction, c.count, c.ends), c.expected)
            << "page " << c.page << " direction " << c.direction << " of " << c.count;
}

// The share is speed times frame time: 8 * 0.05 = 0.4, while 256 * 0.016 = 4.096 is cut to 1 so a
// slow frame cannot overshoot. A product of -1 becomes 0 with Floor::Zero and stays -1 with
// Floor::None.
TEST(PagedScroll, GlideShareIsAtMostOneAndOnlyZeroFlooredBelow) {
    EXPECT_FLOAT_EQ(paged::glideShare(8, 0.05f, paged::Floor::Zero), 0.4f);
    EXPECT_FLOAT_EQ(paged::glideShare(10, 0.2f, paged::Floor::None), 1.0f);
    EXPECT_FLOAT_EQ(paged::glideShare(256, 0.016f, paged::Floor::Zero), 1.0f);
    EXPECT_FLOAT_EQ(paged::glideShare(-10, 0.1f, paged::Floor::Zero), 0.0f);
    EXPECT_FLOAT_EQ(paged::glideShare(-10, 0.1f, paged::Floor::None), -1.0f);
    EXPECT_FLOAT_EQ(paged::glideShare(0, 0.1f, paged::Floor::None), 0.0f);
}

TEST(PagedScroll, GlideCoversItsShareOfTheWay) {
    // A quarter of the 200 between 100 and 300 is 50, hence 150.
    EXPECT_FLOAT_EQ(paged::glide(100.0f, 300.0f, 0.25f), 150.0f);
    EXPECT_FLOAT_EQ(paged::glide(100.0f, 300.0f, 1.0f), 300.0f);
    EXPECT_FLOAT_EQ(paged::glide(100.0f, 300.0f, 0.0f), 100.0f);
    EXPECT_EQ(paged::glide(Vec2{0, 40}, Vec2{-600, 0}, 0.5f), (Vec2{-300, 20}));
}

TEST(PagedScroll, ArrivalOnTheEdgeDependsOnTheEdge) {
    // Open: a squared distance of exactly 0.25 (0.5 away) has not arrived.
    EXPECT_FALSE(paged::arrived({0.5f, 0}, {0, 0}, 0.5f, paged::Edge::Open));
    // 0.09 + 0.09 = 0.18, below the squared limit of 0.25.
    EXPECT_TRUE(paged::arrived({0.3f, 0.3f}, {0, 0}, 0.5f, paged::Edge::Open));
    // Closed: exactly 5 away (3, 4) has arrived, a little more has not.
    EXPECT_TRUE(paged::arrived({103, 4}, {100, 0}, 5, paged::Edge::Closed));
    // 3.1 squared plus 16 is 25.61, just over 25.
    EXPECT_FALSE(paged::arrived({103.1f, 4}, {100, 0}, 5, paged::Edge::Closed));
    EXPECT_FLOAT_EQ(paged::squaredDistance({1, 2}, {4, 6}), 25.0f);
}

TEST(PagedScroll, FasterThanComparesTheWholeVelocity) {
    // Neither part exceeds 5 alone, but 9 + 16.81 = 25.81 is more than 25. The limit is strict, so
    // (3, 4), exactly 5 long, is not faster.
    EXPECT_TRUE(paged::fasterThan({3, 4.1f}, 5));
    EXPECT_FALSE(paged::fasterThan({3, 4}, 5));
    EXPECT_FALSE(paged::fasterThan({0, 0}, 0));
    EXPECT_TRUE(paged::fasterThan({0, -0.5f}, 0));
}

TEST(PagedScroll, NearestTakesTheLowerIndexOnATieAndSkipsNaN) {
    const std::vector<float> d = {3, 1, 1, 2};
    // The returned function holds a reference to the vector, so it must be given a named one that
    // outlives the call.
    auto at = [](const std::vector<float>& v) {
        return [&v](int i) { return v[static_cast<std::size_t>(i)]; };
    };
    // Indexes 1 and 2 tie at distance 1 and the lower wins. The last argument is what comes back
    // when no index qualifies, as with a count of 0 below.
    EXPECT_EQ(paged::nearest(4, at(d), -1), 1);
    const std::vector<float> skipped = {kNaN, 5, kNaN, 4};
    EXPECT_EQ(paged::nearest(4, at(skipped), -1), 3);
    const std::vector<float> none = {kNaN, kNaN};
    EXPECT_EQ(paged::nearest(2, at(none), 7), 7);
    EXPECT_EQ(paged::nearest(0, at(d), 7), 7);
    // An infinite distance never wins either.
    const std::vector<float> far = {std::numeric_limits<float>::infinity()};
    EXPECT_EQ(paged::nearest(1, at(far), -1), -1);
}

TEST(PagedScroll, QuickSwipeNeedsAShortTimeAndATravelStrictlyInsideItsLimits) {
    // At most 0.3 seconds and a travel between 100 and 300, all three limits excluded: 100.5
    // counts, 100 and 300 do not. The sign of the result follows the sign of the travel.
    const paged::QuickSwipe limits{0.3, 100, 300};
    struct Case {
        float travel;
        double seconds;
        int expected;
    };
    const std::vector<Case> cases = {
        {120, 0.2, 1},    {-120, 0.2, -1}, {120, 0.5, 0},   {120, 0.3, 0}, {100, 0.1, 0},
        {100.5f, 0.1, 1}, {300, 0.1, 0},   {-299, 0.1, -1}, {0, 0.0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(paged::quickSwipe(c.travel, c.seconds, limits), c.expected)
            << c.travel << " in " << c.seconds << " s";
}

// The sign is reversed: a speed below the lower bound gives +1, one above the upper bound gives
// -1, and a speed on either bound gives 0.
TEST(PagedScroll, FlickTurnsOnBelowAndBackAboveItsBounds) {
    EXPECT_EQ(paged::flick(-351, -350, 350), 1);
    EXPECT_EQ(paged::flick(-350, -350, 350), 0);
    EXPECT_EQ(paged::flick(350, -350, 350), 0);
    EXPECT_EQ(paged::flick(351, -350, 350), -1);
    // Asymmetric bounds: a rightward speed up to 1 stays.
    EXPECT_EQ(paged::flick(-0.5f, 0, 1), 1);
    EXPECT_EQ(paged::flick(0.5f, 0, 1), 0);
    EXPECT_EQ(paged::flick(1, 0, 1), 0);
    EXPECT_EQ(paged::flick(1.5f, 0, 1), -1);
    // NaN is neither below 0 nor above 1, so no page turns.
    EXPECT_EQ(paged::flick(kNaN, 0, 1), 0);
}

}  // namespace
