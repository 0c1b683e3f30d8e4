/*
 * Stores rasterised surfaces on disk, one file for each drawing hash and pixel size, and hands
 * them back as new SDL surfaces. store() packs the rows, writes them with a header and a checksum,
 * and renames the result into place; read() goes the other way and refuses a file that disagrees
 * at any step. At a start, readFirstFrameAhead() runs read() on a thread for the keys listed last
 * time and publishes them as futures in ahead_, where load() looks before going to disk. Meanwhile
 * load() notes its keys in asked_, and firstFrameDone() ends the noting, joins the thread and
 * writes the next list. firstMutex_ guards the name, asked_ and ahead_.
 */
#include "engine/backends/sdl/picture_cache.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>
#include <thread>
#include <vector>

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr char kMagic[8] = {'L', 'U', 'M', 'P', 'I', 'C', '1', '\n'};
// Bounds both what is written and what is read back: at 4096 × 4096 the rows take 64 MiB, so the
// size arithmetic stays far from overflow.
constexpr int kMaxSide = 4096;

// Header: magic, drawing hash, width, height, pixel format, opaque x y w h; then the rows,
// then the checksum of the rows.
struct Header {
    char magic[8];
    std::uint64_t drawing;
    std::uint32_t w, h, format;
    std::int32_t ox, oy, ow, oh;
};
// The fields add up to 8 + 8 + 3 × 4 + 4 × 4 = 44 bytes, and the alignment of the 64-bit hash
// rounds that up to 48. A field added or moved changes the file layout, so entries already on disk
// would no longer match.
static_assert(sizeof(Header) == 48, "the header is written as it is laid out");

// Mixes eight bytes at a time for speed and the remainder singly: 20 bytes are two words and four
// single bytes. memcpy lets the data lie at any alignment. Words are taken in the machine's byte
// order, so the sum holds only between machines of the same order.
std::uint64_t checksum(const std::uint8_t* data, std::size_t n) {
    std::uint64_t sum = 0xcbf29ce484222325ull;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, data + i, 8);
        sum = (sum ^ word) * 0x100000001b3ull;
        // Multiplying carries changes only towards the high bits; this folds them back down so
        // that they reach the low bits of the next product.
        sum ^= sum >> 29;
    }
    for (; i < n; ++i) sum = (sum ^ data[i]) * 0x100000001b3ull;
    return sum;
}

// Only formats with four bytes a pixel and no palette pass, which is what the w * 4 row length in
// read() and store() relies on.
bool plainFormat(std::uint32_t f) {
    return f == SDL_PIXELFORMAT_ARGB8888 || f == SDL_PIXELFORMAT_ABGR8888 ||
           f == SDL_PIXELFORMAT_RGBA8888 || f == SDL_PIXELFORMAT_BGRA8888;
}

}  // namespace

PictureCache::PictureCache(fs::path folder, std::uintmax_t limitBytes)
    : folder_(std::move(folder)), limit_(limitBytes) {}

// Destroying a std::thread that is still joinable ends the program, so the reader is joined even
// when firstFrameDone() was never called.
PictureCache::~PictureCache() {
    stopReadingAhead();
}

// A relative path in either variable counts as unset. The empty path that may come back switches
// the cache off: read(), store() and readFirstFrameAhead() all return early on it.
fs::path PictureCache::defaultFolder() {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg && *xdg == '/') return fs::path(xdg) / "lumora" / "pictures";
    const char* home = std::getenv("HOME");
    if (home && *home == '/') return fs::path(home) / ".cache" / "lumora" / "pictures";
    return {};
}

// FNV-1a, byte by byte. The loop variable is unsigned so that bytes from 0x80 up are not
// sign-extended. The value ends up in file names and headers, so another hash would orphan the
// entries already written.
std::uint64_t PictureCache::hash(const std::string& text) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : text) h = (h ^ c) * 0x100000001b3ull;
    return h;
}

