#pragma once

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class AudioSource;
}

namespace lumora {

// The persistent "AudioSources" object of the tracing kit: its second player speaks the
// shapes' names and gives every effect of the tracing screen its volume.
class AudioSources : public engine::Component {
  public:
    std::vector<engine::Ref<engine::AudioSource>> audioSources;
    engine::AudioClipPtr bubbleSFX;

    static engine::Ref<AudioSources> instance;

    void awake() override;
    void PlayBubbleSFX();

    // The player at `index`, or null when there is none.
    engine::AudioSource* player(std::size_t index) const;
};

}  // namespace lumora
