#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/tracing/play/shape_definition.h"
#include "game/tracing/progress/shapes_manager.h"

namespace engine {
class Engine;
class Log;
}  // namespace engine

namespace lumora {

// The catalogue of one writing kind, read from its files "<prefix><number>[_name].json": a
// shape's ID is its file's number less `firstNumber`, never its place in the folder, so a
// missing or unusable file leaves a gap and moves no other shape (and no stored progress).
struct ShapeCatalogue {
    // `count` is how many shapes the kind has (a missing last file still leaves its gap); 0
    // takes as many as the highest file number says. Each gap is one warning; an unusable
    // file's warning is its own.
    static std::vector<std::optional<ShapeDefinition>> Definitions(const std::string& folder,
                                                                   const std::string& prefix,
                                                                   int firstNumber, int count,
                                                                   engine::Log& log);
    // The entries: template, the spoken name's clip (from the clip library) and the star
    // band; a gap is an entry without a template.
    static std::vector<ShapesManager::Shape> Load(engine::Engine& engine, const std::string& folder,
                                                  const std::string& prefix, int firstNumber,
                                                  int count);
    // Entries for the given shapes, in the given order.
    static std::vector<ShapesManager::Shape> Entries(engine::Engine& engine,
                                                     const std::vector<ShapeDefinition>& shapes);
    // The number a file name "<prefix><digits>..." carries; none without digits there.
    static std::optional<int> FileNumber(const std::string& fileName, const std::string& prefix);
};

}  // namespace lumora
