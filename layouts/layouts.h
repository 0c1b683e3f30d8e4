#pragma once

#include <string>

#include "layouts/common/assets.h"

namespace engine {
class Engine;
}

namespace layouts {

// Defines every screen of the game under its scene name and prepares the engine for the game
// (asset folders, persistent templates).
void setupGame(engine::Engine& engine);
// The same with the asset folder's pictures listed ahead (listAssets).
void setupGame(engine::Engine& engine, const AssetListing& assets);

// Starts the game on the screen of that name, as the hub would have opened it: an activity
// gets its writing kind, question order and music. False when there is no such screen.
bool openScene(engine::Engine& engine, const std::string& name);

}  // namespace layouts
