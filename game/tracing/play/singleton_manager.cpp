/*
 * On waking, instantiates each template whose name finds no existing object; giving the copy
 * exactly that name is what keeps later passes from duplicating it.
 */
#include "game/tracing/play/singleton_manager.h"

#include "engine/core/engine.h"

namespace lumora {

void SingletonManager::awake() {
    InitManagers();
}

void SingletonManager::InitManagers() {
    for (const engine::Template& t : values) {
        if (engine().find(t.name)) continue;
        engine::GameObject* copy = engine().instantiate(t);
        if (!copy) continue;
        copy->transform().setPosition({0, 0, 0});
        copy->transform().setRotation(0);
        copy->setName(t.name);
    }
}

}  // namespace lumora
