#pragma once

#include "engine/core/component.h"

namespace lumora {

// Shrinks a group evenly when its page becomes too small for the block of cells its grid
// lays out (a window turned from 4:3 to 16:9 after the album was built), so no row spills
// over the screen's other controls. Never enlarges it beyond the size it was built for.
class GroupFit : public engine::Component {
  public:
    void lateUpdate() override;
};

}  // namespace lumora
