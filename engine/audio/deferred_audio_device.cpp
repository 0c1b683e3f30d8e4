#include "engine/audio/deferred_audio_device.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

namespace engine {

DeferredAudioDevice::DeferredAudioDevice(std::unique_ptr<AudioDevice> inner,
                                         std::function<bool()> outputOpen)
    : inner_(std::move(inner)), outputOpen_(std::move(outputOpen)) {}

AudioDevice::Voice DeferredAudioDevice::play(const AudioClip& clip, float volume, bool loop,
                                             Kind kind) {
    Entry e{clip, volume, loop, kind};
    // One music stream: a newer music replaces a waiting one as it would a sounding one.
    if (kind == Kind::Music)
        for (auto it = voices_.begin(); it != voices_.end();)
            it = it->second.sounding == 0 && it->second.kind == Kind::Music ? voices_.erase(it)
                                                                            : std::next(it);
    if (outputOpen_()) {
        startWaiting();  // before this voice, so an older waiting voice cannot replace it
        if (!start(e)) return 0;
    } else {
        // Newer words leave finished ones nothing to say, so little waits however long.
        if (kind == Kind::Effect && !loop)
            for (auto it = voices_.begin(); it != voices_.end();)
                it = it->second.sounding == 0 && it->second.ranOut ? voices_.erase(it)
                                                                   : std::next(it);
    }
    const Voice v = next_++;
    voices_.emplace(v, std::move(e));
    return v;
}

void DeferredAudioDevice::stop(Voice voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    if (it->second.sounding) inner_->stop(it->second.sounding);
    voices_.erase(it);
}

void DeferredAudioDevice::finished(Voice voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    if (it->second.sounding == 0) {
        // Nobody heard it: it keeps waiting, unless newer words came after it.
        const bool newer = std::any_of(std::next(it), voices_.end(), [](const auto& v) {
            return v.second.sounding == 0 && v.second.kind == Kind::Effect && !v.second.loop;
        });
        if (newer)
            voices_.erase(it);
        else
            it->second.ranOut = true;
        return;
    }
    inner_->finished(it->second.sounding);
    voices_.erase(it);
}

void DeferredAudioDevice::setVolume(Voice voice, float volume) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    it->second.volume = volume;
    if (it->second.sounding) inner_->setVolume(it->second.sounding, volume);
}

bool DeferredAudioDevice::isPlaying(Voice voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return false;
    return it->second.sounding == 0 || inner_->isPlaying(it->second.sounding);
}

std::size_t DeferredAudioDevice::waiting() const {
    std::size_t n = 0;
    for (const auto& [v, e] : voices_) n += e.sounding == 0;
    return n;
}

bool DeferredAudioDevice::start(Entry& e) {
    e.sounding = inner_->play(e.clip, e.volume, e.loop, e.kind);
    if (e.sounding) {
        e.awaiting = false;
        return true;
    }
    // A file that comes later and is not there yet is waited for; one that is there and does
    // not play never will.
    std::error_code ec;
    e.awaiting = e.clip.later && !std::filesystem::exists(e.clip.path, ec);
    return e.awaiting;
}

void DeferredAudioDevice::startWaiting() {
    // What waits is what should sound: play and finished let go of words newer words replaced.
    for (auto it = voices_.begin(); it != voices_.end();) {
        Entry& e = it->second;
        const bool keep = e.sounding || e.awaiting || start(e);
        it = keep ? std::next(it) : voices_.erase(it);
    }
}

void DeferredAudioDevice::filesArrived() {
    for (auto it = voices_.begin(); it != voices_.end();) {
        Entry& e = it->second;
        if (!e.awaiting) {
            ++it;
            continue;
        }
        e.awaiting = false;
        // With the output still closed it waits for the output like any other voice.
        const bool keep = !outputOpen_() || start(e);
        it = keep ? std::next(it) : voices_.erase(it);
    }
}

void DeferredAudioDevice::update() {
    inner_->update();
    if (outputOpen_()) startWaiting();
    // A late voice the game no longer follows is forgotten once it has sounded to its end.
    for (auto it = voices_.begin(); it != voices_.end();)
        it = it->second.ranOut && it->second.sounding && !inner_->isPlaying(it->second.sounding)
                 ? voices_.erase(it)
                 : std::next(it);
}

void DeferredAudioDevice::sceneLoaded() {
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (!it->second.ranOut) {
            ++it;
            continue;
        }
        if (it->second.sounding) inner_->stop(it->second.sounding);
        it = voices_.erase(it);
    }
    inner_->sceneLoaded();
}

}  // namespace engine
