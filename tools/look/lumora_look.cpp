// lumora_look OUTDIR [WxH ...]: draws every screen of the game, and each dialog it holds, with
// the desktop renderer in SDL's window-less driver, and writes one contact sheet per window
// size (look-WxH.png) with small tiles named after the screen, the Indonesian ones first.

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/ads_service.h"
#include "engine/backends/sdl/sdl_backend.h"
#include "engine/backends/sdl/sdl_text_cache.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "game/core/root.h"
#include "game/tracing/progress/shapes_manager.h"
#include "layouts/common/persistent.h"
#include "layouts/layouts.h"

namespace {

constexpr double kFrame = 1.0 / 20.0;  // coarse frames: animations end where they would
constexpr int kColumns = 6;
constexpr int kTileWidth = 400;
constexpr int kLabel = 34;
constexpr int kGap = 10;

// Shown one at a time over their screen.
const char* const kDialogs[] = {
    "MenuBox", "GDPR",      "OptionsBox", "OpenLink",           "ExitBox",     "AnimBox",
    "EndBox",  "WinDialog", "PraiseBox",  "ResetConfirmDialog", "ParentalGate"};

struct Tile {
    std::string name;
    SDL_Surface* picture;          // ARGB8888, the size of the window
    SDL_Surface* label = nullptr;  // the name drawn
};

void collect(engine::GameObject* g, const std::string& name,
             std::vector<engine::GameObject*>& out) {
    if (g->name() == name && !g->activeSelf()) out.push_back(g);
    for (engine::GameObject* c : g->children()) collect(c, name, out);
}

SDL_Surface* grab(engine::SdlBackend& backend) {
    const auto& rgb = backend.lastFrame();
    const int w = backend.lastFrameWidth(), h = backend.lastFrameHeight();
    if (rgb.empty() || w <= 0 || h <= 0) return nullptr;
    SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgb.data()), w,
                                                           h, 24, w * 3, SDL_PIXELFORMAT_RGB24);
    if (!view) return nullptr;
    SDL_Surface* out = SDL_ConvertSurfaceFormat(view, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(view);
    return out;
}

void run(engine::Engine& eng, double seconds) {
    for (double t = 0; t < seconds; t += kFrame) eng.step(kFrame);
}

// A finger on the centre of the named object, as a child taps it.
bool tap(engine::Engine& eng, const std::string& name) {
    engine::GameObject* g = eng.find(name);
    if (!g) return false;
    auto& input = eng.service<engine::Input>();
    input.queuePress(g->transform().screenCenter());
    eng.step(kFrame);
    input.queueRelease();
    eng.step(kFrame);
    return true;
}

// Runs until the scene is on and has come to rest (or a few seconds have gone).
void arrive(engine::Engine& eng, const std::string& scene) {
    for (double t = 0; t < 4 && eng.activeScene().name() != scene; t += kFrame) eng.step(kFrame);
    run(eng, scene == "Logo" ? 1.0 : 2.5);
}

// The buttons the game taps to reach a screen from the activity hub; a screen not listed is
// opened by name, the way the menus open it.
std::vector<std::string> road(const std::string& scene) {
    if (scene == "Intro1") return {"Intro1Button"};
    if (scene == "Intro2") return {"Intro2Button"};
    if (scene == "PilihHuruf") return {"Menulis1Button"};
    if (scene == "PilihAngka") return {"Menulis2Button"};
    if (scene == "MenulisHuruf") return {"Menulis1Button", "Shape-0"};
    if (scene == "MenulisAngka") return {"Menulis2Button", "Shape-0"};
    if (scene == "GameTebakSuara1") return {"Suara1Button"};
    if (scene == "GameTebakSuara2") return {"Suara2Button"};
    if (scene == "GameJigsaw1") return {"Puzzle1Button"};
    if (scene == "GameJigsaw2") return {"Puzzle2Button"};
    return {};
}

// The full-screen advertisement the hub may show on its return: closed, so that the tile
// shows the screen (the first one is a tile of its own).
void closeInterstitial(engine::Engine& eng, std::vector<Tile>& tiles, engine::SdlBackend& backend,
                       const char* tag, bool& shown) {
    auto& ads = eng.service<engine::ads::AdsService>();
    auto card = ads.showingInterstitial();
    if (!card) return;
    if (!shown) {
        eng.step(kFrame);
        tiles.push_back({std::string("interstitial ") + tag, grab(backend)});
    }
    shown = true;
    card->close();
    eng.step(kFrame);
}

