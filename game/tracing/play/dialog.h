#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Animator;
}

namespace lumora {

// A dialog that opens and closes by its animations, with a white layer behind it.
class Dialog : public engine::Component {
  public:
    engine::Ref<engine::Animator> animator;  // its own object's if unset
    bool visible = false;
    engine::Ref<engine::Animator> whiteAreaAnimator;  // the one on "WhiteArea" if unset

    void start() override;
    void Show();
    void Hide();

  private:
    void FillReferences();
};

}  // namespace lumora
