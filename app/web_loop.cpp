#include "app/web_loop.h"

#include <SDL_mixer.h>
#include <emscripten.h>

#include <algorithm>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_service.h"
#include "engine/audio/deferred_audio_device.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/prefs/preferences.h"
#include "engine/ui/graphic.h"

namespace app {

namespace {

struct BrowserLoop {
    std::unique_ptr<engine::Engine> eng;
    double lastMs = 0;
    long frames = 0;
    bool storeWritten = true;  // what start-up wrote is copied after the first frame
};

BrowserLoop loop;

void frame(void*) {
    const double now = emscripten_get_now();
    const double dt = loop.lastMs == 0 ? 1.0 / 60.0 : std::min((now - loop.lastMs) / 1000.0, 0.1);
    loop.lastMs = now;
    loop.eng->step(dt);
    if (++loop.frames == 1)
        EM_ASM({
            if (Module.lumoraFirstFrame) Module.lumoraFirstFrame();
        });
    if (loop.storeWritten) {
        loop.storeWritten = false;
        EM_ASM({
            if (Module.lumoraSyncStore) Module.lumoraSyncStore();
        });
    }
    if (loop.eng->quitRequested()) {
        emscripten_cancel_main_loop();
        loop.eng.reset();  // silences the sounds and closes the store
        EM_ASM({
            if (Module.lumoraSyncStore) Module.lumoraSyncStore();
            if (Module.lumoraQuit) Module.lumoraQuit();
        });
    }
}

}  // namespace

bool browserAudioRunning() {
    return EM_ASM_INT({
               var sdl = Module.SDL2;
               return sdl && sdl.audioContext && sdl.audioContext.state == 'running' ? 1 : 0;
           }) != 0;
}

// With noopener the browser hands back no window, opened or not: there is nothing to check.
// EM_ASM's $0 is its own syntax, which -Wpedantic takes for a '$' in an identifier.
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"
void openInNewTab(const std::string& url) {
    EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener,noreferrer'); }, url.c_str());
}
#pragma clang diagnostic pop

void runInBrowser(std::unique_ptr<engine::Engine> eng) {
    loop.eng = std::move(eng);
    loop.eng->prefs().setObserver([](const engine::Preferences::Change&, bool committed) {
        if (committed) loop.storeWritten = true;
    });
    // 0 frames a second: the browser's animation frames; false: return to main, which ends.
    emscripten_set_main_loop_arg(frame, nullptr, 0, false);
}

}  // namespace app

// For the page and its browser test: where an active object is (in canvas pixels) and what it
// shows, and a stored preference, as JSON ("null" when there is none).
extern "C" EMSCRIPTEN_KEEPALIVE const char* lumora_object(const char* name) {
    static std::string out;
    nlohmann::json j;
    engine::GameObject* g = app::loop.eng && name ? app::loop.eng->find(name) : nullptr;
    if (g) {
        const engine::Vec2 c = g->transform().screenCenter();
        j = {{"name", g->name()}, {"x", c.x}, {"y", c.y}};
        if (auto* image = g->getComponent<engine::ui::Image>()) j["sprite"] = image->sprite();
        if (auto* text = g->getComponent<engine::ui::Text>()) j["text"] = text->text();
    }
    out = j.dump();
    return out.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* lumora_pref(const char* key) {
    static std::string out;
    nlohmann::json j;
    if (app::loop.eng && key) {
        engine::Preferences& p = app::loop.eng->prefs();
        if (auto i = p.findInt(key))
            j = *i;
        else if (auto t = p.findString(key))
            j = *t;
    }
    out = j.dump();
    return out.c_str();
}

// What sounds: the mixer's busy effect channels and music stream, and the voices waiting for
// the browser to let sound start.
extern "C" EMSCRIPTEN_KEEPALIVE const char* lumora_sounds() {
    static std::string out;
    std::size_t waiting = 0;
    if (app::loop.eng) {
        auto* deferred = dynamic_cast<engine::DeferredAudioDevice*>(
            &app::loop.eng->service<engine::AudioService>().device());
        if (deferred) waiting = deferred->waiting();
    }
    out =
        nlohmann::json{
            {"effects", Mix_Playing(-1)}, {"music", Mix_PlayingMusic()}, {"waiting", waiting}}
            .dump();
    return out.c_str();
}

// The page wrote a file fetched after start-up (the music) into the assets: a voice waiting
// for it starts.
extern "C" EMSCRIPTEN_KEEPALIVE void lumora_files_arrived() {
    if (app::loop.eng) app::loop.eng->service<engine::AudioService>().filesArrived();
}
