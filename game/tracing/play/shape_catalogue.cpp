/*
 * Builds the shape list of one writing kind so that each shape sits at the index its file number
 * gives it. Definitions scans the folder, maps the numbers to file names and reads the files in ID
 * order. Load passes each definition found to Entries, which makes the template and fetches the
 * clip. A missing or refused file stays an empty place through both steps, so an index means the
 * same shape in either list.
 */
#include "game/tracing/play/shape_catalogue.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>

#include "engine/audio/clip_library.h"
#include "engine/core/engine.h"
#include "engine/core/recorder.h"
#include "game/tracing/play/shape_template.h"

namespace lumora {

namespace {

// Far more than any writing kind has: a file numbered beyond it is nobody's shape.
constexpr int kMostShapes = 1000;

// Gives the name as a warning shows it, padded to two digits: 7 becomes "07" and 123 stays "123".
std::string fileOf(const std::string& prefix, int number) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02d", number);
    return prefix + digits;
}

}  // namespace

std::optional<int> ShapeCatalogue::FileNumber(const std::string& fileName,
                                              const std::string& prefix) {
    if (!fileName.starts_with(prefix)) return std::nullopt;
    const char* first = fileName.data() + prefix.size();
    const char* last = fileName.data() + fileName.size();
    const char* end = std::find_if(first, last, [](char c) { return c < '0' || c > '9'; });
    // At most four digits are taken, so the conversion below cannot overflow an int and its result
    // needs no check.
    if (end == first || end - first > 4) return std::nullopt;
    int n = 0;
    std::from_chars(first, end, n);
    // The number ends the name's stem or is followed by "_name".
    if (end != last && *end != '_' && *end != '.') return std::nullopt;
    return n;
}

std::vector<std::optional<ShapeDefinition>> ShapeCatalogue::Definitions(const std::string& folder,
                                                                        const std::string& prefix,
                                                                        int firstNumber, int count,
                                                                        engine::Log& log) {
    std::vector<std::string> files;
    std::error_code ec;
    // Whatever carries a shape's name is taken, a folder or a device too: reading it says what
    // is wrong with it, by its name. Never a throwing step through the folder.
    std::filesystem::directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.starts_with(prefix) && name.ends_with(".json")) files.push_back(name);
    }
    if (ec) log.warning("Shape folder '" + folder + "' cannot be read: " + ec.message());
    // A folder is listed in no particular order. Sorting makes the choice between two files with
    // one number repeatable: "07" comes before "7", so it is the one kept.
    std::sort(files.begin(), files.end());

    const int limit = count > 0 ? count : kMostShapes;
    std::map<int, std::string> byId;
    for (const std::string& name : files) {
        const std::optional<int> number = FileNumber(name, prefix);
        // With a first number of 1, file 03 gets ID 2, while file 00 gets -1 and is refused just
        // like a name without a number. The upper limit keeps a stray large number from stretching
        // the list.
        const int id = number ? *number - firstNumber : -1;
        if (id < 0 || id >= limit) {
            log.warning("Shape file '" + name + "' left out: its name carries no shape number");
            continue;
        }
        // emplace leaves an ID that is already taken untouched, so byId[id] in the warning names
        // the earlier file.
        if (!byId.emplace(id, name).second)
            log.warning("Shape file '" + name + "' left out: '" + byId[id] +
                        "' already has its number");
    }

    // IDs count from 0, so a highest ID of 4 makes five places. A given `count` sets the size even
    // when the last files are absent.
    const int size = count > 0 ? count : (byId.empty() ? 0 : byId.rbegin()->first + 1);
    std::vector<std::optional<ShapeDefinition>> out(static_cast<std::size_t>(size));
    for (int id = 0; id < size; ++id) {
        const auto it = byId.find(id);
        if (it == byId.end()) {
            log.warning("Shape file '" + fileOf(prefix, id + firstNumber) +
                        "*.json' is missing: shape " + std::to_string(id) +
                        " is left out and the others keep their places");
            continue;
        }
        // If the file is refused, its place stays empty and ShapeDefinition::Load has already
        // logged why.
        out[static_cast<std::size_t>(id)] = ShapeDefinition::Load(folder + "/" + it->second, log);
    }
    return out;
}

std::vector<ShapesManager::Shape> ShapeCatalogue::Load(engine::Engine& engine,
                                                       const std::string& folder,
                                                       const std::string& prefix, int firstNumber,
                                                       int count) {
    std::vector<ShapesManager::Shape> entries;
    for (auto& s : Definitions(folder, prefix, firstNumber, count, engine.log())) {
        if (!s) {
            // The blank entry holds the gap's place; skipping it would shift the ID of each later
            // shape.
            entries.emplace_back();
            continue;
        }
        // Entries returns one entry for each definition, so the list made from this single one is
        // not empty.
        auto one = Entries(engine, {*s});
        entries.push_back(std::move(one.front()));
    }
    return entries;
}

std::vector<ShapesManager::Shape> ShapeCatalogue::Entries(
    engine::Engine& engine, const std::vector<ShapeDefinition>& shapes) {
    std::vector<ShapesManager::Shape> entries;
    auto& clips = engine.service<engine::ClipLibrary>();
    for (const ShapeDefinition& s : shapes) {
        ShapesManager::Shape entry;
        entry.gamePrefab = ShapeTemplate::Make(s);
        entry.clip = clips.get(s.clip);
        entry.starsTimePeriod = s.starsTimePeriod;
        // The entry shares ownership of its own copy, so the definition stays valid after `shapes`
        // is gone.
        entry.definition = std::make_shared<const ShapeDefinition>(s);
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace lumora
