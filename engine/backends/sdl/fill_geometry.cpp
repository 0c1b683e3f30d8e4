#include "engine/backends/sdl/fill_geometry.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

// Maps a point of the unit rectangle [0,1]² into the rectangle and the texture.
FillGeometry::Vertex at(Rect rect, Rect uv, float u, float v) {
    return {{rect.x + u * rect.width, rect.y + v * rect.height},
            {uv.x + u * uv.width, uv.y + v * uv.height}};
}

// Where a ray from the centre at this angle leaves the unit rectangle, in [0,1]².
Vec2 onBorder(float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    const float m = std::max(std::fabs(c), std::fabs(s));
    return {0.5f + 0.5f * c / m, 0.5f + 0.5f * s / m};
}

}  // namespace

// Two triangles sharing the top-left to bottom-right diagonal, the first corner at the top
// left: SDL's software renderer turns such a pair into one plain copy, where another order
// reads as a mirrored copy (drawn upside down, and reading past the texture's last row).
std::vector<FillGeometry::Vertex> FillGeometry::box(Rect rect, Rect uv, float u0, float v0,
                                                    float u1, float v1) {
    const Vertex tl = at(rect, uv, u0, v1), tr = at(rect, uv, u1, v1), br = at(rect, uv, u1, v0),
                 bl = at(rect, uv, u0, v0);
    return {tl, tr, br, tl, br, bl};
}

std::vector<FillGeometry::Vertex> FillGeometry::quad(Rect rect, Rect uv) {
    return box(rect, uv, 0, 0, 1, 1);
}

std::vector<FillGeometry::Vertex> FillGeometry::filled(Rect rect, Rect uv, const Fill& fill) {
    const float amount = clamp01(fill.amount);
    if (amount <= 0) return {};
    if (amount >= 1) return quad(rect, uv);

    switch (fill.method) {
        case Method::Horizontal: {
            const float u0 = fill.origin == 1 ? 1 - amount : 0;
            return box(rect, uv, u0, 0, u0 + amount, 1);
        }
        case Method::Vertical: {
            const float v0 = fill.origin == 1 ? 1 - amount : 0;
            return box(rect, uv, 0, v0, 1, v0 + amount);
        }
        case Method::Radial360:
            break;
    }

    // Angles are taken in the unit square, so the fill passes a corner at each eighth
    // whatever the rectangle's shape.
    static constexpr float kStart[4] = {-kPi / 2, 0, kPi / 2, kPi};
    const float start = kStart[std::clamp(fill.origin, 0, 3)];
    const float dir = fill.clockwise ? -1.0f : 1.0f;
    const float sweep = amount * 2 * kPi;

    // The fan's outer points: the start, each corner passed on the way, the end.
    std::vector<float> steps{0};
    for (int k = 0; k < 4; ++k) {
        const float corner = kPi / 4 + k * kPi / 2;
        float along = std::fmod(dir * (corner - start), 2 * kPi);
        if (along < 0) along += 2 * kPi;
        if (along > 0 && along < sweep) steps.push_back(along);
    }
    steps.push_back(sweep);
    std::sort(steps.begin(), steps.end());

    std::vector<Vertex> out;
    out.reserve((steps.size() - 1) * 3);
    const Vertex centre = at(rect, uv, 0.5f, 0.5f);
    for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
        const Vec2 p = onBorder(start + dir * steps[i]);
        const Vec2 q = onBorder(start + dir * steps[i + 1]);
        out.push_back(centre);
        out.push_back(at(rect, uv, p.x, p.y));
        out.push_back(at(rect, uv, q.x, q.y));
    }
    return out;
}

}  // namespace engine
