/*
 * Owns the two scenes, the services and the clock, and runs the game one step() at a time: time
 * and input, start, update, delayed calls, routines, late update, drawing, then freeing and scene
 * loads. Destroying is split in two: markDestroyed() runs the teardown hooks and sets flags at
 * once, freeDestroyed() releases the memory later, so pointers gathered for a frame hold until its
 * end. Loads asked for through loadScene() wait for the frame's end too. The counter changes_
 * decides whether a frame is drawn and helps to tell whether the loop is still moving.
 */
#include "engine/core/engine.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/app/settings.h"
#include "engine/prefs/preferences.h"

namespace engine {

// A null backend is replaced by a plain Backend, so the rest of the class calls backend_ without a
// check.
Engine::Engine(std::unique_ptr<Backend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<Backend>()),
      log_(recorder_),
      routines_(time_),
      delayedCalls_(time_),
      persistent_(std::make_unique<Scene>("Persistent")),
      active_(std::make_unique<Scene>("")),
      settings_(std::make_unique<Settings>()) {
    routines_.setLog(&log_);
    recorder_.setClock([this] { return time_.realSeconds; });
}

Engine::~Engine() {
    // Tear down in a defined order: routine frames may refer to their objects, so they go
    // before the objects are freed.
    for (Scene* s : {active_.get(), persistent_.get()})
        for (GameObject* r : s->roots()) markDestroyed(r);
    routines_.stopEverything();
    routines_.collect();
    freeDestroyed();
    active_.reset();
    persistent_.reset();
    services_.clear();
}

Preferences& Engine::prefs() {
    if (!prefs_) prefs_ = Preferences::openInMemory(log_);
    return *prefs_;
}
// Housekeeping for a loop that is about to wait. A visible game with a wait shorter than kIdleWork
// skips it; a hidden one does it whatever the wait.
void Engine::idle(double seconds) {
    if (seconds < kIdleWork && backend_->visible()) return;
    backend_->idle();
    if (prefs_) prefs_->checkpoint();
    heap_.releaseIfDue(time_.realSeconds);
}
void Engine::setPreferences(std::unique_ptr<Preferences> p) {
    prefs_ = std::move(p);
}
const Settings& Engine::settings() const {
    return *settings_;
}
void Engine::setSettings(const Settings& s) {
    *settings_ = s;
}

void Engine::setTimeScale(float s) {
    if (!std::isfinite(s) || s < 0) s = 0;
    time_.timeScale = s;
}

void Engine::setScreenSize(Vec2 s) {
    // Written as !(x >= 1) so that NaN fails as well; infinity passes that test and needs the
    // isfinite checks.
    if (!(s.x >= 1) || !(s.y >= 1) || !std::isfinite(s.x) || !std::isfinite(s.y)) {
        log_.warning("Ignored a screen size that is not at least 1 x 1");
        return;
    }
    if (s == screenSize_) return;
    screenSize_ = s;
    markChanged();
}

Due Engine::collectDue() const {
    Due d = requested_;
    delayedCalls_.nextDue(d);
    routines_.nextDue(d);
    return d;
}

bool Engine::moving() const {
    // The counter is compared with its value at the start of the last step, so a change made
    // during that step or since keeps the loop moving.
    return changes_ != changesBeforeStep_ || !pendingLoads_.empty() || collectDue().nextFrame;
}

double Engine::nextTimer() const {
    const Due d = collectDue();
    double wait = Due::kNever;
    // Game time is turned into real seconds: at time 10 and scale 0.5, a call due at 12 is 4
    // seconds away. At scale 0 it would not come due, so only real-time waits count.
    if (d.gameTime < Due::kNever && time_.timeScale > 0)
        wait = (d.gameTime - time_.time) / time_.timeScale;
    if (d.realTime < Due::kNever) wait = std::min(wait, d.realTime - time_.realSeconds);
    return std::max(wait, 0.0);
}

// A hook may create the first instance of another service (a click that plays the first
// sound), which re-sorts serviceOrder_: the hooks run over a copy, and a new service joins
// from the next hook on.
std::vector<Service*> Engine::servicesNow() const {
    return serviceOrder_;
}

void Engine::sortServices() {
    serviceOrder_.clear();
    for (auto& [k, s] : services_) serviceOrder_.push_back(s.get());
    std::stable_sort(serviceOrder_.begin(), serviceOrder_.end(),
                     [](Service* a, Service* b) { return a->order() < b->order(); });
}

// --- objects ---

GameObject* Engine::createObject(std::string name, GameObject* parent) {
    // A new child of a destroyed parent would be freed along with it; it becomes a root of the
    // active scene instead.
    if (parent && parent->destroyed()) parent = nullptr;
    auto obj = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = obj.get();
    if (parent) {
        raw->parent_ = parent;
        parent->children_.push_back(std::move(obj));
    } else {
        raw->scene_ = active_.get();
        active_->roots_.push_back(std::move(obj));
    }
    markChanged();
    return raw;
}

GameObject* Engine::instantiate(const Template& t, GameObject* parent) {
    if (!t.build) {
        log_.warning("Template '" + t.name + "' has no recipe");
        return nullptr;
    }
    // Components attached while the recipe runs are queued by onAttached(), so awake() sees the
    // finished tree and not a part of it.
    BuildScope scope(*this);
    return t.build(*this, parent);
}

void Engine::keepAcrossScenes(GameObject* obj) {
    if (!obj || obj->destroyed()) return;
    if (obj->parent()) {
        log_.warning("keepAcrossScenes only works for root objects: " + obj->name());
        return;
    }
    Scene* from = obj->scene_;
    if (from == persistent_.get()) return;
    auto& list = from->roots_;
    auto it = std::find_if(list.begin(), list.end(), [obj](auto& p) { return p.get() == obj; });
    if (it == list.end()) return;
    // Moved out first, so that erase() drops an empty pointer and not the object. The object's
    // address stays the same, and performLoad() tears down only the active scene's roots.
    persistent_->roots_.push_back(std::move(*it));
    list.erase(it);
    obj->scene_ = persistent_.get();
}

std::vector<GameObject*> Engine::allRoots() const {
    std::vector<GameObject*> out = persistent_->roots();
    auto a = active_->roots();
    out.insert(out.end(), a.begin(), a.end());
    return out;
}

namespace {

// Depth first, the object itself before its children. An inactive object hides its whole subtree
// from the search.
GameObject* findIn(GameObject* g, std::string_view name) {
    if (g->destroyed() || !g->activeSelf()) return nullptr;
    if (g->name() == name) return g;
    for (GameObject* c : g->children())
        if (GameObject* f = findIn(c, name)) return f;
    return nullptr;
}

void tagged(GameObject* g, std::string_view tag, std::vector<GameObject*>& out, bool first) {
    if (g->destroyed() || !g->activeSelf() || (first && !out.empty())) return;
    if (g->tag() == tag) out.push_back(g);
    for (GameObject* c : g->children()) tagged(c, tag, out, first);
}

}  // namespace

GameObject* Engine::find(std::string_view name) const {
    for (GameObject* r : allRoots())
        if (GameObject* f = findIn(r, name)) return f;
    return nullptr;
}

GameObject* Engine::findWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (GameObject* r : allRoots()) tagged(r, tag, out, true);
    return out.empty() ? nullptr : out.front();
}

