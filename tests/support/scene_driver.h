#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/settings.h"
#include "engine/backends/headless/headless_backend.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/prefs/preferences.h"

namespace testing_support {

// Drives the game over the headless backend as the command line does, but from C++ with
// direct access to objects and components.
class SceneDriver {
  public:
    static constexpr double kFrame = 1.0 / 60.0;

    // prefsFile empty: a fresh store in a temporary file, removed with the driver.
    explicit SceneDriver(bool setupGame = true, std::string prefsFile = {});
    ~SceneDriver();

    engine::Engine& engine() { return *engine_; }
    engine::HeadlessBackend& backend() { return *backend_; }
    engine::Input& input() { return engine_->service<engine::Input>(); }
    engine::Preferences& prefs() { return engine_->prefs(); }
    const std::string& prefsFile() const { return prefsFile_; }

    bool boot(const std::string& scene) { return engine_->bootScene(scene); }
    void frames(int n, double dt = kFrame);
    void wait(double seconds, double dt = kFrame);
    // Runs frames until pred() holds or the limit of seconds passes; returns whether it held.
    template <class Pred>
    bool waitUntil(Pred pred, double limitSeconds = 10.0) {
        for (double t = 0; t < limitSeconds; t += kFrame) {
            if (pred()) return true;
            frames(1);
        }
        return pred();
    }

    void press(engine::Vec2 p) { input().queuePress(p); }
    void move(engine::Vec2 p) { input().queueMove(p); }
    void release() { input().queueRelease(); }
    void key(engine::Key k) { input().queueKey(k); }
    // Pointer down for one frame, then up for one frame.
    void tap(engine::Vec2 p);
    // Taps the screen centre of the active object of that name; false when there is none.
    bool tapObject(const std::string& name);
    bool pressObject(const std::string& name);
    bool moveObject(const std::string& name);
    engine::Vec2 centreOf(const std::string& name);

    engine::GameObject* find(const std::string& name) { return engine_->find(name); }
    template <class T>
    T* component(const std::string& objectName) {
        engine::GameObject* g = find(objectName);
        return g ? g->getComponent<T>() : nullptr;
    }

    // What happened, from the recorder.
    std::vector<std::string> logLines(const std::string& level = {}) const;
    bool logged(const std::string& text) const;
    std::vector<std::string> warnings() const { return logLines("warning"); }
    std::vector<std::string> sounds(const std::string& action = "play") const;
    std::vector<std::string> scenesLoaded() const;
    std::string sceneName() { return engine_->activeScene().name(); }
    void clearRecord() { engine_->recorder().clear(); }

  private:
    std::string prefsFile_;
    bool ownsPrefsFile_ = false;
    engine::HeadlessBackend* backend_ = nullptr;
    std::unique_ptr<engine::Engine> engine_;
};

// A fresh temporary folder for one test, removed with the object.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

}  // namespace testing_support
