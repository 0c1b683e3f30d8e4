#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/bind.h"
#include "engine/core/engine.h"
#include "engine/ui/ui.h"
#include "game/core/root.h"
#include "game/jigsaw/jigsaw_game_controller.h"
#include "game/jigsaw/ui_element_dragger_jigsaw.h"
#include "layouts/common/banner_strip.h"
#include "layouts/common/frame.h"
#include "layouts/common/persistent.h"
#include "layouts/common/rewards.h"
#include "layouts/common/widgets.h"
#include "layouts/jigsaw.h"
#include "layouts/screens.h"

namespace layouts {

namespace {

using engine::GameObject;
using engine::Vec2;
namespace ui = engine::ui;
namespace palette = widgets::palette;

// A piece's rectangle before its scale: at the pick-up scale of 160 it is as big as a slot
// (440 px), at the tray scales of 40 and 35 it is 110 and 96 px, big enough for a finger.
constexpr float kPieceUnits = 2.75f;
constexpr float kSlotSize = kPieceUnits * 160;
constexpr float kPlayY = -20;  // the middle of the play area, between the bar and the banner
constexpr float kSlotX = 245;
constexpr float kTrayX = 560;

// A wrong drop: the screen glows coral three times.
engine::AnimatorControllerPtr blinkController() {
    static const engine::AnimatorControllerPtr c = [] {
        auto ctl = std::make_shared<engine::AnimatorController>();
        engine::AnimState idle{"Idle", 0, false, {}};
        engine::AnimState blink{"Blink", 1.0f, false, {}};
        engine::AnimTrack glow;
        glow.property = engine::AnimProperty::Alpha;
        for (int i = 0; i < 3; ++i) {
            glow.keys.push_back({i * 0.3f, engine::AnimValue(0.f)});
            glow.keys.push_back({i * 0.3f + 0.12f, engine::AnimValue(0.4f)});
        }
        glow.keys.push_back({0.9f, engine::AnimValue(0.f)});
        blink.tracks.push_back(std::move(glow));
        ctl->states = {idle, blink};
        return ctl;
    }();
    return c;
}

// "Wiggle": the piece squashes one way and the other around its tray scale, then "Still", a
// state that moves nothing.
engine::AnimatorControllerPtr wiggleController(engine::Vec3 rest) {
    auto ctl = std::make_shared<engine::AnimatorController>();
    engine::AnimState still{"Still", 0, false, {}};
    engine::AnimState wiggle{"Wiggle", 1.2f, false, {}};
    const engine::Vec3 wide{rest.x * 1.18f, rest.y * 0.86f, rest.z};
    const engine::Vec3 tall{rest.x * 0.86f, rest.y * 1.18f, rest.z};
    std::vector<engine::AnimKey> keys{{0, rest}};
    for (int i = 0; i < 3; ++i) {
        keys.push_back({0.1f + i * 0.36f, wide});
        keys.push_back({0.28f + i * 0.36f, tall});
    }
    keys.push_back({1.2f, rest});
    wiggle.tracks.push_back(engine::AnimTrack::keyed(engine::AnimProperty::LocalScale, "", keys,
                                                     engine::Ease::EaseInOut));
    ctl->states = {still, wiggle};
    ctl->transitions = {engine::AnimTransition::onEnd("Wiggle", "Still")};
    return ctl;
}

// A slot: a soft panel with the silhouette of the card that belongs on it.
GameObject* slot(engine::Engine& e, GameObject* parent, const std::string& name, float x) {
    ui::Image* back = rewards::panel(e, parent, name + "Back", {x, kPlayY},
                                     {kSlotSize + 24, kSlotSize + 24}, {1, 1, 1, 0.7f});
    back->setRaycastTarget(false);
    ui::Image* picture =
        widgets::image(e, parent, name, "", {x, kPlayY}, {kSlotSize, kSlotSize}, palette::shade);
    picture->setColor({0.12f, 0.16f, 0.33f, 0.28f});
    picture->setPreserveAspect(true);
    picture->setRaycastTarget(true);
    picture->gameObject().setTag("UIDropable");
    return &picture->gameObject();
}

}  // namespace

void buildJigsawScreen(engine::Engine& e, lumora::JigsawGame* game, lumora::PieceDragger* dragger,
                       std::vector<std::string> pictures) {
    using lumora::JigsawGame;
    const lumora::Root* root = lumora::Root::instance.get();
    const bool english = root && root->noBahasa == lumora::Root::kEnglish;

    GameObject* canvas = widgets::canvas(e, "Canvas");
    widgets::background(e, canvas, "bg_garden");

    // Everything but the background and the glow keeps clear of the banner's strip.
    GameObject* stage = layouts::stage(e, canvas);

    // Top bar: back, the level, one dot per level, the wrong drops, help.
    frame::placeNav(widgets::button(e, canvas, "BackButton", "back", {0, 0}, {112, 112},
                                    engine::bind(game, &JigsawGame::BackPress)),
                    0);
    widgets::button(e, stage, "HelpButton", "help", {570, 290}, {112, 112},
                    engine::bind(game, &JigsawGame::HelpPress));
    dragger->counters =
        &rewards::panel(e, stage, "Counters", {0, 292}, {960, 104}, {1, 1, 1, 0.9f})->gameObject();
    game->lvShow = widgets::boldText(e, stage, "lvShow", "Level 1", {-360, 292}, {200, 70}, 40);
    GameObject* dots = widgets::box(e, stage, "Dots", {-20, 292}, {440, 44});
    for (int i = 0; i < 10; ++i) {
        const Vec2 at{-198.f + i * 44.f, 0};
        widgets::image(e, dots, "Dot" + std::to_string(i), "dot_off", at, {34, 34});
        ui::Image* on =
            widgets::image(e, dots, "buletanObject" + std::to_string(i), "dot_on", at, {34, 34});
        on->gameObject().setActive(false);
        game->buletanObject.emplace_back(&on->gameObject());
    }
    game->scoreShow = widgets::boldText(e, stage, "scoreShow", "Kesalahan : 0", {340, 292},
                                        {250, 70}, 32, palette::coralText);

    // The trays, then the slots; the pieces above both.
    for (float side : {-1.f, 1.f})
        rewards::panel(e, stage, side < 0 ? "TrayLeft" : "TrayRight", {side * kTrayX, kPlayY},
                       {140, 460}, {1, 1, 1, 0.85f});
    game->dropObject = slot(e, stage, "dropObject", -kSlotX);
    game->dropObject2 = slot(e, stage, "dropObject2", kSlotX);

    GameObject* pieces = widgets::fill(e, stage, "Pieces");
    // The shadow under a held piece: the piece's own picture, dark and soft.
    ui::Image* shadow = widgets::image(e, pieces, "HeldShadow", "", {0, 0},
                                       {kPieceUnits, kPieceUnits}, {0.12f, 0.16f, 0.33f, 0.3f});
    shadow->setPreserveAspect(true);
    shadow->gameObject().setActive(false);
    dragger->heldShadow = &shadow->gameObject();
    dragger->slots = {game->dropObject, game->dropObject2};
    const engine::Vec3 trayScale = dragger->wrongDropScale();
    for (int i = 0; i < 4; ++i) {
        const Vec2 at{(i < 2 ? -1.f : 1.f) * kTrayX, kPlayY + (i % 2 == 0 ? 105.f : -105.f)};
        ui::Image* piece = widgets::image(e, pieces, "dragObject" + std::to_string(i), "", at,
                                          {kPieceUnits, kPieceUnits});
        piece->setPreserveAspect(true);
        piece->setRaycastTarget(true);
        piece->gameObject().setTag("UIDraggable");
        piece->transform().setLocalScale(trayScale);
        // "?" makes the piece that fits an empty slot wiggle; at rest it leaves the piece's
        // scale to the dragger.
        piece->gameObject().addComponent<engine::Animator>()->controller =
            wiggleController(trayScale);
        game->dragObject.emplace_back(&piece->gameObject());
    }

    // The glow after a wrong drop: it lets every touch through.
    GameObject* blinkBox = widgets::fill(e, canvas, "BlinkBox");
    auto* glow = blinkBox->addComponent<ui::Image>();
    glow->setColor({palette::coral.r, palette::coral.g, palette::coral.b, 0});
    glow->setRaycastTarget(false);
    auto* blink = blinkBox->addComponent<engine::Animator>();
    blink->controller = blinkController();
    game->BlinkBox = blinkBox;
    game->BlinkAnim = blink;

    // Praise when both pieces fit, over the level bar, clear of the finished cards; its veil
    // keeps the tray still until the next level.
    GameObject* praise = rewards::praiseBand(e, stage, {0, 292}, {960, 116}, english);
    GameObject* veil = widgets::box(e, praise, "Veil", {0, kPlayY - 20}, {1280, 540});
    veil->setAsFirstSibling();
    veil->addComponent<ui::Image>()->setColor({1, 1, 1, 0});
    game->AnimBox = praise;

    const rewards::EndBox end =
        rewards::endBox(e, canvas, english, engine::bind(game, &JigsawGame::EndBoxContinuePress),
                        engine::bind(game, &JigsawGame::EndBoxMenuPress));
    game->EndBox = end.box;
    game->Bintang = end.stars;
    game->EndScore = end.score;
    game->EndBest = end.best;

    game->soalGambar = pictures;
    game->jawabanGambar = std::move(pictures);
}

void defineJigsaw1(engine::SceneRegistry& scenes) {
    scenes.define("GameJigsaw1", [](engine::Engine& e) {
        addPersistentObjects(e);
        auto* game =
            e.createObject("JigsawGameController")->addComponent<lumora::JigsawGameController>();
        auto* dragger = e.createObject("UIElementDraggerJigsaw")
                            ->addComponent<lumora::UIElementDraggerJigsaw>();
        dragger->jigsawGameController = game;
        // The thirty letters, then the first two again as the last letters' neighbours.
        std::vector<std::string> pictures;
        for (int k = 1; k <= 30; ++k) pictures.push_back("huruf_" + std::to_string(k));
        for (int k = 1; k <= 2; ++k) pictures.push_back("huruf_" + std::to_string(k));
        buildJigsawScreen(e, game, dragger, std::move(pictures));
    });
}

}  // namespace layouts
