/*
 * Places a star burst at this object's position with a fixed depth, destroying the previous burst
 * first so that repeated calls leave one; without a prefab nothing changes.
 */
#include "game/tracing/play/stars_effect.h"

#include "engine/core/engine.h"

namespace lumora {

void StarsEffect::CreateStarsEffect() {
    if (!starsEffectPrefab) return;
    tempPosition = transform().position();
    tempPosition.z = starEffectZPosition;
    if (engine::GameObject* old = lastEffect.get()) engine().destroy(old);
    engine::GameObject* copy = engine().instantiate(starsEffectPrefab, starsEffectParent.get());
    if (!copy) return;
    copy->transform().setPosition(tempPosition);
    copy->transform().setRotation(0);
    lastEffect = copy;
}

}  // namespace lumora
