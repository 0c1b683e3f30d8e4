// Every text of every screen and dialog, drawn by the desktop renderer at four window shapes in
// both languages, read from the pixels: it reaches 4.5:1 against what is drawn behind it, its
// letters keep a margin inside the panel or button it sits on, and no name is quoted twice.
// The software renderer (SDL's window-less driver) draws; the colours are the layouts' own.

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/backends/sdl/sdl_backend.h"
#include "engine/backends/sdl/sdl_text_cache.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/ui/sprite_catalog.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_system.h"
#include "game/core/root.h"
#include "game/tracing/progress/shapes_manager.h"
#include "layouts/common/persistent.h"
#include "layouts/layouts.h"
#include "tests/engine/backends/sdl/sdl_test_env.h"
#include "tests/layouts/screen_checks.h"

namespace ui = engine::ui;
using engine::Rect;
using engine::Vec2;
using namespace screen_checks;

namespace {

constexpr double kFrame = 1.0 / 8.0;  // coarse frames: animations end where they would
constexpr float kMinContrast = 4.5f;
// The letters stay this far (reference units) inside the rim of the panel or button they are on:
// at the sides, and above and below (where a bar's line box is tight by design).
constexpr float kMargin = 8.0f;
constexpr float kMarginAboveBelow = 3.0f;

struct Colour {
    float r, g, b;
};

float channel(float c) {
    return c <= 0.03928f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
float relativeLuminance(Colour c) {
    return 0.2126f * channel(c.r) + 0.7152f * channel(c.g) + 0.0722f * channel(c.b);
}
float contrastRatio(Colour a, Colour b) {
    const float la = relativeLuminance(a), lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}
float maxDiff(Colour a, Colour b) {
    return std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)});
}

// One drawn frame, rows from the top as the renderer keeps them.
struct Frame {
    std::vector<std::uint8_t> rgb;
    int w = 0, h = 0;
    // Screen pixel (origin bottom left).
    Colour at(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(h - 1 - y) * w + x) * 3;
        return {rgb[i] / 255.f, rgb[i + 1] / 255.f, rgb[i + 2] / 255.f};
    }
};

// A game drawn by the software renderer, opened on one screen as the game opens it.
class Drawn {
  public:
    Drawn(Vec2 size, int bahasa) : size_(size) {
        auto owned = sdl_testing::softwareBackend(static_cast<int>(size.x),
                                                  static_cast<int>(size.y), builtAssets());
        if (!owned) return;
        backend_ = owned.get();
        eng_ = std::make_unique<engine::Engine>(std::move(owned));
        eng_->random().seed(7);
        eng_->setScreenSize(size);
        eng_->backend().attach(*eng_);
        layouts::setupGame(*eng_);
        eng_->scenes().define("ReadStart",
                              [](engine::Engine& e) { layouts::addPersistentObjects(e); });
        eng_->bootScene("ReadStart");
        lumora::Root::instance->noBahasa = bahasa;
    }
    bool ok() const { return eng_ != nullptr; }
    engine::Engine& engine() { return *eng_; }

    void run(double seconds) {
        for (double t = 0; t < seconds; t += kFrame) eng_->step(kFrame);
    }
    bool tap(const std::string& name) {
        engine::GameObject* g = eng_->find(name);
        if (!g) return false;
        auto& input = eng_->service<engine::Input>();
        input.queuePress(g->transform().screenCenter());
        eng_->step(kFrame);
        input.queueRelease();
        eng_->step(kFrame);
        return true;
    }
    void open(const std::string& scene, int shape = 1) {
        setUpAsTheHub(*lumora::Root::instance, scene);
        lumora::ShapesManager::Shape::selectedShapeID = shape;
        if (auto* catalogue = lumora::Root::instance->shapeManager.get()) eng_->destroy(catalogue);
        eng_->step(kFrame);
        eng_->loadScene(scene);
        run(scene == "Logo" ? 1.0 : 2.5);
    }
    Frame frame() const {
        return {backend_->lastFrame(), backend_->lastFrameWidth(), backend_->lastFrameHeight()};
    }
    // The frame with every text hidden: what is drawn behind the texts.
    Frame behindTexts() {
        std::vector<engine::Ref<ui::Text>> hidden;
        for (ui::Text* t : eng_->findObjectsOfType<ui::Text>())
            if (t->enabled()) {
                t->setEnabled(false);
                hidden.emplace_back(t);
            }
        eng_->step(0);
        Frame f = frame();
        for (auto& t : hidden)
            if (t) t->setEnabled(true);
        return f;
    }
    // The ink of a text as the renderer draws it, in the text's own space; empty when none.
    Rect ink(const ui::Text& t, Vec2 scale, const Rect& box) {
        return placedInk(t, measureInk(backend_->texts(), t.text(), styleOf(t, scale, box)), scale,
                         box);
    }

