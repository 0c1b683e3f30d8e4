#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Animator;
}

namespace lumora {

// The dimming area behind the win dialog.
class Area : public engine::Component {
  public:
    void awake() override;
    void onEnable() override;

    static void Show();
    static void Hide();

  private:
    static engine::Ref<engine::Animator> AreaAnimator;
};

}  // namespace lumora
