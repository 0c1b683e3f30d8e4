#pragma once

#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class AudioSource;
class Log;
}  // namespace engine

namespace lumora {

// The persistent "AudioSources" object of the tracing kit: its second player speaks the
// shapes' names and gives every effect of the tracing screen its volume.
class AudioSources : public engine::Component {
  public:
    std::vector<engine::Ref<engine::AudioSource>> audioSources;
    engine::AudioClipPtr bubbleSFX;

    static engine::Ref<AudioSources> instance;
    // `instance`, or null after a warning that the caller's `step` is skipped.
    static AudioSources* live(engine::Log& log, std::string_view step);

    void awake() override;
    void PlayBubbleSFX();

    // The player at `index`, or null when there is none.
    engine::AudioSource* player(std::size_t index) const;

    // The current shape's name on the live voice player; nothing when either is missing.
    static void SayCurrentShape();
};

}  // namespace lumora
