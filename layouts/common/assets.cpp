#include "layouts/common/assets.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/app/asset_resolver.h"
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

// The head of a picture file (where its size is written), or nothing with one warning when it
// is not a regular file within bounds.
std::optional<std::string> pictureHead(engine::Engine& engine, const fs::path& file) {
    engine::DataFile::Result r =
        engine::DataFile::read(file.string(), engine::DataFile::kPictureLimit, 2048);
    if (!r) {
        engine.log().warning("Picture " + file.string() + " " + r.problem + "; it is left out");
        return std::nullopt;
    }
    return std::move(r.bytes);
}

std::optional<engine::Vec2> pngSize(std::string_view bytes) {
    if (bytes.size() < 24) return std::nullopt;
    const auto* h = reinterpret_cast<const unsigned char*>(bytes.data());
    if (h[1] != 'P' || h[2] != 'N' || h[3] != 'G') return std::nullopt;
    auto be = [&](int at) {
        return (static_cast<unsigned>(h[at]) << 24) | (static_cast<unsigned>(h[at + 1]) << 16) |
               (static_cast<unsigned>(h[at + 2]) << 8) | static_cast<unsigned>(h[at + 3]);
    };
    return engine::Vec2{static_cast<float>(be(16)), static_cast<float>(be(20))};
}

// The width and height attributes of the <svg> element, or its view box.
std::optional<engine::Vec2> svgSize(std::string_view bytes) {
    const std::string head(bytes.substr(0, 2048));
    const std::size_t open = head.find("<svg");
    if (open == std::string::npos) return std::nullopt;
    const std::string_view tag = std::string_view(head).substr(open, head.find('>', open) - open);
    // The value of attribute `name` in the <svg> tag (a whole word, so "width" is not found
    // inside "stroke-width"), or empty.
    auto attribute = [&](std::string_view name) -> std::string_view {
        for (std::size_t at = tag.find(name); at != std::string_view::npos;
             at = tag.find(name, at + 1)) {
            const char before = tag[at - 1];
            const std::size_t eq = at + name.size();
            if ((std::isalnum(static_cast<unsigned char>(before)) || before == '-') ||
                tag.substr(eq, 2) != "=\"")
                continue;
            const std::size_t end = tag.find('"', eq + 2);
            if (end == std::string_view::npos) return {};
            return tag.substr(eq + 2, end - eq - 2);
        }
        return {};
    };
    // A plain positive number, with "px" allowed after it.
    auto number = [](std::string_view v) -> std::optional<float> {
        if (v.ends_with("px")) v.remove_suffix(2);
        if (v.empty() || v.find_first_not_of("0123456789.") != std::string_view::npos)
            return std::nullopt;
        try {
            return std::stof(std::string(v));
        } catch (...) {
            return std::nullopt;
        }
    };
    const auto w = number(attribute("width")), h = number(attribute("height"));
    if (w && h) return engine::Vec2{*w, *h};
    // viewBox="x y width height", separated by spaces or commas.
    std::string box(attribute("viewBox"));
    for (char& c : box)
        if (c == ',') c = ' ';
    std::istringstream boxIn(box);
    float x = 0, y = 0, bw = 0, bh = 0;
    if (boxIn >> x >> y >> bw >> bh && bw > 0 && bh > 0) return engine::Vec2{bw, bh};
    return std::nullopt;
}

// Every field is checked for its type: an entry with a wrong one is left out with a warning
// naming the file and the field, and the others still load.
void readSoundIndex(engine::Engine& engine, const fs::path& path, engine::ClipLibrary& clips) {
    const engine::DataFile::Result index = engine::DataFile::read(path.string(), kMaxSoundIndex);
    if (!index) {
        engine.log().warning("Sound index " + path.string() + " " + index.problem +
                             "; every sound plays as nothing");
        return;
    }
    const auto j = nlohmann::json::parse(index.bytes, nullptr, false);
    const auto list = j.is_object() ? j.find("clips") : j.end();
    if (!j.is_object() || list == j.end() || !list->is_array()) {
        engine.log().warning("Sound index " + path.string() + " is missing or malformed");
        return;
    }
    const std::size_t entries = std::min(list->size(), kMaxSoundEntries);
    if (list->size() > kMaxSoundEntries)
        engine.log().warning("Sound index " + path.string() + " lists " +
                             std::to_string(list->size()) + " clips; only the first " +
                             std::to_string(kMaxSoundEntries) + " are read");
    std::size_t warnings = 0;
    for (std::size_t i = 0; i < entries; ++i) {
        const auto& c = (*list)[i];
        const std::string field = "clips[" + std::to_string(i) + "]";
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
        if (id == c.end() || !id->is_string() || id->get<std::string>().empty()) {
            leaveOut(field + ".id", "is not a name");
            continue;
        }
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
        if (const auto b = c.find("bytes"); b != c.end() && b->is_number_unsigned())
            bytes = b->get<std::uintmax_t>();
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

void loadAssetCatalog(engine::Engine& engine) {
    const auto choice = engine::AssetResolver::resolve();
    engine::AssetResolver::report(choice, engine.log());
    if (!choice.taken) return;
    const fs::path root = choice.taken->dir;
    auto& clips = engine.service<engine::ClipLibrary>();
    auto& sprites = engine.service<engine::ui::SpriteCatalog>();
    std::error_code ec;

    readSoundIndex(engine, root / "sounds" / "index.json", clips);

    for (const char* folder : {"sprites", "art"})
        for (fs::directory_iterator it(root / folder, ec), end; !ec && it != end;
             it.increment(ec)) {
            const fs::path& p = it->path();
            if (p.extension() != ".png" && p.extension() != ".svg") continue;
            const auto bytes = pictureHead(engine, p);
            if (!bytes) continue;
            const auto size = p.extension() == ".png" ? pngSize(*bytes) : svgSize(*bytes);
            if (size)
                sprites.add(p.stem().string(), *size);
            else
                engine.log().warning("Picture " + p.string() +
                                     " has no size this game can read; it is left out");
        }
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
