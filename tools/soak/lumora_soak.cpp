// lumora_soak: plays the game at random, as an impatient child would, across every screen:
// taps on buttons and anywhere, drags, whole shapes traced, back keys and pauses, seeded. Each
// run is a child process; a series of runs keeps one store, as one child's device does. With
// --kills some runs are killed (SIGKILL): half of those at a random moment, half inside the
// save of a finished shape, right after one of its writes was reported (the run waits at
// every write the store reports until the soak lets it go on, so the kill lands exactly
// there, before the save commits). After every run the store is reopened: it must hold every change
// the run made durable, and every shape with stars must have all its strokes' colours and the shape
// after it open. Prints one summary line and exits 1 when a run crashed, hung, lost a durable key,
// left half a save or a store that opens with a warning.
//
//   lumora_soak [--runs N] [--steps N] [--seed S] [--series N] [--kills]
//               [--min-kills-in-save N] [--long] [--verbose]
//   --series: runs that share one store (10); --min-kills-in-save: fail unless at least N
//   kills landed inside a multi-key save; --long: 300 runs of 400 steps with kills (unless
//   --runs or --steps say otherwise)

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/backends/headless/headless_backend.h"
#include "engine/core/engine.h"
#include "engine/core/recorder.h"
#include "engine/input/input.h"
#include "engine/prefs/preferences.h"
#include "engine/ui/button.h"
#include "game/tracing/play/game_manager.h"
#include "game/tracing/play/shape.h"
#include "game/tracing/play/shape_catalogue.h"
#include "game/tracing/progress/shapes_manager.h"
#include "layouts/common/assets.h"
#include "layouts/layouts.h"

namespace fs = std::filesystem;
using nlohmann::json;
using Prefs = engine::Preferences;

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kWidth = 1280, kHeight = 720;
// A run that says nothing for this long is taken as hung.
constexpr int kHangMs = 60'000;

struct Options {
    int runs = 10;
    int steps = 150;
    std::uint64_t seed = 1;
    int series = 10;
    bool kills = false;
    int minKillsInSave = 0;
    bool verbose = false;
};

// The screens a run aimed at a shape's save starts on.
const char* const kTracingScenes[] = {"PilihHuruf", "PilihAngka", "MenulisHuruf", "MenulisAngka"};

// The shapes of both writing kinds as the game numbers them.
struct Kinds {
    struct Kind {
        std::string jenis;
        std::vector<std::optional<lumora::ShapeDefinition>> shapes;
    };
    std::vector<Kind> kinds;

    explicit Kinds(engine::Log& log) {
        const std::string dir = layouts::assetDir() + "/shapes";
        for (const auto& [jenis, files] : {std::pair{"huruf", layouts::kLetterShapes},
                                           std::pair{"angka", layouts::kNumberShapes}})
            kinds.push_back({jenis, lumora::ShapeCatalogue::Definitions(
                                        dir, files.prefix, files.firstNumber, files.count, log)});
    }
    const Kind* of(const std::string& jenis) const {
        for (const Kind& k : kinds)
            if (k.jenis == jenis) return &k;
        return nullptr;
    }
};

json valueJson(const Prefs::Value& v) {
    if (const int* i = std::get_if<int>(&v)) return *i;
    return std::get<std::string>(v);
}

std::optional<Prefs::Value> jsonValue(const json& j) {
    if (j.is_number_integer()) return j.get<int>();
    if (j.is_string()) return j.get<std::string>();
    return std::nullopt;
}

// ---- the child: one run of random play ----

