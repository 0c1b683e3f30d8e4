#include "app/cli.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/render_test_scene.h"
#include "app/script.h"
#include "app/stop_signals.h"
#ifdef __EMSCRIPTEN__
#include "app/web_loop.h"
#endif
#include "engine/app/settings.h"
#include "engine/backends/headless/headless_backend.h"
#include "engine/core/data_file.h"
#include "engine/core/engine.h"
#include "engine/core/frame_loop.h"
#include "engine/core/stop_request.h"
#include "engine/core/tree_dump.h"
#include "engine/input/input.h"
#include "engine/prefs/preferences.h"
#include "layouts/layouts.h"

namespace app {

namespace {

// A seed is a plain decimal number that fits in 64 bits: no sign, so -1 is not 2^64 - 1.
bool parseSeed(const std::string& v, unsigned long long& seed) {
    if (v.empty() || v.find_first_not_of("0123456789") != std::string::npos) return false;
    try {
        seed = std::stoull(v);
    } catch (...) {
        return false;
    }
    return true;
}

}  // namespace

std::optional<std::string> parseOptions(const std::vector<std::string>& args, Options& o) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& into) -> bool {
            if (i + 1 >= args.size()) return false;
            into = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--windowed") {
            o.fullscreen = false;
        } else if (a == "--scene") {
            if (!value(o.scene)) return "--scene needs a scene name";
        } else if (a == "--seed") {
            unsigned long long seed = 0;
            if (!value(v) || !parseSeed(v, seed))
                return "--seed needs a whole number from 0 to 18446744073709551615";
            o.seed = seed;
        } else if (a == "--prefs") {
            if (!value(o.prefsPath)) return "--prefs needs a file";
        } else if (a == "--settings") {
            if (!value(o.settingsPath)) return "--settings needs a file";
        } else if (a == "--script") {
            if (!value(o.scriptPath)) return "--script needs a file or -";
        } else if (a == "--screenshot") {
            if (!value(o.screenshotPath)) return "--screenshot needs a PNG file";
        } else if (a == "--renderer") {
            if (!value(v) || (v != "gl" && v != "software" && v != "auto"))
                return "--renderer needs gl, software or auto";
            o.renderer = v;
        } else if (a == "--size") {
            if (!value(v)) return "--size needs WxH";
            int w = 0, h = 0;
            char x = 0, extra = 0;
            if (std::sscanf(v.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || x != 'x' || w < 1 ||
                h < 1 || w > 16384 || h > 16384)
                return "--size needs WxH, for instance 1280x720";
            o.width = w;
            o.height = h;
        } else {
            return "unknown option " + a;
        }
    }
    return std::nullopt;
}

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Each line goes out whole and at once, so that a reader sees it as it happens and a killed run
// loses nothing it printed.
void printEvent(const engine::RecordedEvent& e) {
    nlohmann::ordered_json o;
    o["t"] = std::round(e.t * 1000.0) / 1000.0;
    o["type"] = e.type;
    const nlohmann::json& fields = e.fields.json();
    for (auto it = fields.begin(); it != fields.end(); ++it) o[it.key()] = it.value();
    const std::string line =
        o.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';
    std::cout.write(line.data(), static_cast<std::streamsize>(line.size()));
    std::cout.flush();
}

// Reads the script named on the command line; false (with a message) when it cannot be run.
bool readScriptFile(const std::string& path, std::vector<Command>& script) {
    std::optional<ScriptError> error;
    if (path == "-") {
        script = parseScript(std::cin, error);
    } else {
        // A regular file; a pipe is read as standard input ("-").
        if (const auto file = engine::DataFile::check(path, 16 * engine::DataFile::MiB); !file) {
            std::cerr << "lumora: script " << path << ' ' << file.problem << '\n';
            return false;
        }
        std::ifstream in(path);
        if (!in) {
            std::cerr << "lumora: cannot read script " << path << '\n';
            return false;
        }
        script = parseScript(in, error);
    }
    if (error) {
        std::cerr << "lumora: script line " << error->line << ": " << error->message << '\n';
        return false;
    }
    return true;
}

