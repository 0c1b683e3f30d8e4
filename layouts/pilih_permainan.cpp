#include <functional>
#include <string>

#include "engine/core/bind.h"
#include "engine/core/engine.h"
#include "engine/ui/ui.h"
#include "game/menus/bilingual_text.h"
#include "game/menus/games_controller.h"
#include "layouts/common/frame.h"
#include "layouts/common/persistent.h"
#include "layouts/common/widgets.h"
#include "layouts/screens.h"

namespace layouts {

namespace {

using engine::GameObject;
using engine::Vec2;
using lumora::GamesController;
namespace ui = engine::ui;
namespace palette = widgets::palette;
using widgets::bilingual;

enum class Picture { Intro, Tracing, Quiz, Jigsaw };

// What each activity looks like on its button, drawn from the row's card so that the letters
// and the numbers each keep their own glyph.
void drawPicture(engine::Engine& e, GameObject* button, Picture kind, const std::string& card,
                 float k) {
    const Vec2 at{0, 30 * k};
    const Vec2 cardSize{140 * k, 140 * k};
    switch (kind) {
        case Picture::Intro:  // look and listen
            widgets::image(e, button, "Card", card, at, cardSize);
            widgets::image(e, button, "Badge", "speaker", {at.x + 62 * k, at.y - 52 * k},
                           {84 * k, 84 * k});
            break;
        case Picture::Tracing:  // write it
            widgets::image(e, button, "Card", card, at, cardSize);
            widgets::image(e, button, "Badge", "pencil", {at.x + 58 * k, at.y - 40 * k},
                           {100 * k, 100 * k});
            break;
        case Picture::Quiz:  // which one is it?
            widgets::image(e, button, "Card", card, at, cardSize);
            widgets::image(e, button, "Badge", "help", {at.x + 62 * k, at.y - 52 * k},
                           {84 * k, 84 * k});
            break;
        case Picture::Jigsaw: {  // the card in two pieces coming together
            ui::Image* left = widgets::image(e, button, "PieceLeft", card,
                                             {at.x - 8 * k, at.y - 4 * k}, cardSize);
            left->setType(ui::ImageType::Filled);
            left->setFillMethod(ui::FillMethod::Horizontal);
            left->setFillOrigin(0);
            left->setFillAmount(0.5f);
            ui::Image* right = widgets::image(e, button, "PieceRight", card,
                                              {at.x + 14 * k, at.y + 8 * k}, cardSize);
            right->setType(ui::ImageType::Filled);
            right->setFillMethod(ui::FillMethod::Horizontal);
            right->setFillOrigin(1);
            right->setFillAmount(0.5f);
            right->transform().setLocalRotation(-10);
            break;
        }
    }
}

struct Activity {
    Picture picture;
    const char* indonesian;
    const char* english;
    const char* handler;  // the button's name stem
    void (GamesController::*press)();
};

// Where one kind's panel puts its parts: a row of four in a wide window, two by two upright.
struct RowLayout {
    Vec2 size;
    Vec2 kindCard;
    float kindCardSide;
    Vec2 first;  // the first activity button
    Vec2 step;   // to the next one, wrapping after `columns`
    int columns;
    Vec2 button;
    float picture;  // the activity's picture, as a part of its size in a wide window
};
constexpr RowLayout kWideRow{{1240, 250}, {-505, 0}, 180, {-250, 0}, {245, -250}, 4, {234, 230}, 1};
constexpr RowLayout kUprightRow{{700, 560},  {-285, 222}, 96,         {-160, 56},
                                {320, -220}, 2,           {300, 210}, 0.8f};

// One panel of the hub: the kind's big card, then its four activities.
void buildRow(engine::Engine& e, GameObject* canvas, GamesController* gc, const std::string& name,
              float y, const std::string& card, engine::Color tint, const Activity (&acts)[4],
              int number, const RowLayout& l) {
    GameObject* row = widgets::box(e, canvas, name, {0, y}, l.size);
    ui::Image* strip = row->addComponent<ui::Image>();
    strip->setSprite("panel");
    strip->setColor(tint);
    widgets::dress(strip);
    strip->setRaycastTarget(false);
    // The row's title: its kind's card, tilted like a sticker and without a button's frame,
    // so it does not look like something to press.
    ui::Image* title =
        widgets::image(e, row, "KindCard", card, l.kindCard, {l.kindCardSide, l.kindCardSide});
    title->transform().setLocalRotation(6);
    for (int i = 0; i < 4; ++i) {
        const Activity& a = acts[i];
        auto press = a.press;
        const Vec2 at{l.first.x + static_cast<float>(i % l.columns) * l.step.x,
                      l.first.y + static_cast<float>(i / l.columns) * l.step.y};
        ui::Button* b = widgets::button(e, row, a.handler + std::to_string(number) + "Button",
                                        "cell", at, l.button, engine::bind(gc, press));
        drawPicture(e, &b->gameObject(), a.picture, card, l.picture);
        // Inside the cell's outline, clear of its bottom edge.
        bilingual(widgets::text(e, &b->gameObject(), "Label", a.indonesian,
                                {0, -l.button.y / 2 + 49}, {l.button.x - 22, 44}, 32),
                  a.indonesian, a.english)
            ->setFont("Andika-Bold");
    }
}

}  // namespace

void definePilihPermainan(engine::SceneRegistry& scenes) {
    scenes.define("PilihPermainan", [](engine::Engine& e) {
        addPersistentObjects(e);
        auto* gc = e.createObject("GamesController")->addComponent<GamesController>();
        const bool upright = frame::upright(e);
        GameObject* canvas = frame::canvas(e, "Canvas");
        widgets::background(e, canvas, "bg_hills");
        // Upright: the title under the corner's home, the two panels one above the other.
        bilingual(widgets::text(e, canvas, "Title", "Pilih Permainan",
                                upright ? Vec2{72, 568} : Vec2{0, 305},
                                {upright ? 520.f : 800.f, 80}, upright ? 52 : 56),
                  "Pilih Permainan", "Choose a Game")
            ->setFont("Andika-Bold");
        frame::placeNav(widgets::button(e, canvas, "HomeButton", "home", {0, 0}, {112, 112},
                                        engine::bind(gc, &GamesController::HomePress)),
                        0);

        const Activity letters[4] = {
            {Picture::Intro, "Kenali", "Learn", "Intro", &GamesController::Intro1Press},
            {Picture::Tracing, "Menulis", "Write", "Menulis", &GamesController::Menulis1Press},
            {Picture::Quiz, "Tebak Suara", "Listen", "Suara", &GamesController::Suara1Press},
            {Picture::Jigsaw, "Puzzle", "Puzzle", "Puzzle", &GamesController::Puzzle1Press},
        };
        const Activity numbers[4] = {
            {Picture::Intro, "Kenali", "Learn", "Intro", &GamesController::Intro2Press},
            {Picture::Tracing, "Menulis", "Write", "Menulis", &GamesController::Menulis2Press},
            {Picture::Quiz, "Tebak Suara", "Listen", "Suara", &GamesController::Suara2Press},
            {Picture::Jigsaw, "Puzzle", "Puzzle", "Puzzle", &GamesController::Puzzle2Press},
        };
        const engine::Color sunny{1.0f, 0.93f, 0.62f, 0.92f};
        const engine::Color lilac{0.86f, 0.80f, 1.0f, 0.92f};
        const RowLayout& row = upright ? kUprightRow : kWideRow;
        buildRow(e, canvas, gc, "Letters", upright ? 225 : 118, "huruf_2", sunny, letters, 1, row);
        buildRow(e, canvas, gc, "Numbers", upright ? -350 : -150, "angka_3", lilac, numbers, 2,
                 row);
    });
}

}  // namespace layouts