void sendLine(int fd, const json& j) {
    // Shorter than PIPE_BUF, so each line arrives whole even when the run is killed.
    const std::string line = j.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
    for (std::size_t done = 0; done < line.size();) {
        const ssize_t n = ::write(fd, line.data() + done, line.size() - done);
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

const char* kindName(Prefs::Change::Kind k) {
    return k == Prefs::Change::Set ? "set" : k == Prefs::Change::Delete ? "delete" : "deleteAll";
}

// The centres of every interactable button on screen, but the one named `skip`.
std::vector<engine::Vec2> liveButtons(engine::Engine& eng, const std::string& skip) {
    std::vector<engine::Vec2> out;
    for (engine::Scene* s : {&eng.persistentScene(), &eng.activeScene()})
        for (engine::GameObject* root : s->roots())
            for (auto* b : root->getComponentsInChildren<engine::ui::Button>())
                if (b->interactable() && b->gameObject().name() != skip)
                    out.push_back(b->gameObject().transform().screenCenter());
    return out;
}

// Waits for the soak to let the run go on; a soak that is gone lets it go on too.
void waitForAck(int ackFd) {
    char c;
    while (::read(ackFd, &c, 1) < 0 && errno == EINTR) {
    }
}

// Traces what is left of the shape on the tracing screen along its strokes' centre lines, at a
// child's pace, now and then after a long pause (fewer stars).
void traceShape(engine::Engine& eng, const Kinds& kinds, std::mt19937_64& rng,
                const std::function<void(int)>& frames) {
    lumora::GameManager* gm = lumora::GameManager::instance.get();
    lumora::Shape* shape = gm ? gm->shape.get() : nullptr;
    if (!shape || shape->completed) return;
    const std::string scene = eng.activeScene().name();
    const Kinds::Kind* kind = kinds.of(scene == "MenulisAngka" ? "angka" : "huruf");
    const int id = lumora::ShapesManager::Shape::selectedShapeID;
    if (!kind || id < 0 || id >= static_cast<int>(kind->shapes.size()) ||
        !kind->shapes[static_cast<std::size_t>(id)])
        return;
    const lumora::ShapeDefinition& def = *kind->shapes[static_cast<std::size_t>(id)];
    auto& input = eng.service<engine::Input>();
    // The shape may go while the child thinks or writes (a timer, a reload): held by Ref.
    const engine::Ref<lumora::Shape> held = shape;
    if (rng() % 6 == 0) frames(static_cast<int>(rng() % 2400));  // up to 40 s of thought
    if (!held) return;
    const int first = held->GetCurrentPathIndex();
    const float half = lumora::ShapeDefinition::kBoxSize / 2;
    auto onScreen = [&](engine::Vec2 box) {
        return held->gameObject().transform().transformPoint(box - engine::Vec2{half, half});
    };
    for (std::size_t k = first < 0 ? def.strokes.size() : static_cast<std::size_t>(first);
         k < def.strokes.size() && held; ++k) {
        const lumora::StrokeDefinition& s = def.strokes[k];
        input.queuePress(onScreen(s.Start()));
        frames(1);
        const int n = s.fill == lumora::StrokeDefinition::FillMethod::Point
                          ? 0
                          : std::max(2, static_cast<int>(s.Length() / 8));
        for (int i = 1; i <= n && held; ++i) {
            input.queueMove(onScreen(s.PointAt(static_cast<float>(i) / static_cast<float>(n))));
            frames(1);
        }
        input.queueRelease();
        frames(1);
    }
}

int runChild(const std::string& store, std::uint64_t seed, int steps, bool aimed, int fd,
             int ackFd) {
    auto backend = std::make_unique<engine::HeadlessBackend>();
    auto eng = std::make_unique<engine::Engine>(std::move(backend));
    long events = 0;
    eng->recorder().setKeepHistory(false);
    eng->recorder().setListener([&events, fd](const engine::RecordedEvent& e) {
        ++events;
        if (e.type == "scene") sendLine(fd, {{"t", "scene"}, {"name", e.str("name")}});
        // The store says what goes wrong with it in lines of its own.
        if (e.type == "log" && e.str("level") == "warning" &&
            e.str("text").starts_with("Preferences"))
            sendLine(fd, {{"t", "store-warning"}, {"text", e.str("text")}});
    });
    eng->random().seed(seed);
    eng->setScreenSize({static_cast<float>(kWidth), static_cast<float>(kHeight)});
    auto prefs = Prefs::open(store, eng->log());
    int changes = 0;
    prefs->setObserver([fd, ackFd, &changes](const Prefs::Change& c, bool committed) {
        ++changes;
        sendLine(fd, {{"t", "change"},
                      {"committed", committed},
                      {"kind", kindName(c.kind)},
                      {"key", c.key},
                      {"value", valueJson(c.value)}});
        waitForAck(ackFd);
    });
    eng->setPreferences(std::move(prefs));
    eng->backend().attach(*eng);
    layouts::setupGame(*eng);
    const Kinds kinds(eng->log());

    std::mt19937_64 rng(seed);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<std::uint64_t>(n)); };
    const auto names = eng->scenes().names();
    std::string first = names.empty()
                            ? "Logo"
                            : names[static_cast<std::size_t>(pick(static_cast<int>(names.size())))];
    if (aimed) first = kTracingScenes[pick(4)];
    layouts::openScene(*eng, first);
    auto& input = eng->service<engine::Input>();
    // No save spans two frames: at the end of a frame every change reported so far is durable.
    std::function<void(int)> frames = [&](int n) {
        for (int i = 0; i < n && !eng->quitRequested(); ++i) {
            eng->step(kFrame);
            if (changes > 0) sendLine(fd, {{"t", "durable"}});
            changes = 0;
        }
    };
    auto somewhere = [&]() -> engine::Vec2 {
        // Leaving the game ends the run: its button is pressed rarely, so that runs go deep.
        const auto buttons = liveButtons(*eng, pick(10) == 0 ? "" : "ExitYesButton");
        if (!buttons.empty() && pick(4) != 0)
            return buttons[static_cast<std::size_t>(pick(static_cast<int>(buttons.size())))];
        return {static_cast<float>(pick(kWidth)), static_cast<float>(pick(kHeight))};
    };
    for (int step = 0; step < steps && !eng->quitRequested(); ++step) {
        const int action = pick(100);
        const bool tracing = lumora::GameManager::instance &&
                             lumora::GameManager::instance->shape &&
                             !lumora::GameManager::instance->shape->completed;
        const std::string scene = eng->activeScene().name();
        const bool album = scene == "PilihHuruf" || scene == "PilihAngka";
        if (tracing && pick(100) < (aimed ? 70 : 40)) {  // a child who knows the shape writes it
            traceShape(*eng, kinds, rng, frames);
        } else if (album && pick(100) < (aimed ? 70 : 30)) {  // an open shape is chosen
            std::vector<engine::Vec2> open;
            for (int id = 0; id < 40; ++id)
                if (engine::GameObject* cell = eng->find("Shape-" + std::to_string(id)))
                    if (engine::GameObject* lock = cell->findChild("Lock");
                        lock && !lock->activeSelf())
                        open.push_back(cell->transform().screenCenter());
            if (!open.empty()) {
                input.queuePress(
                    open[static_cast<std::size_t>(pick(static_cast<int>(open.size())))]);
                frames(1);
                input.queueRelease();
            }
            frames(1 + pick(30));
        } else if (action < 45) {  // a tap, most often on a button
            input.queuePress(somewhere());
            frames(1 + pick(3));
            input.queueRelease();
            frames(1 + pick(4));
        } else if (action < 65) {  // a drag, as tracing and the jigsaw want
            engine::Vec2 p = somewhere();
            const engine::Vec2 to = somewhere();
            input.queuePress(p);
            frames(1);
            const int moves = 3 + pick(10);
            for (int m = 1; m <= moves; ++m) {
                input.queueMove(p + (to - p) * (static_cast<float>(m) / static_cast<float>(moves)));
                frames(1);
            }
            input.queueRelease();
            frames(1);
        } else if (action < 73) {  // the back key, sometimes twice in a row
            input.queueKey(engine::Key::Back);
            frames(1 + pick(2) * pick(30));
        } else if (action < 76) {  // a tap during a fade or a praise: within a frame or two
            input.queuePress(somewhere());
            frames(1);
            input.queueRelease();
            frames(1);
            input.queueKey(engine::Key::Back);
            frames(1);
        } else {  // a pause: fades, praise and reloads run their course
            frames(1 + pick(120));
        }
        sendLine(fd, {{"t", "step"}, {"events", events}});
    }
    sendLine(fd, {{"t", "done"}, {"events", events}});
    eng.reset();  // closes the store
    return 0;
}

