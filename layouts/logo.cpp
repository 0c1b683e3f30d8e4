/*
 * Registers the Logo scene, a sky background with the logo above the title, and gives its Logo
 * component the next scene, Menu, and a sleep time of 5.
 */
#include "game/core/logo.h"
#include "engine/core/engine.h"
#include "layouts/common/persistent.h"
#include "layouts/common/widgets.h"
#include "layouts/screens.h"

namespace layouts {

void defineLogo(engine::SceneRegistry& scenes) {
    scenes.define("Logo", [](engine::Engine& e) {
        addPersistentObjects(e);
        engine::GameObject* canvas = widgets::canvas(e, "Canvas");
        widgets::background(e, canvas, "bg_sky");
        widgets::image(e, canvas, "LogoPicture", "logo", {0, 100}, {400, 400});
        widgets::text(e, canvas, "Title", "Lumora", {0, -180}, {900, 140}, 110,
                      widgets::palette::navy)
            ->setFont("Andika-Bold");
        auto* logo = e.createObject("Logo")->addComponent<lumora::Logo>();
        // Set after the component is added, so code that runs during addComponent can't see either
        // value yet.
        logo->nextSceneName = "Menu";
        logo->sleepTime = 5.0f;
    });
}

}  // namespace layouts
