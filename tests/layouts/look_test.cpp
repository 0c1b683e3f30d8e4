// Every screen and each of its dialogs at four window shapes, in both languages, read from the
// laid-out tree: no button or text leaves the screen or lies over another, every text fits its
// box as SDL_ttf draws it, and every picture keeps its proportions unless its layout lets it go.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/ads/ads_service.h"
#include "engine/backends/sdl/sdl_library.h"
#include "engine/backends/sdl/sdl_text_cache.h"
#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/sprite_catalog.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_system.h"
#include "game/core/root.h"
#include "game/tracing/progress/shapes_manager.h"
#include "layouts/common/persistent.h"
#include "tests/engine/backends/sdl/sdl_test_env.h"
#include "tests/layouts/screen_checks.h"
#include "tests/support/scene_driver.h"

namespace ui = engine::ui;
using engine::intersect;
using engine::Rect;
using engine::Vec2;
using testing_support::SceneDriver;
using namespace screen_checks;

namespace {

// Overlap by more than a pixel each way (touching edges and rounding are not overlaps).
bool overlap(const Rect& a, const Rect& b) {
    const Rect i = intersect(a, b);
    return i.width > 1.5f && i.height > 1.5f;
}

// The dialog an object lies in, or null.
const engine::GameObject* dialogOf(const engine::GameObject* g) {
    for (; g; g = g->parent())
        if (isDialog(g->name())) return g;
    return nullptr;
}

struct Item {
    const engine::GameObject* object;
    Rect screen;  // what shows of it, in screen pixels
    const engine::GameObject* dialog;
};

// Measures texts as the desktop backend draws them.
class Metrics {
  public:
    Metrics() { sdl_testing::useDummyDrivers(); }
    // Empty block when the font is missing.
    TextInk measure(const ui::Text& t, Vec2 scale, const Rect& rect) {
        const engine::SdlTextCache::Style style = styleOf(t, scale, rect);
        const std::string key = t.text() + '\n' + style.font + '\n' +
                                std::to_string(style.pixelSize) + ',' +
                                std::to_string(style.wrapWidth);
        if (auto it = cache_.find(key); it != cache_.end()) return it->second;
        const TextInk m = measureInk(texts_, t.text(), style);
        cache_[key] = m;
        return m;
    }

  private:
    engine::SdlLibrary library_;
    engine::SdlTextCache texts_{nullptr, builtAssets()};
    std::map<std::string, TextInk> cache_;
};

Metrics& metrics() {
    static Metrics m;
    return m;
}

// Where a picture has ink, as fractions of its own square from the bottom left; the whole
// square when its art is not found.
Rect inkOf(const std::string& sprite) {
    static std::map<std::string, Rect> cache;
    if (auto it = cache.find(sprite); it != cache.end()) return it->second;
    Rect ink{0, 0, 1, 1};
#ifdef LUMORA_ASSET_DIR
    for (const char* dir : {"/sprites/", "/art/"}) {
        const std::string file = std::string(LUMORA_ASSET_DIR) + dir + sprite + ".svg";
        if (!std::filesystem::exists(file)) continue;
        metrics();  // SDL is up
        SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
        SDL_Surface* raw = rw ? IMG_LoadSizedSVG_RW(rw, 256, 256) : nullptr;
        if (rw) SDL_RWclose(rw);
        SDL_Surface* c = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
        if (raw) SDL_FreeSurface(raw);
        if (!c) break;
        int x0 = c->w, x1 = -1, y0 = c->h, y1 = -1;
        for (int y = 0; y < c->h; ++y) {
            const auto* row = static_cast<const std::uint8_t*>(c->pixels) + y * c->pitch;
            for (int x = 0; x < c->w; ++x)
                if (row[x * 4 + 3] > 24) {
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x);
                    y0 = std::min(y0, y);
                    y1 = std::max(y1, y);
                }
        }
        const float w = static_cast<float>(c->w), h = static_cast<float>(c->h);
        SDL_FreeSurface(c);
        ink =
            x1 < 0 ? Rect{} : Rect{x0 / w, 1 - (y1 + 1) / h, (x1 + 1 - x0) / w, (y1 + 1 - y0) / h};
        break;
    }
#endif
    cache[sprite] = ink;
    return ink;
}

