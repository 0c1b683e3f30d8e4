#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/core/math.h"
#include "engine/core/template.h"
#include "layouts/common/assets.h"

namespace engine {
class Engine;
}
namespace lumora {
class AudioSources;
}

// What the tracing screen and the screen of writing from memory share: the pencils, the
// animations of their dialogs and stars, their sound players and the catalogue they bring
// when they are opened without the album.
namespace layouts::tracing_parts {

// The pencils' colours: bright, and dark enough to read on white.
const std::vector<engine::Color>& pencilColours();
// A pop from 0.8 to a little over 1 and back, from `at` seconds.
engine::AnimTrack popIn(const std::string& target, float at = 0);
// "Running" shows the child `target` (fading in and, for a panel, popping in); the bool
// "Running" false hides it again.
engine::AnimatorControllerPtr runningController(const std::string& target, bool pop);
// A star of a result: it bounces in on "Running", is gone again when the bool is false.
engine::AnimatorControllerPtr starController();
// A pencil: the chosen one ("RunScale") stands on a sunny tile, a little larger.
engine::AnimatorControllerPtr pencilController();
// The persistent players of the tracing kit: [0] music-free spare, [1] voice and effects. A
// later screen's copy destroys itself when it wakes; buttons talk to the live one.
lumora::AudioSources* addAudioSources(engine::Engine& e);
// A button's action that bubbles first, through the players bound by `Ref`.
std::function<void()> withBubble(lumora::AudioSources* sounds, std::function<void()> act);
// The catalogue of a writing kind, for a run that opens a tracing screen without passing
// through the album (the command line, a screenshot); an album's catalogue, when there is
// one, stays and this one is not made.
engine::Template catalogueTemplate(const char* jenis, ShapeFiles shapes);

}  // namespace layouts::tracing_parts
