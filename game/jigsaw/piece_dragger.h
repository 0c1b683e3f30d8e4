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
    static constexpr engine::Vec3 kPickUpScale{160, 160, 80};

    bool dragging = false;
    engine::Vec2 originalPosition;
    engine::Ref<engine::Transform> objectToDrag;
    engine::Ref<engine::ui::Image> objectToDragImage;
    engine::Ref<engine::GameObject> dropObject;
    engine::Ref<engine::GameObject> dragObject;
    std::vector<engine::ui::RaycastResult> hitObjects;  // reused by every ray cast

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
    // The front-most ray-cast target at the pointer, or null.
    engine::GameObject* frontMostUnderPointer();

    engine::Vec3 wrongDropScale_;
};

}  // namespace lumora
