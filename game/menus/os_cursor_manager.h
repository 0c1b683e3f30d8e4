#pragma once

#include "engine/core/component.h"

namespace lumora {

enum class CursorStatus { ENABLED = 0, DISABLED = 1 };

// Shows or hides the system's pointer on platforms that have one to hide; on this one the
// pointer is the desktop's own and is left alone, whatever `status` holds.
class OSCursorManager : public engine::Component {
  public:
    CursorStatus status = CursorStatus::ENABLED;
};

}  // namespace lumora
