/*
 * Turns finger points into a trail of evenly spaced dot images. Each new point extends a curve,
 * the curve is cut into short lines, and the lines place dots, with the pen position and the
 * leftover spacing carried from one line to the next. Finishing closes the trail to further
 * points, and fading finishes it first.
 */
#include "game/tracing/write/ink_stroke.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui.h"
#include "game/tracing/play/shape_definition.h"

namespace lumora {

using engine::Vec2;

namespace {
// The curve between two midpoints is drawn in this many straight pieces.
constexpr int kCurvePieces = 6;
}  // namespace

void InkStroke::Dot(Vec2 p) {
    engine::GameObject* g =
        engine::ui::createUiObject(engine(), "Ink" + std::to_string(dots_), &gameObject());
    engine::ui::RectTransform* rt = engine::ui::rectOf(g);
    // Box points count from a corner and dots from the middle: in a 600 box, x = 300 becomes 0.
    const float half = ShapeDefinition::kBoxSize / 2;
    rt->setAnchoredPosition({p.x - half, p.y - half});
    rt->setSizeDelta({dotSize, dotSize});
    auto* image = g->addComponent<engine::ui::Image>();
    image->setSprite(dotSprite);
    image->setColor(color);
    image->setRaycastTarget(false);
    ++dots_;
}

void InkStroke::LineTo(Vec2 p) {
    const Vec2 d = p - pen_;
    const float length = d.length();
    // A zero length would divide by zero below; written this way, the test turns NaN away too.
    if (!(length > 0)) return;
    // With spacing 6 and 2 carried over, a line of 12 gets dots at 4 and 10 and carries 2 on.
    float at = spacing - carry_;
    while (at <= length) {
        Dot(pen_ + d * (at / length));
        at += spacing;
    }
    carry_ = length - (at - spacing);
    pen_ = p;
}

void InkStroke::AddPoint(Vec2 p) {
    if (finished_) return;
    if (!points_.empty() && (p - points_.back()).length() < 1) return;
    points_.push_back(p);
    const std::size_t n = points_.size();
    if (n == 1) {
        pen_ = p;
        carry_ = 0;
        Dot(p);
        return;
    }
    // A quadratic curve from the midpoint before the last point, bent by it, to the midpoint
    // after it; the first piece is straight to the first midpoint.
    const Vec2 mid = (points_[n - 2] + p) * 0.5f;
    if (n == 2) {
        LineTo(mid);
        return;
    }
    // The start is copied because LineTo moves pen_ with each piece.
    const Vec2 from = pen_, control = points_[n - 2];
    for (int k = 1; k <= kCurvePieces; ++k) {
        const float t = static_cast<float>(k) / kCurvePieces;
        const float u = 1 - t;
        LineTo(from * (u * u) + control * (2 * u * t) + mid * (t * t));
    }
}

void InkStroke::Finish() {
    if (finished_) return;
    // The curve has only reached the last midpoint, so the final half is drawn here.
    if (points_.size() > 1) LineTo(points_.back());
    finished_ = true;
}

engine::Routine InkStroke::FadeOut(double seconds) {
    Finish();
    const double total = std::max(seconds, 0.01);
    for (double t = 0; t < total; t += engine().time().deltaTime) {
        const float alpha = color.a * static_cast<float>(1 - t / total);
        for (engine::GameObject* dot : gameObject().children())
            if (auto* image = dot->getComponent<engine::ui::Image>())
                image->setColor({color.r, color.g, color.b, alpha});
        co_await engine::wait::nextFrame();
    }
    engine().destroy(&gameObject());
}

}  // namespace lumora
