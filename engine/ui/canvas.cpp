/*
 * Turns the screen size into a canvas's scale, size and world placement. These are worked out on
 * each call from scaleFactor() and the Ui service's screen size, with only the service pointer
 * kept between calls. bind() links the canvas to its RectTransform, and enabling or disabling adds
 * it to Ui or removes it.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/tree_dump.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine::ui {

Ui& Canvas::ui() const {
    if (!ui_) ui_ = &engine().service<Ui>();
    return *ui_;
}

RectTransform* Canvas::rectTransform() const {
    return rectOf(&gameObject());
}

bool Canvas::isRootCanvas() const {
    const RectTransform* rt = rectTransform();
    return rt && !rt->parentRectTransform();
}

Vec2 Canvas::screenSize() const {
    return ui().screenSize();
}
float Canvas::cameraAspect() const {
    return ui().cameraAspect();
}

float Canvas::scaleFactor() const {
    if (scaleMode_ == ScaleMode::ConstantPixelSize) return 1;
    const Vec2 s = screenSize();
    const Vec2 ref = referenceResolution_;
    float f = 1;
    if (ref.x > 0 && ref.y > 0 && std::isfinite(ref.x) && std::isfinite(ref.y)) {
        // A 1600 × 720 screen over 1280 × 720 gives 1.25 and 1: Expand takes 1, for a canvas of
        // 1600 × 720; Shrink takes 1.25, for 1280 × 576.
        const float fx = s.x / ref.x, fy = s.y / ref.y;
        switch (matchMode_) {
            case ScreenMatchMode::Expand:
                f = std::min(fx, fy);
                break;
            case ScreenMatchMode::Shrink:
                f = std::max(fx, fy);
                break;
            case ScreenMatchMode::MatchWidthOrHeight: {
                // With ratios 2 and 0.5 and match_ at 0.5, the logs 1 and -1 blend to 0, so the
                // factor is 1; a plain average would give 1.25.
                const float lw = std::log2(fx), lh = std::log2(fy);
                f = std::exp2(lw + (lh - lw) * match_);
                break;
            }
        }
    }
    // A screen side of 0 can give 0 or NaN here; falling back to 1 keeps size() from dividing by
    // it.
    return (f > 0 && std::isfinite(f)) ? f : 1.0f;
}

Vec2 Canvas::size() const {
    return screenSize() / scaleFactor();
}

Rect Canvas::rootRect() const {
    const Vec2 sz = size();
    return {-sz.x * 0.5f, -sz.y * 0.5f, sz.x, sz.y};
}

Affine2 Canvas::rootWorld() const {
    const float f = scaleFactor();
    const Vec2 s = screenSize();
    const RectTransform* rt = rectTransform();
    return {f, 0, 0, f, s.x * 0.5f, s.y * 0.5f, rt ? rt->anchoredPosition3D().z : 0.0f};
}

void Canvas::bind() {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    rt->canvas_ = this;
    rt->setPivot({0.5f, 0.5f});
}

void Canvas::awake() {
    engine().service<EventSystem>();  // the UI services come with the first canvas
    if (!rectTransform()) {
        ui().warnOnce("canvas-rect:" + objectPath(gameObject()),
                      "Canvas on \"" + objectPath(gameObject()) +
                          "\" needs a RectTransform (ui::createCanvas); it lays out nothing");
        return;
    }
    bind();
}

void Canvas::onEnable() {
    ui().addCanvas(this);
}

void Canvas::onDisable() {
    if (Ui* u = engine().findService<Ui>()) u->removeCanvas(this);
}

void Canvas::onDestroy() {
    RectTransform* rt = rectTransform();
    // Another canvas may have bound itself since; its link must stay.
    if (rt && rt->canvas_.get() == this) rt->canvas_.reset();
}

}  // namespace engine::ui
