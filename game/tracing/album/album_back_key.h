#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace lumora {

// The back key on an album does what its back button does, once: the screen is leaving after
// that, and a second press would only start a second fade. It works once the album shows:
// while `loading` is up, a key that was meant for the screen before (a second press on the
// way back from tracing) is not taken as a wish to leave the album too.
class AlbumBackKey : public engine::Component {
  public:
    std::function<void()> onBack;  // bound to the back button's handler by the layout
    engine::Ref<engine::GameObject> loading;

    void update() override;

  private:
    bool pressed_ = false;
};

}  // namespace lumora