// ---- the parent: runs, kills and checks ----

struct Totals {
    int runs = 0, kills = 0, aimedKills = 0, killsInASave = 0, crashes = 0, hangs = 0, lostKeys = 0,
        wrongValues = 0, halfStates = 0, storeWarnings = 0, completions = 0;
    long events = 0, steps = 0, committed = 0;
    std::set<std::string> scenes;
    std::vector<std::string> problems;
};

using Values = std::map<std::string, Prefs::Value>;

void applyChange(Values& values, const json& c) {
    const std::string kind = c.value("kind", "");
    const std::string key = c.value("key", "");
    if (kind == "set") {
        if (auto v = jsonValue(c["value"])) values[key] = *v;
    } else if (kind == "delete") {
        values.erase(key);
    } else if (kind == "deleteAll") {
        values.clear();
    }
}

// What the store must hold: every change made durable, and of the changes tried in the frame
// under way at the kill (one save, or more) a first part, in order, that holds every change
// reported as committed. A save's writes are reported as tried one by one and as committed
// together once it commits, in the same order.
struct Model {
    Values durable;
    std::vector<json> tried;  // in this frame
    std::size_t committed = 0;

    void line(const json& c) {
        if (c.value("committed", false))
            ++committed;
        else
            tried.push_back(c);
    }
    void endOfFrame() {
        for (std::size_t i = 0; i < committed && i < tried.size(); ++i)
            applyChange(durable, tried[i]);
        tried.clear();
        committed = 0;
    }
    bool accepts(const Values& stored) const {
        Values v = durable;
        for (std::size_t k = 0; k <= tried.size(); ++k) {
            if (k >= committed && v == stored) return true;
            if (k < tried.size()) applyChange(v, tried[k]);
        }
        return false;
    }
};

