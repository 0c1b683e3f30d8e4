#include "game/tracing/play/shape_catalogue.h"

#include "engine/audio/clip_library.h"
#include "engine/core/engine.h"
#include "game/tracing/play/shape_template.h"

namespace lumora {

std::vector<ShapesManager::Shape> ShapeCatalogue::Load(engine::Engine& engine,
                                                       const std::string& folder,
                                                       const std::string& prefix) {
    return Entries(engine, ShapeDefinition::LoadAll(folder, prefix, engine.log()));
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
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace lumora
