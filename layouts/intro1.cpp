/*
 * Registers the Intro1 scene: thirty huruf_ cards, numbered 1 to 30, on the shared introduction
 * screen. At 128 px a cell the strip is 3840 px long against a 1280 px view.
 */
#include "engine/core/engine.h"
#include "game/intro/intro_controller.h"
#include "layouts/common/persistent.h"
#include "layouts/intro_screen.h"
#include "layouts/screens.h"

namespace layouts {

void defineIntro1(engine::SceneRegistry& scenes) {
    scenes.define("Intro1", [](engine::Engine& e) {
        addPersistentObjects(e);
        // Must exist before the screen, whose builder fills its picture list and binds buttons to
        // it.
        auto* browser = e.createObject("IntroController")->addComponent<lumora::IntroController>();
        // Ten buttons in view, twenty hidden: a snap point per button width.
        buildIntroScreen(e, browser,
                         {.spritePrefix = "huruf_",
                          .firstSprite = 1,
                          .items = 30,
                          .cell = 128,
                          .stripButton = 112,
                          .snapPoints = 21,
                          .tag = "Intro1"});
    });
}

}  // namespace layouts