std::string describe(int run, std::uint64_t seed) {
    return "run " + std::to_string(run) + " (seed " + std::to_string(seed) + ")";
}

// Half a save: a shape with stars but a stroke without its colour, or the shape after it
// still locked.
int halfStates(const Values& stored, const Kinds& kinds, const std::string& which, Totals& t) {
    int found = 0;
    auto has = [&](const std::string& k) { return stored.count(k) != 0; };
    auto intOf = [&](const std::string& k) {
        const auto it = stored.find(k);
        const int* i = it == stored.end() ? nullptr : std::get_if<int>(&it->second);
        return i ? std::optional<int>(*i) : std::nullopt;
    };
    for (const Kinds::Kind& kind : kinds.kinds) {
        const int n = static_cast<int>(kind.shapes.size());
        for (int id = 0; id < n; ++id) {
            const std::string shape = "Shape-" + kind.jenis + std::to_string(id);
            if (!has(shape + "-Stars") || !kind.shapes[static_cast<std::size_t>(id)]) continue;
            std::vector<std::string> missing;
            for (const std::string& stroke :
                 kind.shapes[static_cast<std::size_t>(id)]->StrokeNames())
                if (!has(shape + "-" + stroke)) missing.push_back(stroke);
            int next = id + 1;
            while (next < n && !kind.shapes[static_cast<std::size_t>(next)]) ++next;
            const bool nextLocked =
                next < n && intOf("Shape-" + kind.jenis + std::to_string(next) + "-isLocked") != 0;
            if (missing.empty() && !nextLocked) continue;
            ++found;
            t.problems.push_back(which + ": half a save: " + shape + " has stars but " +
                                 (missing.empty() ? "the next shape is locked"
                                                  : "no colour for " + missing.front()));
        }
    }
    return found;
}

// The store as it opens after a run; nullopt when it could not be read.
Values reopen(const std::string& store, const std::string& which, Totals& t) {
    engine::Recorder rec;
    engine::Log log(rec);
    auto prefs = Prefs::open(store, log);
    for (const auto& e : rec.ofType("log")) {
        ++t.storeWarnings;
        t.problems.push_back(which + ": the store opens with a warning: " + e.str("text"));
    }
    return prefs->all();
}

void check(const Values& stored, const Model& m, const std::string& which, Totals& t) {
    if (m.accepts(stored)) return;
    // Name the keys that differ from the durable state.
    for (const auto& [key, value] : m.durable) {
        auto it = stored.find(key);
        if (it != stored.end() && it->second == value) continue;
        bool inFrame = false;
        for (const json& c : m.tried)
            inFrame = inFrame || c.value("key", "") == key || c.value("kind", "") == "deleteAll";
        if (inFrame) continue;
        if (it == stored.end())
            ++t.lostKeys;
        else
            ++t.wrongValues;
        t.problems.push_back(which + ": key \"" + key + "\" " +
                             (it == stored.end() ? "is lost" : "holds another value"));
    }
    for (const auto& [key, value] : stored)
        if (!m.durable.count(key)) {
            bool inFrame = false;
            for (const json& c : m.tried) inFrame = inFrame || c.value("key", "") == key;
            if (inFrame) continue;
            ++t.wrongValues;
            t.problems.push_back(which + ": key \"" + key + "\" was never made");
        }
    ++t.wrongValues;
    t.problems.push_back(which + ": the store holds neither the state before the last save nor " +
                         "any state after one of its writes");
}

