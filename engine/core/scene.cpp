/*
 * Lists a scene's live root objects, skipping destroyed ones that still hold a slot.
 */
#include "engine/core/scene.h"

#include "engine/core/game_object.h"

namespace engine {

// Defined here because deleting the roots needs the complete GameObject type.
Scene::~Scene() = default;

std::vector<GameObject*> Scene::roots() const {
    std::vector<GameObject*> out;
    for (const auto& r : roots_)
        if (!r->destroyed()) out.push_back(r.get());
    return out;
}

}  // namespace engine
