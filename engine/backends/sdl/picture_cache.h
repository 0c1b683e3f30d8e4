#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <future>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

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
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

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

    // The first frame of a start: the pictures the last start of that name (its screen and
    // size) asked for are read on a thread of their own, while the window opens, and load()
    // takes them from there; what this start asks for until firstFrameDone() is listed for the
    // next one. An entry read ahead is checked as any other.
    void readFirstFrameAhead(const std::string& name);
    // Writes the list, and frees what was read ahead and not asked for.
    void firstFrameDone();
    // How many pictures load() has taken from those read ahead.
    std::size_t readAheadTaken() const { return aheadTaken_; }

  private:
    using Key = std::tuple<std::uint64_t, int, int>;
    struct Loaded {
        SDL_Surface* surface = nullptr;
        SDL_Rect opaque{};
    };

    std::filesystem::path fileFor(std::uint64_t drawing, int w, int h) const;
    std::filesystem::path listFor(const std::string& name) const;
    SDL_Surface* read(std::uint64_t drawing, int w, int h, SDL_Rect& opaque) const;
    void stopReadingAhead();
    void keepUnderLimit();

    std::filesystem::path folder_;
    std::uintmax_t limit_;
    std::atomic<bool> trimmed_{false};
    std::atomic<unsigned> written_{0};

    mutable std::mutex firstMutex_;
    std::string firstName_;           // empty: not noting
    mutable std::vector<Key> asked_;  // by the first frame, in order
    mutable std::map<Key, std::shared_future<Loaded>> ahead_;
    mutable std::atomic<std::size_t> aheadTaken_{0};
    std::atomic<bool> stopAhead_{false};
    std::thread reader_;
};

}  // namespace engine
