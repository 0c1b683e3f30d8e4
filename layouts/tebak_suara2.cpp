/*
 * Builds the numeral quiz scene: its controller and a pool of 14 picture names go to
 * buildTebakSuaraScreen, which wires the one and stores the other.
 */
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "game/quiz/tebak_suara2_game_controller.h"
#include "layouts/common/persistent.h"
#include "layouts/screens.h"
#include "layouts/tebak_suara.h"

namespace layouts {

void defineTebakSuara2(engine::SceneRegistry& scenes) {
    scenes.define("GameTebakSuara2", [](engine::Engine& e) {
        addPersistentObjects(e);
        auto* q = e.createObject("TebakSuara2GameController")
                      ->addComponent<lumora::TebakSuara2GameController>();
        // The numerals 0 to 10, then 0 to 2 again as the extra options of the last numerals.
        std::vector<std::string> pool;
        for (int n = 0; n <= 10; ++n) pool.push_back("angka_" + std::to_string(n));
        // These follow angka_10 at indexes 11 to 13, so the two loops must keep their order.
        for (int n = 0; n <= 2; ++n) pool.push_back("angka_" + std::to_string(n));
        buildTebakSuaraScreen(e, q, std::move(pool));
    });
}

}  // namespace layouts
