#pragma once

#include <functional>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

// The colours a button multiplies into its target graphic, by state.
struct ColorBlock {
    Color normal{1, 1, 1, 1};
    Color pressed{0.78f, 0.78f, 0.78f, 1};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

enum class Transition { None, ColorTint };

// Runs its click actions when a press on it is released over it. A button that is not
// interactable (or disabled, or inactive) takes no clicks and shows dimmed; while the
// pointer is held down on it the pressed tint shows.
class Button : public Component, public PointerHandler {
  public:
    using Action = std::function<void()>;
    std::vector<Action> onClick;
    void addListener(Action a) { onClick.push_back(std::move(a)); }
    void removeAllListeners() { onClick.clear(); }

    bool interactable() const { return interactable_; }
    void setInteractable(bool on);

    // The graphic that shows the state; the one on the button's own object unless set.
    Graphic* targetGraphic() const { return target_.get(); }
    void setTargetGraphic(Graphic* g);
    Transition transition() const { return transition_; }
    void setTransition(Transition t);
    const ColorBlock& colors() const { return colors_; }
    void setColors(const ColorBlock& c);

    // Held down with the pointer over it.
    bool isPressed() const { return down_ && inside_ && interactable_ && isLive(); }
    // The state's tint, and the target graphic's colour with it.
    Color tintColor() const;
    Color displayColor() const;

    // Runs the click actions as a click would (nothing when not interactable); true if it did.
    bool click();

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void onPointerDown(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;
    void onPointerClick(const PointerEvent& e) override;
    void onPointerExit(const PointerEvent& e) override;
    void onPointerEnter(const PointerEvent& e) override;
    // "interactable".
    void describe(nlohmann::json& out) const override;

  private:
    void refresh();

    Ref<Graphic> target_;
    bool targetSet_ = false;
    bool interactable_ = true;
    bool down_ = false;
    bool inside_ = false;
    Transition transition_ = Transition::ColorTint;
    ColorBlock colors_;
};

}  // namespace engine::ui
