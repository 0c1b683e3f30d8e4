/*
 * Gives start-up the size of each picture, from a JSON index where that still matches the files on
 * disk and from the picture's own header otherwise. make() writes the index text and list() reads
 * it back through readIndex(). Both pick pictures with isPicture(), size them with headerSize()
 * and name them as folder, '/' and file name, so the two must change together or entries stop
 * matching. A problem with the index costs a Note and a slower path; a picture that cannot be
 * sized is left out with a Note of its own.
 */
#include "engine/app/asset_index.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <system_error>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/app/picture_header.h"
#include "engine/core/data_file.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// The largest index read; the shipped one is many times smaller.
constexpr std::uintmax_t kMaxIndex = 4 * DataFile::MiB;
// The game has a few hundred pictures; an index listing far more is not one of ours.
constexpr std::size_t kMaxEntries = 8192;
// Past this many, the warnings about one index are summed up in one line.
constexpr std::size_t kMaxEntryWarnings = 20;
// The pictures named in the line about those sized from their own files.
constexpr std::size_t kNamed = 5;
constexpr int kFormat = 1;

// The match is exact, so "a.PNG" is passed over. headerSize() relies on this test: what is not
// .png there is taken for .svg.
bool isPicture(const fs::path& p) {
    return p.extension() == ".png" || p.extension() == ".svg";
}

// A picture's size from its own file; nothing, with the problem in words that follow its
// name, when it cannot be read.
std::optional<Vec2> headerSize(const fs::path& file, std::string& problem) {
    const DataFile::Result r =
        DataFile::read(file.string(), DataFile::kPictureLimit, PictureHeader::kHeadBytes);
    if (!r) {
        problem = r.problem;
        return std::nullopt;
    }
    auto size =
        file.extension() == ".png" ? PictureHeader::png(r.bytes) : PictureHeader::svg(r.bytes);
    if (!size) problem = "has no size this game can read";
    return size;
}

// What the index records for one picture: bytes is checked against the file on disk, and size is
// handed out when the check passes.
struct Entry {
    std::uintmax_t bytes = 0;
    Vec2 size;
};

// As built, it stands for an index that cannot be used. readIndex() sets read only after the
// checks on the whole file, so an early return needs no clean-up.
struct Index {
    bool read = false;  // false: missing or unusable, every picture is sized from its file
    // Stays true when the index has no "times" entry, so file times are then compared too.
    bool times = true;
    // The index file's own modification time: a picture changed later than this is not taken from
    // the index.
    fs::file_time_type written{};
    // Keyed by folder, '/' and file name, such as "art/sky.png".
    std::unordered_map<std::string, Entry> entries;
};

// There are two levels of failure: a problem with the whole file returns an Index with read false,
// while a bad entry is left out alone and the rest still count.
Index readIndex(const fs::path& path, std::vector<AssetIndex::Note>& notes) {
    Index index;
    const std::string name = path.string();
    const DataFile::Result r = DataFile::read(name, kMaxIndex);
    if (!r) {
        // A folder made by hand (or by a test) has none: not a fault, only slower.
        notes.push_back({r.fault != DataFile::Fault::Missing,
                         "Asset index " + name + " " + r.problem +
                             "; every picture's size is read from its own file"});
        return index;
    }
    std::error_code ec;
    index.written = fs::last_write_time(path, ec);
    // The false turns parse exceptions off: broken JSON gives a discarded value, which is not an
    // object and is caught by the check below.
    const auto j = nlohmann::json::parse(r.bytes, nullptr, false);
    const auto list = j.is_object() ? j.find("pictures") : j.end();
    const auto format = j.is_object() ? j.find("format") : j.end();
    const auto times = j.is_object() ? j.find("times") : j.end();
    // ec counts as a failure because without the index's time no picture's change can be judged
    // against it. "times" may be absent, but when present it must be a boolean, or get<bool>()
    // would throw.
    if (ec || !j.is_object() || list == j.end() || !list->is_array() || format == j.end() ||
        *format != kFormat || (times != j.end() && !times->is_boolean())) {
        notes.push_back({true, "Asset index " + name +
                                   " is malformed or of another format; every picture's "
                                   "size is read from its own file"});
        return index;
    }
    index.read = true;
    if (times != j.end()) index.times = times->get<bool>();
    // The cap is on positions in the list, so bad entries count towards it: of 9000 entries the
    // last 808 are not looked at.
    const std::size_t n = std::min(list->size(), kMaxEntries);
    if (list->size() > kMaxEntries)
        notes.push_back({true, "Asset index " + name + " lists " + std::to_string(list->size()) +
                                   " pictures; only the first " + std::to_string(kMaxEntries) +
                                   " are read"});
    std::size_t warnings = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const auto& e = (*list)[i];
        const std::string field = "pictures[" + std::to_string(i) + "]";
        // Counts each bad entry but writes a note only for the first kMaxEntryWarnings: 25 bad
        // entries give 20 notes, then one line for the other 5. An entry calls it at most once, so
        // warnings is also the number of entries left out.
        auto leaveOut = [&](const std::string& f, const char* what) {
            if (++warnings <= kMaxEntryWarnings)
                notes.push_back({true, "Asset index " + name + ": " + f + " " + what +
                                           "; the picture is sized from its own file"});
        };
        if (!e.is_object()) {
            leaveOut(field, "is not an object");
            continue;
        }
        const auto file = e.find("file");
        if (file == e.end() || !file->is_string() || file->get<std::string>().empty()) {
            leaveOut(field + ".file", "is not a file name");
            continue;
        }
        const auto bytes = e.find("bytes");
        // Negative and fractional numbers are refused here, so the conversion below cannot wrap or
        // round.
        if (bytes == e.end() || !bytes->is_number_unsigned()) {
            leaveOut(field + ".bytes", "is not a length in bytes");
            continue;
        }
        Entry entry{bytes->get<std::uintmax_t>(), {}};
        // The break below leaves only the inner loop, so this flag is what keeps an entry with a
        // good width and a bad height out of the map.
        bool sized = true;
        for (const char* side : {"width", "height"}) {
            const auto v = e.find(side);
            // The range is above 0 up to and including 1e6, tested as a double before the value is
            // narrowed to float.
            if (v == e.end() || !v->is_number() || !std::isfinite(v->get<double>()) ||
                v->get<double>() <= 0 || v->get<double>() > 1e6) {
                leaveOut(field + "." + side, "is not a size in pixels");
                sized = false;
                break;
            }
            (side[0] == 'w' ? entry.size.x : entry.size.y) = v->get<float>();
        }
        // A file listed twice keeps its last good entry.
        if (sized) index.entries[file->get<std::string>()] = entry;
    }
    if (warnings > kMaxEntryWarnings)
        notes.push_back({true, "Asset index " + name + ": " +
                                   std::to_string(warnings - kMaxEntryWarnings) +
                                   " more entries are left out"});
    return index;
}

}  // namespace

