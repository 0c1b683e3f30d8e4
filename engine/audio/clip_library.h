#pragma once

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
    // `length`; a clip with neither plays as nothing, with one warning. Defining a name again
    // replaces the clip for later lookups.
    AudioClipPtr define(const std::string& name, const std::string& path = {}, double length = 0);
    // The same with the length known beforehand (the sound index written at build time beside
    // the files): the file is not opened here, so start-up reads one index rather than every
    // header. Without a length above 0 it is define().
    AudioClipPtr defineKnown(const std::string& name, const std::string& path, double length);
    // A name never defined gives a clip of no length, which plays as nothing; the first such
    // request of each name writes a warning.
    AudioClipPtr get(std::string_view name);
    bool has(std::string_view name) const;

  private:
    void warnOnce(const std::string& name, const std::string& text);

    std::unordered_map<std::string, AudioClipPtr> clips_;
    std::unordered_set<std::string> warned_;
};

}  // namespace engine