  private:
    Vec2 size_;
    engine::SdlBackend* backend_ = nullptr;
    std::unique_ptr<engine::Engine> eng_;
};

// The front-most shown dialog: only what lies in it is meant to be read while it is up.
const engine::GameObject* frontDialog(engine::Engine& e) {
    const engine::GameObject* front = nullptr;
    e.service<ui::Ui>().forEachGraphic([&](const ui::Ui::DrawItem& item) {
        for (const engine::GameObject* g = &item.graphic.gameObject(); g; g = g->parent())
            if (isDialog(g->name())) {
                front = g;
                break;
            }
    });
    return front;
}

// The inside edge of the outline of each panel art, in the art's pixels from its left, top,
// right and bottom edges (the soft shadow lies under the bottom), and its inner corner radius.
struct Rim {
    float left, top, right, bottom, radius;
};
const std::map<std::string, Rim>& rims() {
    static const std::map<std::string, Rim> r = {
        {"panel", {12, 12, 12, 22, 36}},   {"dialog", {12, 12, 12, 22, 40}},
        {"cell", {9, 9, 9, 19, 29}},       {"cover", {7, 7, 7, 7, 27}},
        {"button", {9, 9, 9, 17, 43}},     {"button_alt", {9, 9, 9, 17, 43}},
        {"button_blue", {9, 9, 9, 17, 43}}};
    return r;
}

// Empty when the ink stays kMargin units inside the rim; else what is wrong.
std::string tooNearTheRim(engine::Engine& e, const Rect& ink, const engine::GameObject& panel,
                          const Rect& at, float pixelsPerUnit) {
    const auto* img = panel.getComponent<ui::Image>();
    if (!img) return {};
    const auto rim = rims().find(img->sprite());
    if (rim == rims().end()) return {};
    const ui::SpriteBorder b = e.service<ui::SpriteCatalog>().border(img->sprite());
    // Sliced corners keep the art's size, shrinking together on a small panel.
    const float w = at.width / pixelsPerUnit, h = at.height / pixelsPerUnit;
    float k = 1;
    if (b.left + b.right > w) k = std::min(k, w / (b.left + b.right));
    if (b.bottom + b.top > h) k = std::min(k, h / (b.bottom + b.top));
    const float u = k * pixelsPerUnit, m = kMargin * pixelsPerUnit;
    const float mv = kMarginAboveBelow * pixelsPerUnit;
    const Rect inside{at.x + rim->second.left * u + m, at.y + rim->second.bottom * u + mv,
                      at.width - (rim->second.left + rim->second.right) * u - 2 * m,
                      at.height - (rim->second.top + rim->second.bottom) * u - 2 * mv};
    const float radius = std::max(0.f, rim->second.radius * u - m);
    const Vec2 corners[4] = {{ink.x, ink.y},
                             {ink.x + ink.width, ink.y},
                             {ink.x, ink.y + ink.height},
                             {ink.x + ink.width, ink.y + ink.height}};
    const float tol = 1.0f;
    for (const Vec2 p : corners) {
        if (p.x < inside.x - tol || p.x > inside.x + inside.width + tol || p.y < inside.y - tol ||
            p.y > inside.y + inside.height + tol)
            return "comes within " + std::to_string(static_cast<int>(kMargin)) +
                   " units of the rim (inside " + describe(inside) + ")";
        // In a corner's square: inside its quarter circle.
        const float cx = std::clamp(p.x, inside.x + radius, inside.x + inside.width - radius);
        const float cy = std::clamp(p.y, inside.y + radius, inside.y + inside.height - radius);
        if (std::hypot(p.x - cx, p.y - cy) > radius + tol)
            return "comes within " + std::to_string(static_cast<int>(kMargin)) +
                   " units of the rounded rim";
    }
    return {};
}

