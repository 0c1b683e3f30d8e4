#pragma once

#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/tracing/progress/shapes_manager.h"

namespace engine {
class Animator;
class AudioSource;
namespace ui {
class Text;
}
}  // namespace engine

namespace lumora {

class StarsEffect;
class Timer;

// The dialog shown when a shape is traced: its stars fade in one after the other, each with
// the star sound, and the stars effect bursts.
class WinDialog : public engine::Component {
  public:
    engine::AudioClipPtr starSoundEffect;
    engine::Ref<engine::Animator> WinDialogAnimator;
    engine::Ref<engine::Animator> firstStarFading, secondStarFading, thirdStarFading;
    engine::Ref<engine::ui::Text> levelTitle;
    engine::Ref<Timer> timer;
    // Made when the dialog shows; may be absent.
    engine::Ref<StarsEffect> starsEffect;
    // Seconds between two stars.
    float starInterval = 0.5f;

    void start() override;
    void onEnable() override;

    // Shows the dialog, then fades its stars in and makes the stars effect.
    void Show();
    void Hide();
    engine::Routine FadeStars();
    void SetLevelTitle(const std::string& value);

    bool isVisible() const { return visible; }

  private:
    void FillReferences();

    ShapesManager::Shape::StarsNumber starsNumber = ShapesManager::Shape::StarsNumber::ZERO;
    engine::Ref<engine::AudioSource> effectsAudioSource;
    bool visible = false;
};

}  // namespace lumora