// Every screen and dialog at one size in one language.
std::vector<Tile> shoot(int width, int height, int bahasa, const char* tag) {
    auto config = engine::SdlBackendConfig::offscreen(width, height);
    config.keepLastFrame = true;
    config.audio = false;
#ifdef LUMORA_ASSET_DIR
    config.assets.addRoot(LUMORA_ASSET_DIR);
#endif
    std::string error;
    auto owned = engine::SdlBackend::create(config, error);
    if (!owned) {
        std::cerr << "lumora_look: " << error << '\n';
        std::exit(1);
    }
    engine::SdlBackend& backend = *owned;
    engine::Engine eng(std::move(owned));
    eng.random().seed(7);
    eng.setScreenSize({static_cast<float>(width), static_cast<float>(height)});
    eng.backend().attach(eng);
    layouts::setupGame(eng);
    eng.scenes().define("LookStart", [](engine::Engine& e) { layouts::addPersistentObjects(e); });
    std::vector<std::string> scenes = eng.scenes().names();
    scenes.erase(std::remove(scenes.begin(), scenes.end(), "LookStart"), scenes.end());
    std::vector<Tile> tiles;
    eng.bootScene("LookStart");
    lumora::Root::instance->noBahasa = bahasa;
    bool interstitialShown = false;
    for (const std::string& scene : scenes) {
        lumora::ShapesManager::Shape::selectedShapeID = 1;  // BA', a name with an apostrophe
        const std::vector<std::string> taps = road(scene);
        if (taps.empty()) {
            // What every menu screen does first: the tracing catalogue goes.
            if (auto* catalogue = lumora::Root::instance->shapeManager.get())
                eng.destroy(catalogue);
            eng.loadScene(scene);
            arrive(eng, scene);
            closeInterstitial(eng, tiles, backend, tag, interstitialShown);
        } else {
            eng.loadScene("PilihPermainan");
            arrive(eng, "PilihPermainan");
            closeInterstitial(eng, tiles, backend, tag, interstitialShown);
            for (std::size_t i = 0; i < taps.size(); ++i) {
                if (!tap(eng, taps[i])) {
                    std::cerr << "lumora_look: no " << taps[i] << " on the way to " << scene
                              << '\n';
                    break;
                }
                if (i + 1 == taps.size()) {
                    arrive(eng, scene);
                } else {
                    const std::string from = eng.activeScene().name();
                    for (double t = 0; t < 4 && eng.activeScene().name() == from; t += kFrame)
                        eng.step(kFrame);
                    arrive(eng, eng.activeScene().name());
                }
            }
        }
        if (eng.activeScene().name() != scene) continue;  // moved on by itself
        tiles.push_back({scene + " " + tag, grab(backend)});
        if (scene == "Menu") {
            // The flag sets the language of the consent and the menu's dialogs.
            if (engine::GameObject* flag =
                    eng.find("FirstFlag" + std::to_string(bahasa) + "Button")) {
                auto& input = eng.service<engine::Input>();
                input.queuePress(flag->transform().screenCenter());
                eng.step(kFrame);
                input.queueRelease();
                run(eng, 2.0);
                tiles.push_back({scene + "/consent " + tag, grab(backend)});
                if (engine::GameObject* agree = eng.find("AgreeButton")) {
                    input.queuePress(agree->transform().screenCenter());
                    eng.step(kFrame);
                    input.queueRelease();
                    run(eng, 2.0);
                }
            }
        }
        for (const char* dialog : kDialogs) {
            std::vector<engine::GameObject*> found;
            for (engine::GameObject* r : eng.allRoots()) collect(r, dialog, found);
            for (engine::GameObject* g : found) {
                engine::Ref<engine::GameObject> ref(g);
                engine::GameObject* first =
                    std::string(dialog) == "MenuBox" ? eng.find("FirstBox") : nullptr;
                if (first) first->setActive(false);
                ref->setActive(true);
                run(eng, 0.5);
                if (ref && ref->activeInHierarchy())
                    tiles.push_back({scene + "/" + dialog + " " + tag, grab(backend)});
                if (ref) ref->setActive(false);
                if (first) first->setActive(true);
                eng.step(kFrame);
            }
        }
    }
    // The labels come from the backend's text cache, which goes with the backend.
    engine::SdlTextCache::Style style;
    style.pixelSize = 22;
    style.colour = {20, 30, 70, 255};
    for (Tile& t : tiles) t.label = backend.texts().renderSurface(t.name, style);
    return tiles;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: lumora_look OUTDIR [WxH ...]\n";
        return 2;
    }
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    std::vector<std::pair<int, int>> sizes;
    for (int i = 2; i < argc; ++i) {
        int w = 0, h = 0;
        if (std::sscanf(argv[i], "%dx%d", &w, &h) == 2 && w > 0 && h > 0) sizes.push_back({w, h});
    }
    if (sizes.empty()) sizes = {{1280, 720}, {2048, 1536}, {2340, 1080}, {800, 600}};
    for (auto [w, h] : sizes) {
        std::vector<Tile> tiles = shoot(w, h, 1, "(id)");
        std::vector<Tile> english = shoot(w, h, 2, "(en)");
        tiles.insert(tiles.end(), english.begin(), english.end());
        const int tileH = kTileWidth * h / w;
        const int rows = (static_cast<int>(tiles.size()) + kColumns - 1) / kColumns;
        const int sheetW = kColumns * (kTileWidth + kGap) + kGap;
        const int sheetH = rows * (tileH + kLabel + kGap) + kGap;
        SDL_Surface* sheet =
            SDL_CreateRGBSurfaceWithFormat(0, sheetW, sheetH, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(sheet, nullptr, SDL_MapRGB(sheet->format, 235, 235, 240));
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            const int col = static_cast<int>(i) % kColumns, row = static_cast<int>(i) / kColumns;
            const int x = kGap + col * (kTileWidth + kGap);
            const int y = kGap + row * (tileH + kLabel + kGap);
            if (tiles[i].picture) {
                SDL_Rect dst{x, y, kTileWidth, tileH};
                SDL_BlitScaled(tiles[i].picture, nullptr, sheet, &dst);
                SDL_FreeSurface(tiles[i].picture);
            }
            if (SDL_Surface* label = tiles[i].label) {
                SDL_Rect at{x, y + tileH + 4, label->w, label->h};
                SDL_BlitSurface(label, nullptr, sheet, &at);
                SDL_FreeSurface(label);
            }
        }
        const std::string file =
            (out / ("look-" + std::to_string(w) + "x" + std::to_string(h) + ".png")).string();
        if (IMG_SavePNG(sheet, file.c_str()) != 0) {
            std::cerr << "lumora_look: cannot write " << file << ": " << IMG_GetError() << '\n';
            return 1;
        }
        SDL_FreeSurface(sheet);
        std::cout << file << " (" << tiles.size() << " screens)\n";
    }
    return 0;
}