std::vector<GameObject*> Engine::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (GameObject* r : allRoots()) tagged(r, tag, out, false);
    return out;
}

// --- lifecycle ---

void Engine::wake(Component* c) {
    if (c->destroyed_) return;
    if (!c->awoken_) {
        // Set before the hook, so a hook that leads back here does not run it twice.
        c->awoken_ = true;
        c->awake();
    }
    // Tested afresh, because awake() may have disabled, deactivated or destroyed the component.
    if (!c->destroyed_ && c->enabled_ && !c->enabledCalled_ &&
        c->gameObject_->activeInHierarchy()) {
        c->enabledCalled_ = true;
        c->onEnable();
    }
}

void Engine::onAttached(Component* c) {
    if (buildDepth_ > 0) {
        pendingAwake_.emplace_back(c);
        return;
    }
    if (c->gameObject_->activeInHierarchy()) wake(c);
}

void Engine::flushAwake() {
    // Waking may queue further components, so the queue is swapped out and the loop runs until
    // none are left.
    while (!pendingAwake_.empty()) {
        std::vector<Ref<Component>> batch;
        batch.swap(pendingAwake_);
        for (auto& ref : batch)
            if (Component* c = ref.get())
                if (c->gameObject_->activeInHierarchy()) wake(c);
    }
}

void Engine::onActivated(GameObject* obj) {
    if (buildDepth_ > 0) return;  // the build's end wakes what is active then
    // Gathered before any hook runs, since a hook may attach, destroy or deactivate; each
    // component is therefore looked up and tested again before it is woken.
    std::vector<Ref<Component>> comps;
    auto gather = [&comps](auto& self, GameObject* g) -> void {
        if (!g->activeSelf() || g->destroyed()) return;
        for (auto& c : g->components_) comps.emplace_back(c.get());
        for (auto& ch : g->children_) self(self, ch.get());
    };
    gather(gather, obj);
    for (auto& ref : comps)
        if (Component* c = ref.get())
            if (c->gameObject_->activeInHierarchy()) wake(c);
}

