#include "engine/audio/clip_library.h"

#include <cmath>

#include "engine/audio/audio_file_info.h"
#include "engine/core/engine.h"

namespace engine {

AudioClipPtr ClipLibrary::define(const std::string& name, const std::string& path, double length) {
    if (!(length > 0) || !std::isfinite(length)) length = 0;
    if (const auto fromFile = readAudioLength(path)) length = *fromFile;
    if (length == 0)
        warnOnce(name, path.empty() ? "Audio clip '" + name + "' has no length"
                                    : "Audio clip '" + name + "' cannot be read from " + path);
    AudioClipPtr clip = makeClip(name, length, path);
    clips_[name] = clip;
    return clip;
}

AudioClipPtr ClipLibrary::defineKnown(const std::string& name, const std::string& path,
                                      double length) {
    if (!(length > 0) || !std::isfinite(length)) return define(name, path, length);
    AudioClipPtr clip = makeClip(name, length, path);
    clips_[name] = clip;
    return clip;
}

AudioClipPtr ClipLibrary::get(std::string_view name) {
    auto it = clips_.find(std::string(name));
    if (it != clips_.end()) return it->second;
    const std::string n(name);
    warnOnce(n, "Audio clip '" + n + "' is missing");
    // Kept, so that every later request shares the one silent clip.
    AudioClipPtr silent = makeClip(n, 0);
    clips_[n] = silent;
    return silent;
}

bool ClipLibrary::has(std::string_view name) const {
    auto it = clips_.find(std::string(name));
    return it != clips_.end() && it->second->playable();
}

void ClipLibrary::warnOnce(const std::string& name, const std::string& text) {
    if (warned_.insert(name).second) engine_.log().warning(text);
}

}  // namespace engine
