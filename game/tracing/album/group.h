#pragma once

#include "engine/core/component.h"

namespace engine {
class Engine;
class GameObject;
struct Template;
}  // namespace engine

namespace lumora {

// One page of the album; its cells are its children.
class Group : public engine::Component {
  public:
    int Index = 0;  // the page's position, from 0

    // A copy of the group template under `groupsParent`, named "Group-01" for index 0, its
    // grid fixed to `columnsPerGroup` columns. Null, with a warning, without a template or
    // when the copy carries no Group.
    static engine::GameObject* CreateGroup(engine::Engine& engine,
                                           const engine::Template& levelsGroupPrefab,
                                           engine::GameObject* groupsParent, int groupIndex,
                                           int columnsPerGroup);
};

}  // namespace lumora
