/*
 * Keeps a single catalogue alive across scenes and looks up its entries by index. The static
 * selected ID is shared by every screen and checked only when it is read, and the searches step
 * over entries without a template.
 */
#include "game/tracing/progress/shapes_manager.h"

#include <algorithm>
#include <string>

#include "engine/core/engine.h"
#include "game/core/live_instance.h"
#include "game/core/root.h"

namespace lumora {

int ShapesManager::Shape::selectedShapeID = 0;
engine::Ref<ShapesManager> ShapesManager::instance;

ShapesManager* ShapesManager::live(engine::Log& log, std::string_view step) {
    return liveInstance(instance, log, "ShapesManager", step);
}

void ShapesManager::awake() {
    // The first catalogue stays; a later one only removes its own object.
    if (instance) {
        // Root keeps the registered catalogue's object, so the menus can still destroy it.
        engine().destroy(&gameObject());
        return;
    }
    if (Root* root = Root::live(engine().log(), "keeping the catalogue's object for the menus"))
        root->shapeManager = &gameObject();
    instance = this;
    lastSelectedGroup = 0;
    engine().keepAcrossScenes(&gameObject());
}

ShapesManager::Shape* ShapesManager::GetCurrentShape() {
    const int id = Shape::selectedShapeID;
    // The ID is set apart from any catalogue, so it may not fit this one.
    if (id < 0 || id >= static_cast<int>(shapes.size())) {
        engine().log().warning("No shape " + std::to_string(id) + " in a catalogue of " +
                               std::to_string(shapes.size()));
        return nullptr;
    }
    return &shapes[static_cast<std::size_t>(id)];
}

bool ShapesManager::Available(int id) const {
    return id >= 0 && id < static_cast<int>(shapes.size()) &&
           shapes[static_cast<std::size_t>(id)].available();
}

int ShapesManager::NextAvailable(int id) const {
    for (int k = id + 1; k < static_cast<int>(shapes.size()); ++k)
        if (Available(k)) return k;
    return -1;
}

int ShapesManager::PreviousAvailable(int id) const {
    // An ID past the end is pulled back first: with 5 shapes, 9 starts the search at 4.
    for (int k = std::min(id, static_cast<int>(shapes.size())) - 1; k >= 0; --k)
        if (Available(k)) return k;
    return -1;
}

}  // namespace lumora