std::vector<std::string> faults(Drawn& d, Vec2 size) {
    std::vector<std::string> out;
    engine::Engine& e = d.engine();
    const engine::GameObject* dialog = frontDialog(e);
    struct Seen {
        const ui::Text* text;
        Rect shown;  // screen pixels of its box, as clipped
        Rect ink;    // screen pixels
        Colour colour;
        float alpha;
        // The panel or button art it sits on: the front-most sliced picture drawn before it
        // under the middle of its box.
        const engine::GameObject* panel = nullptr;
        Rect panelRect;
        float pixelsPerUnit = 1;
    };
    struct Panel {
        const engine::GameObject* object;
        Rect rect;
        float pixelsPerUnit;
    };
    std::vector<Seen> texts;
    std::vector<Panel> panels;  // back to front
    e.service<ui::Ui>().forEachGraphic([&](const ui::Ui::DrawItem& item) {
        const engine::GameObject* g = &item.graphic.gameObject();
        Rect r = item.world.bounds(item.rect);
        if (item.clip) r = engine::intersect(r, *item.clip);
        if (const auto* img = dynamic_cast<const ui::Image*>(&item.graphic))
            if (img->type() == ui::ImageType::Sliced && img->displayColor().a > 0.5f)
                panels.push_back({g, r, pixelScale(item.world).y});
        const auto* t = dynamic_cast<const ui::Text*>(&item.graphic);
        if (!t || t->text().empty()) return;
        if (dialog && !descends(g, dialog)) return;
        const engine::Color c = t->displayColor();
        if (!(c.a > 0.5f) || !(r.width > 1) || !(r.height > 1)) return;
        const Rect inkOwn = d.ink(*t, pixelScale(item.world), item.rect);
        const Rect ink = inkOwn.width > 0 ? item.world.bounds(inkOwn) : Rect{};
        Seen seen{t, r, ink, {c.r, c.g, c.b}, c.a};
        const Vec2 mid = r.center();
        for (auto it = panels.rbegin(); it != panels.rend(); ++it)
            if (it->rect.contains(mid)) {
                seen.panel = it->object;
                seen.panelRect = it->rect;
                seen.pixelsPerUnit = it->pixelsPerUnit;
                break;
            }
        texts.push_back(seen);
    });
    const Frame front = d.frame();
    const Frame behind = d.behindTexts();
    if (front.rgb.empty() || behind.rgb.size() != front.rgb.size()) {
        out.push_back("no frame was drawn");
        return out;
    }
    for (const Seen& s : texts) {
        const std::string name = pathOf(&s.text->gameObject());
        if (s.text->text().find("''") != std::string::npos)
            out.push_back(name + ": \"" + s.text->text() + "\" quotes a name twice");
        // Contrast: the letters' own pixels (they change the frame and are the text's colour)
        // against what is drawn behind them there.
        const Rect r = engine::intersect(s.shown, {0, 0, size.x, size.y});
        std::vector<float> ratios;
        Colour worstBehind{1, 1, 1};
        float worst = 100;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
                const Colour a = front.at(x, y), b = behind.at(x, y);
                if (maxDiff(a, b) < 0.1f) continue;
                const Colour own{s.alpha * s.colour.r + (1 - s.alpha) * b.r,
                                 s.alpha * s.colour.g + (1 - s.alpha) * b.g,
                                 s.alpha * s.colour.b + (1 - s.alpha) * b.b};
                if (maxDiff(a, own) > 0.16f) continue;
                const float k = contrastRatio(own, b);
                ratios.push_back(k);
                if (k < worst) {
                    worst = k;
                    worstBehind = b;
                }
            }
        if (ratios.size() >= 12) {
            std::sort(ratios.begin(), ratios.end());
            const float low = ratios[ratios.size() / 10];  // nine letters' pixels in ten
            if (low < kMinContrast) {
                std::ostringstream o;
                o << name << ": \"" << s.text->text() << "\" reads at "
                  << std::round(low * 100) / 100 << ":1 (colour " << std::lround(s.colour.r * 255)
                  << "," << std::lround(s.colour.g * 255) << "," << std::lround(s.colour.b * 255)
                  << " on " << std::lround(worstBehind.r * 255) << ","
                  << std::lround(worstBehind.g * 255) << "," << std::lround(worstBehind.b * 255)
                  << ")";
                out.push_back(o.str());
            }
        }
        // Margin: the letters keep clear of the rim of the art they sit on, its rounded
        // corners included.
        if (s.ink.width > 0 && s.panel) {
            if (const std::string why =
                    tooNearTheRim(e, s.ink, *s.panel, s.panelRect, s.pixelsPerUnit);
                !why.empty())
                out.push_back(name + ": \"" + s.text->text() + "\" ink " + describe(s.ink) + " " +
                              why + " of " + pathOf(s.panel));
        }
    }
    return out;
}

