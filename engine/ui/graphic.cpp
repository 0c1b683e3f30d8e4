/*
 * Implements what images and texts share: the tinted colour and the claim on a RectTransform,
 * whose single graphic_ slot decides which graphic is drawn and hit. Enabling takes the slot if it
 * is free, and disabling passes it on. Images also check their sprite against the catalog and skip
 * redraws for fill changes too small to show.
 */
#include "engine/ui/graphic.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/tree_dump.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite_catalog.h"
#include "engine/ui/ui_system.h"

namespace engine::ui {

namespace {

// Six decimals, so a tree dump shows 0.3 and not 0.30000001192092896.
double tidy(float v) {
    if (!std::isfinite(v)) return v;
    // 0.3f times 1e6 rounds to 300000, and dividing in double gives the double nearest to 0.3,
    // which a float could not hold.
    return std::round(static_cast<double>(v) * 1e6) / 1e6;
}

}  // namespace

// --- fills ---

float Image::fillSteps(FillMethod m, Rect rect, const Affine2& world) {
    // These are the lengths of the transformed axes, so rotation does not change the step count.
    const float sx = std::sqrt(world.a * world.a + world.b * world.b);
    const float sy = std::sqrt(world.c * world.c + world.d * world.d);
    const float w = rect.width * sx, h = rect.height * sy;
    float steps = 0;
    switch (m) {
        case FillMethod::Horizontal:
            steps = w;
            break;
        case FillMethod::Vertical:
            steps = h;
            break;
        case FillMethod::Radial360:
            // The circumference of a circle as wide as the longer side: 100 × 40 pixels gives
            // 314.2, rounded up below to 315 steps.
            steps = 3.14159265f * std::max(w, h);
            break;
    }
    return std::isfinite(steps) && steps >= 1 ? std::ceil(steps) : 0;
}

float Image::drawnFill(float amount, float steps) {
    // Written as a negation so that NaN steps also leave the amount as it is.
    if (!(steps >= 1)) return amount;
    return clamp01(std::round(amount * steps) / steps);
}

void Image::setFillAmount(float a) {
    a = clamp01(a);
    if (a == fillAmount_) return;
    fillAmount_ = a;
    if (filled()) {
        if (const RectTransform* rt = rectTransform()) {
            const float steps = fillSteps(fillMethod_, rt->rect(), rt->worldTransform());
            // With 100 steps and 0.5 shown, 0.503 still rounds to step 50 and needs no redraw;
            // 0.506 rounds to 51 and does. The exact amount is stored either way.
            if (steps >= 1 && drawnFill(a, steps) == drawnFill(shownFill_, steps)) return;
        }
    }
    shownFill_ = a;
    markChanged();
}

// --- Graphic ---

Color Graphic::displayColor() const {
    return {color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b, color_.a * tint_.a};
}

RectTransform* Graphic::rectTransform() const {
    return rectOf(&gameObject());
}

void Graphic::onEnable() {
    RectTransform* rt = rectTransform();
    if (!rt) {
        const std::string path = objectPath(gameObject());
        engine().service<Ui>().warnOnce(
            "graphic-rect:" + path,
            "A graphic on \"" + path +
                "\" needs a RectTransform (ui::createUiObject); it is neither drawn nor hit");
        return;
    }
    if (!rt->graphic_) {
        rt->graphic_ = this;
    } else if (rt->graphic_ != this) {
        const std::string path = objectPath(gameObject());
        engine().service<Ui>().warnOnce(
            "graphic-second:" + path,
            "\"" + path + "\" has two graphics; only the first one is drawn and hit");
    }
}

void Graphic::onDisable() {
    RectTransform* rt = rectTransform();
    // Only the holder of the slot gives it up, to the first other live graphic on the object if
    // there is one.
    if (!rt || rt->graphic_ != this) return;
    rt->graphic_ = nullptr;
    for (Graphic* g : gameObject().getComponents<Graphic>())
        if (g != this && g->isLive()) {
            rt->graphic_ = g;
            break;
        }
}

// --- Image ---

void Image::setSprite(std::string name) {
    if (name != sprite_) markChanged();
    sprite_ = std::move(name);
    // The cached answer belongs to the old name even if the catalog has not changed; zero marks it
    // as not yet checked.
    checkedGeneration_ = 0;
    (void)drawable();  // a missing sprite is warned about when it is set
}

bool Image::drawable() const {
    if (sprite_.empty()) return true;
    auto& catalog = engine().service<SpriteCatalog>();
    if (checkedGeneration_ != catalog.generation()) {
        known_ = catalog.check(sprite_, &gameObject());
        checkedGeneration_ = catalog.generation();
    }
    return known_;
}

void Image::setNativeSize() {
    if (sprite_.empty()) return;
    auto& catalog = engine().service<SpriteCatalog>();
    const auto size = catalog.nativeSize(sprite_);
    if (!size) {
        catalog.check(sprite_, &gameObject());
        return;
    }
    RectTransform* rt = rectTransform();
    if (!rt) return;
    // Anchors brought together leave no stretch, so the size delta alone is the size.
    rt->setAnchorMax(rt->anchorMin());
    rt->setSizeDelta(*size);
}

void Image::describe(nlohmann::json& out) const {
    if (!sprite_.empty()) out["sprite"] = sprite_;
    // This is the colour's own alpha, without the tint a button may have set.
    out["alpha"] = tidy(color_.a);
    if (filled()) out["fill"] = tidy(fillAmount_);
}

// --- Text ---

void Text::describe(nlohmann::json& out) const {
    out["text"] = text_;
}

}  // namespace engine::ui
