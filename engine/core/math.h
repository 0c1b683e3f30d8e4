/*
 * Small float value types for placing things in a plane: points, points with a depth, colours,
 * rectangles and the affine transform that moves them. Transforms are composed with operator*, a
 * child's on the right of its parent's; apply then carries a point into the outer space and the
 * inverse brings it back. Angles are degrees at the interface and radians inside. With y pointing
 * up, a positive angle turns counter-clockwise.
 */
#pragma once

#include <cmath>

namespace engine {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
    static constexpr float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    // Positive when b lies counter-clockwise from a: (1, 0) and (0, 1) give 1, swapped they give
    // -1.
    static constexpr float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Not explicit, so a Vec2 passes wherever a Vec3 is expected and gets depth 0.
    constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 xy() const { return {x, y}; }
    float length() const { return std::sqrt(x * x + y * y + z * z); }
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;  // x, y: bottom-left corner
    constexpr bool operator==(const Rect&) const = default;
    constexpr Vec2 min() const { return {x, y}; }
    constexpr Vec2 max() const { return {x + width, y + height}; }
    constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr Vec2 size() const { return {width, height}; }
    // All four edges count as inside, so a point on the border shared by two adjacent rectangles
    // is in both.
    constexpr bool contains(Vec2 p) const {
        return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
    }
};

// 2D affine transform: p' = (a*x + c*y + tx, b*x + d*y + ty); z is carried separately.
struct Affine2 {
    // (a, b) is where the x unit vector lands and (c, d) where the y one does. The functions below
    // fill the struct by position, so the order of these members must not change.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    float tz = 0;

    // Scales first, then turns, then moves. With 90 degrees and scale (2, 1), a is about 0 and b
    // is 2, so (1, 0) lands on (0, 2) before t is added.
    static Affine2 trs(Vec3 t, float rotationDeg, Vec2 scale) {
        const float r = rotationDeg * 3.14159265358979f / 180.0f;
        const float cs = std::cos(r), sn = std::sin(r);
        return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, t.x, t.y, t.z};
    }
    Affine2 operator*(const Affine2& o) const {  // this applied after o
        // The translation of o passes through this matrix: scaling by 2 after a move of 3 gives tx
        // 6, the other order gives 3. Depths simply add.
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty,
                o.tz + tz};
    }
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Leaves out the translation, for directions and offsets rather than points.
    Vec2 applyVector(Vec2 p) const { return {a * p.x + c * p.y, b * p.x + d * p.y}; }
    float determinant() const { return a * d - b * c; }
    // Identity when the matrix cannot be inverted (a zero scale), so callers never divide by 0.
    Affine2 inverse() const {
        const float det = determinant();
        if (det == 0 || !std::isfinite(det)) return {};
        // The translation is undone after the 2x2 part: for a scale of 2 and tx 6, ia is 0.5 and
        // the new tx -3, so 3 goes to 12 and back to 3.
        const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty), -tz};
    }
    float rotationDeg() const { return std::atan2(b, a) * 180.0f / 3.14159265358979f; }
    // The x scale is never negative: mirroring shows up in y, through the sign of the determinant.
    // A scale of (-1, 1) reads back as (1, -1), with rotationDeg giving a half turn.
    Vec2 scale() const {
        const float sx = std::sqrt(a * a + b * b);
        const float det = determinant();
        return {sx, sx == 0 ? 0 : det / sx};
    }
    // The axis-aligned box that a placed rectangle covers (its bounding box when turned).
    Rect bounds(const Rect& r) const {
        const Vec2 p[4] = {apply(r.min()), apply({r.x + r.width, r.y}), apply(r.max()),
                           apply({r.x, r.y + r.height})};
        // Once turned, a different corner can be the extreme on each side, so all four are
        // compared.
        float x0 = p[0].x, x1 = x0, y0 = p[0].y, y1 = y0;
        for (const Vec2& q : p) {
            x0 = q.x < x0 ? q.x : x0;
            x1 = q.x > x1 ? q.x : x1;
            y0 = q.y < y0 ? q.y : y0;
            y1 = q.y > y1 ? q.y : y1;
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

// The overlap of two rectangles; empty (zero size) when they do not meet.
inline Rect intersect(const Rect& a, const Rect& b) {
    const float x0 = a.x > b.x ? a.x : b.x, y0 = a.y > b.y ? a.y : b.y;
    const float x1 = a.x + a.width < b.x + b.width ? a.x + a.width : b.x + b.width;
    const float y1 = a.y + a.height < b.y + b.height ? a.y + a.height : b.y + b.height;
    // Each axis is cut off separately: spans 0 to 10 and 15 to 20 give x0 15, x1 10 and width 0,
    // while the height may stay positive.
    return {x0, y0, x1 > x0 ? x1 - x0 : 0.0f, y1 > y0 ? y1 - y0 : 0.0f};
}

inline float clamp01(float v) {
    // NaN fails every ordered comparison, so testing v <= 0 instead would let it through.
    if (!(v > 0)) return 0;  // also maps NaN to 0
    return v > 1 ? 1 : v;
}

}  // namespace engine
