/*
 * Derives one scale from the window's size and places the shared corner buttons with it. navRect
 * works in screen pixels from the bottom left; placeNav converts its result to the units of the
 * button's canvas, so a button covers the same pixels whatever that canvas's own scale is.
 */
#include "layouts/common/frame.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/ui/ui.h"
#include "layouts/common/widgets.h"

namespace layouts::frame {

namespace {

constexpr float kNavSize = 112;  // layout units: about 9 mm and more on a phone or tablet
constexpr float kNavMargin = 16;
constexpr float kNavGap = 12;

}  // namespace

bool upright(const engine::Engine& e) {
    const engine::Vec2 s = e.screenSize();
    return s.y > s.x;
}

float layoutScale(const engine::Engine& e) {
    const engine::Vec2 s = e.screenSize();
    const float f = upright(e) ? std::min(s.x / 720, s.y / 1280) : std::min(s.x / 1280, s.y / 720);
    // A window of no size would give 0, and callers divide by this value; 1 stands in.
    return f > 0 && std::isfinite(f) ? f : 1.0f;
}

engine::GameObject* canvas(engine::Engine& e, const std::string& name) {
    engine::GameObject* c = widgets::canvas(e, name);
    if (upright(e)) c->getComponent<engine::ui::Canvas>()->setReferenceResolution({720, 1280});
    return c;
}

engine::Vec2 canvasSize(const engine::Engine& e) {
    return e.screenSize() / layoutScale(e);
}

engine::Rect navRect(const engine::Engine& e, int slot, bool right) {
    const float f = layoutScale(e);
    const float side = kNavSize * f;
    // At 1280 x 720 the scale is 1, so slot 1 starts 16 + 124 = 140 from the edge: x is 140 on the
    // left, or 1280 - 140 - 112 = 1028 on the right.
    const float in = (kNavMargin + static_cast<float>(slot) * (kNavSize + kNavGap)) * f;
    const float x = right ? e.screenSize().x - in - side : in;
    return {x, e.screenSize().y - (kNavMargin * f) - side, side, side};
}

void placeNav(engine::ui::Button* button, int slot, bool right) {
    if (!button) return;
    engine::ui::RectTransform* rt = engine::ui::rectOf(&button->gameObject());
    const engine::ui::RectTransform* parent = rt->parentRectTransform();
    const engine::ui::Canvas* canvas = parent ? parent->drivingCanvas() : nullptr;
    const engine::Engine& e = button->engine();
    const float units = canvas ? canvas->scaleFactor() : 1.0f;  // pixels per canvas unit
    const engine::Rect r = navRect(e, slot, right);
    rt->setAnchors({0, 1}, {0, 1});
    rt->setPivot({0.5f, 0.5f});
    rt->setSizeDelta({r.width / units, r.height / units});
    // The anchor is the top left corner and the pivot the button's middle, so y is negated: slot 1
    // above, at 1 pixel per unit, goes to (196, -72).
    rt->setAnchoredPosition(
        {(r.x + r.width / 2) / units, -(e.screenSize().y - r.y - r.height / 2) / units});
}

}  // namespace layouts::frame
