#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/backends/sdl/asset_paths.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class Log;

// Sound through SDL2_mixer: every effect voice on a mixer channel of its own (more channels
// are made when all are busy), music on the mixer's single music stream. Without an audio
// device the game goes on silent after one warning. A clip whose file is missing or cannot
// be read plays as nothing, warned about once.
class SdlAudioDevice : public AudioDevice {
  public:
    SdlAudioDevice(Log& log, AssetPaths assets);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    bool silent() const { return !open_; }

    Voice play(const AudioClip& clip, float volume, bool loop, Kind kind) override;
    void stop(Voice voice) override;
    void setVolume(Voice voice, float volume) override;
    bool isPlaying(Voice voice) const override;

  private:
    std::string fileOf(const AudioClip& clip);
    Mix_Chunk* chunk(const AudioClip& clip);
    Mix_Music* music(const AudioClip& clip);
    int channelOf(Voice voice) const;
    void warnOnce(const std::string& key, const std::string& text);

    Log& log_;
    AssetPaths assets_;
    bool subsystem_ = false;
    bool open_ = false;
    Voice next_ = 1;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    std::unordered_map<std::string, Mix_Music*> musics_;
    std::vector<Voice> channelVoice_;  // the voice each channel plays last
    std::unordered_map<Voice, int> voiceChannel_;
    Voice musicVoice_ = 0;
    std::unordered_set<std::string> warned_;
};

}  // namespace engine
