#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/ui/ui_system.h"

namespace engine::ui {
class Image;
}

namespace lumora {

class JigsawGame;

// Lifts the piece under the finger, lets it follow, and judges where it is let go: on the
// slot of the same picture it stays, anywhere else it goes back to the tray. The two jigsaws'
// draggers differ only in the controller they report to and the tray scale of a piece.
class PieceDragger : public engine::Component {
  public:
    static constexpr const char* DRAGGABLE_TAG = "UIDraggable";
    static constexpr const char* DROPPABLE_TAG = "UIDropable";
    // A piece on its slot is drawn at this scale: as big as the slot.
    static constexpr engine::Vec3 kPickUpScale{160, 160, 80};
    // How a held piece looks lifted: a little larger than in the tray and tilted, with a
    // shadow under it; it grows to the slot's size as it comes near a slot.
    static constexpr float kLiftScale = 1.25f;
    static constexpr float kLiftTilt = -6;   // degrees
    static constexpr float kGrowSpeed = 12;  // per second, towards the scale it should have

    bool dragging = false;
    engine::Vec2 originalPosition;
    engine::Ref<engine::Transform> objectToDrag;
    engine::Ref<engine::ui::Image> objectToDragImage;
    engine::Ref<engine::GameObject> dropObject;
    engine::Ref<engine::GameObject> dragObject;
    std::vector<engine::ui::RaycastResult> hitObjects;  // reused by every ray cast
    // Set in the layout: the shadow shown under a held piece, the slots it grows towards, and
    // the bar it never covers (its bottom is the highest a held piece reaches).
    engine::Ref<engine::GameObject> heldShadow;
    std::vector<engine::Ref<engine::GameObject>> slots;
    engine::Ref<engine::GameObject> counters;

    void update() override;

    engine::GameObject* GetObjectUnderMouse();
    engine::GameObject* GetObjectUnderMouse2();
    engine::Transform* GetDraggableTransformUnderMouse();
    engine::Transform* GetDraggableTransformUnderMouse2();

    engine::Vec3 wrongDropScale() const { return wrongDropScale_; }

  protected:
    explicit PieceDragger(engine::Vec3 wrongDropScale) : wrongDropScale_(wrongDropScale) {}
    // The screen's controller, or null when the layout set none.
    virtual JigsawGame* controller() const = 0;

  private:
    void pickUp();
    void release();
    void rightDrop(engine::Transform& piece, engine::Transform& slot);
    void wrongDrop(engine::Transform& piece);
    // Follows the finger: grows towards the slot scale near a slot, keeps below the counters,
    // and keeps its shadow under it.
    void follow(engine::Transform& piece, engine::Vec2 finger);
    void showShadow(bool on);
    float traySide() const;
    // The front-most ray-cast target at the pointer, or null.
    engine::GameObject* frontMostUnderPointer();

    engine::Vec3 wrongDropScale_;
    float heldScale_ = 0;
};

}  // namespace lumora
