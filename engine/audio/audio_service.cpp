/*
 * Forwards voices to the current device. The constructor sets one and setDevice ignores null, so
 * device_ can be used without a check.
 */
#include "engine/audio/audio_service.h"

#include <nlohmann/json.hpp>

#include "engine/backends/headless/headless_audio_device.h"
#include "engine/core/engine.h"

namespace engine {

AudioService::AudioService(Engine& engine)
    : Service(engine),
      device_(std::make_unique<HeadlessAudioDevice>([&engine] { return engine.time().time; })) {}

AudioService::~AudioService() = default;

void AudioService::setDevice(std::unique_ptr<AudioDevice> device) {
    if (device) device_ = std::move(device);
}

AudioService::Voice AudioService::start(const AudioClip& clip, float volume, bool loop,
                                        AudioDevice::Kind kind) {
    // Recorded before the device answers, so a voice it refuses with 0 still leaves a "play" line.
    engine_.recorder().record("sound", {{"action", "play"}, {"clip", clip.name}});
    return device_->play(clip, volume, loop, kind);
}

void AudioService::stop(Voice voice, const AudioClip& clip, bool recordIt) {
    if (!recordIt) {
        // DeferredAudioDevice may keep an unheard voice waiting after finished, whereas its stop
        // drops the voice.
        device_->finished(voice);
        return;
    }
    engine_.recorder().record("sound", {{"action", "stop"}, {"clip", clip.name}});
    device_->stop(voice);
}

}  // namespace engine
