#pragma once

#include <functional>
#include <string>

#include "engine/core/math.h"
#include "engine/ui/graphic.h"
#include "layouts/common/widgets.h"

namespace engine {
class Animator;
class Engine;
class GameObject;
}  // namespace engine

// What the activities with levels share: soft panels, the praise box after a
// right answer and the end box with its three stars.
namespace layouts::rewards {

engine::ui::Image* panel(engine::Engine& e, engine::GameObject* parent, const std::string& name,
                         engine::Vec2 pos, engine::Vec2 size,
                         engine::Color tint = widgets::palette::white);

// "AnimBox" as a band: a holder that fills `parent`, with a wide panel of `size` at `pos` (a
// star at each end of "Hebat!") that swells in when the holder is shown, so the praise can sit
// where it covers none of the cards; hidden until then.
engine::GameObject* praiseBand(engine::Engine& e, engine::GameObject* parent, engine::Vec2 pos,
                               engine::Vec2 size, bool english);

struct EndBox {
    engine::GameObject* box = nullptr;    // "EndBox", hidden
    engine::GameObject* panel = nullptr;  // where more lines go (free below y = -90)
    engine::Animator* stars = nullptr;    // "Bintang": states "Bintang1" to "Bintang3"
    engine::ui::Text* score = nullptr;    // "EndScore"
    engine::ui::Text* best = nullptr;     // "EndBest"
};
// The end box: title, stars, score, best score, and the buttons "EndBoxContinueButton" and
// "EndBoxMenuButton".
EndBox endBox(engine::Engine& e, engine::GameObject* parent, bool english,
              std::function<void()> onContinue, std::function<void()> onMenu);

}  // namespace layouts::rewards
