#pragma once

#include <atomic>
#include <string>
#include <thread>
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
// be read plays as nothing, warned about once. Opening the output can take a tenth of a
// second (ALSA reads its configuration several times on a machine without a sound card), so
// it may be done on a thread of its own while the first frames are drawn: until it is done
// the device plays nothing, and outputReady() says when it is (wrap it in a
// DeferredAudioDevice so that the first sounds wait for it).
class SdlAudioDevice : public AudioDevice {
  public:
    enum class Opening { Now, OnWorker };

    SdlAudioDevice(Log& log, AssetPaths assets, Opening opening = Opening::Now);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // Whether opening is over, opened or not (on the main thread: it writes the warning).
    bool outputReady();
    bool silent() const { return !open_; }

    Voice play(const AudioClip& clip, float volume, bool loop, Kind kind) override;
    void stop(Voice voice) override;
    void setVolume(Voice voice, float volume) override;
    bool isPlaying(Voice voice) const override;

  private:
    // SDL's audio subsystem and the mixer's output; the failure's text, empty when opened.
    std::string openOutput();
    void finishOpening(const std::string& failure);

    std::string fileOf(const AudioClip& clip);
    Mix_Chunk* chunk(const AudioClip& clip);
    Mix_Music* music(const AudioClip& clip);
    int channelOf(Voice voice) const;
    void warnOnce(const std::string& key, const std::string& text);

    Log& log_;
    AssetPaths assets_;
    bool subsystem_ = false;
    bool open_ = false;
    std::thread opener_;
    std::atomic<bool> opened_{false};  // the opener is done
    std::string openFailure_;          // written by the opener before opened_
    Voice next_ = 1;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    std::unordered_map<std::string, Mix_Music*> musics_;
    std::vector<Voice> channelVoice_;  // the voice each channel plays last
    std::unordered_map<Voice, int> voiceChannel_;
    Voice musicVoice_ = 0;
    std::unordered_set<std::string> warned_;
};

}  // namespace engine
