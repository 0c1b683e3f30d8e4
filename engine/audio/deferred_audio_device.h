#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>

#include "engine/audio/audio_device.h"

namespace engine {

// Sound whose output may open late: a browser keeps it closed until the player's first tap or
// key. Voices asked for while it is closed wait instead of running out unheard, and start
// when it opens: the music, every looping voice, the newest one-shot (what the screen said
// last) and any one-shot whose clip had not run out yet by the game's clock. A voice the
// game stops while it waits never sounds; one-shots that ran out wait only while their scene
// is shown, and a late one still sounding is cut when the scene changes, as voices of a
// scene are. A voice of a clip whose file comes later waits for the file the same way, and
// starts when it arrives (filesArrived). With the output open from the start and every file
// there it only passes calls through.
class DeferredAudioDevice : public AudioDevice {
  public:
    DeferredAudioDevice(std::unique_ptr<AudioDevice> inner, std::function<bool()> outputOpen);

    Voice play(const AudioClip& clip, float volume, bool loop, Kind kind) override;
    void stop(Voice voice) override;
    void finished(Voice voice) override;
    void setVolume(Voice voice, float volume) override;
    bool isPlaying(Voice voice) const override;
    void update() override;
    void sceneLoaded() override;
    void filesArrived() override;

    std::size_t waiting() const;
    AudioDevice& inner() { return *inner_; }

  private:
    struct Entry {
        AudioClip clip;
        float volume = 1;
        bool loop = false;
        Kind kind = Kind::Effect;
        Voice sounding = 0;     // the inner device's voice; 0 while it waits
        bool ranOut = false;    // the game's clock ended it: the game no longer follows it
        bool awaiting = false;  // the output is open, the clip's file not there yet
    };

    void startWaiting();
    // Starts a waiting voice: false when it cannot sound (and does not wait for its file).
    bool start(Entry& e);

    std::unique_ptr<AudioDevice> inner_;
    std::function<bool()> outputOpen_;
    std::map<Voice, Entry> voices_;  // by voice, so in the order they were asked for
    Voice next_ = 1;
};

}  // namespace engine