// The first write of a save of several keys: a finished shape's stars, the first start's
// best scores.
bool beginsASave(const json& c) {
    const std::string key = c.value("key", "");
    return !c.value("committed", false) && c.value("kind", "") == "set" &&
           ((key.starts_with("Shape-") && key.ends_with("-Stars")) ||
            key == "BestScoreLumoraJigsaw1");
}

void soakRun(const Options& o, int run, const std::string& store, const Kinds& kinds, Totals& t) {
    const std::uint64_t seed = o.seed + static_cast<std::uint64_t>(run);
    std::mt19937_64 rng(seed * 7919 + 17);
    // Of the runs with kills, one in five goes to the end, two are killed after a random number
    // of lines and two inside a shape's save, at one of its first writes.
    const int plan = o.kills ? std::array{0, 1, 1, 2, 2}[rng() % 5] : 0;
    const long killAfter =
        plan == 1 ? 1 + static_cast<long>(rng() % static_cast<std::uint64_t>(o.steps / 2 + 1)) : -1;
    const bool aimed = plan == 2;
    // The save's write to kill at: its stars, an unlock or a first colour (every shape's save
    // has two writes at least).
    const int aimAt = static_cast<int>(rng() % 3);
    const std::string which = describe(run, seed);

    Model model;
    model.durable = reopen(store, which, t);

    int fds[2], acks[2];
    if (::pipe(fds) != 0 || ::pipe(acks) != 0) {
        std::perror("pipe");
        std::exit(2);
    }
    std::cout.flush();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        ::close(acks[1]);
        std::exit(runChild(store, seed, o.steps, aimed, fds[1], acks[0]));
    }
    ::close(fds[1]);
    ::close(acks[0]);

    bool killed = false, hung = false, inSave = false;
    long lines = 0, events = 0, steps = 0;
    int saveLine = -1;  // report lines seen of the save under way; -1 outside one
    std::string buffer;
    auto kill = [&](bool insideASave) {
        ::kill(pid, SIGKILL);
        killed = true;
        inSave = insideASave;
        if (insideASave) ++t.killsInASave;
    };
    for (;;) {
        pollfd p{fds[0], POLLIN, 0};
        const int r = ::poll(&p, 1, kHangMs);
        if (r == 0) {
            hung = true;
            ::kill(pid, SIGKILL);
            break;
        }
        char buf[4096];
        const ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        buffer.append(buf, static_cast<std::size_t>(n));
        for (std::size_t nl; (nl = buffer.find('\n')) != std::string::npos;) {
            const json j = json::parse(buffer.substr(0, nl), nullptr, false);
            buffer.erase(0, nl + 1);
            ++lines;
            const std::string type = j.is_object() ? j.value("t", "") : "";
            if (type == "change") {
                model.line(j);
                if (j.value("committed", false)) ++t.committed;
                // A save's writes are reported as they are tried, then, once it has committed,
                // as committed: only a kill at a tried write lands inside it.
                const bool tried = !j.value("committed", false);
                if (beginsASave(j)) {
                    saveLine = 0;
                    if (j.value("key", "").starts_with("Shape-")) ++t.completions;
                } else if (saveLine >= 0 && tried) {
                    ++saveLine;
                }
                if (killed) continue;
                // The run waits at this write until it is let go: a kill now lands right here.
                if (aimed && tried && saveLine == aimAt &&
                    j.value("key", "").starts_with("Shape-")) {
                    ++t.aimedKills;
                    kill(true);
                } else if (lines == killAfter) {
                    kill(saveLine >= 0 && tried);
                } else {
                    const char go = 1;
                    if (::write(acks[1], &go, 1) != 1) {
                    }
                }
                continue;
            }
            if (type == "durable") {
                model.endOfFrame();
                saveLine = -1;
            } else if (type == "step") {
                ++steps;
                events = j.value("events", 0L);
            } else if (type == "done") {
                events = j.value("events", 0L);
            } else if (type == "scene") {
                t.scenes.insert(j.value("name", ""));
            } else if (type == "store-warning") {
                ++t.storeWarnings;
                t.problems.push_back(which + ": " + j.value("text", ""));
            }
            if (!killed && lines == killAfter) kill(false);
        }
    }
    ::close(fds[0]);
    ::close(acks[1]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ++t.runs;
    t.events += events;
    t.steps += steps;
    if (hung) {
        ++t.hangs;
        t.problems.push_back(which + ": no sign of life for " + std::to_string(kHangMs / 1000) +
                             " s");
    } else if (killed && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) {
        ++t.kills;
    } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        ++t.crashes;
        t.problems.push_back(which +
                             (WIFSIGNALED(status)
                                  ? ": died of signal " + std::to_string(WTERMSIG(status))
                                  : ": exited with status " + std::to_string(WEXITSTATUS(status))));
    } else if (killed) {
        ++t.kills;  // the kill came as it was ending on its own
    }
    if (!killed && !hung && fs::exists(store + "-wal"))
        t.problems.push_back(which + ": a run that ended on its own left its journal behind");
    if (!hung) {
        const Values stored = reopen(store, which, t);
        check(stored, model, which, t);
        t.halfStates += halfStates(stored, kinds, which, t);
    }
    if (o.verbose)
        std::cout << which << ": " << steps << " steps, " << events << " events"
                  << (killed ? inSave ? ", killed inside a save" : ", killed" : "") << '\n';
}

