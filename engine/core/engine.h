#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/backend.h"
#include "engine/core/delayed_calls.h"
#include "engine/core/game_object.h"
#include "engine/core/heap_release.h"
#include "engine/core/random.h"
#include "engine/core/recorder.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_registry.h"
#include "engine/core/service.h"
#include "engine/core/template.h"
#include "engine/core/time.h"

namespace engine {

class Preferences;
struct Settings;

class Engine {
  public:
    explicit Engine(std::unique_ptr<Backend> backend = nullptr);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // --- frame loop ---
    // Runs one frame of realDt unscaled seconds.
    void step(double realDt) { step(realDt, realDt); }
    // A frame after the loop slept: the clocks move on by realDt (timers keep real time),
    // while the frame's own delta time is at most maxDelta, so that what starts in it (a
    // burst of confetti, a button's pop) moves by one frame rather than by the whole sleep.
    void step(double realDt, double maxDelta);
    const Time& time() const { return time_; }
    void setTimeScale(float s);

    // --- pacing: a frame presents only what changed, and a still screen sleeps ---
    // Something on the screen may look different: the next frame presents. The engine's
    // components (pictures, texts, transforms, animators, effects, ...) call it themselves.
    void markChanged() { ++changes_; }
    std::uint64_t changes() const { return changes_; }
    // Asks for another frame at the display's next refresh, or once game (scaled) or real
    // time reaches t. A request holds for the wait after the frame that made it.
    void requestFrame() { requested_.nextFrame = true; }
    void requestFrameAtGameTime(double t) { requested_.atGameTime(t); }
    void requestFrameAtRealTime(double t) { requested_.atRealTime(t); }
    // Something moves: the last frame changed the picture, a routine or an animation waits
    // for the next frame, or a screen is to load. The next frame is due at the next refresh.
    bool moving() const;
    // Real seconds from now to the next timed wait (a delayed call, a routine's wait, a
    // requested time), 0 when one is already due; Due::kNever when there is none.
    double nextTimer() const;
    // 0 while moving, else nextTimer(): how long the game can sleep unless an event comes.
    double nextDue() const { return moving() ? 0 : nextTimer(); }
    // The loop is about to sleep for up to `seconds` (nothing moves, or nothing is seen): work
    // that must not delay a frame is done here, such as folding the store's journal in and
    // giving freed memory back.
    void idle(double seconds);
    // A sleep this long, or any while hidden, is long enough for that work.
    static constexpr double kIdleWork = 0.1;
    // Frames the backend was asked to present so far.
    std::int64_t presents() const { return presents_; }

    // --- scenes ---
    SceneRegistry& scenes() { return registry_; }
    // Builds the named scene at once, outside any frame (start-up and tests).
    bool bootScene(const std::string& name);
    // Replaces the current scene at the end of this frame; an unknown name only warns.
    bool loadScene(const std::string& name);
    Scene& activeScene() { return *active_; }
    Scene& persistentScene() { return *persistent_; }
    bool loadPending() const { return !pendingLoads_.empty(); }
    // Scenes built so far: a backend sees a new screen by this number changing.
    std::uint64_t sceneLoads() const { return sceneLoads_; }
    // Inside step(), between its start and the freeing of destroyed objects.
    bool inFrame() const { return inFrame_; }
    // The scene being built was asked for by bootScene (the first screen, or a test's), not
    // by a screen of the running game.
    bool booting() const { return booting_; }
    // The loaded screen is being left: every routine and delayed call of its components
    // stops, so nothing it had pending runs (or loads a screen) after it asked to go.
    void stopSceneWork();

