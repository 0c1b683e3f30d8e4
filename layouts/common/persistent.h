#pragma once

namespace engine {
class Engine;
}

namespace layouts {

// The objects that live for the whole run: "Root" (game state and every sound) and
// "SceneFader" (the fade between screens). Every screen's layout adds them, so any screen can
// be started on its own; a later copy removes itself when it wakes.
void addPersistentObjects(engine::Engine& engine);

}  // namespace layouts