void Engine::onDeactivated(GameObject* obj) {
    std::vector<Ref<Component>> comps;
    auto gather = [&comps](auto& self, GameObject* g) -> void {
        // Unlike onActivated(), this goes into inactive children too; enabledCalled_ below picks
        // out the components that still owe an onDisable().
        if (g->destroyed()) return;
        for (auto& c : g->components_) comps.emplace_back(c.get());
        for (auto& ch : g->children_) self(self, ch.get());
    };
    gather(gather, obj);
    for (auto& ref : comps)
        if (Component* c = ref.get())
            if (c->enabledCalled_ && !c->gameObject_->activeInHierarchy()) {
                c->enabledCalled_ = false;
                c->onDisable();
            }
}

void Engine::markDestroyed(GameObject* obj) {
    if (obj->destroyed_) return;
    // Children first would leave a parent looking alive to its children's onDestroy; the
    // whole subtree is taken out of the game before any teardown call runs.
    std::vector<GameObject*> subtree;
    auto gather = [&subtree](auto& self, GameObject* g) -> void {
        if (g->destroyed_) return;
        subtree.push_back(g);
        for (auto& ch : g->children_) self(self, ch.get());
    };
    gather(gather, obj);
    std::vector<Component*> calls;
    for (GameObject* g : subtree) {
        g->destroyed_ = true;
        for (auto& c : g->components_)
            if (!c->destroyed_) calls.push_back(c.get());
    }
    // onDisable() comes before onDestroy(), and a component that was never woken gets neither. The
    // memory stays until freeDestroyed(), so a hook can still reach the other objects of the
    // subtree.
    for (Component* c : calls) {
        c->destroyed_ = true;
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            c->onDisable();
        }
        if (c->awoken_) c->onDestroy();
        c->markDead();
    }
    for (GameObject* g : subtree) g->markDead();
    anyDestroyed_ = true;
    markChanged();
}

void Engine::destroy(GameObject* obj) {
    if (!obj || obj->destroyed_) return;
    markDestroyed(obj);
}

void Engine::destroy(Component* c) {
    if (!c || c->destroyed_) return;
    // The object keeps its own pointer to its transform, which would be left dangling.
    if (c == c->gameObject_->transform_) {
        log_.warning("A transform cannot be destroyed apart from its object: " +
                     c->gameObject_->name());
        return;
    }
    c->destroyed_ = true;
    if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->onDisable();
    }
    if (c->awoken_) c->onDestroy();
    c->markDead();
    anyDestroyed_ = true;
    markChanged();
}

void Engine::freeDestroyed() {
    if (!anyDestroyed_) return;
    anyDestroyed_ = false;
    auto sweep = [](auto& self, std::vector<std::unique_ptr<GameObject>>& list) -> void {
        // A destroyed object takes its children with it, since markDestroyed() has marked them
        // too, so only survivors are searched further.
        std::erase_if(list, [](const auto& g) { return g->destroyed_; });
        for (auto& g : list) {
            std::erase_if(g->components_, [](const auto& c) { return c->destroyed_; });
            self(self, g->children_);
        }
    };
    // Freed objects go out of scope only after both scenes are swept, so destructors never
    // see a half-swept tree.
    sweep(sweep, persistent_->roots_);
    sweep(sweep, active_->roots_);
}

// --- scenes ---

bool Engine::bootScene(const std::string& name) {
    if (!registry_.has(name)) {
        log_.warning("Scene '" + name + "' couldn't be loaded because it has not been defined");
        return false;
    }
    // Inside a frame the old scene is still being walked: load at the frame's end instead.
    if (inFrame_) return loadScene(name);
    booting_ = true;
    performLoad(name);
    booting_ = false;
    return true;
}

bool Engine::loadScene(const std::string& name) {
    if (!registry_.has(name)) {
        log_.warning("Scene '" + name + "' couldn't be loaded because it has not been defined");
        return false;
    }
    // Always at the end of a frame: the caller's own object may belong to the old scene.
    pendingLoads_.push_back(name);
    // Queued, not yet loaded: the old scene stays active until a step() ends.
    return true;
}

void Engine::performLoad(const std::string& name) {
    const SceneRegistry::Build* build = registry_.find(name);
    if (!build) return;
    // Only the active scene is torn down; persistent objects live on. The teardown hooks run while
    // the old scene is still in place, before it is replaced below.
    for (GameObject* r : active_->roots()) markDestroyed(r);
    routines_.collect();  // frames first: they may still refer to their objects
    freeDestroyed();
    active_ = std::make_unique<Scene>(name);
    ++sceneLoads_;
    {
        BuildScope scope(*this);
        (*build)(*this);
    }
    routines_.collect();
    freeDestroyed();
    for (Service* s : servicesNow()) s->sceneLoaded();
    markChanged();
    recorder_.record("scene", {{"name", name}});
}

