/*
 * Keeps the order in which a shape's strokes are traced and drives the hint hand through the
 * animator. The current stroke is found afresh from the completed flags on each call, so no index
 * has to be kept in step. Both hint methods build the animator parameter from the stroke current
 * at that moment. A hint must therefore be disabled before its stroke is marked completed, or the
 * next stroke's parameter is cleared instead.
 */
#include "game/tracing/play/shape.h"

#include "engine/ui/graphic.h"

#include "engine/anim/animator.h"
#include "engine/core/bind.h"
#include "engine/core/engine.h"

namespace lumora {

namespace {
constexpr double kFirstHintDelay = 0.2;
}  // namespace

// A reference can be empty, so callers must handle null; `k` itself is not checked and must be
// below paths.size().
TracingPackage::Path* Shape::PathAt(std::size_t k) const {
    TracingPackage::Path* p = paths[k].get();
    if (!p)
        engine().log().warning("Shape '" + gameObject().name() + "' has lost its stroke " +
                               std::to_string(k));
    return p;
}

void Shape::start() {
    if (paths.empty()) return;
    callAfter("EnableTracingHand", engine::bind(this, &Shape::EnableTracingHand), kFirstHintDelay);
    ShowPathNumbers(0);
}

void Shape::ShowPathNumbers(int index) {
    for (std::size_t k = 0; k < paths.size(); ++k)
        if (TracingPackage::Path* p = PathAt(k)) p->SetNumbersStatus(static_cast<int>(k) == index);
}

int Shape::GetCurrentPathIndex() const {
    for (std::size_t k = 0; k < paths.size(); ++k) {
        const TracingPackage::Path* p = PathAt(k);
        if (p && !p->completed) return static_cast<int>(k);
    }
    return -1;
}

bool Shape::IsCurrentPath(const TracingPackage::Path* path) const {
    if (!path) return false;
    for (std::size_t k = 0; k < paths.size(); ++k) {
        if (paths[k].get() != path) continue;
        // A stroke that is lost does not hold up the ones behind it, since nobody could complete
        // it any more. Whether `path` itself is completed plays no part.
        for (std::size_t j = 0; j < k; ++j) {
            const TracingPackage::Path* before = PathAt(j);
            if (before && !before->completed) return false;
        }
        return true;
    }
    return true;
}

bool Shape::IsBlank() const {
    if (completed) return false;
    // The references are read directly, without the warning of PathAt, and a lost stroke counts as
    // untraced.
    for (const auto& p : paths) {
        if (!p) continue;
        if (p->completed) return false;
        if (const engine::ui::Image* fill = p->FillImage(); fill && fill->fillAmount() > 0)
            return false;
    }
    return true;
}

std::string Shape::GetTitle() const {
    const std::string& name = gameObject().name();
    // Without a "-" find gives npos, and substr then returns the whole name.
    return name.substr(0, name.find('-'));
}

std::string Shape::HintName(int k) const {
    const TracingPackage::Path* p = PathAt(static_cast<std::size_t>(k));
    if (!p) return {};
    std::string name = p->gameObject().name();
    const std::string title = GetTitle();
    // For the title "5" the stroke "Path-1-2" gives "5-1-2". The search goes on behind the
    // inserted title, so a title that itself contains "Path" cannot keep the loop running.
    for (std::size_t at = name.find("Path"); at != std::string::npos;
         at = name.find("Path", at + title.size()))
        name.replace(at, 4, title);
    return name;
}

engine::Animator* Shape::RootAnimator() const {
    auto* animator = gameObject().getComponent<engine::Animator>();
    if (!animator)
        engine().log().warning("Shape '" + gameObject().name() + "' has no animator for its hint");
    return animator;
}

void Shape::EnableTracingHand() {
    const int k = GetCurrentPathIndex();
    if (k == -1) return;
    engine::Animator* animator = RootAnimator();
    const std::string hint = HintName(k);
    if (!animator || hint.empty()) return;
    animator->setTrigger(gameObject().name());
    animator->setTrigger(hint);
    // The bool says the hint is showing, so that DisableTracingHand's false can end it.
    animator->setBool(hint, true);
}

void Shape::DisableTracingHand() {
    const int k = GetCurrentPathIndex();
    if (k == -1) return;
    engine::Animator* animator = RootAnimator();
    const std::string hint = HintName(k);
    if (!animator || hint.empty()) return;
    animator->setBool(hint, false);
}

}  // namespace lumora
