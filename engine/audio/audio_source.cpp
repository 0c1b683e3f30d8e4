#include "engine/audio/audio_source.h"

#include <cmath>

#include "engine/audio/audio_service.h"
#include "engine/core/engine.h"

namespace engine {

void AudioSource::play() {
    if (!isLive()) {
        engine().log().warning("Cannot play a disabled audio source on '" + gameObject().name() +
                               "'");
        return;
    }
    if (isPlaying()) end(true);
    time_ = 0;
    // Counted from the start of this frame (the next one, between frames).
    clockAt_ = time().time - (engine().inFrame() ? time().deltaTime : 0.0);
    if (!clip || !clip->playable()) return;
    auto& audio = engine().service<AudioService>();
    playing_ = clip;
    sentVolume_ = clamp01(volume);
    voice_ = audio.start(*clip, sentVolume_, loop,
                         music ? AudioDevice::Kind::Music : AudioDevice::Kind::Effect);
    // A device may refuse a voice; the player still counts the clip's time, as the game sees it.
    if (voice_ == 0) voice_ = ~AudioDevice::Voice{0};
}

void AudioSource::stop() {
    if (isPlaying()) end(true);
    time_ = 0;
}

void AudioSource::end(bool recordIt) {
    if (auto* audio = engine().findService<AudioService>())
        audio->stop(voice_, *playing_, recordIt);
    voice_ = 0;
    playing_.reset();
}

void AudioSource::advance() {
    if (!isPlaying()) return;
    const float v = clamp01(volume);
    if (v != sentVolume_) {
        sentVolume_ = v;
        engine().service<AudioService>().setVolume(voice_, v);
    }
    // By the game's clock rather than by adding up frame times: the frame after the loop slept
    // has a short delta time while the clock moved on by the whole sleep.
    time_ += time().time - clockAt_;
    clockAt_ = time().time;
    const double length = playing_->length;
    if (loop) {
        time_ = std::fmod(time_, length);
        return;
    }
    if (time_ + Time::kEpsilon >= length) {
        time_ = length;
        end(false);
        if (destroyWhenDone_) engine().destroy(&gameObject());
        return;
    }
    // The game may wait for the clip's end: a sleeping loop wakes for it.
    engine().requestFrameAtGameTime(time().time + (length - time_));
}

void AudioSource::onDisable() {
    if (isPlaying()) end(true);
    // A one-shot taken out of play with its object inactive would otherwise never end.
    if (destroyWhenDone_ && !gameObject().destroyed()) engine().destroy(&gameObject());
}

void AudioSource::playClipAtPoint(Engine& engine, const AudioClipPtr& clip, Vec3 position,
                                  float volume) {
    if (!clip || !clip->playable() || volume == 0) return;
    GameObject* obj = engine.createObject("one shot audio");
    obj->transform().setPosition(position);
    auto* src = obj->addComponent<AudioSource>();
    src->clip = clip;
    src->volume = volume;
    src->destroyWhenDone_ = true;
    src->play();
}

}  // namespace engine
