/*
 * Drives the visible state of one stroke: its fill image, its number markers and its start
 * collider. Children are looked up by name or tag on each call, so nothing is cached between
 * calls. Filling and draining run as routines that spread small steps over time, while the marker
 * and collider switches act at once. The centre line is only read here, to report it in screen
 * pixels.
 */
#include "game/tracing/play/path.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/physics/collider_2d.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/tracing/progress/common_util.h"

namespace lumora::TracingPackage {

namespace {
// Added or taken per step, so a full sweep between 0 and 1 takes about 50 steps.
constexpr float kFillStep = 0.02f;
constexpr double kAutoFillWait = 0.001;
constexpr double kReleaseWait = 0.005;
constexpr engine::Color kMarkerOn{1, 1, 1, 1};
constexpr engine::Color kMarkerOff{1, 1, 1, 0.3f};
}  // namespace

engine::ui::Image* Path::FillImage() const {
    engine::GameObject* fill = CommonUtil::FindChildByTag(&gameObject(), "Fill");
    return fill ? fill->getComponent<engine::ui::Image>() : nullptr;
}

std::vector<engine::GameObject*> Path::NumberMarkers() const {
    return CommonUtil::FindChildrenByTag(gameObject().findChild("Numbers"), "Number");
}

void Path::AutoFill() {
    startRoutine(AutoFillRoutine());
}

engine::Routine Path::AutoFillRoutine() {
    engine::Ref<engine::ui::Image> image = FillImage();
    // Tested before the first step too: without a fill image, or with one already at 1, the
    // routine ends at once.
    while (image && image->fillAmount() < 1) {
        image->setFillAmount(image->fillAmount() + kFillStep);
        co_await engine::wait::seconds(kAutoFillWait);
    }
}

void Path::Reset() {
    SetNumbersVisibility(true);
    completed = false;
    // A fill still rising by itself would hold the release at a standstill.
    stopAllRoutines();
    // Must come after stopAllRoutines, which would otherwise end this release as well.
    startRoutine(ReleaseRoutine());
}

engine::Routine Path::ReleaseRoutine() {
    engine::Ref<engine::ui::Image> image = FillImage();
    while (image && image->fillAmount() > 0) {
        image->setFillAmount(image->fillAmount() - kFillStep);
        co_await engine::wait::seconds(kReleaseWait);
    }
}

void Path::SetNumbersStatus(bool status) {
    for (engine::GameObject* marker : NumberMarkers()) {
        // Once per marker: a stroke without markers keeps its start area as it is.
        SetStartColliderEnabled(status);
        if (auto* animator = marker->getComponent<engine::Animator>())
            animator->setBool("Select", status);
        if (auto* image = marker->getComponent<engine::ui::Image>())
            image->setColor(status ? kMarkerOn : kMarkerOff);
    }
}

void Path::SetNumbersVisibility(bool visible) {
    for (engine::GameObject* marker : NumberMarkers()) marker->setActive(visible);
}

void Path::EnableStartCollider() {
    SetStartColliderEnabled(true);
}

void Path::DisableStartCollider() {
    SetStartColliderEnabled(false);
}

void Path::SetStartColliderEnabled(bool enabled) {
    engine::GameObject* start = gameObject().findChild("Start");
    if (!start) return;
    if (auto* collider = start->getComponent<engine::Collider2D>()) collider->setEnabled(enabled);
}

void Path::describe(nlohmann::json& out) const {
    if (centreLine.empty()) return;
    // The points are in the parent's space, so the parent's transform maps them, not the stroke's
    // own.
    const engine::GameObject* parent = gameObject().parent();
    const auto* rt =
        parent ? dynamic_cast<const engine::ui::RectTransform*>(&parent->transform()) : nullptr;
    if (!rt) return;
    const engine::Affine2 world = rt->worldTransform();
    nlohmann::json points = nlohmann::json::array();
    for (const engine::Vec2& p : centreLine) {
        const engine::Vec2 s = world.apply(p);
        // One unusable coordinate drops the whole list; "points" is written only after the loop,
        // so out never holds a partial line.
        if (!std::isfinite(s.x) || !std::isfinite(s.y)) return;
        // Rounds to a tenth of a pixel: 12.34 becomes 123.4, then 123, then 12.3.
        points.push_back({std::round(static_cast<double>(s.x) * 10.0) / 10.0,
                          std::round(static_cast<double>(s.y) * 10.0) / 10.0});
    }
    out["points"] = std::move(points);
}

}  // namespace lumora::TracingPackage
