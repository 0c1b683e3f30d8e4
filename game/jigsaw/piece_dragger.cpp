#include "game/jigsaw/piece_dragger.h"

#include <algorithm>
#include <string>

#include "engine/camera/camera.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui.h"
#include "game/core/root.h"
#include "game/jigsaw/jigsaw_game.h"

namespace lumora {

using engine::GameObject;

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
        follow(*objectToDrag, world.xy());
    }
    if (in.pointerUp()) release();
}

void PieceDragger::pickUp() {
    engine::Transform* piece = GetDraggableTransformUnderMouse();
    if (!piece) return;
    objectToDrag = piece;
    if (Root* root = Root::live(engine().log(), "the pick-up sound")) root->playSfx("button");
    dragging = true;
    heldScale_ = piece->localScale().x;
    piece->gameObject().setAsLastSibling();
    originalPosition = piece->position().xy();
    objectToDragImage = piece->gameObject().getComponent<engine::ui::Image>();
    // Later ray casts pass through the held piece to what lies beneath it.
    if (objectToDragImage) objectToDragImage->setRaycastTarget(false);
    showShadow(true);
}

float PieceDragger::traySide() const {
    return wrongDropScale_.x;
}

void PieceDragger::follow(engine::Transform& piece, engine::Vec2 finger) {
    // The nearer a slot, the nearer the slot's size: full size within a quarter of the slot's
    // side of its middle, the lifted size from three quarters of a side away (the tray).
    float want = traySide() * kLiftScale;
    for (const auto& slot : slots) {
        const auto* rt = slot ? engine::ui::rectOf(slot.get()) : nullptr;
        if (!rt) continue;
        const engine::Rect r = rt->worldRect();
        if (!(r.width > 0)) continue;
        const engine::Vec2 middle{r.x + r.width / 2, r.y + r.height / 2};
        const float t =
            std::clamp((0.75f - (finger - middle).length() / r.width) / 0.5f, 0.0f, 1.0f);
        want = std::max(want,
                        traySide() * kLiftScale + (kPickUpScale.x - traySide() * kLiftScale) * t);
    }
    const float dt = time().unscaledDeltaTime;
    heldScale_ += (want - heldScale_) * std::clamp(kGrowSpeed * dt, 0.0f, 1.0f);
    piece.setLocalScale({heldScale_, heldScale_, kPickUpScale.z});
    piece.setLocalRotation(kLiftTilt *
                           (1 - (heldScale_ - traySide()) / (kPickUpScale.x - traySide())));
    engine::Vec2 at = finger;
    // Never over the counters: the piece's top stays under the bar's bottom.
    const auto* pieceRect = engine::ui::rectOf(&piece.gameObject());
    const auto* bar = counters ? engine::ui::rectOf(counters.get()) : nullptr;
    if (pieceRect && bar) {
        const float half = pieceRect->worldRect().height / 2;
        at.y = std::min(at.y, bar->worldRect().y - half);
    }
    piece.setPosition({at.x, at.y, -1});
    GameObject* shadow = heldShadow.get();
    if (shadow && pieceRect) {
        const float lift = 0.06f * pieceRect->worldRect().height;
        shadow->transform().setPosition({at.x + lift * 0.5f, at.y - lift, 0});
        shadow->transform().setLocalScale(piece.localScale());
        shadow->transform().setLocalRotation(piece.localRotation());
    }
}

void PieceDragger::showShadow(bool on) {
    GameObject* shadow = heldShadow.get();
    engine::Transform* piece = objectToDrag.get();
    if (!shadow) return;
    shadow->setActive(on && piece);
    if (!on || !piece) return;
    auto* image = shadow->getComponent<engine::ui::Image>();
    if (image && objectToDragImage) image->setSprite(objectToDragImage->sprite());
    // Just behind the held piece.
    shadow->setSiblingIndex(std::max(0, piece->gameObject().siblingIndex() - 1));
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
    showShadow(false);
    piece->setLocalRotation(0);
    objectToDrag.reset();
}

void PieceDragger::rightDrop(engine::Transform& piece, engine::Transform& slot) {
    // Without Root the piece still stays on its slot; the sound and the level's end are skipped.
    Root* root = Root::live(engine().log(), "the right drop's sound and level count");
    if (root) root->playSfx("terpasang");
    piece.setPosition(slot.position());
    piece.setLocalScale(kPickUpScale);
    // A placed piece stays out of ray casts: it cannot be lifted and dropped again to count
    // twice, and a press on it is a press on its slot.
    JigsawGame* ctl = controller();
    if (!ctl) {
        engine().log().warning("Jigsaw dragger has no controller; the drop is not counted");
        return;
    }
    ctl->terpasang += 1;
    if (ctl->terpasang < 2 || !root) return;
    root->tingkat += 1;
    if (root->tingkat <= 10) ctl->startRoutine(ctl->ShowAnimBox());
    if (root->tingkat >= 11) ctl->ShowEndBox();
}

void PieceDragger::wrongDrop(engine::Transform& piece) {
    piece.setPosition({originalPosition.x, originalPosition.y, 0});
    piece.setLocalScale(wrongDropScale_);
    if (JigsawGame* ctl = controller()) {
        ctl->TambahKesalahan();
    } else {
        engine().log().warning("Jigsaw dragger has no controller; the wrong drop is not counted");
    }
    if (Root* root = Root::live(engine().log(), "the wrong drop's sound")) root->playSfx("salah");
}

}  // namespace lumora
