/*
 * Prepares the engine with the UI, the asset catalogue and the sprite borders, then registers the
 * screens by name; openScene later boots one of them and prepares its activity.
 */
#include "layouts/layouts.h"

#include "engine/core/engine.h"
#include "engine/ui/ui.h"
#include "game/core/root.h"
#include "game/menus/games_controller.h"
#include "layouts/common/assets.h"
#include "layouts/common/widgets.h"
#include "layouts/screens.h"

namespace layouts {

// Lists the assets itself; a caller that already has a listing uses the other overload.
void setupGame(engine::Engine& engine) {
    setupGame(engine, listAssets());
}

void setupGame(engine::Engine& engine, const AssetListing& assets) {
    engine::ui::installUi(engine);
    loadAssetCatalog(engine, assets);
    widgets::registerSpriteBorders(engine);
    engine::SceneRegistry& scenes = engine.scenes();
    defineLogo(scenes);
    defineMenu(scenes);
    definePilihPermainan(scenes);
    defineCredits(scenes);
    defineIntro1(scenes);
    defineIntro2(scenes);
    defineTebakSuara1(scenes);
    defineTebakSuara2(scenes);
    definePilihHurufAngka(scenes);
    defineMenulis(scenes);
    defineMenulisSendiri(scenes);
    definePilihLevel(scenes);
    defineGameLevels(scenes);
    defineJigsaw1(scenes);
    defineJigsaw2(scenes);
}

// An unknown name returns false before any activity is prepared. Without a Root the preparation is
// skipped, yet the result is still true, because it reports only that the scene booted.
bool openScene(engine::Engine& engine, const std::string& name) {
    if (!engine.bootScene(name)) return false;
    // The screen is built and awake; its start comes with the first frame, after this.
    if (lumora::Root* root = lumora::Root::instance.get())
        lumora::GamesController::PrepareActivity(*root, name);
    return true;
}

}  // namespace layouts
