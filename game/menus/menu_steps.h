#pragma once

#include <string>

namespace engine {
class Engine;
}

namespace lumora {

class Root;

// Small steps the menu screens share.
namespace menu_steps {

// The live Root; nullptr (with a warning) on a screen that was built without one.
Root* root(engine::Engine& engine);
// Asks the persistent fader for a change of screen.
void fadeTo(engine::Engine& engine, const std::string& scene);
// Destroys the shape catalogue left from tracing, if there is one.
void discardShapeCatalogue(engine::Engine& engine);
// Silences the tracing kit's voice player (the second player of the persistent object
// "AudioSources"), which may still be saying the name of the shape just left.
void stopTracingVoice(engine::Engine& engine);
// The way back from a tracing screen to the activity hub.
void backToHub(engine::Engine& engine);

}  // namespace menu_steps
}  // namespace lumora