// False, with the list of scene names, for a scene the game does not have.
bool checkScene(engine::Engine& eng, const std::string& scene) {
    if (eng.scenes().has(scene)) return true;
    std::cerr << "lumora: there is no scene \"" << scene << "\"; the scenes are:";
    for (const auto& name : eng.scenes().names()) std::cerr << ' ' << name;
    std::cerr << '\n';
    return false;
}

nlohmann::json prefsJson(engine::Preferences& p) {
    nlohmann::json values = nlohmann::json::object();
    for (const auto& [k, v] : p.all()) {
        if (const int* i = std::get_if<int>(&v))
            values[k] = *i;
        else
            values[k] = std::get<std::string>(v);
    }
    return values;
}

// With LUMORA_STARTUP_STAMP set, the wall-clock time of the first presented frame goes to
// standard error, so that bench/startup.sh can measure the start-up from outside.
void reportFirstFrame() {
    if (!std::getenv("LUMORA_STARTUP_STAMP")) return;
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    std::cerr << "lumora: first frame presented at " << ns << '\n';
}

// With LUMORA_FRAME_STATS set, the wall-clock time of every presented frame goes to standard
// error, so that bench/idle.sh can count the frames a screen presents.
void reportPresent() {
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    std::cerr << "lumora: frame presented at " << ns << '\n';
}

}  // namespace

