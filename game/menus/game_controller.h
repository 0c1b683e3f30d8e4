#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {
class Animator;
}
namespace engine::ui {
class Text;
}

namespace lumora {

// The frame of a level screen: the level number and the mistake count, the way back, and the
// end box's continue and menu.
class GameController : public engine::Component {
  public:
    engine::Ref<engine::ui::Text> lvShow;
    engine::Ref<engine::ui::Text> scoreShow;
    engine::Ref<engine::GameObject> AnimBox;
    engine::Ref<engine::GameObject> EndBox;
    engine::Ref<engine::Animator> Bintang;  // the end box's stars; the frame never plays them

    void start() override;

    void BackPress();
    void EndBoxContinuePress();
    void EndBoxMenuPress();

  private:
    // Steps a level's own game would call; nothing on the frame does.
    void TambahKesalahan();
    void ShowEndBox();
    engine::Routine ShowAnimBox();
};

}  // namespace lumora
