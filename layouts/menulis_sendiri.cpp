// "MenulisSendiri": a traced shape written from memory. The frame of the tracing screen (home,
// back to the album, the speaker, the pencils) around the shape's empty box with a faint
// guide; the result beside the box.
#include <algorithm>
#include <memory>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/bind.h"
#include "engine/core/engine.h"
#include "engine/ui/ui.h"
#include "game/core/root.h"
#include "game/menus/menulis_huruf_menu.h"
#include "game/tracing/play/audio_sources.h"
#include "game/tracing/play/singleton_manager.h"
#include "game/tracing/progress/shapes_manager.h"
#include "game/tracing/progress/ui_events.h"
#include "game/tracing/write/write_from_memory.h"
#include "layouts/common/assets.h"
#include "layouts/common/banner_strip.h"
#include "layouts/common/frame.h"
#include "layouts/common/persistent.h"
#include "layouts/common/tracing_parts.h"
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
using namespace tracing_parts;

// The box at the size the tracing screen gives it, so a shape is written as large as it was
// traced.
constexpr float kLandscapeShapeScale = 0.79f;

// The catalogue of the writing kind Root holds when the screen wakes: the screen serves both.
engine::Template writingCatalogue() {
    return {"ShapesManager", [](engine::Engine& e, GameObject* parent) {
                const lumora::Root* root = lumora::Root::instance.get();
                const bool numbers = root && root->jenisMenulis == "angka";
                return catalogueTemplate(numbers ? "angka" : "huruf",
                                         numbers ? kNumberShapes : kLetterShapes)
                    .build(e, parent);
            }};
}

