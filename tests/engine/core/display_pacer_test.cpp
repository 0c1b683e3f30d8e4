#include "engine/core/display_pacer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::DisplayPacer;

// Frames run back to back through the pacer: each takes its work, and a present that waits
// for a refresh of `period` ends on the next one. Returns the pacer after `frames` frames and
// the time they took.
struct PacedRun {
    DisplayPacer pacer;
    double now = 0;
    void frames(int n, double reported, bool claimed, double period, double work) {
        for (int i = 0; i < n; ++i) {
            const double start = now;
            now += work;
            if (period > 0) now = std::ceil(now / period - 1e-9) * period;
            now += pacer.afterFrame(reported, claimed, true, now - start);
        }
    }
};

TEST(DisplayPacer, FramesHeavierThanARefreshAreMeasuredAsTheRefreshesTheyTake) {
    // Presents that wait at 60 Hz, frames of 20 ms: every frame takes two refreshes.
    PacedRun r;
    r.frames(DisplayPacer::kSamples + 2, 0, true, 1 / 60.0, 0.020);
    EXPECT_EQ(r.pacer.state(), DisplayPacer::State::Waits);
    EXPECT_NEAR(r.pacer.interval(), 2 / 60.0, 1e-6);
    EXPECT_NE(r.pacer.takeDecision().find("30 Hz measured"), std::string::npos);
    EXPECT_TRUE(r.pacer.takeDecision().empty());  // said once
}

TEST(DisplayPacer, ARateTheDisplayReportsLaterIsKeptTo) {
    PacedRun r;
    r.frames(DisplayPacer::kSamples + 2, 0, true, 0, 0.004);  // granted vsync that never waits
    ASSERT_EQ(r.pacer.state(), DisplayPacer::State::Sleeps);
    EXPECT_DOUBLE_EQ(r.pacer.interval(), DisplayPacer::kFallback);
    // The window moved to a display that says 75 Hz.
    const double before = r.now;
    r.frames(75, 1 / 75.0, true, 0, 0.004);
    EXPECT_NEAR(r.now - before, 1.0, 1e-6);
    // Vsync given up: the loop sleeps to the same rate.
    const double later = r.now;
    r.frames(75, 1 / 75.0, false, 0, 0.004);
    EXPECT_NEAR(r.now - later, 1.0, 1e-6);
}

}  // namespace
