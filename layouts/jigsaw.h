#pragma once

#include <string>
#include <vector>

namespace engine {
class Engine;
}
namespace lumora {
class JigsawGame;
class PieceDragger;
}  // namespace lumora

namespace layouts {

// The screen both jigsaws share: the level bar, two slots, a tray of four pieces on each side,
// the blink, the praise box and the end box, wired to `game` and dragged by `dragger`.
// `pictures` is the picture set of both slots and pieces.
void buildJigsawScreen(engine::Engine& e, lumora::JigsawGame* game, lumora::PieceDragger* dragger,
                       std::vector<std::string> pictures);

}  // namespace layouts
