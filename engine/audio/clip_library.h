#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "engine/audio/audio_clip.h"
#include "engine/core/service.h"

namespace engine {

// The game's clips by name. Layouts define them once and then ask for them by name.
class ClipLibrary : public Service {
  public:
    using Service::Service;

    // The clip's length comes from its file's header when the file can be read, else from
    // `length`; a clip with neither plays as nothing, with one warning. A file that is missing,
    // not a regular file or too large is warned about once and is silent (the listed length
    // is kept for the game's timing). Defining a name again replaces the clip for later
    // lookups.
    AudioClipPtr define(const std::string& name, const std::string& path = {}, double length = 0);
    // The same with the length and size known beforehand (the sound index written at build time
    // beside the files): a file of that size is only looked at, not opened, so start-up reads
    // one index rather than every header. Without a length above 0, or when the file's size is
    // not `bytes` (unknown: 0), it is define().
    AudioClipPtr defineKnown(const std::string& name, const std::string& path, double length,
                             std::uintmax_t bytes = 0);
    // A clip whose file comes after start-up: the listed length is kept and the file is not
    // looked at now; the output plays it once it is there (AudioService::filesArrived). Without
    // a length above 0 it is define().
    AudioClipPtr defineLater(const std::string& name, const std::string& path, double length);
    // A name never defined gives a clip of no length, which plays as nothing; the first such
    // request of each name writes a warning.
    AudioClipPtr get(std::string_view name);
    bool has(std::string_view name) const;

  private:
    void warnOnce(const std::string& name, const std::string& text);
    void unreadable(const std::string& name, const std::string& path, const std::string& problem);

    std::unordered_map<std::string, AudioClipPtr> clips_;
    std::unordered_set<std::string> warned_;
    static constexpr int kMaxUnreadableWarnings = 20;
    int unreadable_ = 0;
};

}  // namespace engine