// The choice is made picture by picture: one that passes the index check does not have its
// contents read, the others go on to headerSize(). Notes come in the order index, pictures left
// out, summary.
AssetIndex::Listing AssetIndex::list(const fs::path& root,
                                     const std::vector<std::string>& folders) {
    Listing out;
    const Index index = readIndex(root / kFile, out.notes);
    std::vector<std::string> unlisted;  // trusted nothing for these: sized from their files
    // Opening a folder sets this anew, so one that cannot be opened adds nothing and the next is
    // still walked.
    std::error_code ec;
    for (const std::string& folder : folders)
        for (fs::directory_iterator it(root / folder, ec), end; !ec && it != end;
             it.increment(ec)) {
            const fs::path& p = it->path();
            if (!isPicture(p)) continue;
            // Built the same way as "file" in make(), or the lookup would find nothing.
            const std::string rel = folder + "/" + p.filename().string();
            // Without a usable index, pictures go straight to their files and stay out of
            // unlisted, since readIndex() has already noted the reason once.
            if (index.read) {
                std::error_code sizeEc, timeEc;
                const auto found = index.entries.find(rel);
                const std::uintmax_t bytes = it->file_size(sizeEc);
                const auto changed = it->last_write_time(timeEc);
                // A time equal to the index's still passes; one tick later does not. timeEc has to
                // be tested because a failed last_write_time() returns the earliest possible time,
                // which would pass the comparison.
                if (found != index.entries.end() && !sizeEc && bytes == found->second.bytes &&
                    (!index.times || (!timeEc && changed <= index.written))) {
                    out.pictures.push_back({p.stem().string(), rel, found->second.size});
                    ++out.fromIndex;
                    continue;
                }
                // Kept for one summary line, so that a stale index does not log a line for each
                // picture.
                unlisted.push_back(rel);
            }
            std::string problem;
            if (const auto size = headerSize(p, problem)) {
                out.pictures.push_back({p.stem().string(), rel, *size});
                ++out.fromFiles;
            } else {
                out.notes.push_back(
                    {true, "Picture " + p.string() + " " + problem + "; it is left out"});
            }
        }
    if (!unlisted.empty()) {
        std::string named;
        // With 7 unlisted pictures this names the first 5, and ", ..." stands for the rest.
        for (std::size_t i = 0; i < unlisted.size() && i < kNamed; ++i)
            named += (i ? ", " : "") + unlisted[i];
        if (unlisted.size() > kNamed) named += ", ...";
        out.notes.push_back({false, "Asset index " + (root / kFile).string() + ": " +
                                        std::to_string(unlisted.size()) +
                                        (unlisted.size() == 1 ? " picture is" : " pictures are") +
                                        " not in it or changed since (" + named +
                                        "); their sizes are read from their own files"});
    }
    return out;
}

// Sizes come from the pictures and not from an index already there, so stale entries cannot carry
// over.
std::string AssetIndex::make(const fs::path& root, const std::vector<std::string>& folders,
                             bool times, std::vector<std::string>& problems) {
    nlohmann::json pictures = nlohmann::json::array();
    for (const std::string& folder : folders) {
        // Sorted, so that the same folder always gives the same text.
        std::vector<fs::path> files;
        std::error_code ec;
        for (fs::directory_iterator it(root / folder, ec), end; !ec && it != end; it.increment(ec))
            if (isPicture(it->path())) files.push_back(it->path());
        std::sort(files.begin(), files.end());
        for (const fs::path& p : files) {
            std::string problem;
            const auto size = headerSize(p, problem);
            std::error_code sizeEc;
            const std::uintmax_t bytes = fs::file_size(p, sizeEc);
            // An entry needs both its size and its length, so either failure drops the picture.
            // When both fail, the header's problem is the one told.
            if (!size || sizeEc) {
                problems.push_back(p.string() + " " + (size ? sizeEc.message() : problem));
                continue;
            }
            pictures.push_back({{"file", folder + "/" + p.filename().string()},
                                {"bytes", bytes},
                                {"width", size->x},
                                {"height", size->y}});
        }
    }
    // ordered_json keeps keys as inserted, which puts format and times ahead of the long list.
    // Each picture is plain json, whose keys are sorted by name.
    nlohmann::ordered_json out;
    out["format"] = kFormat;
    out["times"] = times;
    out["pictures"] = std::move(pictures);
    return out.dump(1) + "\n";
}

}  // namespace engine
