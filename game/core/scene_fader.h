#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {
class Animator;
class Log;
}  // namespace engine

namespace lumora {

// The persistent fader: covers the screen, loads the next scene and uncovers it again, in
// real time so a paused game still changes screens.
class SceneFader : public engine::Component {
  public:
    static engine::Ref<SceneFader> instance;
    // `instance`, or null after a warning that the caller's `step` is skipped.
    static SceneFader* live(engine::Log& log, std::string_view step);

    engine::Ref<engine::GameObject> fadePanel;
    engine::Ref<engine::Animator> fadeAnim;

    void awake() override;
    void MakeSingleton();
    // Returns at once; the change happens over the next 1.7 s.
    void LoadLevel(const std::string& level);

  private:
    engine::Routine FadeInOut(std::string level);
};

}  // namespace lumora
