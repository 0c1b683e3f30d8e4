/*
 * Fits a screen's content above the advertising strip by recomputing its place on start and again
 * on every update, so a changed window or strip height is followed. Both modes work in canvas
 * units, to which stripUnits converts the pixel height the service reports. stage builds the usual
 * reference-sized object and attaches the component to it.
 */
#include "layouts/common/banner_strip.h"

#include <algorithm>
#include <cmath>

#include "engine/ads/ads_service.h"
#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui.h"
#include "layouts/common/frame.h"

namespace layouts {

float BannerStrip::stripUnits(const engine::Engine& e) {
    const auto* ads = e.findService<engine::ads::AdsService>();
    // Without an advertising service the strip has no height, and the layout keeps its full size
    // unless clearBelow is negative.
    if (!ads) return 0;
    return ads->bannerHeight() / frame::layoutScale(e);
}

void BannerStrip::start() {
    place();
}

void BannerStrip::update() {
    place();
}

void BannerStrip::place() {
    engine::ui::RectTransform* rt = engine::ui::rectOf(&gameObject());
    auto* canvas = gameObject().getComponentInParent<engine::ui::Canvas>();
    if (!rt || !canvas) return;
    const engine::Vec2 size = canvas->size();
    const engine::Vec2 reference = canvas->referenceResolution();
    const float strip = stripUnits(engine());
    if (mode == Mode::Stretch) {
        const engine::Vec2 min{rt->offsetMin().x, strip + gap};
        if (rt->offsetMin() != min) rt->setOffsetMin(min);
        return;
    }
    // The content spans the reference layout from clearBelow above its bottom to its top.
    const float bottom = -reference.y / 2 + clearBelow;
    const float top = reference.y / 2;
    const float floor = -size.y / 2 + strip;  // the strip's top, from the canvas's middle
    float k = 1, rise = 0;
    if (bottom < floor) {
        // Maps the content's bottom onto the strip and its top onto the canvas's top. With heights
        // of 720, clearBelow 90 and a strip of 153: bottom is -270, floor -207, k = 567 / 630 =
        // 0.9 and rise = -207 + 243 = 36, so the top lands at 36 + 324 = 360. The clamp keeps k
        // from turning negative when the strip is taller than the canvas.
        k = std::clamp((size.y / 2 - floor) / (top - bottom), 0.f, 1.f);
        rise = floor - k * bottom;
    }
    const engine::Vec3 scale{k, k, 1};
    // Written only on a difference, since this runs every frame and is mostly at rest.
    if (rt->anchoredPosition() != engine::Vec2{0, rise}) rt->setAnchoredPosition({0, rise});
    if (transform().localScale() != scale) transform().setLocalScale(scale);
}

engine::GameObject* stage(engine::Engine& e, engine::GameObject* canvas, const std::string& name) {
    engine::GameObject* g = engine::ui::createUiObject(e, name, canvas);
    auto* rt = engine::ui::rectOf(g);
    // The canvas's own reference: 1280 x 720, or 720 x 1280 on an upright window.
    const auto* c = canvas ? canvas->getComponent<engine::ui::Canvas>() : nullptr;
    rt->setSizeDelta(c ? c->referenceResolution() : engine::Vec2{1280, 720});
    rt->setAnchoredPosition({0, 0});
    g->addComponent<BannerStrip>();
    return g;
}

}  // namespace layouts