// Drawing 0x1f at 64 × 32 becomes "000000000000001f-64x32.pic". Each size is an entry of its own.
fs::path PictureCache::fileFor(std::uint64_t drawing, int w, int h) const {
    char name[64];
    std::snprintf(name, sizeof name, "%016llx-%dx%d.pic", static_cast<unsigned long long>(drawing),
                  w, h);
    return folder_ / name;
}

// Anything but letters and digits becomes '_', so a name cannot add a path separator: "menu
// 800x600" gives "first-menu_800x600.list".
fs::path PictureCache::listFor(const std::string& name) const {
    std::string safe;
    for (char c : name) safe += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return folder_ / ("first-" + safe + ".list");
}

// Does nothing while an earlier reader is still joinable. stopAhead_ is never set back to false,
// so one object reads ahead usefully once, before firstFrameDone().
void PictureCache::readFirstFrameAhead(const std::string& name) {
    if (folder_.empty() || name.empty() || reader_.joinable()) return;
    std::vector<Key> keys;
    {
        // A missing list simply yields no keys; the name is still noted below, so this start can
        // write the first list.
        std::ifstream in(listFor(name));
        unsigned long long drawing = 0;
        int w = 0, h = 0;
        // A list of another hand is read no further than a first frame could ask for.
        while (keys.size() < 256 && in >> std::hex >> drawing >> std::dec >> w >> h)
            keys.emplace_back(static_cast<std::uint64_t>(drawing), w, h);
    }
    // The futures are in ahead_ before the thread starts. A load() that comes early therefore
    // finds its key and waits for it instead of reading the same file a second time.
    std::vector<std::promise<Loaded>> promises(keys.size());
    {
        std::lock_guard<std::mutex> lock(firstMutex_);
        firstName_ = name;
        asked_.clear();
        for (std::size_t i = 0; i < keys.size(); ++i)
            ahead_.emplace(keys[i], promises[i].get_future().share());
    }
    if (keys.empty()) return;
    // The thread owns the keys and promises by move, since this function returns long before it is
    // done; the lambda is mutable because set_value() changes a promise.
    reader_ = std::thread([this, keys = std::move(keys), promises = std::move(promises)]() mutable {
        for (std::size_t i = 0; i < keys.size(); ++i) {
            Loaded l;
            // After a stop the remaining keys are skipped, but each promise is still given a null
            // surface: a promise dropped without a value would make get() throw.
            if (!stopAhead_)
                l.surface = read(std::get<0>(keys[i]), std::get<1>(keys[i]), std::get<2>(keys[i]),
                                 l.opaque);
            promises[i].set_value(l);
        }
        SDL_TLSCleanup();
    });
}

// The order matters: the flag cuts the remaining reads short, the join makes every future ready so
// that get() cannot block under the lock, and only then are the surfaces freed. load() removes
// what it takes from ahead_, so those left here have no other owner.
void PictureCache::stopReadingAhead() {
    stopAhead_ = true;
    if (reader_.joinable()) reader_.join();
    std::lock_guard<std::mutex> lock(firstMutex_);
    for (auto& [key, ready] : ahead_)
        if (SDL_Surface* s = ready.get().surface) SDL_FreeSurface(s);
    ahead_.clear();
}

