#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio_device.h"

namespace engine {

// Plays nothing; keeps every voice with the game time it started and stopped, so tests can
// check what sounded when and for how long. A clip whose file comes later and is not there
// yet is refused, as a real output refuses it.
class HeadlessAudioDevice : public AudioDevice {
  public:
    struct VoiceRecord {
        Voice voice = 0;
        std::string clip;
        float volume = 1;
        bool loop = false;
        Kind kind = Kind::Effect;
        double startedAt = 0;
        double stoppedAt = -1;  // -1 while it plays
    };

    explicit HeadlessAudioDevice(std::function<double()> clock) : clock_(std::move(clock)) {}

    Voice play(const AudioClip& clip, float volume, bool loop, Kind kind) override;
    void stop(Voice voice) override;
    void setVolume(Voice voice, float volume) override;
    bool isPlaying(Voice voice) const override;

    const std::vector<VoiceRecord>& voices() const { return voices_; }
    std::vector<std::string> playing() const;  // clip names of the voices still sounding

  private:
    VoiceRecord* find(Voice v);
    const VoiceRecord* find(Voice v) const;

    std::function<double()> clock_;
    std::vector<VoiceRecord> voices_;
};

}  // namespace engine
