#pragma once

namespace lumora {

// An editor helper of the tracing kit; there is no editor here, so it does nothing.
class DirtyUtil {
  public:
    static void MarkSceneDirty() {}
};

}  // namespace lumora