// What a picture of a tracing shape really draws, on the screen: its art's ink inside its
// rectangle; nothing for a fill not yet begun.
Rect drawnInk(const ui::Ui::DrawItem& item) {
    const auto* img = dynamic_cast<const ui::Image*>(&item.graphic);
    if (!img) return item.world.bounds(item.rect);
    if (img->type() == ui::ImageType::Filled && !(img->fillAmount() > 0)) return {};
    if (img->sprite().empty()) return item.world.bounds(item.rect);
    const Rect f = inkOf(img->sprite());
    const Rect& r = item.rect;
    return item.world.bounds(
        {r.x + f.x * r.width, r.y + f.y * r.height, f.width * r.width, f.height * r.height});
}

// The screens that show the advertising banner, and the tracing screens, which keep the one
// their album shows.
bool showsBanner(const std::string& scene) {
    static const std::set<std::string> names = {
        "PilihHuruf",      "PilihAngka",      "Intro1",        "Intro2",
        "GameTebakSuara1", "GameTebakSuara2", "GameJigsaw1",   "GameJigsaw2",
        "MenulisHuruf",    "MenulisAngka",    "MenulisSendiri"};
    return names.count(scene) > 0;
}

bool inShape(const engine::GameObject* g) {
    for (; g; g = g->parent())
        if (g->name() == "shapeParent") return true;
    return false;
}

// What lies on the banner's strip as drawn now: buttons, texts, and every picture of a
// tracing shape, its hint hand included.
std::vector<std::string> onBanner(SceneDriver& d, const std::vector<Item>& buttons,
                                  const std::vector<Item>& texts, const std::vector<Item>& shapes);

