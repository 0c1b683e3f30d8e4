#pragma once

#include <string>
#include <vector>

#include "game/tracing/play/shape_definition.h"
#include "game/tracing/play/shapes_manager.h"

namespace engine {
class Engine;
}

namespace lumora {

// The catalogue entries of every "<prefix>*.json" of a folder, in file order: the template,
// the spoken name's clip (from the clip library) and the star band.
struct ShapeCatalogue {
    static std::vector<ShapesManager::Shape> Load(engine::Engine& engine, const std::string& folder,
                                                  const std::string& prefix);
    static std::vector<ShapesManager::Shape> Entries(engine::Engine& engine,
                                                     const std::vector<ShapeDefinition>& shapes);
};

}  // namespace lumora
