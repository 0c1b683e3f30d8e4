#pragma once

#include <cstdint>

#include "engine/audio/audio_clip.h"

namespace engine {

// What a sound output must do. Every play makes a new voice, so sounds overlap freely; a
// music voice goes to the single music stream, and starting another one replaces it. Calls
// with a voice that has ended or was never made do nothing.
class AudioDevice {
  public:
    using Voice = std::uint32_t;  // 0: no voice
    enum class Kind { Effect, Music };

    virtual ~AudioDevice() = default;
    // Starts the clip from its beginning; 0 when it cannot be played.
    virtual Voice play(const AudioClip& clip, float volume, bool loop, Kind kind) = 0;
    virtual void stop(Voice voice) = 0;
    virtual void setVolume(Voice voice, float volume) = 0;
    virtual bool isPlaying(Voice voice) const = 0;
    // The game's clock ran the clip out: no stop of the game's, but for a device that played
    // it in time the same.
    virtual void finished(Voice voice) { stop(voice); }
    // Once a frame, after the players advanced.
    virtual void update() {}
    // A new scene was built.
    virtual void sceneLoaded() {}
    // Files of clips that come later (AudioClip::later) have arrived: voices waiting for them
    // may start.
    virtual void filesArrived() {}
};

}  // namespace engine