// Every fault of the screen as it is drawn now; with `bannerOnly`, only what lies on the
// banner's strip.
std::vector<std::string> faults(SceneDriver& d, Vec2 size, bool bannerOnly = false) {
    std::vector<std::string> out;
    auto& sys = d.engine().service<ui::Ui>();
    auto& catalog = d.engine().service<ui::SpriteCatalog>();
    const Rect screen{0, 0, size.x, size.y};
    std::vector<Item> buttons, texts, shapes;
    std::map<const engine::GameObject*, Rect> drawn;
    std::map<const engine::GameObject*, float> unitsPerPixel;  // of each drawn object's space
    sys.forEachGraphic([&](const ui::Ui::DrawItem& item) {
        const ui::Graphic& gr = item.graphic;
        const engine::GameObject* g = &gr.gameObject();
        if (!(gr.displayColor().a > 0.02f)) return;
        Rect r = item.world.bounds(item.rect);
        if (item.clip) r = intersect(r, *item.clip);
        if (!(r.width > 0.5f) || !(r.height > 0.5f)) return;  // clipped away or collapsed
        drawn[g] = r;
        if (inShape(g)) {
            Rect ink = drawnInk(item);
            if (item.clip) ink = intersect(ink, *item.clip);
            if (ink.width > 0.5f && ink.height > 0.5f) shapes.push_back({g, ink, dialogOf(g)});
        }
        unitsPerPixel[g] = 1 / std::max(1e-6f, pixelScale(item.world).y);
        const Vec2 scale = pixelScale(item.world);
        if (const auto* t = dynamic_cast<const ui::Text*>(&gr)) {
            if (t->text().empty()) return;
            const TextInk m = metrics().measure(*t, scale, item.rect);
            if (!(m.block.x > 0)) {
                out.push_back(pathOf(g) + ": no font to draw \"" + t->text() + "\"");
                return;
            }
            if (!m.ink) return;
            // Its ink where the renderer places it, in the text's own space: Andika's line box
            // is far taller than its letters, so the fit is judged on the ink.
            const Rect ink = placedInk(*t, m, scale, item.rect);
            const Rect& b = item.rect;
            const float tx = 1.5f / scale.x, ty = 1.5f / scale.y;  // a pixel and a half
            if (ink.x < b.x - tx || ink.y < b.y - ty || ink.x + ink.width > b.x + b.width + tx ||
                ink.y + ink.height > b.y + b.height + ty)
                out.push_back(pathOf(g) + ": \"" + t->text() + "\" does not fit its box, ink " +
                              describe(item.world.bounds(ink)) + " in " +
                              describe(item.world.bounds(b)));
            Rect shown = item.world.bounds(ink);
            if (item.clip) shown = intersect(shown, *item.clip);
            if (shown.width > 0.5f && shown.height > 0.5f) texts.push_back({g, shown, dialogOf(g)});
            return;
        }
        const auto* img = dynamic_cast<const ui::Image*>(&gr);
        if (!img || img->sprite().empty() || img->type() != ui::ImageType::Simple) return;
        if (img->preserveAspect() || img->freeAspect()) return;
        const auto own = catalog.nativeSize(img->sprite());
        if (!own || !(own->x > 0) || !(own->y > 0) || !(item.rect.height > 0)) return;
        const float want = own->x / own->y;
        const float got = (item.rect.width * scale.x) / (item.rect.height * scale.y);
        if (std::fabs(got / want - 1) > 0.02f)
            out.push_back(pathOf(g) + ": \"" + img->sprite() + "\" drawn at " +
                          std::to_string(got) + " wide per high, its own " + std::to_string(want));
    });
    for (ui::Button* b : d.engine().findObjectsOfType<ui::Button>()) {
        if (!b->isLive()) continue;
        const engine::GameObject* g = &b->gameObject();
        const ui::Graphic* target = b->targetGraphic();
        const auto it = drawn.find(target ? &target->gameObject() : g);
        if (it == drawn.end()) continue;  // nothing of it shows
        buttons.push_back({g, it->second, dialogOf(g)});
    }
    auto offScreen = [&](const Item& i, const char* what) {
        const Rect in = intersect(i.screen, screen);
        if (in.width + 1 < i.screen.width || in.height + 1 < i.screen.height)
            out.push_back(std::string(what) + " " + pathOf(i.object) + " leaves the screen " +
                          describe(i.screen));
    };
    const std::vector<std::string> banner = onBanner(d, buttons, texts, shapes);
    out.insert(out.end(), banner.begin(), banner.end());
    if (bannerOnly) return out;
    for (const Item& b : buttons) offScreen(b, "button");
    // A button on a panel stands clear of the panel's bottom border.
    for (const Item& b : buttons) {
        const engine::GameObject* panel = b.object->parent();
        if (!panel || panel->name() != "Panel" || !drawn.count(panel)) continue;
        const float gap = (b.screen.y - drawn[panel].y) * unitsPerPixel[panel];
        if (gap < 40 - 0.5f)
            out.push_back("button " + pathOf(b.object) + " only " +
                          std::to_string(static_cast<int>(gap)) + " units above its panel's edge");
    }
    for (const Item& t : texts) offScreen(t, "text");
    // Compared only within one layer: the screen, or one shown dialog.
    auto sameLayer = [](const Item& a, const Item& b) { return a.dialog == b.dialog; };
    for (std::size_t i = 0; i < buttons.size(); ++i)
        for (std::size_t j = i + 1; j < buttons.size(); ++j)
            if (sameLayer(buttons[i], buttons[j]) && overlap(buttons[i].screen, buttons[j].screen))
                out.push_back("buttons " + pathOf(buttons[i].object) + " and " +
                              pathOf(buttons[j].object) + " overlap");
    for (std::size_t i = 0; i < texts.size(); ++i) {
        for (std::size_t j = i + 1; j < texts.size(); ++j)
            if (sameLayer(texts[i], texts[j]) && overlap(texts[i].screen, texts[j].screen))
                out.push_back("texts " + pathOf(texts[i].object) + " and " +
                              pathOf(texts[j].object) + " overlap");
        for (const Item& b : buttons)
            if (sameLayer(texts[i], b) && !descends(texts[i].object, b.object) &&
                overlap(texts[i].screen, b.screen))
                out.push_back("text " + pathOf(texts[i].object) + " lies over button " +
                              pathOf(b.object));
    }
    return out;
}

