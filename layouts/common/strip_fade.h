#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace layouts {

// Fades the buttons of a scroll view's strip out towards the view's sides where a side lies
// inside the window (a window wider than the strip), so that no button is cut off hard: a
// button wholly inside shows fully, one that the side cuts fades as it leaves, and is gone
// when its middle reaches the side.
class StripFade : public engine::Component {
  public:
    engine::Ref<engine::GameObject> view;     // the clipping viewport
    engine::Ref<engine::GameObject> content;  // its strip of buttons

    void lateUpdate() override;
};

}  // namespace layouts