// --- frame ---

void Engine::collectLive(GameObject* obj, std::vector<Component*>& out) {
    // Stopping at an inactive object leaves out its descendants as well, whatever their own flags
    // say.
    if (obj->destroyed_ || !obj->active_) return;
    for (auto& c : obj->components_)
        if (c->enabled_ && !c->destroyed_ && c->awoken_) out.push_back(c.get());
    for (auto& ch : obj->children_) collectLive(ch.get(), out);
}

void Engine::step(double realDt, double maxDelta) {
    if (!std::isfinite(realDt) || realDt < 0) realDt = 0;
    const double frameDt =
        std::isfinite(maxDelta) && maxDelta >= 0 ? std::min(realDt, maxDelta) : realDt;
    inFrame_ = true;
    changesBeforeStep_ = changes_;
    requested_ = Due{};

    // 1. time and input
    time_.frameCount += 1;
    time_.unscaledDeltaTime = static_cast<float>(frameDt);
    time_.deltaTime = static_cast<float>(frameDt * time_.timeScale);
    time_.realSeconds += realDt;
    // Game time takes the full real step, not the capped one: after a stall of 0.5 s with maxDelta
    // 0.1, deltaTime is 0.1 at scale 1 while time moves on by 0.5, and delayed calls catch up.
    time_.time += realDt * time_.timeScale;
    time_.averageDelta = time_.frameCount == 1 ? time_.deltaTime
                                               : time_.averageDelta * 0.8f + time_.deltaTime * 0.2f;
    backend_->beginFrame(*this);
    for (Service* s : servicesNow()) s->beginFrame();

    // 2. start, 3. update
    live_.clear();
    for (auto& r : persistent_->roots_) collectLive(r.get(), live_);
    for (auto& r : active_->roots_) collectLive(r.get(), live_);
    // Start runs for every component that is live now before any update of this frame.
    const std::vector<Component*>& frameList = live_;  // only filled here, once a frame
    // The raw pointers hold all frame, as destroyed components are freed only after the last pass;
    // isLive() before each call skips them. Components attached meanwhile join in the next frame.
    for (Component* c : frameList)
        if (!c->started_ && c->isLive()) {
            c->started_ = true;
            c->start();
        }
    for (Component* c : frameList)
        if (c->started_ && c->isLive()) c->update();

    // 4. delayed calls, then routines
    delayedCalls_.tick();
    routines_.tick();

    // 5. late update, then the advancing engine components
    for (Component* c : frameList)
        if (c->started_ && c->isLive()) c->lateUpdate();
    // One full pass for each phase, so every animator has advanced before the first scroll view
    // does, and layouts see the result of both.
    for (int phase = 1; phase <= 4; ++phase)
        for (Component* c : frameList)
            if (static_cast<int>(c->advancePhase()) == phase && c->isLive()) c->advance();
    for (Service* s : servicesNow()) s->afterAdvance();

    // 6. draw, when anything changed since the last drawn frame and there is a screen to see
    if (changes_ != presentedChanges_ && backend_->visible()) {
        // Noted before drawing, so a change marked while presenting still differs and is drawn by
        // a later frame. While hidden the number is left alone, and the first visible frame draws
        // what was missed.
        presentedChanges_ = changes_;
        ++presents_;
        backend_->present(*this);
    }
    for (Service* s : servicesNow()) s->endFrame();

    // 7. free and load
    inFrame_ = false;
    routines_.collect();
    freeDestroyed();
    std::vector<std::string> loads;
    // Swapped out, so a load asked for while a scene is being built waits for the end of the next
    // step. Several names are loaded in turn, and the last one stays.
    loads.swap(pendingLoads_);
    for (const auto& name : loads) performLoad(name);
}

// Only the work stops: the objects stay, and owners in the persistent scene keep their routines
// and calls.
void Engine::stopSceneWork() {
    const Scene* screen = active_.get();
    auto onScreen = [screen](const Component& c) { return c.gameObject().scene() == screen; };
    routines_.stopIf(onScreen);
    delayedCalls_.cancelIf(onScreen);
}

// --- application ---

void Engine::quit() {
    if (quit_) return;
    quit_ = true;
    recorder_.record("quit");
    backend_->quit();
}

void Engine::openUrl(const std::string& url) {
    recorder_.record("url", {{"url", url}});
    backend_->openUrl(url);
}

}  // namespace engine
