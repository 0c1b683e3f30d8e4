/*
 * Makes the dot for one album page and links the two. CreatePointer copies the template, stores
 * the page's Group and wires the button to OnClick, which hands this Pointer to the screen's
 * UIEvents.
 */
#include "game/tracing/album/pointer.h"

#include "engine/core/bind.h"
#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/tracing/album/group.h"
#include "game/tracing/progress/common_util.h"
#include "game/tracing/progress/ui_events.h"

namespace lumora {

void Pointer::CreatePointer(engine::Engine& engine, int groupIndex, engine::GameObject* levelsGroup,
                            const engine::Template& pointerPrefab,
                            engine::GameObject* pointersParent) {
    if (!levelsGroup || !pointerPrefab || !pointersParent) return;
    engine::GameObject* p = engine.instantiate(pointerPrefab, pointersParent);
    if (!p) return;
    p->setName("Pointer-" + CommonUtil::IntToString(groupIndex + 1));
    p->transform().setLocalScale({1, 1, 1});
    if (engine::ui::RectTransform* rt = engine::ui::rectOf(p)) {
        // Clears the template's own offsets, so the dot fills the area its anchors span.
        rt->setOffsetMin({0, 0});
        rt->setOffsetMax({0, 0});
    }
    Pointer* pointer = p->getComponent<Pointer>();
    // A copy without a Pointer stays under the parent, but it stands for no group and its button
    // gets no action.
    if (!pointer) {
        engine.log().warning(p->name() + " has no Pointer");
        return;
    }
    // Stays empty when levelsGroup has no Group component, so code that handles the tap must check
    // it.
    pointer->group = levelsGroup->getComponent<Group>();
    if (auto* button = p->getComponent<engine::ui::Button>())
        button->addListener(engine::bind(pointer, &Pointer::OnClick));
}

void Pointer::OnClick() {
    if (UIEvents* events = engine().findObjectOfType<UIEvents>())
        events->PointerButtonEvent(this);
    else
        engine().log().warning("No UIEvents on this screen for " + gameObject().name());
}

}  // namespace lumora
