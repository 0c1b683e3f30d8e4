/*
 * Builds a fixed test picture out of UI objects and registers it as a scene under the name
 * RenderTest. Each helper rests on the one before: place makes a positioned object, image and text
 * add a component to it, and fill turns a finished image into a partly drawn one. Where objects
 * share a centre, as in the dial, their order in build matters.
 */
#include "app/render_test_scene.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/ui/ui.h"

namespace app {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
namespace ui = engine::ui;

// The palette: sky blue, grass green, sunflower yellow, violet, dark navy.
constexpr Color kSky{0.55f, 0.82f, 0.96f, 1};
constexpr Color kGrass{0.30f, 0.76f, 0.29f, 1};
constexpr Color kSun{1.0f, 0.80f, 0.16f, 1};
constexpr Color kViolet{0.55f, 0.40f, 0.85f, 1};
constexpr Color kNavy{0.12f, 0.16f, 0.34f, 1};

// A UI object at a position of the 1280 × 720 reference layout (origin bottom left).
GameObject* place(engine::Engine& e, const std::string& name, GameObject* parent, Vec2 centre,
                  Vec2 size) {
    GameObject* g = ui::createUiObject(e, name, parent);
    auto* r = ui::rectOf(g);
    // With both anchors on the parent's bottom left corner, the position counts from that corner
    // and the size delta is the full size.
    r->setAnchors({0, 0}, {0, 0});
    r->setAnchoredPosition(centre);
    r->setSizeDelta(size);
    return g;
}

ui::Image* image(engine::Engine& e, const std::string& name, GameObject* parent, Vec2 centre,
                 Vec2 size, const std::string& sprite, Color colour = Color::white()) {
    auto* img = place(e, name, parent, centre, size)->addComponent<ui::Image>();
    img->setSprite(sprite);
    img->setColor(colour);
    return img;
}

ui::Text* text(engine::Engine& e, const std::string& name, GameObject* parent, Vec2 centre,
               Vec2 size, const std::string& s, int px, Color colour = kNavy) {
    auto* t = place(e, name, parent, centre, size)->addComponent<ui::Text>();
    t->setText(s);
    t->setFontSize(px);
    t->setColor(colour);
    return t;
}

// Changes the image it is given and returns it, so a call can wrap image(). The amount is the
// share shown, from 0 to 1; what an origin number means depends on the fill method.
ui::Image* fill(ui::Image* img, ui::FillMethod m, float amount, int origin = 0) {
    img->setType(ui::ImageType::Filled);
    img->setFillMethod(m);
    img->setFillOrigin(origin);
    img->setFillAmount(amount);
    return img;
}

void build(engine::Engine& e) {
    GameObject* canvas = ui::createCanvas(e, "Canvas");
    auto* bg = ui::createUiObject(e, "Background", canvas);
    // Anchored to opposite corners with no size delta, the background covers the canvas whatever
    // its size, unlike the objects placed at fixed points below.
    ui::rectOf(bg)->setAnchors({0, 0}, {1, 1});
    ui::rectOf(bg)->setSizeDelta({0, 0});
    bg->addComponent<ui::Image>()->setColor(kSky);

    image(e, "Panel", canvas, {640, 330}, {1200, 560}, "panel");
    text(e, "Title", canvas, {640, 660}, {1200, 80}, "Lumora: huruf dan angka", 56);

    image(e, "LetterCard", canvas, {200, 360}, {240, 240}, "huruf_1");
    text(e, "LetterName", canvas, {200, 200}, {240, 60},
         "ALIF \xD8\xA3\xD9\x8E\xD9\x84\xD9\x90\xD9\x81", 36);
    image(e, "NumberCard", canvas, {470, 360}, {240, 240}, "angka_10");
    // A hex escape takes in every hex digit that follows it, so the character after one must not
    // be 0 to 9 or a to f; here a space ends it.
    text(e, "NumberName", canvas, {470, 200}, {240, 60}, "\xD9\xA1\xD9\xA0 = 10", 36);

    // A dial at 0.6, from the top clockwise, over its empty track.
    image(e, "RadialTrack", canvas, {760, 360}, {220, 220}, "dot_off");
    // Same centre and size as the track, so the track shows through only in the part left out: 0.6
    // of the circle is 216 degrees, leaving 144.
    fill(image(e, "Radial", canvas, {760, 360}, {220, 220}, "dot_on"), ui::FillMethod::Radial360,
         0.6f, 2);
    image(e, "RadialStar", canvas, {760, 360}, {110, 110}, "star_on");

    // 0.7 of a width of 300 draws 210; the vertical bar below draws 0.4 of 160, which is 64.
    fill(image(e, "Horizontal", canvas, {1060, 440}, {300, 60}, "", kGrass),
         ui::FillMethod::Horizontal, 0.7f);
    fill(image(e, "Vertical", canvas, {960, 300}, {60, 160}, "", kViolet), ui::FillMethod::Vertical,
         0.4f);
    image(e, "TintedPlay", canvas, {1100, 300}, {140, 140}, "play", kSun);

    text(e, "Line", canvas, {640, 110}, {1100, 60},
         "Yang manakah \xD8\xA8\xD9\x8E\xD8\xA7\xD8\xA1? Which one is BA?", 40);
}

}  // namespace

// The check sees only scenes defined so far, so this has to run after layouts::setupGame, as it
// does in runGame. A second call changes nothing.
void defineRenderTestScene(engine::Engine& engine) {
    if (engine.scenes().has("RenderTest")) return;
    engine.scenes().define("RenderTest", build);
}

}  // namespace app
