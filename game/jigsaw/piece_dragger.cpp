#include "game/jigsaw/piece_dragger.h"

#include <string>

#include "engine/camera/camera.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "game/core/root.h"
#include "game/jigsaw/jigsaw_game.h"

namespace lumora {

namespace {

const std::string* pictureOf(const engine::GameObject* obj) {
    const auto* img = obj ? obj->getComponentInChildren<engine::ui::Image>() : nullptr;
    return img ? &img->sprite() : nullptr;
}

}  // namespace

engine::GameObject* PieceDragger::frontMostUnderPointer() {
    const engine::Vec2 at = engine().service<engine::Input>().pointerPosition();
    engine().service<engine::ui::EventSystem>().raycastAll(at, hitObjects);
    return hitObjects.empty() ? nullptr : hitObjects.front().object();
}

engine::GameObject* PieceDragger::GetObjectUnderMouse() {
    engine::GameObject* hit = frontMostUnderPointer();
    if (hit) dragObject = hit;
    return hit;
}

engine::GameObject* PieceDragger::GetObjectUnderMouse2() {
    engine::GameObject* hit = frontMostUnderPointer();
    if (hit) dropObject = hit;
    return hit;
}

engine::Transform* PieceDragger::GetDraggableTransformUnderMouse() {
    engine::GameObject* hit = GetObjectUnderMouse();
    return hit && hit->compareTag(DRAGGABLE_TAG) ? &hit->transform() : nullptr;
}

engine::Transform* PieceDragger::GetDraggableTransformUnderMouse2() {
    engine::GameObject* hit = GetObjectUnderMouse2();
    return hit && hit->compareTag(DROPPABLE_TAG) ? &hit->transform() : nullptr;
}

// Press, drag and release in this order, so a tap within one frame is judged in that frame.
void PieceDragger::update() {
    const engine::Input& in = engine().service<engine::Input>();
    if (in.pointerDown()) pickUp();
    if (dragging && objectToDrag) {
        const engine::Vec2 p = in.pointerPosition();
        const engine::Vec3 world = engine::Camera::main(engine()).screenToWorldPoint({p.x, p.y, 0});
        objectToDrag->setPosition({world.x, world.y, -1});
    }
    if (in.pointerUp()) release();
}

void PieceDragger::pickUp() {
    engine::Transform* piece = GetDraggableTransformUnderMouse();
    if (!piece) return;
    objectToDrag = piece;
    Root::instance->playSfx("button");
    dragging = true;
    piece->setLocalScale(kPickUpScale);
    piece->gameObject().setAsLastSibling();
    originalPosition = piece->position().xy();
    objectToDragImage = piece->gameObject().getComponent<engine::ui::Image>();
    // Later ray casts pass through the held piece to what lies beneath it.
    if (objectToDragImage) objectToDragImage->setRaycastTarget(false);
}

void PieceDragger::release() {
    dragging = false;
    engine::Transform* piece = objectToDrag.get();
    if (!piece) return;
    engine::Transform* slot = GetDraggableTransformUnderMouse2();
    const std::string* slotPicture = slot ? pictureOf(dropObject.get()) : nullptr;
    const std::string* piecePicture = pictureOf(dragObject.get());
    // Two objects left without a picture (a level whose pictures could not be given) match
    // nothing.
    const bool right =
        slotPicture && piecePicture && !piecePicture->empty() && *slotPicture == *piecePicture;
    if (right) {
        rightDrop(*piece, *slot);
    } else {
        wrongDrop(*piece);
        if (objectToDragImage) objectToDragImage->setRaycastTarget(true);
    }
    objectToDrag.reset();
}

void PieceDragger::rightDrop(engine::Transform& piece, engine::Transform& slot) {
    Root& root = *Root::instance;
    root.playSfx("terpasang");
    piece.setPosition(slot.position());
    // A placed piece stays out of ray casts: it cannot be lifted and dropped again to count
    // twice, and a press on it is a press on its slot.
    JigsawGame* ctl = controller();
    if (!ctl) {
        engine().log().warning("Jigsaw dragger has no controller; the drop is not counted");
        return;
    }
    ctl->terpasang += 1;
    if (ctl->terpasang < 2) return;
    root.tingkat += 1;
    if (root.tingkat <= 10) ctl->startCoroutine(ctl->ShowAnimBox());
    if (root.tingkat >= 11) ctl->ShowEndBox();
}

void PieceDragger::wrongDrop(engine::Transform& piece) {
    piece.setPosition({originalPosition.x, originalPosition.y, 0});
    piece.setLocalScale(wrongDropScale_);
    if (JigsawGame* ctl = controller()) {
        ctl->TambahKesalahan();
    } else {
        engine().log().warning("Jigsaw dragger has no controller; the wrong drop is not counted");
    }
    Root::instance->playSfx("salah");
}

}  // namespace lumora
