#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/app/asset_index.h"
#include "engine/app/asset_resolver.h"
#include "engine/audio/audio_clip.h"
#include "game/tracing/progress/shapes_manager.h"

namespace engine {
class Engine;
}

namespace layouts {

// The folder of the generated assets as the engine's asset resolver finds it (empty when none
// holds the asset index).
std::string assetDir();

// The asset folder the engine's asset resolver takes and its pictures with their sizes, from
// the asset index where it can be trusted. Touches no engine: a start-up lists them on a
// thread while its window opens.
struct AssetListing {
    engine::AssetResolver::Choice choice;
    engine::AssetIndex::Listing pictures;
};
AssetListing listAssets();

// Makes every generated clip known to the clip library and every picture to the sprite
// catalogue, with their lengths and native sizes, from the folder the engine's asset resolver
// takes (logged once). A missing folder leaves both empty: clips
// then play as nothing and pictures draw as nothing, each warned about once.
void loadAssetCatalog(engine::Engine& engine);
// The same with the pictures listed ahead.
void loadAssetCatalog(engine::Engine& engine, const AssetListing& listing);

// A clip of the library by id (a clip of no length, warned once, when it does not exist).
engine::AudioClipPtr clip(engine::Engine& engine, std::string_view id);

// The shape files of one writing kind: "<prefix><number>[_name].json", numbered from
// `firstNumber`, `count` of them.
struct ShapeFiles {
    const char* prefix;
    int firstNumber;
    int count;
};
inline constexpr ShapeFiles kLetterShapes{"huruf_", 1, 30};
inline constexpr ShapeFiles kNumberShapes{"angka_", 0, 11};

// The catalogue of a writing kind from the asset folder.
std::vector<lumora::ShapesManager::Shape> loadShapes(engine::Engine& engine,
                                                     const ShapeFiles& files);

}  // namespace layouts
