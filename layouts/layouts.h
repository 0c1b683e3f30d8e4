#pragma once

namespace engine {
class Engine;
}

namespace layouts {

// Defines every screen of the game under its scene name and prepares the engine for the game
// (asset folders, persistent templates).
void setupGame(engine::Engine& engine);

}  // namespace layouts
