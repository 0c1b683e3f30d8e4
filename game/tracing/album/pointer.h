#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Engine;
class GameObject;
struct Template;
}  // namespace engine

namespace lumora {

class Group;

// A page dot under the album; a tap on it shows its group.
class Pointer : public engine::Component {
  public:
    engine::Ref<Group> group;

    // A copy of the pointer template under `pointersParent`, named "Pointer-01" for index 0,
    // standing for the Group of `levelsGroup`, its button wired to OnClick. Nothing when any
    // of the three is missing.
    static void CreatePointer(engine::Engine& engine, int groupIndex,
                              engine::GameObject* levelsGroup,
                              const engine::Template& pointerPrefab,
                              engine::GameObject* pointersParent);

    // The button's action: the screen's UIEvents, looked up now, is told of the tap.
    void OnClick();
};

}  // namespace lumora
