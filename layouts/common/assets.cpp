/*
 * Resolves the asset folder, then turns its sound index and its picture listing into entries of
 * the clip library and the sprite catalogue. The work is split in two: listAssets reads the disk
 * without an engine, and loadAssetCatalog takes that result, logs which folder was chosen and
 * fills both services. A bad sound entry costs a log line and that entry alone, while an
 * unreadable index leaves the sounds out and the pictures still load. Clips are looked up by id in
 * the same library, so the catalogue has to be loaded before ids are asked for.
 */
#include "layouts/common/assets.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/audio/clip_library.h"
#include "engine/core/data_file.h"
#include "engine/core/engine.h"
#include "engine/ui/sprite_catalog.h"
#include "game/tracing/play/shape_catalogue.h"

namespace layouts {

namespace fs = std::filesystem;

std::string assetDir() {
    const auto choice = engine::AssetResolver::resolve();
    return choice.taken ? choice.taken->dir.string() : std::string();
}

namespace {

// The largest sound index read; the shipped one is many times smaller.
constexpr std::uintmax_t kMaxSoundIndex = 4 * engine::DataFile::MiB;
// The game names about a hundred clips; an index listing far more is not one of ours.
constexpr std::size_t kMaxSoundEntries = 2048;
// Past this many, the warnings about one index are summed up in one line.
constexpr std::size_t kMaxEntryWarnings = 20;

// Every field is checked for its type: an entry with a wrong one is left out with a warning
// naming the file and the field, and the others still load.
void readSoundIndex(engine::Engine& engine, const fs::path& path, engine::ClipLibrary& clips) {
    const engine::DataFile::Result index = engine::DataFile::read(path.string(), kMaxSoundIndex);
    if (!index) {
        engine.log().warning("Sound index " + path.string() + " " + index.problem +
                             "; every sound plays as nothing");
        return;
    }
    // The last argument turns parse exceptions off: broken JSON comes back as a discarded value,
    // which is no object and so ends in the same warning as a wrong layout.
    const auto j = nlohmann::json::parse(index.bytes, nullptr, false);
    // For a value that is no object the iterator is only a placeholder; the test below checks
    // is_object first, so it is not dereferenced.
    const auto list = j.is_object() ? j.find("clips") : j.end();
    if (!j.is_object() || list == j.end() || !list->is_array()) {
        engine.log().warning("Sound index " + path.string() + " is missing or malformed");
        return;
    }
    // Entries past the cap are ignored, not an error: of 3000 listed clips, indices 0 to 2047 are
    // read.
    const std::size_t entries = std::min(list->size(), kMaxSoundEntries);
    if (list->size() > kMaxSoundEntries)
        engine.log().warning("Sound index " + path.string() + " lists " +
                             std::to_string(list->size()) + " clips; only the first " +
                             std::to_string(kMaxSoundEntries) + " are read");
    std::size_t warnings = 0;
    for (std::size_t i = 0; i < entries; ++i) {
        const auto& c = (*list)[i];
        const std::string field = "clips[" + std::to_string(i) + "]";
        // Only counts and logs; each caller must follow it with continue, or the bad entry would
        // still be registered. Counting goes on past the limit so the closing line can give the
        // rest: 25 bad entries make 20 warnings and "5 more".
        auto leaveOut = [&](const std::string& f, const char* what) {
            if (++warnings <= kMaxEntryWarnings)
                engine.log().warning("Sound index " + path.string() + ": " + f + " " + what +
                                     "; the entry is left out");
        };
        if (!c.is_object()) {
            leaveOut(field, "is not an object");
            continue;
        }
        const auto id = c.find("id");
        // The order of the tests matters: get<std::string> throws on a value of another type, so
        // the type is checked before the content.
        if (id == c.end() || !id->is_string() || id->get<std::string>().empty()) {
            leaveOut(field + ".id", "is not a name");
            continue;
        }
        // The file name is optional: id "menu" with no "file" field means "menu.ogg".
        std::string file = id->get<std::string>() + ".ogg";
        if (const auto f = c.find("file"); f != c.end()) {
            if (!f->is_string() || f->get<std::string>().empty()) {
                leaveOut(field + ".file", "is not a file name");
                continue;
            }
            file = f->get<std::string>();
        }
        double seconds = 0;
        if (const auto s = c.find("seconds"); s != c.end()) {
            // A length that is left out stays 0 and keeps the entry; one that is present but
            // negative or not a number drops it.
            if (!s->is_number() || !std::isfinite(s->get<double>()) || s->get<double>() < 0) {
                leaveOut(field + ".seconds", "is not a length of at least 0");
                continue;
            }
            seconds = s->get<double>();
        }
        bool later = false;  // the browser fetches the file once the game has drawn
        if (const auto l = c.find("later"); l != c.end()) {
            if (!l->is_boolean()) {
                leaveOut(field + ".later", "is not true or false");
                continue;
            }
            later = l->get<bool>();
        }
        std::uintmax_t bytes = 0;  // unknown: the file is read
        // This field is only a hint, so a wrong one does not cost the entry: -5 or a string leaves
        // 0 without a warning.
        if (const auto b = c.find("bytes"); b != c.end() && b->is_number_unsigned())
            bytes = b->get<std::uintmax_t>();
        // File names count from the index's own folder, so "menu.ogg" becomes "sounds/menu.ogg"
        // under the asset folder.
        const std::string filePath = (path.parent_path() / file).string();
        if (later)
            clips.defineLater(id->get<std::string>(), filePath, seconds);
        else
            clips.defineKnown(id->get<std::string>(), filePath, seconds, bytes);
    }
    if (warnings > kMaxEntryWarnings)
        engine.log().warning("Sound index " + path.string() + ": " +
                             std::to_string(warnings - kMaxEntryWarnings) +
                             " more entries are left out");
}

}  // namespace

AssetListing listAssets() {
    AssetListing out;
    out.choice = engine::AssetResolver::resolve();
    // With no folder taken the listing stays empty, and loadAssetCatalog stops before it looks at
    // it.
    if (out.choice.taken)
        out.pictures = engine::AssetIndex::list(out.choice.taken->dir, {"sprites", "art"});
    return out;
}

void loadAssetCatalog(engine::Engine& engine) {
    loadAssetCatalog(engine, listAssets());
}

void loadAssetCatalog(engine::Engine& engine, const AssetListing& listing) {
    // Reported ahead of the return, so that a missing folder is logged too.
    engine::AssetResolver::report(listing.choice, engine.log());
    if (!listing.choice.taken) return;
    readSoundIndex(engine, listing.choice.taken->dir / "sounds" / "index.json",
                   engine.service<engine::ClipLibrary>());
    for (const auto& note : listing.pictures.notes) {
        if (note.warning)
            engine.log().warning(note.text);
        else
            engine.log().info(note.text);
    }
    auto& sprites = engine.service<engine::ui::SpriteCatalog>();
    for (const auto& picture : listing.pictures.pictures) sprites.add(picture.name, picture.size);
}

engine::AudioClipPtr clip(engine::Engine& engine, std::string_view id) {
    return engine.service<engine::ClipLibrary>().get(id);
}

std::vector<lumora::ShapesManager::Shape> loadShapes(engine::Engine& engine,
                                                     const ShapeFiles& files) {
    return lumora::ShapeCatalogue::Load(engine, assetDir() + "/shapes", files.prefix,
                                        files.firstNumber, files.count);
}

}  // namespace layouts
