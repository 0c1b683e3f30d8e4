/*
 * Compile-time RGBA constants with every channel between 0 and 1, some written as byte values over
 * 255.
 */
#pragma once

#include "engine/core/math.h"

namespace lumora {

// The named colours of the tracing kit.
struct Colors {
    static constexpr engine::Color greenColor{0, 1, 0, 1};
    static constexpr engine::Color whiteColor{1, 1, 1, 1};
    // Comes to about 0.922 green and 0.016 blue.
    static constexpr engine::Color yellowColor{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};
    static constexpr engine::Color redColor{255.0f / 255.0f, 0, 0, 255.0f / 255.0f};
    static constexpr engine::Color cyanColor{0, 255.0f / 255.0f, 255.0f / 255.0f, 255.0f / 255.0f};
};

}  // namespace lumora