std::vector<std::string> onBanner(SceneDriver& d, const std::vector<Item>& buttons,
                                  const std::vector<Item>& texts, const std::vector<Item>& shapes) {
    std::vector<std::string> out;
    const Rect banner = d.engine().service<engine::ads::AdsService>().bannerRect();
    if (!(banner.width > 0 && banner.height > 0)) return out;
    const std::pair<const std::vector<Item>*, const char*> kinds[] = {
        {&buttons, "button"}, {&texts, "text"}, {&shapes, "shape picture"}};
    for (const auto& [items, what] : kinds)
        for (const Item& i : *items)
            if (overlap(i.screen, banner))
                out.push_back(std::string(what) + " " + pathOf(i.object) +
                              " lies on the banner's strip " +
                              describe(intersect(i.screen, banner)));
    return out;
}

const Vec2 kSizes[] = {{1280, 720}, {2048, 1536}, {2340, 1080}, {800, 600}, {1080, 2340}};
const char* const kStart = "LookStart";

// A screen opened in one language at one size, as the game opens it from another screen.
struct Screen {
    SceneDriver d;
    Vec2 size;
    std::vector<std::string> checked;  // "state" names, for the report

    Screen(const std::string& scene, Vec2 sz, int bahasa) : size(sz) {
        d.engine().scenes().define(kStart,
                                   [](engine::Engine& e) { layouts::addPersistentObjects(e); });
        d.engine().setScreenSize(size);
        d.boot(kStart);
        lumora::Root::instance->noBahasa = bahasa;
        setUpAsTheHub(*lumora::Root::instance, scene);
        // The longest names, so the instruction's widest text is the one laid out.
        lumora::ShapesManager::Shape::selectedShapeID = scene.find("Angka") != std::string::npos ? 3
                                                        : scene.find("Huruf") != std::string::npos
                                                            ? 28
                                                            : 1;
        d.frames(1);
        // The tracing screens keep the banner their album shows; nothing else leaves it shown.
        if (scene.rfind("Menulis", 0) == 0)
            lumora::Root::instance->showBannerAd();
        else
            lumora::Root::instance->hideBannerAd();
        d.engine().loadScene(scene);
        d.frames(2);
    }
};

// A screen that shows the banner shows it once it has loaded: the strip is measured, never
// skipped.
void expectBannerShown(Screen& s, const std::string& scene, const std::string& where) {
    if (!showsBanner(scene)) return;
    const Rect banner = s.d.engine().service<engine::ads::AdsService>().bannerRect();
    EXPECT_GT(banner.width * banner.height, 0) << "no banner drawn on " << where;
}

std::string label(const std::string& scene, Vec2 size, int bahasa, const std::string& state) {
    return scene + " " + std::to_string(static_cast<int>(size.x)) + "x" +
           std::to_string(static_cast<int>(size.y)) + (bahasa == 1 ? " id " : " en ") + state;
}

// A tracing screen's hint hand travels along the strokes: it is measured at every step of its
// way, over a whole round of the hint.
void checkHint(Report& report, Screen& s, const std::string& where) {
    if (!s.d.find("shapeParent")) return;
    for (int i = 0; i < 60; ++i) {
        s.d.wait(0.1);
        report.add(where, faults(s.d, s.size, true));
    }
}

