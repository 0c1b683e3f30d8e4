#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Engine;

// A sound player on an object. It counts its clip's time in game time: a clip that does not
// loop stops playing once its length has passed. Disabling the player, deactivating or
// destroying its object stops the sound.
class AudioSource : public Component {
  public:
    AudioClipPtr clip;
    float volume = 1;  // 0 to 1; NaN counts as 0
    bool loop = false;
    bool music = false;  // played on the music stream

    // Starts `clip` from its beginning, cutting off what this player was playing. A missing
    // clip or one of no length plays nothing.
    void play();
    void stop();
    bool isPlaying() const { return voice_ != 0; }
    double playbackTime() const { return time_; }  // seconds into the clip

    // Plays the clip once on a new object named "one shot audio" at `position`, which
    // destroys itself when the clip has played. Nothing is made for a missing clip, one of no
    // length, or a volume of exactly 0.
    static void playClipAtPoint(Engine& engine, const AudioClipPtr& clip, Vec3 position,
                                float volume = 1);

    Phase advancePhase() const override { return Phase::Audio; }
    void advance() override;
    void onDisable() override;

  private:
    void end(bool recordIt);

    AudioClipPtr playing_;
    AudioDevice::Voice voice_ = 0;
    double time_ = 0;
    double clockAt_ = 0;  // the game time time_ was last brought up to
    float sentVolume_ = 1;
    bool destroyWhenDone_ = false;
};

}  // namespace engine
