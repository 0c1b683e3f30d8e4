/*
 * Puts an engine on a headless backend and steps it by hand, so a test decides when time passes.
 * Input is queued and needs a later frame, which the tap methods run themselves while press and
 * move leave it to the caller. Results are read back from the engine's recorder, filtered by event
 * type. The temporary paths used here and by the folder class come from one helper.
 */
#include "tests/support/scene_driver.h"

#include <cmath>
#include <random>

#include "layouts/layouts.h"

namespace testing_support {

namespace {

// Only makes up a name from two random draws, so that tests running side by side get different
// paths; creating the file or folder is left to the caller.
std::filesystem::path uniqueTempPath(const std::string& stem) {
    std::random_device rd;
    return std::filesystem::temp_directory_path() /
           (stem + "-" + std::to_string(rd()) + "-" + std::to_string(rd()));
}

}  // namespace

TempDir::TempDir() : path_(uniqueTempPath("lumora-test")) {
    std::filesystem::create_directories(path_);
}

// The error_code overload keeps a failed removal from throwing out of a destructor.
TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

SceneDriver::SceneDriver(bool setupGame, std::string prefsFile) : prefsFile_(std::move(prefsFile)) {
    auto backend = std::make_unique<engine::HeadlessBackend>();
    // The plain pointer is taken before ownership moves to the engine, and is valid as long as the
    // engine lives.
    backend_ = backend.get();
    engine_ = std::make_unique<engine::Engine>(std::move(backend));
    // A fixed seed makes the engine's random draws start the same in each run.
    engine_->random().seed(12345);
    if (prefsFile_.empty()) {
        prefsFile_ = uniqueTempPath("lumora-prefs").string() + ".sqlite3";
        ownsPrefsFile_ = true;
    }
    engine_->setPreferences(engine::Preferences::open(prefsFile_, engine_->log()));
    if (setupGame) layouts::setupGame(*engine_);
}

SceneDriver::~SceneDriver() {
    // The engine was given the store, so it goes before the files are removed; left to member
    // destruction it would outlive this body.
    engine_.reset();
    if (ownsPrefsFile_) {
        std::error_code ec;
        // SQLite may keep a write-ahead log and its shared memory file beside the database; a
        // missing one is no error.
        for (const char* suffix : {"", "-wal", "-shm"})
            std::filesystem::remove(prefsFile_ + suffix, ec);
    }
}

void SceneDriver::frames(int n, double dt) {
    for (int i = 0; i < n; ++i) engine_->step(dt);
}

void SceneDriver::wait(double seconds, double dt) {
    // Rounded, since the quotient can fall just below a whole number: 2.5 seconds at 1/60 are 150
    // frames.
    frames(static_cast<int>(std::lround(seconds / dt)), dt);
}

void SceneDriver::tap(engine::Vec2 p) {
    press(p);
    // The frame between lets the engine step with the pointer down before the release is queued.
    frames(1);
    release();
    frames(1);
}

engine::Vec2 SceneDriver::centreOf(const std::string& name) {
    engine::GameObject* g = find(name);
    // The point (-1,-1) stands for a missing object; the methods below look the object up first
    // and so do not send it.
    return g ? g->transform().screenCenter() : engine::Vec2{-1, -1};
}

bool SceneDriver::tapObject(const std::string& name) {
    if (!find(name)) return false;
    tap(centreOf(name));
    return true;
}

bool SceneDriver::pressObject(const std::string& name) {
    if (!find(name)) return false;
    press(centreOf(name));
    return true;
}

bool SceneDriver::moveObject(const std::string& name) {
    if (!find(name)) return false;
    move(centreOf(name));
    return true;
}

std::vector<std::string> SceneDriver::logLines(const std::string& level) const {
    std::vector<std::string> out;
    for (const auto& e : engine_->recorder().ofType("log"))
        if (level.empty() || e.str("level") == level) out.push_back(e.str("text"));
    return out;
}

bool SceneDriver::logged(const std::string& text) const {
    for (const auto& l : logLines())
        if (l == text) return true;
    return false;
}

std::vector<std::string> SceneDriver::sounds(const std::string& action) const {
    std::vector<std::string> out;
    for (const auto& e : engine_->recorder().ofType("sound"))
        if (action.empty() || e.str("action") == action) out.push_back(e.str("clip"));
    return out;
}

std::vector<std::string> SceneDriver::scenesLoaded() const {
    std::vector<std::string> out;
    for (const auto& e : engine_->recorder().ofType("scene")) out.push_back(e.str("name"));
    return out;
}

}  // namespace testing_support
