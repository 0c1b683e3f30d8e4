#pragma once

#include <memory>

#include "engine/audio/audio_device.h"
#include "engine/core/service.h"

namespace engine {

// The sound output of the game: the players start and stop voices here, and every start and
// stop is written to the engine's recorder as a "sound" line (the clip's name and "play" or
// "stop"), whatever device plays it. The headless device is the default; a desktop backend
// installs its own before the first sound.
class AudioService : public Service {
  public:
    using Voice = AudioDevice::Voice;

    explicit AudioService(Engine& engine);
    ~AudioService() override;

    AudioDevice& device() { return *device_; }
    void setDevice(std::unique_ptr<AudioDevice> device);

    Voice start(const AudioClip& clip, float volume, bool loop, AudioDevice::Kind kind);
    // recordIt false: the clip ran out by itself, which is no stop of the game's.
    void stop(Voice voice, const AudioClip& clip, bool recordIt = true);
    void setVolume(Voice voice, float volume) { device_->setVolume(voice, volume); }

    // A clip's file that comes after start-up is there now (the browser fetched it): a voice
    // waiting for it starts.
    void filesArrived() { device_->filesArrived(); }

    void afterAdvance() override { device_->update(); }
    void sceneLoaded() override { device_->sceneLoaded(); }

  private:
    std::unique_ptr<AudioDevice> device_;
};

}  // namespace engine