void PictureCache::firstFrameDone() {
    std::vector<Key> asked;
    std::string name;
    {
        std::lock_guard<std::mutex> lock(firstMutex_);
        // Swapping both out under the lock ends the noting at once. A second call finds the name
        // empty and writes nothing.
        asked.swap(asked_);
        name.swap(firstName_);
    }
    stopReadingAhead();
    // A start that asked for nothing leaves the earlier list as it is.
    if (name.empty() || asked.empty()) return;
    std::string text;
    char line[64];
    for (const Key& k : asked) {
        std::snprintf(line, sizeof line, "%016llx %d %d\n",
                      static_cast<unsigned long long>(std::get<0>(k)), std::get<1>(k),
                      std::get<2>(k));
        text += line;
    }
    const fs::path file = listFor(name);
    {
        std::ifstream in(file, std::ios::binary);
        const std::string old((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
        // Most starts ask for the same pictures, so an unchanged list costs a read and no write.
        if (old == text) return;
    }
    std::error_code ec;
    fs::create_directories(folder_, ec);
    // Beside, under a name of this thread's own, then moved in place, as an entry is.
    const auto id = std::hash<std::thread::id>{}(std::this_thread::get_id());
    const fs::path part = file.string() + "." + std::to_string(id) + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out << text;
        // Also fails when the file could not be opened, which covers the ignored error from
        // creating the folder.
        if (!out.flush()) return;
    }
    fs::rename(part, file, ec);
    if (ec) fs::remove(part, ec);
}

// The caller gets a surface of its own either way, read ahead or read now. Keys are noted once
// each and in order of first request, hits and misses alike.
SDL_Surface* PictureCache::load(std::uint64_t drawing, int w, int h, SDL_Rect& opaque) const {
    std::shared_future<Loaded> ahead;
    {
        std::lock_guard<std::mutex> lock(firstMutex_);
        const Key key{drawing, w, h};
        if (!firstName_.empty() && std::find(asked_.begin(), asked_.end(), key) == asked_.end())
            asked_.push_back(key);
        if (auto it = ahead_.find(key); it != ahead_.end()) {
            ahead = it->second;
            // Taken out under the lock, so a surface read ahead goes to one caller only; another
            // load() of the same key reads the disk.
            ahead_.erase(it);
        }
    }
    if (ahead.valid()) {
        // May wait for the reader to reach this key, so it happens outside the lock. A null result
        // falls through to a direct read, which also serves keys skipped by a stop.
        const Loaded l = ahead.get();
        if (l.surface) {
            ++aheadTaken_;
            opaque = l.opaque;
            return l.surface;
        }
    }
    return read(drawing, w, h, opaque);
}

SDL_Surface* PictureCache::read(std::uint64_t drawing, int w, int h, SDL_Rect& opaque) const {
    if (folder_.empty() || w < 1 || h < 1 || w > kMaxSide || h > kMaxSide) return nullptr;
    const fs::path file = fileFor(drawing, w, h);
    const std::size_t rows = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    // Compared before anything is allocated: a 100 × 50 picture must be exactly 48 + 20000 + 8 =
    // 20056 bytes long.
    if (ec || size != sizeof(Header) + rows + sizeof(std::uint64_t)) return nullptr;
    std::ifstream in(file, std::ios::binary);
    Header head{};
    if (!in.read(reinterpret_cast<char*>(&head), sizeof head)) return nullptr;
    if (std::memcmp(head.magic, kMagic, sizeof kMagic) != 0 || head.drawing != drawing ||
        head.w != static_cast<std::uint32_t>(w) || head.h != static_cast<std::uint32_t>(h) ||
        !plainFormat(head.format))
        return nullptr;
    const SDL_Rect core{head.ox, head.oy, head.ow, head.oh};
    if (core.x < 0 || core.y < 0 || core.w < 0 || core.h < 0 || core.x + core.w > w ||
        core.y + core.h > h)
        return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, head.format);
    if (!s) return nullptr;
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    bool ok = true;
    // The file holds rows without padding while a surface's pitch may exceed w * 4, so the pixels
    // pass through a packed buffer, which is also what the checksum covers.
    std::vector<std::uint8_t> pixels(rows);
    ok = static_cast<bool>(
        in.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(rows)));
    std::uint64_t sum = 0;
    ok = ok && in.read(reinterpret_cast<char*>(&sum), sizeof sum) &&
         sum == checksum(pixels.data(), rows);
    if (ok)
        for (int y = 0; y < h; ++y)
            std::memcpy(
                static_cast<std::uint8_t*>(s->pixels) + static_cast<std::size_t>(y) * s->pitch,
                pixels.data() + static_cast<std::size_t>(y) * w * 4,
                static_cast<std::size_t>(w) * 4);
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    if (!ok) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    // Written only on success; when null is returned the caller's rectangle is unchanged.
    opaque = core;
    return s;
}