void buildMenulisSendiri(engine::Engine& e) {
    addPersistentObjects(e);
    lumora::AudioSources* sounds = addAudioSources(e);
    auto* singletons = e.createObject("SingletonManager")->addComponent<lumora::SingletonManager>();
    singletons->values.push_back(writingCatalogue());

    auto* events = e.createObject("UIEvents")->addComponent<lumora::UIEvents>();
    auto* menu = e.createObject("MenulisHurufMenu")->addComponent<lumora::MenulisHurufMenu>();
    auto* writer = e.createObject("WriteFromMemory")->addComponent<lumora::WriteFromMemory>();
    writer->correctSFX = clip(e, "correct");
    writer->missSFX = clip(e, "hapus");
    writer->completedSFX = clip(e, "completed");
    writer->starSFX = clip(e, "bintang");

    auto withSound = [sounds](std::function<void()> act) {
        return tracing_parts::withBubble(sounds, std::move(act));
    };
    auto button = [&](GameObject* parent, const std::string& name, const std::string& sprite,
                      Vec2 pos, Vec2 size, std::function<void()> act) {
        return widgets::button(e, parent, name, sprite, pos, size, withSound(std::move(act)));
    };

    // Upright: the instruction under the corner buttons, the box as large as the width
    // allows, the pencils in a row under it and the speaker beside them.
    const bool upright = frame::upright(e);
    const Vec2 screen = frame::canvasSize(e);
    const float topY = screen.y / 2 - 72;
    const float titleY = topY - 118;
    const float pencilsY = -screen.y / 2 + 112 + 72 + 136;
    const float shapeRoom = (titleY - 58) - (pencilsY + 60) - 20;
    // Upright, the guide around the box keeps a margin from the window's sides.
    const float shapeScale =
        upright ? std::clamp(std::min(shapeRoom / 600, (screen.x - 48) / 640), 0.5f, 1.15f)
                : kLandscapeShapeScale;
    const Vec2 shapeAt = upright ? Vec2{0, ((titleY - 58) + (pencilsY + 60)) / 2} : Vec2{0, -2};
    const Vec2 resultAt = upright ? Vec2{0, -screen.y / 2 + 90 + 248} : Vec2{446, -16};
    auto place = [upright](Vec2 wide, Vec2 tall) { return upright ? tall : wide; };

    GameObject* canvas = frame::canvas(e, "Canvas");
    widgets::background(e, canvas, "bg_garden");
    GameObject* stage = layouts::stage(e, canvas);

    frame::placeNav(button(canvas, "BackButton", "home", {0, 0}, {112, 112},
                           engine::bind(menu, &lumora::MenulisHurufMenu::BackPress)),
                    0);
    frame::placeNav(button(canvas, "LoadAlbumSceneButton", "back", {0, 0}, {112, 112},
                           engine::bind(events, &lumora::UIEvents::LoadAlbumScene)),
                    1);
    const Vec2 title = place({-48, 292}, {0, titleY});
    widgets::image(e, stage, "TitlePanel", "panel", title, {676, 96}, {1, 1, 1, 0.92f});
    widgets::image(e, stage, "TitleIcon", "write_self", title + Vec2{-286, 0}, {76, 76});
    writer->writeText = boldText(e, stage, "writeText", "", title + Vec2{40, 0}, {580, 80}, 34);

    // The pencils, two columns on the left; upright, a row under the box.
    const auto& colours = pencilColours();
    for (std::size_t k = 0; k < colours.size(); ++k) {
        const Vec2 at =
            place({k % 2 == 0 ? -562.f : -452.f, 150.f - 112.f * static_cast<float>(k / 2)},
                  {-280.f + 112.f * static_cast<float>(k), pencilsY});
        ui::Button* b =
            widgets::button(e, stage, "Pencil" + std::to_string(k), "cell", at, {104, 104},
                            withSound(engine::bind(writer, &lumora::WriteFromMemory::PencilPress,
                                                   static_cast<int>(k))));
        ui::Image* body =
            widgets::image(e, &b->gameObject(), "Body", "pencil", {0, 0}, {92, 92}, colours[k]);
        body->setRaycastTarget(false);
        auto* animator = b->gameObject().addComponent<engine::Animator>();
        animator->controller = pencilController();
        writer->pencils.emplace_back(animator);
        writer->pencilColors.push_back(colours[k]);
    }
    button(stage, "SpeechClickEventButton", "speaker", place({512, 150}, {0, pencilsY - 132}),
           {112, 112}, engine::bind(writer, &lumora::WriteFromMemory::SpeechPress));

    // The box: a faint guide, the shape's clean strokes (hidden until written) and the ink.
    GameObject* shapeStage = layouts::stage(e, canvas, "ShapeStage");
    GameObject* shapeParent = widgets::box(e, shapeStage, "shapeParent", shapeAt, {600, 600});
    shapeParent->transform().setLocalScale({shapeScale, shapeScale, 1});
    ui::Image* guide =
        widgets::image(e, shapeParent, "WritingGuide", "write_guide", {0, 0}, {640, 640});
    guide->setRaycastTarget(false);
    writer->shapeParent = shapeParent;

    // The result, beside the box, over a soft shade that leaves the written shape bright.
    GameObject* result = widgets::fill(e, shapeStage, "ResultDialog");
    GameObject* panel =
        &widgets::image(e, result, "Panel", "dialog", resultAt, {376, 480})->gameObject();
    panel->getComponent<ui::Image>()->setRaycastTarget(true);
    bilingual(boldText(e, panel, "Header", "Hebat!", {0, 180}, {320, 70}, 48, palette::white),
              "Hebat!", "Well done!");
    writer->resultTitle =
        boldText(e, panel, "Level", "", {0, -48}, {320, 56}, 40, palette::violetText);
    GameObject* stars = widgets::box(e, panel, "Stars", {0, 58}, {340, 130});
    const char* starNames[] = {"FirstStarFading", "SecondStarFading", "ThirdStarFading"};
    for (int k = 0; k < 3; ++k) {
        const float size = k == 1 ? 124.f : 100.f;
        ui::Image* off = widgets::image(e, stars, starNames[k], "star_off",
                                        {-110.f + 110.f * k, k == 1 ? 12.f : -4.f}, {size, size});
        GameObject* on = widgets::fill(e, &off->gameObject(), "On");
        auto* onImage = on->addComponent<ui::Image>();
        onImage->setSprite("star_on");
        onImage->setRaycastTarget(false);
        on->setActive(false);
        auto* animator = off->gameObject().addComponent<engine::Animator>();
        animator->controller = starController();
        writer->resultStars[static_cast<std::size_t>(k)] = animator;
    }
    button(panel, "AgainButton", "reset", {-70, -140}, {112, 112},
           engine::bind(writer, &lumora::WriteFromMemory::AgainPress));
    button(panel, "WinAlbumButton", "back", {70, -140}, {112, 112},
           engine::bind(events, &lumora::UIEvents::LoadAlbumScene));
    panel->setActive(false);
    auto* resultAnimator = result->addComponent<engine::Animator>();
    resultAnimator->controller = runningController("Panel", true);
    writer->resultDialog = resultAnimator;
}

}  // namespace

void defineMenulisSendiri(engine::SceneRegistry& scenes) {
    scenes.define("MenulisSendiri", buildMenulisSendiri);
}

}  // namespace layouts
