#pragma once

#include <cmath>
#include <memory>
#include <string>

namespace engine {

// A named sound asset. Players and layouts share clips by pointer; a null pointer is a
// clip that was never given.
struct AudioClip {
    std::string name;
    double length = 0;  // seconds
    std::string path;   // empty when there is no file (headless tests)
    // The file cannot be opened (missing, not a regular file, too large), and was said so.
    bool unreadable = false;
    // The file comes after start-up (a browser fetches it once the game has drawn): until it
    // is there the clip is silent without a word, and a voice asked for waits for it.
    bool later = false;

    // A clip of no length (missing, or an unreadable file) plays as nothing.
    bool playable() const { return length > 0 && std::isfinite(length); }
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

inline AudioClipPtr makeClip(std::string name, double length, std::string path = {}) {
    return std::make_shared<const AudioClip>(AudioClip{std::move(name), length, std::move(path)});
}

}  // namespace engine
