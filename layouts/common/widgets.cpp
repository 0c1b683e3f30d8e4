/*
 * Builds the UI objects that the screen layouts are made of. `box` and `fill` create the bare
 * rectangles, and the picture, text, button and dialog builders add components on top of them.
 * Sprite borders are registered once in the catalogue and read by `dress` while a picture is being
 * built, so registration has to come before the first screen. Pictures and texts let taps through
 * by default; buttons and dialogs take them. Builders return the new component or object so that
 * callers can adjust it further.
 */
#include "layouts/common/widgets.h"

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/ui/sprite_catalog.h"
#include "engine/ui/ui.h"
#include "game/menus/bilingual_text.h"
#include "layouts/common/play_on_enable.h"
#include "layouts/common/press_pop.h"

namespace layouts::widgets {

using engine::GameObject;
using engine::Vec2;
namespace ui = engine::ui;

// Pictures built before this call find no border in `dress` and are not sliced; later registration
// does not go back to them.
void registerSpriteBorders(engine::Engine& e) {
    auto& sprites = e.service<ui::SpriteCatalog>();
    // The rounded corners, outlines and soft shadows of the panel art (left, bottom, right,
    // top in the art's own pixels): the same at every size of panel.
    sprites.setBorder("panel", {52, 62, 52, 52});
    // The top border is much deeper than the others, so the upper 112 pixels of the dialog art
    // keep their height when the panel grows.
    sprites.setBorder("dialog", {56, 66, 56, 112});
    sprites.setBorder("cell", {42, 52, 42, 42});
    sprites.setBorder("cover", {40, 40, 40, 40});
    for (const char* b : {"button", "button_alt", "button_blue"})
        sprites.setBorder(b, {56, 56, 56, 56});
}

// Call it after `setSprite`, because the choice depends on the sprite's name. A null image or one
// without a sprite is left as it is.
void dress(ui::Image* img) {
    if (!img || img->sprite().empty()) return;
    const auto& sprites = img->engine().service<ui::SpriteCatalog>();
    if (!sprites.border(img->sprite()).empty()) {
        img->setType(ui::ImageType::Sliced);
        // Slicing stretches the middle to fit the rectangle, so keeping the proportions is turned
        // off.
        img->setPreserveAspect(false);
    } else if (img->type() != ui::ImageType::Filled) {
        // Filled images are left alone here, so a progress-like fill keeps the settings its caller
        // chose.
        img->setPreserveAspect(true);
    }
}

GameObject* canvas(engine::Engine& e, const std::string& name, int sortingOrder) {
    GameObject* c = ui::createCanvas(e, name);
    c->getComponent<ui::Canvas>()->setSortingOrder(sortingOrder);
    return c;
}

// Leaves the anchors as created. `size` is the real size only while the anchors coincide; a caller
// that spreads them turns it into an amount added to the span.
GameObject* box(engine::Engine& e, GameObject* parent, const std::string& name, Vec2 pos,
                Vec2 size) {
    GameObject* g = ui::createUiObject(e, name, parent);
    auto* rt = ui::rectOf(g);
    rt->setAnchoredPosition(pos);
    rt->setSizeDelta(size);
    return g;
}

GameObject* fill(engine::Engine& e, GameObject* parent, const std::string& name) {
    GameObject* g = ui::createUiObject(e, name, parent);
    auto* rt = ui::rectOf(g);
    // With the anchors on the parent's corners and no extra size, the rectangle follows the parent
    // when that is resized.
    rt->setAnchors({0, 0}, {1, 1});
    rt->setSizeDelta({0, 0});
    rt->setAnchoredPosition({0, 0});
    return g;
}

ui::Image* image(engine::Engine& e, GameObject* parent, const std::string& name,
                 const std::string& sprite, Vec2 pos, Vec2 size, engine::Color color) {
    GameObject* g = box(e, parent, name, pos, size);
    auto* img = g->addComponent<ui::Image>();
    img->setSprite(sprite);
    img->setColor(color);
    // Off so that decoration does not catch taps meant for what lies below; callers that need them
    // switch it on again.
    img->setRaycastTarget(false);
    dress(img);
    return img;
}

ui::Image* background(engine::Engine& e, GameObject* canvas, const std::string& sprite) {
    GameObject* g = fill(e, canvas, "Background");
    // Moved to the front of the child list, so it stays behind even when it is added after other
    // objects.
    g->setAsFirstSibling();
    auto* img = g->addComponent<ui::Image>();
    img->setSprite(sprite);
    img->setRaycastTarget(false);
    img->setPreserveAspect(true);
    img->setCover(true);
    return img;
}

ui::Text* text(engine::Engine& e, GameObject* parent, const std::string& name,
               const std::string& str, Vec2 pos, Vec2 size, int fontSize, engine::Color color,
               ui::TextAnchor align) {
    GameObject* g = box(e, parent, name, pos, size);
    auto* t = g->addComponent<ui::Text>();
    t->setText(str);
    t->setFontSize(fontSize);
    t->setColor(color);
    t->setAlignment(align);
    // A label on a button must not take the tap from the button's own picture.
    t->setRaycastTarget(false);
    return t;
}

ui::Text* boldText(engine::Engine& e, GameObject* parent, const std::string& name,
                   const std::string& str, Vec2 pos, Vec2 size, int fontSize, engine::Color color,
                   ui::TextAnchor align) {
    ui::Text* t = text(e, parent, name, str, pos, size, fontSize, color, align);
    t->setFont("Andika-Bold");
    return t;
}

// Returns the same text, so that calls such as `setFont` can be chained.
ui::Text* bilingual(ui::Text* t, const std::string& indonesian, const std::string& english) {
    auto* b = t->gameObject().addComponent<lumora::BilingualText>();
    b->indonesian = indonesian;
    b->english = english;
    return t;
}

ui::Button* button(engine::Engine& e, GameObject* parent, const std::string& name,
                   const std::string& sprite, Vec2 pos, Vec2 size, std::function<void()> onClick) {
    GameObject* g = box(e, parent, name, pos, size);
    // Adds its own Image instead of calling `image`, which would turn off the taps that a button
    // needs.
    auto* img = g->addComponent<ui::Image>();
    img->setSprite(sprite);
    dress(img);
    auto* b = g->addComponent<ui::Button>();
    b->setTargetGraphic(img);
    // An empty `onClick` is allowed and adds no listener, for buttons that another component wires
    // up.
    if (onClick) b->addListener(std::move(onClick));
    // `PressPop` looks for the Button on its own object, and its scaling carries the children,
    // such as a label, along.
    g->addComponent<PressPop>();
    return b;
}

ui::Button* labelButton(engine::Engine& e, GameObject* parent, const std::string& name,
                        const std::string& label, Vec2 pos, Vec2 size,
                        std::function<void()> onClick, const std::string& sprite) {
    ui::Button* b = button(e, parent, name, sprite, pos, size, std::move(onClick));
    // The label is inset by 12 at each side and 8 above and below, then raised by 4. Buttons at
    // least 100 high get size 40, lower ones 34.
    text(e, &b->gameObject(), "Label", label, {0, 4}, {size.x - 24, size.y - 16},
         size.y >= 100 ? 40 : 34, palette::navy);
    return b;
}

GameObject* dialog(engine::Engine& e, GameObject* parent, const std::string& name, Vec2 panelSize,
                   GameObject** panelOut) {
    GameObject* holder = fill(e, parent, name);
    auto* shade = holder->addComponent<ui::Image>();
    shade->setColor(palette::shade);
    shade->setRaycastTarget(true);  // nothing under an open dialog takes a tap
    ui::Image* panel = image(e, holder, "Panel", "dialog", {0, 0}, panelSize);
    // Taps on the panel stop at the panel, so they do not fall through to the shade behind it.
    panel->setRaycastTarget(true);
    auto* anim = holder->addComponent<engine::Animator>();
    // One controller serves all dialogs; it can be shared because its track finds the child
    // "Panel" by name under each holder.
    static const engine::AnimatorControllerPtr popIn = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        engine::AnimState s{"Open", 0.3f, false, {}};
        s.tracks.push_back(engine::AnimTrack::tween(engine::AnimProperty::LocalScale,
                                                    engine::Vec3{0.8f, 0.8f, 1},
                                                    engine::Vec3{1, 1, 1}, 0.25f, "Panel"));
        c->states.push_back(std::move(s));
        return c;
    }();
    anim->controller = popIn;
    // Runs on unscaled time, so a dialog still opens while the game's time is stopped.
    anim->unscaledTime = true;
    holder->addComponent<PlayOnEnable>()->state = "Open";
    if (panelOut) *panelOut = &panel->gameObject();
    return holder;
}

}  // namespace layouts::widgets
