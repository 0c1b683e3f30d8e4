#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

// Vector pictures rasterised in an earlier run, kept on disk (in the user's cache folder) so
// that a screen opens without rasterising its art again. An entry is found by a hash of the
// drawing's text and the size in pixels. Nothing in it is trusted: an entry is used only when
// its header, its length and the checksum of its pixels all agree with what was asked for,
// else it is drawn anew and written again; the folder is kept under a size limit, the entries
// least recently written going first. Safe to use from several threads at once.
class PictureCache {
  public:
    static constexpr std::uintmax_t kDefaultLimit = 64u << 20;

    explicit PictureCache(std::filesystem::path folder, std::uintmax_t limitBytes = kDefaultLimit);

    // $XDG_CACHE_HOME/lumora/pictures, else ~/.cache/lumora/pictures; empty when neither is
    // known.
    static std::filesystem::path defaultFolder();
    static std::uint64_t hash(const std::string& text);

    const std::filesystem::path& folder() const { return folder_; }
    // The picture of that drawing at w × h (a surface the caller frees) and its opaque middle;
    // null when there is no sound entry.
    SDL_Surface* load(std::uint64_t drawing, int w, int h, SDL_Rect& opaque) const;
    // Keeps the picture (32 bits a pixel); false when it cannot be written.
    bool store(std::uint64_t drawing, SDL_Surface* picture, SDL_Rect opaque);

  private:
    std::filesystem::path fileFor(std::uint64_t drawing, int w, int h) const;
    void keepUnderLimit();

    std::filesystem::path folder_;
    std::uintmax_t limit_;
    std::atomic<bool> trimmed_{false};
    std::atomic<unsigned> written_{0};
};

}  // namespace engine
