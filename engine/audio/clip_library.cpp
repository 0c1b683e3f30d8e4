#include "engine/audio/clip_library.h"

#include <cmath>

#include "engine/audio/audio_file_info.h"
#include "engine/core/data_file.h"
#include "engine/core/engine.h"

namespace engine {

AudioClipPtr ClipLibrary::define(const std::string& name, const std::string& path, double length) {
    if (!(length > 0) || !std::isfinite(length)) length = 0;
    std::string problem;
    const auto fromFile = readAudioLength(path, problem);
    if (fromFile) {
        length = *fromFile;
    } else if (problem.empty() && !path.empty() && length > 0) {
        warnOnce(name, "Audio clip '" + name + "': the length of " + path +
                           " cannot be read from its headers; the listed length is kept");
    }
    if (!problem.empty()) {
        unreadable(name, path, problem);
    } else if (length == 0) {
        warnOnce(name, path.empty() ? "Audio clip '" + name + "' has no length"
                                    : "Audio clip '" + name + "' cannot be read from " + path);
    }
    AudioClipPtr clip =
        std::make_shared<const AudioClip>(AudioClip{name, length, path, !problem.empty()});
    clips_[name] = clip;
    return clip;
}

AudioClipPtr ClipLibrary::defineKnown(const std::string& name, const std::string& path,
                                      double length, std::uintmax_t bytes) {
    if (!(length > 0) || !std::isfinite(length)) return define(name, path, length);
    if (!path.empty()) {
        // Checked, not read: a listed file that is missing, a folder or too large is said once
        // and silent; one of another size than the index says is read as any other.
        const DataFile::Result r = DataFile::check(path, DataFile::kSoundLimit);
        if (!r) {
            unreadable(name, path, r.problem);
            AudioClipPtr clip =
                std::make_shared<const AudioClip>(AudioClip{name, length, path, true});
            clips_[name] = clip;
            return clip;
        }
        if (bytes == 0 || r.size != bytes) return define(name, path, length);
    }
    AudioClipPtr clip = makeClip(name, length, path);
    clips_[name] = clip;
    return clip;
}

AudioClipPtr ClipLibrary::defineLater(const std::string& name, const std::string& path,
                                      double length) {
    if (!(length > 0) || !std::isfinite(length) || path.empty()) return define(name, path, length);
    AudioClip c{name, length, path};
    c.later = true;
    AudioClipPtr clip = std::make_shared<const AudioClip>(std::move(c));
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

// The game still waits out a listed length; the device never opens such a file. An index of
// thousands of missing files is said in a few lines, not thousands.
void ClipLibrary::unreadable(const std::string& name, const std::string& path,
                             const std::string& problem) {
    if (++unreadable_ <= kMaxUnreadableWarnings)
        warnOnce(name, "Audio clip '" + name + "': " + path + " " + problem + "; it is silent");
    else if (unreadable_ == kMaxUnreadableWarnings + 1)
        engine_.log().warning(
            "More audio clips cannot be read from their files; they are "
            "silent, and not named one by one");
}

void ClipLibrary::warnOnce(const std::string& name, const std::string& text) {
    if (warned_.insert(name).second) engine_.log().warning(text);
}

}  // namespace engine