std::string label(const std::string& what, Vec2 size, int bahasa) {
    return what + " " + std::to_string(static_cast<int>(size.x)) + "x" +
           std::to_string(static_cast<int>(size.y)) + (bahasa == 1 ? " id" : " en");
}

// Sanitizer builds read the reference size only: the pixels are the same arithmetic.
#if defined(__SANITIZE_ADDRESS__)
const Vec2 kReadSizes[] = {{1280, 720}};
#else
const Vec2 kReadSizes[] = {{1280, 720}, {1024, 768}, {2340, 1080}, {1080, 2340}};
#endif

}  // namespace

TEST(Readable, EveryTextOfEveryScreenAndDialogReadsAndKeepsInsideItsPanel) {
    std::vector<std::string> scenes;
    Report report;
    for (const Vec2 size : kReadSizes)
        for (int bahasa : {1, 2}) {
            Drawn d(size, bahasa);
            ASSERT_TRUE(d.ok()) << "the software renderer";
            if (scenes.empty()) {
                scenes = d.engine().scenes().names();
                std::erase(scenes, std::string("ReadStart"));
            }
            for (const std::string& scene : scenes) {
                // BA', the name that ends in its own apostrophe, and the widest counters.
                const bool tracing = scene.rfind("Menulis", 0) == 0;
                const bool numbers = scene.find("Angka") != std::string::npos;
                if (tracing) {
                    d.open(scene, numbers ? 10 : 27);
                    if (d.engine().activeScene().name() == scene)
                        report.add(label(scene + " last", size, bahasa), faults(d, size));
                }
                d.open(scene, 1);
                if (d.engine().activeScene().name() != scene) continue;  // moved on by itself
                report.add(label(scene, size, bahasa), faults(d, size));
                std::vector<engine::GameObject*> dialogs;
                for (engine::GameObject* r : d.engine().allRoots())
                    collectHiddenDialogs(r, dialogs);
                for (engine::GameObject* g : dialogs) {
                    const engine::Ref<engine::GameObject> dialogRef(g);
                    dialogRef->setActive(true);
                    d.run(0.5);
                    if (dialogRef && dialogRef->activeInHierarchy())
                        report.add(label(scene + "/" + dialogRef->name(), size, bahasa),
                                   faults(d, size));
                    if (dialogRef) dialogRef->setActive(false);
                    d.run(kFrame);
                }
            }
            // The menu as a child meets it: the flags, the consent, the menu.
            d.open("Menu");
            lumora::Root::instance->starter = true;
            d.open("Menu");
            report.add(label("Menu flags", size, bahasa), faults(d, size));
            if (d.tap("FirstFlag" + std::to_string(bahasa) + "Button")) {
                d.run(2.5);
                report.add(label("Menu consent", size, bahasa), faults(d, size));
                if (d.tap("AgreeButton")) {
                    d.run(2.5);
                    report.add(label("Menu", size, bahasa), faults(d, size));
                }
            }
        }
    report.fail();
}
