/*
 * Keeps one set of audio players alive across scenes and plays the tracing kit's bubble sound and
 * shape names through it. The first object to wake becomes the instance; player 1 serves both as
 * the voice and as the volume for effects.
 */
#include "game/tracing/play/audio_sources.h"

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "game/core/live_instance.h"
#include "game/tracing/progress/common_util.h"
#include "game/tracing/progress/shapes_manager.h"

namespace lumora {

engine::Ref<AudioSources> AudioSources::instance;

AudioSources* AudioSources::live(engine::Log& log, std::string_view step) {
    return liveInstance(instance, log, "AudioSources", step);
}

void AudioSources::awake() {
    // A scene loaded again brings its own copy; it destroys itself here and the surviving one
    // keeps its players.
    if (instance) {
        engine().destroy(&gameObject());
        return;
    }
    instance = this;
    audioSources.clear();
    for (engine::AudioSource* s : gameObject().getComponents<engine::AudioSource>())
        audioSources.emplace_back(s);
    engine().keepAcrossScenes(&gameObject());
}

engine::AudioSource* AudioSources::player(std::size_t index) const {
    return index < audioSources.size() ? audioSources[index].get() : nullptr;
}

void AudioSources::PlayBubbleSFX() {
    engine::AudioSource* effects = player(1);
    if (!bubbleSFX || !effects) return;
    CommonUtil::PlayOneShotClipAt(engine(), bubbleSFX, {0, 0, 0}, effects->volume);
}

void AudioSources::SayCurrentShape() {
    ShapesManager* catalogue = ShapesManager::instance.get();
    ShapesManager::Shape* entry = catalogue ? catalogue->GetCurrentShape() : nullptr;
    if (!entry || !entry->clip) return;
    const AudioSources* sources = instance.get();
    engine::AudioSource* voice = sources ? sources->player(1) : nullptr;
    if (!voice) return;
    // Stopping first cuts off a name still being spoken, so two names in quick succession do not
    // overlap.
    voice->stop();
    voice->clip = entry->clip;
    voice->play();
}

}  // namespace lumora
