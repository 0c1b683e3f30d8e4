/*
 * Registers the "Credits" scene, whose builder creates the controller, the background, the title
 * and back button, and a strip of three pages that slides sideways. The page texts are tables of
 * entries in Indonesian and English, which `page` stacks and centres on a panel. A ScrollRect
 * moves the strip, and the pager on the same object is given the side buttons and the page icons.
 * Pages, icons and number sprites are matched by order, so adding a page means extending all of
 * them.
 */
#include <string>
#include <utility>
#include <vector>

#include "engine/core/bind.h"
#include "engine/core/engine.h"
#include "engine/ui/ui.h"
#include "game/menus/bilingual_text.h"
#include "game/menus/credits_controller.h"
#include "game/menus/scroll_snap_rect.h"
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

// `lines` is stated by hand and not measured. It must cover the longer of the two languages, or
// the body runs into the next heading.
struct Entry {
    const char* headingId;
    const char* headingEn;
    const char* bodyId;
    const char* bodyEn;
    int lines;  // of the body
};

// A page of the credits: a panel with headings, each with the lines under it.
void page(engine::Engine& e, GameObject* content, int index, Vec2 size, const Entry* entries,
          int count) {
    // An entry takes 60 + 8 + 50 per body line, with 22 between entries. A page's total has to
    // stay below the panel's height of 420.
    constexpr float kWidth = 860, kHeading = 60, kBelowHeading = 8, kLine = 50, kGap = 22;
    GameObject* holder = widgets::box(e, content, "Page" + std::to_string(index), {0, 0}, size);
    GameObject* panel =
        &widgets::image(e, holder, "Panel", "panel", {0, 0}, {940, 420})->gameObject();
    // Total height of the entries, with a gap before all but the first. Two entries of one line
    // each give 118 + 22 + 118 = 258.
    float block = 0;
    for (int i = 0; i < count; ++i)
        block += kHeading + kBelowHeading + kLine * static_cast<float>(entries[i].lines) +
                 (i ? kGap : 0);
    // Starting half the block above the centre puts the stack in the middle. For a block of 258, y
    // starts at 129; the first heading is centred at 99, its body at 36, and the next entry begins
    // at -11.
    float y = block / 2;
    for (int i = 0; i < count; ++i) {
        const Entry& en = entries[i];
        const std::string stem = "Page" + std::to_string(index) + "Entry" + std::to_string(i);
        // `y` is the top edge of the next item, while positions name the centre, so half the
        // height is taken off.
        bilingual(widgets::text(e, panel, stem + "Heading", en.headingId, {0, y - kHeading / 2},
                                {kWidth, kHeading}, 40, palette::coralText),
                  en.headingId, en.headingEn)
            ->setFont("Andika-Bold");
        y -= kHeading + kBelowHeading;
        const float h = kLine * static_cast<float>(en.lines);
        bilingual(
            widgets::text(e, panel, stem + "Body", en.bodyId, {0, y - h / 2}, {kWidth, h}, 34),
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
        frame::placeNav(widgets::button(e, canvas, "BackButton", "back", {0, 0}, {112, 112},
                                        engine::bind(cc, &lumora::CreditsController::BackPress)),
                        0);

        // The pages run the whole width of the screen, so only the one shown is in view.
        GameObject* view = widgets::box(e, canvas, "ScrollView", {0, -10}, {0, 440});
        ui::RectTransform* viewRect = ui::rectOf(view);
        // The view was made 0 wide. With anchors at both sides that means no extra width, so it
        // spans the canvas exactly; the vertical anchors coincide, so 440 remains its height.
        viewRect->setAnchors({0, 0.5f}, {1, 0.5f});
        // Fully transparent, but still an Image that can be hit; `widgets::image` would have
        // switched that off.
        auto* grip = view->addComponent<ui::Image>();
        grip->setColor({1, 1, 1, 0});  // takes the drags anywhere on the pages
        GameObject* content = ui::createUiObject(e, "Content", view);
        ui::rectOf(content)->setAnchors({0.5f, 0}, {0.5f, 1});
        const Entry team[] = {
            {"Dibuat oleh", "Made by", "Tim Lumora", "The Lumora team", 1},
            {"Gambar, musik dan efek", "Pictures, music and effects", "Buatan kami sendiri",
             "Made by us", 1},
        };
        // The fonts' body has a line break in both languages, hence 2 lines. This page needs 118 +
        // 22 + 168 = 308 of the panel's 420.
        const Entry voicesAndFonts[] = {
            {"Suara", "Voices", "espeak-ng (GPL-3.0)", "espeak-ng (GPL-3.0)", 1},
            {"Jenis Huruf", "Fonts", "Andika, SIL International (OFL)\nAmiri, Khaled Hosny (OFL)",
             "Andika, SIL International (OFL)\nAmiri, Khaled Hosny (OFL)", 2},
        };
        const Entry libraries[] = {
            {"Pustaka", "Libraries",
             "SDL2, SDL_ttf, SDL_mixer dan SDL_image (zlib)\nHarfBuzz, FreeType, SQLite\nJSON "
             "for Modern C++",
             "SDL2, SDL_ttf, SDL_mixer and SDL_image (zlib)\nHarfBuzz, FreeType, SQLite\nJSON "
             "for Modern C++",
             3},
        };
        const Vec2 pageSize{1280, 440};  // laid out again at the view's width when it starts
        // The last argument must equal the length of the table, since the array arrives as a bare
        // pointer.
        page(e, content, 0, pageSize, team, 2);
        page(e, content, 1, pageSize, voicesAndFonts, 2);
        page(e, content, 2, pageSize, libraries, 1);
        auto* scroll = view->addComponent<ui::ScrollRect>();
        scroll->setContent(ui::rectOf(content));
        // Sideways drags only, as the pages are no taller than the view.
        scroll->setVertical(false);
        scroll->setInertia(false);  // the pager glides by itself

        // Its buttons at the sides and the page numbers under it.
        ui::Button* prev =
            widgets::button(e, canvas, "prevButton", "previous", {-560, -10}, {112, 112}, nullptr);
        ui::Button* next =
            widgets::button(e, canvas, "nextButton", "next", {560, -10}, {112, 112}, nullptr);
        GameObject* icons = widgets::box(e, canvas, "pageSelectionIcons", {0, -272}, {300, 84});
        std::vector<std::string> numbers;
        // One icon per page, centred at x = -96, 0 and 96; at a width of 60 that leaves 36 between
        // them. The count of 3 must match the calls to `page` above.
        for (int i = 0; i < 3; ++i) {
            numbers.push_back("page_" + std::to_string(i + 1));
            widgets::image(e, icons, "PageIcon" + std::to_string(i), numbers.back(),
                           {-96.f + 96.f * static_cast<float>(i), 0}, {60, 80});
        }
        // Added last, when the content, buttons and icons it works with are in place.
        auto* pager = view->addComponent<lumora::ScrollSnapRect>();
        pager->prevButton = &prev->gameObject();
        pager->nextButton = &next->gameObject();
        pager->unselectedPage = "dot_off";
        pager->selectedPage = "dot_on";
        pager->pageSelectionIcons = icons;
        // Moved only after the loop, which still reads the names through `numbers.back()`.
        pager->angkaSprites = std::move(numbers);
    });
}

}  // namespace layouts
