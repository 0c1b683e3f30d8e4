#include <string>

#include "engine/core/bind.h"
#include "engine/core/engine.h"
#include "engine/ui/ui.h"
#include "game/menus/bilingual_text.h"
#include "game/menus/credits_controller.h"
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

struct Entry {
    const char* headingId;
    const char* headingEn;
    const char* bodyId;
    const char* bodyEn;
    int lines;  // of the body
};

// A column of headings, each with the lines under it.
void column(engine::Engine& e, GameObject* panel, const std::string& name, float x, float top,
            const Entry* entries, int count) {
    constexpr float kWidth = 520, kHeading = 50, kLine = 48, kGap = 18;
    float y = top;
    for (int i = 0; i < count; ++i) {
        const Entry& en = entries[i];
        const std::string stem = name + std::to_string(i);
        bilingual(widgets::text(e, panel, stem + "Heading", en.headingId, {x, y - kHeading / 2},
                                {kWidth, kHeading}, 38, palette::coral),
                  en.headingId, en.headingEn)
            ->setFont("Andika-Bold");
        y -= kHeading;
        const float h = kLine * static_cast<float>(en.lines);
        bilingual(
            widgets::text(e, panel, stem + "Body", en.bodyId, {x, y - h / 2}, {kWidth, h}, 32),
            en.bodyId, en.bodyEn);
        y -= h + kGap;
    }
}

}  // namespace

void defineCredits(engine::SceneRegistry& scenes) {
    scenes.define("Credits", [](engine::Engine& e) {
        addPersistentObjects(e);
        auto* cc = e.createObject("CreditsController")->addComponent<lumora::CreditsController>();
        GameObject* canvas = widgets::canvas(e, "Canvas");
        widgets::background(e, canvas, "bg_sky");
        bilingual(widgets::text(e, canvas, "Title", "Kredit", {0, 300}, {800, 90}, 64), "Kredit",
                  "Credits")
            ->setFont("Andika-Bold");
        widgets::button(e, canvas, "BackButton", "back", {-572, 300}, {110, 110},
                        engine::bind(cc, &lumora::CreditsController::BackPress));

        GameObject* panel =
            &widgets::image(e, canvas, "Panel", "panel", {0, -20}, {1180, 500})->gameObject();
        widgets::image(e, panel, "Sun", "logo", {0, 250}, {110, 110});

        const Entry left[] = {
            {"Dibuat oleh", "Made by", "Tim Lumora", "The Lumora team", 1},
            {"Gambar, musik dan efek", "Pictures, music and effects", "Buatan kami sendiri",
             "Made by us", 1},
            {"Suara", "Voices", "espeak-ng (GPL-3.0)", "espeak-ng (GPL-3.0)", 1},
        };
        const Entry right[] = {
            {"Jenis Huruf", "Fonts", "Andika, SIL International (OFL)\nAmiri, Khaled Hosny (OFL)",
             "Andika, SIL International (OFL)\nAmiri, Khaled Hosny (OFL)", 2},
            {"Pustaka", "Libraries",
             "SDL2, SDL_ttf, SDL_mixer\ndan SDL_image (zlib)\nHarfBuzz, FreeType, SQLite\nJSON for "
             "Modern C++",
             "SDL2, SDL_ttf, SDL_mixer\nand SDL_image (zlib)\nHarfBuzz, FreeType, SQLite\nJSON for "
             "Modern C++",
             4},
        };
        column(e, panel, "Left", -285, 205, left, 3);
        column(e, panel, "Right", 285, 205, right, 2);
    });
}

}  // namespace layouts
