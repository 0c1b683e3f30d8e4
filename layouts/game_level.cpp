/*
 * Registers one shared builder under the level scene names and lays out that screen when a scene
 * is opened. The builder creates the controller first, because the back, continue and home buttons
 * bind to its methods and the counters, boxes and star animator are stored in its fields. Both
 * result boxes are built complete and then switched off, so the controller holds pointers to
 * hidden objects that can be shown later.
 */
#include <memory>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/bind.h"
#include "engine/core/engine.h"
#include "engine/ui/ui.h"
#include "game/menus/escape_event.h"
#include "game/menus/game_controller.h"
#include "layouts/common/frame.h"
#include "layouts/common/persistent.h"
#include "layouts/common/widgets.h"
#include "layouts/screens.h"

namespace layouts {

namespace {

using engine::GameObject;
using engine::Vec2;
namespace ui = engine::ui;
namespace palette = widgets::palette;
using widgets::bilingual;
using widgets::boldText;

constexpr int kLevelScenes = 3;

// The end box's three stars, each lit by its "BintangN" state.
engine::AnimatorControllerPtr starsController() {
    // Built on the first call and shared by every level scene after that, so a change made through
    // the returned pointer would reach all of them.
    static const engine::AnimatorControllerPtr c = [] {
        auto ctl = std::make_shared<engine::AnimatorController>();
        ctl->states.push_back(engine::AnimState{"Idle", 0, false, {}});
        for (int n = 1; n <= 3; ++n) {
            engine::AnimState s{"Bintang" + std::to_string(n), 0, false, {}};
            // State n lights n stars a quarter second apart: for n = 3 they come on at 0.2, 0.45
            // and 0.7 seconds. The path must match the object names given in buildLevel, Star1 to
            // Star3, each with a child On.
            for (int i = 0; i < n; ++i)
                s.tracks.push_back(
                    engine::AnimTrack::setActive(true, 0.2f + 0.25f * static_cast<float>(i),
                                                 "Star" + std::to_string(i + 1) + "/On"));
            ctl->states.push_back(std::move(s));
        }
        return ctl;
    }();
    return c;
}

void buildLevel(engine::Engine& e) {
    addPersistentObjects(e);
    GameObject* holder = e.createObject("GameController");
    auto* gc = holder->addComponent<lumora::GameController>();
    holder->addComponent<lumora::EscapeEvent>()->escapeEvent.push_back(
        engine::bind(gc, &lumora::GameController::BackPress));

    GameObject* canvas = widgets::canvas(e, "Canvas");
    widgets::background(e, canvas, "bg_hills");

    // The frame: back, the level and the mistakes.
    frame::placeNav(widgets::button(e, canvas, "BackButton", "back", {0, 0}, {112, 112},
                                    engine::bind(gc, &lumora::GameController::BackPress)),
                    0);
    // Made before the two texts, which lie on it without meeting: centred on x 40 it spans -340 to
    // 420, the level text -320 to 0 and the mistakes 10 to 390.
    widgets::image(e, canvas, "Counters", "panel", {40, 292}, {760, 100}, {1, 1, 1, 0.9f});
    gc->lvShow = boldText(e, canvas, "lvShow", "Level 1", {-160, 292}, {320, 80}, 52);
    gc->scoreShow = boldText(e, canvas, "scoreShow", "Kesalahan : 0", {200, 292}, {380, 70}, 40,
                             palette::coralText);

    // The stage: no game is played on it yet, and it says so.
    GameObject* stage =
        &widgets::image(e, canvas, "Stage", "panel", {0, -20}, {900, 400})->gameObject();
    widgets::image(e, stage, "Sun", "logo", {0, 60}, {180, 180});
    bilingual(boldText(e, stage, "StageCaption", "Segera hadir!", {0, -70}, {800, 80}, 56,
                       palette::violetText),
              "Segera hadir!", "Coming soon!");
    bilingual(widgets::text(e, stage, "StageNote", "", {0, -130}, {800, 50}, 32),
              "Permainan level ini sedang dibuat.", "The game of this level is on its way.");

    // The win box a level's game would show.
    GameObject* win = widgets::box(e, canvas, "AnimBox", {0, -20}, {560, 320});
    GameObject* winPanel =
        &widgets::image(e, win, "Panel", "panel", {0, 0}, {560, 320})->gameObject();
    widgets::image(e, winPanel, "BigStar", "star_on", {0, 30}, {200, 200});
    bilingual(
        boldText(e, winPanel, "Label", "Hebat!", {0, -110}, {480, 70}, 52, palette::grassText),
        "Hebat!", "Great!");
    win->setActive(false);
    gc->AnimBox = win;

    // The end box: stars, then continue or home.
    GameObject* endPanel = nullptr;
    // The call fills in endPanel, which takes the contents, while the returned object is the one
    // switched off and given to the controller.
    GameObject* end = widgets::dialog(e, canvas, "EndBox", {640, 460}, &endPanel);
    bilingual(boldText(e, endPanel, "Title", "Selesai!", {0, 170}, {560, 80}, 52, palette::white),
              "Selesai!", "Well done!");
    GameObject* stars = widgets::box(e, endPanel, "Bintang", {0, 40}, {480, 150});
    for (int i = 0; i < 3; ++i) {
        const float size = i == 1 ? 140.f : 116.f;
        ui::Image* off = widgets::image(
            e, stars, "Star" + std::to_string(i + 1), "star_off",
            {-150.f + 150.f * static_cast<float>(i), i == 1 ? 14.f : -4.f}, {size, size});
        // Starts hidden over the unlit star; the tracks switch on this child alone, so the unlit
        // picture stays beneath.
        widgets::image(e, &off->gameObject(), "On", "star_on", {0, 0}, {size, size})
            ->gameObject()
            .setActive(false);
    }
    // The animator sits on the stars' parent because its track paths start below that object.
    auto* starAnim = stars->addComponent<engine::Animator>();
    starAnim->controller = starsController();
    gc->Bintang = starAnim;
    widgets::button(e, endPanel, "EndBoxContinueButton", "reset", {-110, -112}, {112, 112},
                    engine::bind(gc, &lumora::GameController::EndBoxContinuePress));
    widgets::button(e, endPanel, "EndBoxMenuButton", "home", {110, -112}, {112, 112},
                    engine::bind(gc, &lumora::GameController::EndBoxMenuPress));
    end->setActive(false);
    gc->EndBox = end;
}

}  // namespace

void defineGameLevels(engine::SceneRegistry& scenes) {
    // Gives Game1, Game2 and Game3. The builder isn't told which one it is building, so the level
    // text begins as Level 1 in all three.
    for (int n = 1; n <= kLevelScenes; ++n) scenes.define("Game" + std::to_string(n), buildLevel);
}

}  // namespace layouts
