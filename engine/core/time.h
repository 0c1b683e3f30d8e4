#pragma once

#include <cstdint>
#include <limits>

namespace engine {

struct Time {
    double time = 0;                  // scaled game seconds since start
    double realSeconds = 0;           // unscaled seconds since start
    float deltaTime = 0;              // scaled duration of this frame
    float unscaledDeltaTime = 0;
    float averageDelta = 0;
    float timeScale = 1;
    std::int64_t frameCount = 0;

    // Due checks allow for the rounding of many small steps (60 × 1/60 is not exactly 1).
    static constexpr double kEpsilon = 1e-6;
};

// When a scheduler next has work: the earliest game and real time something waits for, and
// whether something waits for the very next frame.
struct Due {
    static constexpr double kNever = std::numeric_limits<double>::infinity();
    double gameTime = kNever;
    double realTime = kNever;
    bool nextFrame = false;

    void atGameTime(double t) { gameTime = t < gameTime ? t : gameTime; }
    void atRealTime(double t) { realTime = t < realTime ? t : realTime; }
};

}  // namespace engine
