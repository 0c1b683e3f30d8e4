#pragma once

#include <string>

#include "engine/core/bind.h"
#include "engine/core/engine.h"
#include "engine/ui/ui.h"
#include "game/intro/intro_browser.h"
#include "game/intro/scroll_rect_snap.h"
#include "layouts/common/banner_strip.h"
#include "layouts/common/frame.h"
#include "layouts/common/key_button.h"
#include "layouts/common/persistent.h"
#include "layouts/common/strip_fade.h"
#include "layouts/common/widgets.h"

namespace layouts {

// How one introduction screen differs from the other.
struct IntroScreen {
    std::string spritePrefix;  // "huruf_" or "angka_"
    int firstSprite = 0;       // the number of the first item's sprite
    int items = 0;
    float cell = 128;  // strip pitch: the view shows 1280 / cell buttons
    float stripButton = 112;
    int snapPoints = 2;  // one per cell of the hidden part of the strip, plus one
    std::string tag;
};

// Builds the browser's screen around its controller: the big card with Back and Next at its
// sides, the name with the speaker beside it, home at the top left, and the strip of item
// buttons above the banner's strip. The strip runs right to left: the first item sits at its
// right end, where the strip starts.
inline void buildIntroScreen(engine::Engine& e, lumora::IntroBrowser* browser,
                             const IntroScreen& s) {
    using engine::Vec2;
    namespace ui = engine::ui;
    // Upright: the card large at the top, the name, the arrows with the speaker between them,
    // and a shorter strip.
    const bool upright = frame::upright(e);
    auto place = [upright](Vec2 wide, Vec2 tall) { return upright ? tall : wide; };
    engine::GameObject* canvas = frame::canvas(e, "Canvas");
    widgets::background(e, canvas, "bg_hills");
    // Everything but the background keeps clear of the banner's strip.
    engine::GameObject* stage = layouts::stage(e, canvas);
    auto on = [browser](void (lumora::IntroBrowser::*fn)()) { return engine::bind(browser, fn); };
    // The controller's own dimming is the only dimming an arrow shows.
    auto plainDisabled = [](ui::Button* b) {
        ui::ColorBlock colors = b->colors();
        colors.disabled = {1, 1, 1, 1};
        b->setColors(colors);
        return b;
    };

    for (int i = 0; i < s.items; ++i)
        browser->GambarIntro.push_back(s.spritePrefix + std::to_string(s.firstSprite + i));

    browser->GambarShow = &widgets::image(e, stage, "GambarShow", browser->GambarIntro.front(),
                                          place({0, 140}, {0, 290}), place({320, 320}, {460, 460}))
                               ->gameObject();
    ui::Text* name =
        widgets::text(e, stage, "namaShow", "", place({0, -62}, {0, -12}), {640, 80}, 56);
    name->setFont("Andika-Bold");
    browser->namaShow = name;
    // The strip runs right to left: Next goes to the left and points that way, Back to the
    // right; the desktop's arrow keys step the same ways.
    browser->BackBtn = plainDisabled(widgets::button(e, stage, "BackButton", "next",
                                                     place({400, 140}, {220, -160}), {140, 140},
                                                     on(&lumora::IntroBrowser::BackPress)));
    browser->NextBtn = plainDisabled(widgets::button(e, stage, "NextButton", "previous",
                                                     place({-400, 140}, {-220, -160}), {140, 140},
                                                     on(&lumora::IntroBrowser::NextPress)));
    for (const auto& [key, button] : {std::pair{engine::Key::Left, browser->NextBtn},
                                      std::pair{engine::Key::Right, browser->BackBtn}}) {
        auto* k = canvas->addComponent<KeyButton>();
        k->key = key;
        k->button = button;
    }
    widgets::button(e, stage, "SpeakerButton", "speaker", place({390, -62}, {0, -160}),
                    place({100, 100}, {112, 112}), on(&lumora::IntroBrowser::SpeakerPress));
    frame::placeNav(widgets::button(e, canvas, "HomeButton", "home", {0, 0}, {112, 112},
                                    on(&lumora::IntroBrowser::HomePress)),
                    0);

    // The strip: 136 px high, its bottom 4 px above the banner's strip.
    const float stripHeight = 136;
    // The soft band behind the strip runs from side to side of the window; the strip's buttons
    // fade out where the strip ends inside a wider window.
    const float stripY = upright ? -390 : -198;
    const float viewWidth = upright ? 640 : 1280;  // a whole number of cells
    engine::GameObject* band = widgets::box(e, canvas, "StripBand", {0, stripY}, {0, stripHeight});
    band->setSiblingIndex(stage->siblingIndex());  // drawn before the stage, under the strip
    ui::rectOf(band)->setAnchors({0, 0.5f}, {1, 0.5f});
    auto* bandImage = band->addComponent<ui::Image>();
    bandImage->setColor({1, 1, 1, 0.45f});
    bandImage->setRaycastTarget(false);
    engine::GameObject* view =
        widgets::box(e, stage, "ScrollView", {0, stripY}, {viewWidth, stripHeight});
    view->addComponent<ui::Image>()->setColor({1, 1, 1, 0});  // takes the drags between buttons
    engine::GameObject* contentObject = ui::createUiObject(e, "Content", view);
    ui::RectTransform* content = ui::rectOf(contentObject);
    const float width = s.cell * s.items;
    content->setAnchors({0, 0.5f}, {0, 0.5f});
    content->setPivot({0, 0.5f});
    content->setSizeDelta({width, stripHeight});
    content->setAnchoredPosition({viewWidth - width, 0});  // right end in view: position 1
    for (int i = 0; i < s.items; ++i) {
        const float x = (s.items - 1 - i) * s.cell + s.cell / 2 - width / 2;
        // The button's own picture is the frame the browser tints (red for the current card);
        // the card itself sits inside it, untinted, so its letter always reads.
        ui::Button* b = widgets::button(
            e, contentObject, "ButtonInsideScroll" + std::to_string(i) + "Button", "card_ring",
            {x, 0}, {s.stripButton, s.stripButton},
            engine::bind(browser, &lumora::IntroBrowser::ButtonInsideScrollPress, i));
        const float inset = s.stripButton * 0.18f;
        widgets::image(e, &b->gameObject(), "Card",
                       browser->GambarIntro[static_cast<std::size_t>(i)], {0, 0},
                       {s.stripButton - inset, s.stripButton - inset});
        browser->ButtonScroll.emplace_back(b);
    }
    auto* scroll = view->addComponent<ui::ScrollRect>();
    scroll->setContent(content);
    scroll->setVertical(false);
    auto* snap = view->addComponent<lumora::ScrollRectSnap>();
    // One snap point more for every cell the narrower view hides.
    snap->screens = s.snapPoints + static_cast<int>((1280 - viewWidth) / s.cell);
    snap->snapSpeed = 8;
    snap->inertiaCutoffMagnitude = 400;
    snap->snapInV = false;
    snap->controllTag = s.tag;
    browser->ScrollView = view;
    auto* fade = view->addComponent<StripFade>();
    fade->view = view;
    fade->content = contentObject;
}

}  // namespace layouts