    // --- objects ---
    GameObject* createObject(std::string name, GameObject* parent = nullptr);
    GameObject* instantiate(const Template& t, GameObject* parent = nullptr);
    void destroy(GameObject* obj);
    void destroy(Component* c);
    void keepAcrossScenes(GameObject* obj);
    // First active object of that name (persistent scene first, then depth-first).
    GameObject* find(std::string_view name) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    template <class T>
    T* findObjectOfType() const {
        for (GameObject* r : allRoots())
            if (auto* t = r->getComponentInChildren<T>()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> findObjectsOfType() const {
        std::vector<T*> out;
        for (GameObject* r : allRoots()) {
            auto v = r->getComponentsInChildren<T>();
            out.insert(out.end(), v.begin(), v.end());
        }
        return out;
    }
    std::vector<GameObject*> allRoots() const;  // persistent first

    // Awake calls of components added inside a build wait until the build ends, so that a
    // layout can set a component's fields before the component wakes.
    class BuildScope {
      public:
        explicit BuildScope(Engine& e) : e_(e) { ++e_.buildDepth_; }
        ~BuildScope() {
            if (--e_.buildDepth_ == 0) e_.flushAwake();
        }
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

      private:
        Engine& e_;
    };
    bool building() const { return buildDepth_ > 0; }

    // --- services ---
    RoutineScheduler& routines() { return routines_; }
    DelayedCalls& delayedCalls() { return delayedCalls_; }
    Random& random() { return random_; }
    Recorder& recorder() { return recorder_; }
    Log& log() { return log_; }
    Backend& backend() { return *backend_; }
    Preferences& prefs();
    void setPreferences(std::unique_ptr<Preferences> p);
    const Settings& settings() const;
    void setSettings(const Settings& s);

    template <class T>
    T& service() {
        auto it = services_.find(std::type_index(typeid(T)));
        if (it != services_.end()) return static_cast<T&>(*it->second);
        auto s = std::make_unique<T>(*this);
        T& ref = *s;
        services_.emplace(std::type_index(typeid(T)), std::move(s));
        sortServices();
        return ref;
    }
    template <class T>
    T* findService() const {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // --- screen ---
    // Window size in pixels; the root canvas and the camera follow it from the next frame.
    Vec2 screenSize() const { return screenSize_; }
    void setScreenSize(Vec2 s);

    // --- application ---
    void quit();
    bool quitRequested() const { return quit_; }
    void openUrl(const std::string& url);

  private:
    friend class GameObject;
    friend class Component;

    void onAttached(Component* c);
    void onActivated(GameObject* obj);
    void onDeactivated(GameObject* obj);
    void wake(Component* c);
    void flushAwake();
    void collectLive(GameObject* obj, std::vector<Component*>& out);
    void markDestroyed(GameObject* obj);
    void freeDestroyed();
    void performLoad(const std::string& name);
    void sortServices();
    std::vector<Service*> servicesNow() const;
    Due collectDue() const;

    std::unique_ptr<Backend> backend_;
    Time time_;
    Recorder recorder_;
    Log log_;
    Random random_;
    RoutineScheduler routines_;
    DelayedCalls delayedCalls_;
    SceneRegistry registry_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> active_;
    std::vector<std::string> pendingLoads_;
    std::unordered_map<std::type_index, std::unique_ptr<Service>> services_;
    std::vector<Service*> serviceOrder_;
    std::unique_ptr<Preferences> prefs_;
    std::unique_ptr<Settings> settings_;
    std::vector<Ref<Component>> pendingAwake_;
    std::vector<Component*> live_;  // reused each frame
    int buildDepth_ = 0;
    bool anyDestroyed_ = false;
    bool inFrame_ = false;
    bool booting_ = false;
    bool quit_ = false;
    Vec2 screenSize_{1280, 720};
    std::uint64_t changes_ = 0;
    std::uint64_t sceneLoads_ = 0;
    HeapRelease heap_;  // what was freed goes back to the system when the loop has time
    std::uint64_t changesBeforeStep_ = 0;  // at the start of the last frame
    std::uint64_t presentedChanges_ = 0;   // what the last presented frame showed
    std::int64_t presents_ = 0;
    Due requested_;
};

}  // namespace engine
