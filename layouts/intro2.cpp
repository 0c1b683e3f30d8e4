/*
 * Registers the Intro2 scene: angka_0 to angka_10 on the shared introduction screen. Eleven cells
 * of 128 px make 1408 px, one cell more than the 1280 px view, hence two snap points.
 */
#include "engine/core/engine.h"
#include "game/intro/intro2_controller.h"
#include "layouts/common/persistent.h"
#include "layouts/intro_screen.h"
#include "layouts/screens.h"

namespace layouts {

void defineIntro2(engine::SceneRegistry& scenes) {
    scenes.define("Intro2", [](engine::Engine& e) {
        addPersistentObjects(e);
        // buildIntroScreen stores its widgets in this controller, so it is created first.
        auto* browser =
            e.createObject("Intro2Controller")->addComponent<lumora::Intro2Controller>();
        // Eleven large buttons: ten in view, the strip snaps to either end.
        buildIntroScreen(e, browser,
                         {.spritePrefix = "angka_",
                          .firstSprite = 0,
                          .items = 11,
                          .cell = 128,
                          .stripButton = 116,
                          .snapPoints = 2,
                          .tag = "Intro2"});
    });
}

}  // namespace layouts
