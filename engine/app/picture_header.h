#pragma once

#include <optional>
#include <string_view>

#include "engine/core/math.h"

namespace engine {

// A picture's own size in pixels, read from the head of its file: a PNG's header, or an SVG
// drawing's width and height (else its view box).
class PictureHeader {
  public:
    // The bytes of a file's head that hold its size.
    static constexpr std::size_t kHeadBytes = 2048;

    // Nothing when the bytes do not give a size this game can read.
    static std::optional<Vec2> png(std::string_view head);
    static std::optional<Vec2> svg(std::string_view head);
};

}  // namespace engine