bool parse(int argc, char** argv, Options& o) {
    bool runsSet = false, stepsSet = false, longRun = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto number = [&](auto& into) {
            if (i + 1 >= argc) return false;
            try {
                into = static_cast<std::remove_reference_t<decltype(into)>>(std::stoull(argv[++i]));
            } catch (...) {
                return false;
            }
            return true;
        };
        if (a == "--runs") {
            if (!number(o.runs) || o.runs < 1) return false;
            runsSet = true;
        } else if (a == "--steps") {
            if (!number(o.steps) || o.steps < 1) return false;
            stepsSet = true;
        } else if (a == "--seed") {
            if (!number(o.seed)) return false;
        } else if (a == "--series") {
            if (!number(o.series) || o.series < 1) return false;
        } else if (a == "--min-kills-in-save") {
            if (!number(o.minKillsInSave)) return false;
        } else if (a == "--kills") {
            o.kills = true;
        } else if (a == "--long") {
            longRun = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else {
            return false;
        }
    }
    if (longRun) {
        o.kills = true;
        if (!runsSet) o.runs = 300;
        if (!stepsSet) o.steps = 400;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::cerr << "usage: lumora_soak [--runs N] [--steps N] [--seed S] [--series N] [--kills] "
                     "[--min-kills-in-save N] [--long] [--verbose]\n";
        return 2;
    }
    // A run that is killed while the soak writes to it must not take the soak along.
    ::signal(SIGPIPE, SIG_IGN);
    const auto start = std::chrono::steady_clock::now();
    engine::Recorder rec;
    engine::Log log(rec);
    const Kinds kinds(log);
    Totals t;
    const fs::path dir = fs::temp_directory_path() / ("lumora-soak-" + std::to_string(::getpid()));
    for (int run = 0; run < o.runs; ++run) {
        // Each series begins on a fresh store and keeps it from run to run.
        const fs::path series = dir / std::to_string(run / o.series);
        fs::create_directories(series);
        soakRun(o, run, (series / "prefs.sqlite3").string(), kinds, t);
        if ((run + 1) % o.series == 0 || run + 1 == o.runs) {
            std::error_code ec;
            fs::remove_all(series, ec);
        }
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (const auto& p : t.problems) std::cout << "lumora_soak: " << p << '\n';
    std::cout << "lumora_soak: " << t.runs << " runs in " << (o.runs + o.series - 1) / o.series
              << " series, " << t.steps << " steps, " << t.events << " events, " << t.completions
              << " shapes finished, " << t.committed << " changes, " << t.kills << " kills ("
              << t.killsInASave << " inside a save, " << t.aimedKills << " of them aimed), "
              << t.crashes << " crashes, " << t.hangs << " hangs, " << t.lostKeys << " lost keys, "
              << t.wrongValues << " wrong values, " << t.halfStates << " half states, "
              << t.storeWarnings << " store warnings; scenes:";
    for (const auto& s : t.scenes) std::cout << ' ' << s;
    std::cout << "; " << static_cast<int>(seconds) << " s\n";
    bool bad = t.crashes || t.hangs || t.lostKeys || t.wrongValues || t.halfStates ||
               t.storeWarnings || !t.problems.empty();
    if (t.killsInASave < o.minKillsInSave) {
        std::cout << "lumora_soak: only " << t.killsInASave << " kills landed inside a save, "
                  << o.minKillsInSave << " were asked for\n";
        bad = true;
    }
    return bad ? 1 : 0;
}
