#pragma once

#include <vector>

#include "engine/core/math.h"

namespace engine {

// The part of a rectangle that a filled image covers, as triangles (three vertices each) in
// the rectangle's own space with texture coordinates.
class FillGeometry {
  public:
    enum class Method { Horizontal, Vertical, Radial360 };
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    // Radial360: where the sweep starts, 0 bottom, 1 right, 2 top, 3 left.
    struct Fill {
        Method method = Method::Horizontal;
        int origin = 0;
        float amount = 1;
        bool clockwise = true;
    };
    struct Vertex {
        Vec2 pos;
        Vec2 uv;
    };

    // The whole rectangle: two triangles.
    static std::vector<Vertex> quad(Rect rect, Rect uv);
    // An amount of 0 (or NaN) gives nothing and 1 the whole rectangle; a radial fill is a fan
    // around the centre whose outer edge follows the rectangle's border.
    static std::vector<Vertex> filled(Rect rect, Rect uv, const Fill& fill);

  private:
    // The part [u0, u1] × [v0, v1] of the rectangle (in 0..1 of its width and height).
    static std::vector<Vertex> box(Rect rect, Rect uv, float u0, float v0, float u1, float v1);
};

}  // namespace engine
