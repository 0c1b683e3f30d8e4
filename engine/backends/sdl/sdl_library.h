#pragma once

#include <string>

namespace engine {

// Holds SDL's video and event systems, SDL2_ttf and SDL2_image for as long as one instance
// lives; the last one to go shuts them down again.
class SdlLibrary {
  public:
    SdlLibrary();
    ~SdlLibrary();
    SdlLibrary(const SdlLibrary&) = delete;
    SdlLibrary& operator=(const SdlLibrary&) = delete;

    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }

  private:
    bool ok_ = false;
    std::string error_;
};

}  // namespace engine
