/*
 * Registers the builder of the level choice scene. When the scene is built, one LevelController is
 * made first, because the back button, the Escape event and the level buttons all bind to it. The
 * buttons are then handed to it through levelButtons from left to right, so index 0 is the
 * leftmost one.
 */
#include <string>

#include "engine/core/bind.h"
#include "engine/core/engine.h"
#include "engine/ui/ui.h"
#include "game/menus/escape_event.h"
#include "game/menus/level_controller.h"
#include "layouts/common/frame.h"
#include "layouts/common/persistent.h"
#include "layouts/common/widgets.h"
#include "layouts/screens.h"

namespace layouts {

namespace {

using engine::GameObject;
namespace ui = engine::ui;
namespace palette = widgets::palette;
using widgets::bilingual;

// The row is laid out for this count: centres run from -440 to 440 in steps of 220, so five
// buttons 190 wide leave gaps of 30 and end at 535, inside the panel's 580.
constexpr int kLevels = 5;

}  // namespace

void definePilihLevel(engine::SceneRegistry& scenes) {
    scenes.define("PilihLevel", [](engine::Engine& e) {
        addPersistentObjects(e);
        GameObject* holder = e.createObject("LevelController");
        auto* lc = holder->addComponent<lumora::LevelController>();
        lc->levelIcons = {"level_locked", "level_open"};
        holder->addComponent<lumora::EscapeEvent>()->escapeEvent.push_back(
            engine::bind(lc, &lumora::LevelController::BackPress));

        GameObject* canvas = widgets::canvas(e, "Canvas");
        widgets::background(e, canvas, "bg_garden");
        frame::placeNav(widgets::button(e, canvas, "BackButton", "back", {0, 0}, {112, 112},
                                        engine::bind(lc, &lumora::LevelController::BackPress)),
                        0);
        bilingual(widgets::text(e, canvas, "Title", "Pilih Level", {0, 290}, {800, 90}, 64),
                  "Pilih Level", "Choose a level")
            ->setFont("Andika-Bold");

        // One row of big square buttons; the controller writes their numbers and locks.
        widgets::image(e, canvas, "Panel", "panel", {0, 20}, {1160, 300});
        for (int i = 0; i < kLevels; ++i) {
            const std::string name = "levelButtons" + std::to_string(i);
            ui::Button* b =
                widgets::button(e, canvas, name, "level_open",
                                {-440.f + 220.f * static_cast<float>(i), 20}, {190, 190}, nullptr);
            // Added after creation because the handler takes the button itself, which exists only
            // now.
            b->addListener(engine::bind(lc, &lumora::LevelController::levelPress, b));
            widgets::text(e, &b->gameObject(), "Label", "", {0, -2}, {150, 120}, 84, palette::navy)
                ->setFont("Andika-Bold");
            lc->levelButtons.emplace_back(b);
        }
    });
}

}  // namespace layouts
