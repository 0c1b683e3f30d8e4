/*
 * Keeps voices in a list that only grows, where a voice's number is its index plus one. That lets
 * find reach a record without searching and leaves 0 free to mean refused. Stopping a voice only
 * stamps its time; a negative stoppedAt marks it as still playing.
 */
#include "engine/backends/headless/headless_audio_device.h"

#include <filesystem>
#include <system_error>

namespace engine {

HeadlessAudioDevice::Voice HeadlessAudioDevice::play(const AudioClip& clip, float volume, bool loop,
                                                     Kind kind) {
    // As a real output: a clip whose file comes later plays as nothing until it is there.
    if (std::error_code ec; clip.later && !std::filesystem::exists(clip.path, ec)) return 0;
    // Without a clock the time is 0, which still counts as stopped when stamped.
    const double now = clock_ ? clock_() : 0.0;
    // One music stream: a new track ends the old one.
    if (kind == Kind::Music)
        for (auto& v : voices_)
            if (v.kind == Kind::Music && v.stoppedAt < 0) v.stoppedAt = now;
    // With two records stored, the next voice is 3, at voices_[2]; erasing records would break
    // this.
    const Voice id = static_cast<Voice>(voices_.size() + 1);
    voices_.push_back({id, clip.name, volume, loop, kind, now, -1});
    return id;
}

void HeadlessAudioDevice::stop(Voice voice) {
    // The first stop time stays, even when newer music set it.
    if (VoiceRecord* v = find(voice); v && v->stoppedAt < 0) v->stoppedAt = clock_ ? clock_() : 0.0;
}

void HeadlessAudioDevice::setVolume(Voice voice, float volume) {
    if (VoiceRecord* v = find(voice)) v->volume = volume;
}

bool HeadlessAudioDevice::isPlaying(Voice voice) const {
    const VoiceRecord* v = find(voice);
    return v && v->stoppedAt < 0;
}

std::vector<std::string> HeadlessAudioDevice::playing() const {
    std::vector<std::string> out;
    for (const auto& v : voices_)
        if (v.stoppedAt < 0) out.push_back(v.clip);
    return out;
}

// The pointer holds only until the next play, since push_back may move the records.
HeadlessAudioDevice::VoiceRecord* HeadlessAudioDevice::find(Voice v) {
    return v >= 1 && v <= voices_.size() ? &voices_[v - 1] : nullptr;
}
const HeadlessAudioDevice::VoiceRecord* HeadlessAudioDevice::find(Voice v) const {
    return v >= 1 && v <= voices_.size() ? &voices_[v - 1] : nullptr;
}

}  // namespace engine
