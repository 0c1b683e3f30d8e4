#pragma once

namespace lumora {

// Marking a scene as changed has no meaning in this game, so this does nothing.
class DirtyUtil {
  public:
    static void MarkSceneDirty() {}
};

}  // namespace lumora
