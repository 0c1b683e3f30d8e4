// lumora_soak: plays the game at random, as an impatient child would, across every screen:
// taps on buttons and anywhere, drags, back keys and pauses, seeded, with a fresh store per run.
// Each run is a child process; with --kills some runs are killed (SIGKILL) at a random moment,
// and the store must then hold every change the run had committed. Prints one summary line and
// exits 1 when a run crashed, hung, lost a committed key or left a store that opens with a
// warning.
//
//   lumora_soak [--runs N] [--steps N] [--seed S] [--kills] [--long] [--verbose]
//   --long: 300 runs of 400 steps with kills (unless --runs or --steps say otherwise)

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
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
    bool kills = false;
    bool verbose = false;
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

int runChild(const std::string& store, std::uint64_t seed, int steps, int fd) {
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
    prefs->setObserver([fd](const Prefs::Change& c, bool committed) {
        sendLine(fd, {{"t", "change"},
                      {"committed", committed},
                      {"kind", kindName(c.kind)},
                      {"key", c.key},
                      {"value", valueJson(c.value)}});
    });
    eng->setPreferences(std::move(prefs));
    eng->backend().attach(*eng);
    layouts::setupGame(*eng);

    std::mt19937_64 rng(seed);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<std::uint64_t>(n)); };
    const auto names = eng->scenes().names();
    const std::string first =
        names.empty() ? "Logo"
                      : names[static_cast<std::size_t>(pick(static_cast<int>(names.size())))];
    eng->bootScene(first);
    auto& input = eng->service<engine::Input>();
    auto frames = [&](int n) {
        for (int i = 0; i < n && !eng->quitRequested(); ++i) eng->step(kFrame);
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
        if (action < 45) {  // a tap, most often on a button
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
    int runs = 0, kills = 0, killsInAChange = 0, crashes = 0, hangs = 0, lostKeys = 0,
        wrongValues = 0, storeWarnings = 0;
    long events = 0, steps = 0, committed = 0;
    std::set<std::string> scenes;
    std::vector<std::string> problems;
};

// What the store must hold: every committed change, and for the one change that may have been
// under way at the kill, either its old or its new state.
struct Model {
    std::map<std::string, Prefs::Value> values;
    std::optional<json> pending;

    void apply(const json& c) {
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
    void line(const json& c) {
        if (c.value("committed", false)) {
            apply(c);
            pending.reset();
        } else {
            pending = c;
        }
    }
};

bool excused(const Model& m, const std::string& key, const std::optional<Prefs::Value>& found) {
    if (!m.pending) return false;
    const json& p = *m.pending;
    const std::string kind = p.value("kind", "");
    if (kind == "deleteAll") return !found;
    if (p.value("key", "") != key) return false;
    if (kind == "delete") return !found;
    return found && jsonValue(p["value"]) == found;
}

void check(const std::string& store, const Model& m, int run, std::uint64_t seed, Totals& t) {
    engine::Recorder rec;
    engine::Log log(rec);
    auto prefs = Prefs::open(store, log);
    for (const auto& e : rec.ofType("log")) {
        ++t.storeWarnings;
        t.problems.push_back("run " + std::to_string(run) + " (seed " + std::to_string(seed) +
                             "): the store opens with a warning: " + e.str("text"));
    }
    const auto stored = prefs->all();
    for (const auto& [key, value] : m.values) {
        auto it = stored.find(key);
        const std::optional<Prefs::Value> found =
            it == stored.end() ? std::nullopt : std::optional<Prefs::Value>(it->second);
        if (found == value || excused(m, key, found)) continue;
        if (!found)
            ++t.lostKeys;
        else
            ++t.wrongValues;
        t.problems.push_back("run " + std::to_string(run) + " (seed " + std::to_string(seed) +
                             "): key \"" + key + "\" " +
                             (found ? "holds another value" : "is lost"));
    }
    for (const auto& [key, value] : stored)
        if (!m.values.count(key) && !excused(m, key, value)) {
            ++t.wrongValues;
            t.problems.push_back("run " + std::to_string(run) + " (seed " + std::to_string(seed) +
                                 "): key \"" + key + "\" was never committed");
        }
}

void soakRun(const Options& o, int run, Totals& t) {
    const std::uint64_t seed = o.seed + static_cast<std::uint64_t>(run);
    std::mt19937_64 rng(seed * 7919 + 17);
    const fs::path dir = fs::temp_directory_path() /
                         ("lumora-soak-" + std::to_string(::getpid()) + "-" + std::to_string(run));
    fs::create_directories(dir);
    const std::string store = (dir / "prefs.sqlite3").string();
    // Some runs are killed after a random number of lines: between changes, or in one.
    const long killAfter =
        o.kills && rng() % 2 == 0
            ? 1 + static_cast<long>(rng() % static_cast<std::uint64_t>(o.steps / 2 + 1))
            : -1;

    int fds[2];
    if (::pipe(fds) != 0) {
        std::perror("pipe");
        std::exit(2);
    }
    std::cout.flush();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        std::exit(runChild(store, seed, o.steps, fds[1]));
    }
    ::close(fds[1]);

    Model model;
    bool killed = false, hung = false;
    long lines = 0, events = 0, steps = 0;
    std::string buffer;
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
            } else if (type == "step") {
                ++steps;
                events = j.value("events", 0L);
            } else if (type == "done") {
                events = j.value("events", 0L);
            } else if (type == "scene") {
                t.scenes.insert(j.value("name", ""));
            } else if (type == "store-warning") {
                ++t.storeWarnings;
                t.problems.push_back("run " + std::to_string(run) + " (seed " +
                                     std::to_string(seed) + "): " + j.value("text", ""));
            }
            if (!killed && lines == killAfter) {
                ::kill(pid, SIGKILL);
                killed = true;
                if (model.pending) ++t.killsInAChange;
            }
        }
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ++t.runs;
    t.events += events;
    t.steps += steps;
    const std::string which = "run " + std::to_string(run) + " (seed " + std::to_string(seed) + ")";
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
    if (!hung) check(store, model, run, seed, t);
    if (!killed && !hung && fs::exists(store + "-wal"))
        t.problems.push_back(which + ": a run that ended on its own left its journal behind");
    if (o.verbose)
        std::cout << which << ": " << steps << " steps, " << events << " events"
                  << (killed ? ", killed" : "") << '\n';
    std::error_code ec;
    fs::remove_all(dir, ec);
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
        std::cerr << "usage: lumora_soak [--runs N] [--steps N] [--seed S] [--kills] [--long] "
                     "[--verbose]\n";
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    Totals t;
    for (int run = 0; run < o.runs; ++run) soakRun(o, run, t);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (const auto& p : t.problems) std::cout << "lumora_soak: " << p << '\n';
    std::cout << "lumora_soak: " << t.runs << " runs, " << t.steps << " steps, " << t.events
              << " events, " << t.committed << " committed changes, " << t.kills << " kills ("
              << t.killsInAChange << " right after a change began), " << t.crashes << " crashes, "
              << t.hangs << " hangs, " << t.lostKeys << " lost keys, " << t.wrongValues
              << " wrong values, " << t.storeWarnings << " store warnings; scenes:";
    for (const auto& s : t.scenes) std::cout << ' ' << s;
    std::cout << "; " << static_cast<int>(seconds) << " s\n";
    const bool bad = t.crashes || t.hangs || t.lostKeys || t.wrongValues || t.storeWarnings ||
                     !t.problems.empty();
    return bad ? 1 : 0;
}
