#pragma once

namespace engine {
class Engine;
}

namespace app {

// "RenderTest": one screen with what the renderer draws (a letter card, a numeral card,
// radial, horizontal and vertical fills, a tinted sprite, Latin and Arabic text), for
// reviewing the desktop backend with --screenshot. A layout of the same name wins.
void defineRenderTestScene(engine::Engine& engine);

}  // namespace app