int runGame(const Options& options, std::unique_ptr<engine::Backend> backend,
            std::future<layouts::AssetListing> assets) {
    std::vector<Command> script;
    if (!options.scriptPath.empty() && !readScriptFile(options.scriptPath, script)) return 2;

    // On the heap: in a browser the engine outlives this function (see runInBrowser).
    auto owned = std::make_unique<engine::Engine>(std::move(backend));
    engine::Engine& eng = *owned;
    // Events wait in the history until the run is known to start.
    eng.recorder().setKeepHistory(true);
    if (options.seed) eng.random().seed(*options.seed);
    eng.setScreenSize({static_cast<float>(options.width), static_cast<float>(options.height)});
    eng.setSettings(engine::Settings::load(
        options.settingsPath.empty() ? engine::Settings::defaultPath() : options.settingsPath,
        eng.log(), !options.settingsPath.empty()));
    eng.backend().attach(eng);
    if (assets.valid())
        layouts::setupGame(eng, assets.get());
    else
        layouts::setupGame(eng);
    defineRenderTestScene(eng);
    if (!checkScene(eng, options.scene)) return 2;
    for (const auto& e : eng.recorder().events()) printEvent(e);
    eng.recorder().clear();
    eng.recorder().setKeepHistory(false);
    eng.recorder().setListener(printEvent);
    // A child playing at the window keeps its stars in the user's data folder; headless runs
    // and screenshots keep theirs in memory unless given a file.
    std::string prefsPath = options.prefsPath;
    if (prefsPath.empty() && eng.backend().interactive() && options.screenshotPath.empty())
        prefsPath = engine::userDataFolder() + "/prefs.sqlite3";
    if (!prefsPath.empty()) eng.setPreferences(engine::Preferences::open(prefsPath, eng.log()));
    // From here a signal ends the game as its quit does: the store is saved and closed.
    engine::Backend* backendToWake = &eng.backend();
    StopSignals::opened([backendToWake] { backendToWake->wake(); });
    struct Closing {
        ~Closing() { StopSignals::closing(); }
    } closing;
    layouts::openScene(eng, options.scene);

    auto& input = eng.service<engine::Input>();
    long framesRun = 0;
    // A script played in a window keeps the clock on the wall, so that it can be watched;
    // headless runs and screenshots run their frames as fast as they go.
    const bool realTime = eng.backend().interactive() && options.screenshotPath.empty();
    const auto scriptStart = std::chrono::steady_clock::now();
    auto frames = [&](long n) {
        for (long i = 0; i < n && !eng.quitRequested(); ++i) {
            if (engine::StopRequest::isSet()) {
                eng.quit();
                break;
            }
            eng.step(kFrame);
            ++framesRun;
            if (framesRun == 1) reportFirstFrame();
            if (realTime)
                std::this_thread::sleep_until(
                    scriptStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                      std::chrono::duration<double>(framesRun * kFrame)));
        }
    };
    auto centreOf = [&](const Command& c, engine::Vec2& out) {
        engine::GameObject* g = eng.find(c.text);
        if (!g) {
            eng.log().warning("No active object named \"" + c.text + "\" (script line " +
                              std::to_string(c.line) + ")");
            return false;
        }
        out = g->transform().screenCenter();
        return true;
    };

    for (const Command& c : script) {
        if (engine::StopRequest::isSet()) eng.quit();
        if (eng.quitRequested()) break;
        engine::Vec2 p{c.x, c.y};
        switch (c.kind) {
            case Command::Wait:
                frames(std::lround(c.number / kFrame));
                break;
            case Command::Frames:
                frames(static_cast<long>(c.number));
                break;
            case Command::TimeScale:
                eng.setTimeScale(static_cast<float>(c.number));
                break;
            case Command::TapObject:
                if (!centreOf(c, p)) break;
                [[fallthrough]];
            case Command::Tap:
                input.queuePress(p);
                frames(1);
                input.queueRelease();
                frames(1);
                break;
            case Command::PressObject:
                if (centreOf(c, p)) input.queuePress(p);
                break;
            case Command::MoveObject:
                if (centreOf(c, p)) input.queueMove(p);
                break;
            case Command::Press:
                input.queuePress(p);
                break;
            case Command::Move:
                input.queueMove(p);
                break;
            case Command::Release:
                input.queueRelease();
                break;
            case Command::Key:
                input.queueKey(c.text == "back"   ? engine::Key::Back
                               : c.text == "left" ? engine::Key::Left
                                                  : engine::Key::Right);
                break;
            case Command::Dump:
                eng.recorder().record("tree", {{"objects", engine::dumpTree(eng)}});
                break;
            case Command::Prefs:
                eng.recorder().record("prefs", {{"values", prefsJson(eng.prefs())}});
                break;
        }
    }

#ifdef __EMSCRIPTEN__
    // In a browser the page owns the frame loop.
    if (options.scriptPath.empty() && options.screenshotPath.empty()) {
        runInBrowser(std::move(owned));
        return 0;
    }
#endif
    int status = 0;
    if (!options.screenshotPath.empty()) {
        // A screenshot needs a drawn frame even when the script ran none.
        if (framesRun == 0 && !eng.quitRequested()) frames(1);
        std::string error;
        if (!eng.backend().saveScreenshot(options.screenshotPath, error)) {
            std::cerr << "lumora: cannot write " << options.screenshotPath << ": " << error << '\n';
            status = 1;
        }
    } else if (options.scriptPath.empty() && eng.backend().interactive()) {
        // Frames in real time until the game quits, paced by the display; a still screen
        // sleeps until the next event or timer.
        const bool frameStats = std::getenv("LUMORA_FRAME_STATS") != nullptr;
        std::int64_t presented = eng.presents();
        engine::FrameLoop(eng).run([&] {
            if (engine::StopRequest::isSet()) eng.quit();
            ++framesRun;
            if (framesRun == 1) reportFirstFrame();
            if (frameStats && eng.presents() != presented) {
                presented = eng.presents();
                reportPresent();
            }
        });
    }
    std::cout.flush();
    return status;
}

int runHeadless(const Options& options) {
    return runGame(options, std::make_unique<engine::HeadlessBackend>());
}

}  // namespace app
