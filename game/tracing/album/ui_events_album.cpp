// The album's two handlers of UIEvents; the tracing screen's are in play/ui_events.cpp.

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "game/core/scene_loader.h"
#include "game/tracing/album/group.h"
#include "game/tracing/album/pointer.h"
#include "game/tracing/album/scroll_slider.h"
#include "game/tracing/album/table_shape.h"
#include "game/tracing/progress/common_util.h"
#include "game/tracing/progress/shapes_manager.h"
#include "game/tracing/progress/ui_events.h"

namespace lumora {

// Opens the tapped shape on the tracing screen. The screen learns which shape through the static
// selectedShapeID, so that is set before the load begins.
void UIEvents::AlbumShapeEvent(TableShape* tableShape) {
    if (!tableShape) return;
    ShapesManager* catalogue = ShapesManager::instance.get();
    const int id = tableShape->ID;
    // Also turns away a cell still at -1, whose name gave no index.
    if (!catalogue || id < 0 || id >= static_cast<int>(catalogue->shapes.size())) {
        // The catalogue goes as soon as the back button is pressed, while the album still
        // shows for the fade.
        engine().log().warning("No shape " + std::to_string(id) + " in the catalogue to open");
        return;
    }
    // The lock is read from the catalogue entry, where ShapesTable put it while settling the cell.
    // A locked tap only sounds and shakes, and leaves the selected shape as it was.
    if (catalogue->shapes[static_cast<std::size_t>(id)].isLocked) {
        CommonUtil::PlayOneShotClipAt(engine(), lockedSFX, {0, 0, 0}, lockedVolume);
        engine::GameObject* lock = tableShape->gameObject().findChild("Lock");
        if (auto* shake = lock ? lock->getComponent<engine::Animator>() : nullptr)
            shake->play("Shake");
        return;
    }
    ShapesManager::Shape::selectedShapeID = id;
    startRoutine(SceneLoader::LoadSceneAsync(engine(), GameName));
}

// Same path as AlbumShapeEvent but to the writing screen. A locked shape gets only a warning here,
// without sound or shake, as its badge is hidden in the album.
void UIEvents::AlbumWriteEvent(TableShape* tableShape) {
    if (!tableShape) return;
    ShapesManager* catalogue = ShapesManager::instance.get();
    const int id = tableShape->ID;
    if (!catalogue || id < 0 || id >= static_cast<int>(catalogue->shapes.size()) ||
        catalogue->shapes[static_cast<std::size_t>(id)].isLocked) {
        engine().log().warning("No open shape " + std::to_string(id) + " to write from memory");
        return;
    }
    ShapesManager::Shape::selectedShapeID = id;
    startRoutine(SceneLoader::LoadSceneAsync(engine(), WriteName));
}

void UIEvents::PointerButtonEvent(Pointer* pointer) {
    if (!pointer || !pointer->group) return;
    ScrollSlider* slider = ScrollSlider::instance.get();
    if (!slider) {
        engine().log().warning("No group slider for " + pointer->gameObject().name());
        return;
    }
    // Must come before the index changes, since the method takes no argument and works on the
    // slider's current group. The other order would leave the old dot lit.
    slider->DisableCurrentPointer();
    slider->currentGroupIndex = pointer->group->Index;
    slider->GoToCurrentGroup();
}

}  // namespace lumora