bool PictureCache::store(std::uint64_t drawing, SDL_Surface* picture, SDL_Rect opaque) {
    if (folder_.empty() || !picture || picture->format->BytesPerPixel != 4 ||
        !plainFormat(picture->format->format) || picture->w > kMaxSide || picture->h > kMaxSide)
        return false;
    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (ec) return false;
    // Leaves access to the owner alone, whatever the umask gave. A failure here does not stop the
    // store.
    fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::replace, ec);
    const int w = picture->w, h = picture->h;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4);
    if (SDL_MUSTLOCK(picture)) SDL_LockSurface(picture);
    for (int y = 0; y < h; ++y)
        std::memcpy(pixels.data() + static_cast<std::size_t>(y) * w * 4,
                    static_cast<const std::uint8_t*>(picture->pixels) +
                        static_cast<std::size_t>(y) * picture->pitch,
                    static_cast<std::size_t>(w) * 4);
    if (SDL_MUSTLOCK(picture)) SDL_UnlockSurface(picture);
    Header head{};
    std::memcpy(head.magic, kMagic, sizeof kMagic);
    head.drawing = drawing;
    head.w = static_cast<std::uint32_t>(w);
    head.h = static_cast<std::uint32_t>(h);
    head.format = picture->format->format;
    head.ox = opaque.x;
    head.oy = opaque.y;
    head.ow = opaque.w;
    head.oh = opaque.h;
    const std::uint64_t sum = checksum(pixels.data(), pixels.size());
    const fs::path file = fileFor(drawing, w, h);
    // Written beside, then moved in place: a reader never sees half an entry.
    const auto id = std::hash<std::thread::id>{}(std::this_thread::get_id());
    // Kept in the same folder because a rename cannot cross file systems; the thread's id keeps
    // two threads storing the same picture out of each other's part file.
    const fs::path part = file.string() + "." + std::to_string(id) + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&head), sizeof head);
        out.write(reinterpret_cast<const char*>(pixels.data()),
                  static_cast<std::streamsize>(pixels.size()));
        out.write(reinterpret_cast<const char*>(&sum), sizeof sum);
        // Writes are buffered, so a full disk may only show at the flush; the part file is then
        // removed and no entry appears.
        if (!out.flush()) {
            out.close();
            fs::remove(part, ec);
            return false;
        }
    }
    fs::rename(part, file, ec);
    if (ec) {
        fs::remove(part, ec);
        return false;
    }
    // Trimmed once a run, at its first writes, and again every so many.
    if (!trimmed_.exchange(true) || ++written_ % 64 == 0) keepUnderLimit();
    return true;
}

// The first store() trims without raising written_, so with the step of 64 it runs at stores 1,
// 65, 129 and so on. It counts every regular file in the folder, the lists included.
void PictureCache::keepUnderLimit() {
    struct Found {
        fs::path path;
        std::uintmax_t size;
        fs::file_time_type written;
    };
    std::vector<Found> all;
    std::uintmax_t total = 0;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder_, ec)) {
        std::error_code one;
        if (!e.is_regular_file(one)) continue;
        const auto size = e.file_size(one);
        const auto when = e.last_write_time(one);
        if (one) continue;
        all.push_back({e.path(), size, when});
        total += size;
    }
    if (total <= limit_) return;
    std::sort(all.begin(), all.end(),
              [](const Found& a, const Found& b) { return a.written < b.written; });
    // Oldest first, stopping as soon as the total fits: with a limit of 100 and files of 60, 50
    // and 30 bytes, dropping the 60 leaves 80 and the rest stay.
    for (const Found& f : all) {
        if (total <= limit_) break;
        std::error_code gone;
        if (fs::remove(f.path, gone)) total -= f.size;
    }
}

}  // namespace engine
