#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/template.h"

namespace lumora {

// Makes a burst of stars where it stands.
class StarsEffect : public engine::Component {
  public:
    engine::Template starsEffectPrefab;
    float starEffectZPosition = -5;
    engine::Ref<engine::GameObject> starsEffectParent;

    // One copy of the effect at this object's place; the copy made before is taken away.
    void CreateStarsEffect();

  private:
    engine::Vec3 tempPosition{};
    engine::Ref<engine::GameObject> lastEffect;
};

}  // namespace lumora