// The screen as it comes to rest, then each dialog it holds, shown on its own.
void checkScreen(Report& report, const std::string& scene, Vec2 size, int bahasa) {
    Screen s(scene, size, bahasa);
    s.d.wait(scene == "Logo" ? 1.0 : 2.5);
    const std::string here = s.d.sceneName();
    if (here != scene) {
        ADD_FAILURE() << scene << " moved on to " << here << " by itself";
        return;
    }
    expectBannerShown(s, scene, label(scene, size, bahasa, "at rest"));
    report.add(label(scene, size, bahasa, "at rest"), faults(s.d, size));
    checkHint(report, s, label(scene, size, bahasa, "hint"));
    std::vector<engine::GameObject*> dialogs;
    for (engine::GameObject* r : s.d.engine().allRoots()) collectHiddenDialogs(r, dialogs);
    for (engine::GameObject* g : dialogs) {
        const engine::Ref<engine::GameObject> dialog(g);
        dialog->setActive(true);
        s.d.wait(0.5);  // scaled in
        if (!dialog || !dialog->activeInHierarchy()) continue;
        report.add(label(scene, size, bahasa, dialog->name()), faults(s.d, size));
        if (dialog) dialog->setActive(false);
        s.d.frames(1);
    }
}

std::vector<std::string> sceneNames() {
    SceneDriver probe;
    return probe.engine().scenes().names();
}

}  // namespace

TEST(Look, EveryScreenAndDialogFitsEveryWindowInBothLanguages) {
    const std::vector<std::string> scenes = sceneNames();
    ASSERT_GE(scenes.size(), 10u);
    Report report;
    for (const Vec2 size : kSizes)
        for (int bahasa : {1, 2})
            for (const std::string& scene : scenes) checkScreen(report, scene, size, bahasa);
    report.fail();
}

// The screens that show the banner, at the window shapes where the strip is tallest for the
// screen (a low landscape window, where the banner keeps 50 pixels) and the common ones: no
// button, text, shape or hint lies on it.
TEST(Look, NothingOfAScreenThatShowsTheBannerLiesOnItsStripAtAnySize) {
    const Vec2 sizes[] = {{1280, 720}, {1024, 576}, {1280, 600}, {2340, 1080},
                          {800, 600},  {640, 360},  {568, 320},  {1080, 2340}};
    Report report;
    for (const Vec2 size : sizes)
        for (const std::string& scene : sceneNames()) {
            if (!showsBanner(scene)) continue;
            Screen s(scene, size, 1);
            s.d.wait(2.5);
            const std::string where = label(scene, size, 1, "at rest");
            expectBannerShown(s, scene, where);
            report.add(where, faults(s.d, size, true));
            checkHint(report, s, label(scene, size, 1, "hint"));
        }
    report.fail();
}

// The menu's own states come one after another by taps: the flags, the consent, the menu.
TEST(Look, TheMenuFromTheFlagsThroughTheConsentToItsDialogs) {
    Report report;
    for (const Vec2 size : kSizes)
        for (int bahasa : {1, 2}) {
            SceneDriver d;
            d.engine().setScreenSize(size);
            ASSERT_TRUE(d.boot("Menu"));
            d.wait(2.0);
            report.add(label("Menu", size, bahasa, "flags"), faults(d, size));
            ASSERT_TRUE(d.tapObject("FirstFlag" + std::to_string(bahasa) + "Button"));
            d.wait(2.0);
            report.add(label("Menu", size, bahasa, "consent"), faults(d, size));
            ASSERT_TRUE(d.tapObject("AgreeButton"));
            d.wait(2.0);
            report.add(label("Menu", size, bahasa, "menu"), faults(d, size));
            ASSERT_TRUE(d.tapObject("OptionsButton"));
            d.wait(0.6);
            report.add(label("Menu", size, bahasa, "options"), faults(d, size));
            ASSERT_TRUE(d.tapObject("LinkButton"));
            d.wait(0.6);
            report.add(label("Menu", size, bahasa, "privacy question"), faults(d, size));
            d.key(engine::Key::Back);
            d.wait(0.6);
            d.key(engine::Key::Back);
            d.wait(0.6);
            d.key(engine::Key::Back);
            d.wait(0.6);
            report.add(label("Menu", size, bahasa, "exit question"), faults(d, size));
        }
    report.fail();
}
