/*
 * Registers the second jigsaw scene, which creates a controller and a dragger, links them and
 * passes both with a list of numeral pictures to the shared jigsaw builder.
 */
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "game/jigsaw/jigsaw2_game_controller.h"
#include "game/jigsaw/ui_element_dragger_jigsaw2.h"
#include "layouts/common/persistent.h"
#include "layouts/jigsaw.h"
#include "layouts/screens.h"

namespace layouts {

void defineJigsaw2(engine::SceneRegistry& scenes) {
    scenes.define("GameJigsaw2", [](engine::Engine& e) {
        addPersistentObjects(e);
        auto* game =
            e.createObject("Jigsaw2GameController")->addComponent<lumora::Jigsaw2GameController>();
        auto* dragger = e.createObject("UIElementDraggerJigsaw2")
                            ->addComponent<lumora::UIElementDraggerJigsaw2>();
        // The shared builder does not set this link, so it is made here.
        dragger->jigsaw2GameController = game;
        // The numerals 0 to 10, then 0 again as the neighbour of the last one.
        std::vector<std::string> pictures;
        for (int n = 0; n <= 10; ++n) pictures.push_back("angka_" + std::to_string(n));
        // The list ends with twelve entries: index n holds numeral n up to 10, and index 11
        // repeats index 0.
        pictures.push_back("angka_0");
        buildJigsawScreen(e, game, dragger, std::move(pictures));
    });
}

}  // namespace layouts
