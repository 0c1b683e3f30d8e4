#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ads/banner_view.h"
#include "engine/audio/clip_library.h"
#include "engine/core/engine.h"
#include "engine/ui/graphic.h"
#include "game/core/root.h"
#include "layouts/common/persistent.h"
#include "tests/support/scene_driver.h"

// Shared by the menu tests: the game's real screens, with clips of known length so that what
// plays does not depend on whether the build generated the sounds.
namespace menus_test {

inline void defineClips(engine::Engine& e) {
    auto& lib = e.service<engine::ClipLibrary>();
    for (const char* id : {"menu", "menu2", "pilih permainan", "pilih permainan2", "pilih huruf",
                           "pilih huruf2", "pilih angka", "pilih angka2"})
        lib.define(id, {}, 2.0);
    lib.define("button", {}, 0.2);
    lib.define("music0", {}, 36.0);
    lib.define("music1", {}, 32.0);
}

// The scenes of the activities, until they exist: each comes back to the hub with the back
// key, as the activities do.
inline const std::vector<std::string>& activityScenes() {
    static const std::vector<std::string> names = {
        "Intro1",          "Intro2",          "PilihHuruf",  "PilihAngka",
        "GameTebakSuara1", "GameTebakSuara2", "GameJigsaw1", "GameJigsaw2"};
    return names;
}

struct BackToHub : engine::Component {
    void update() override { lumora::Root::instance->AndroidBackPress(2); }
};

inline void defineActivityStandIns(engine::Engine& e) {
    for (const std::string& name : activityScenes())
        e.scenes().define(name, [name](engine::Engine& en) {
            layouts::addPersistentObjects(en);
            en.createObject("In" + name)->addComponent<BackToHub>();
        });
}

class Driver : public testing_support::SceneDriver {
  public:
    explicit Driver(std::string prefsFile = {}) : SceneDriver(true, std::move(prefsFile)) {
        defineClips(engine());
    }
    // Boots a screen and runs its first frame.
    void open(const std::string& scene) {
        boot(scene);
        frames(1);
    }
    // A change of screen is done (the fade has uncovered the new one).
    void settle() { wait(1.8); }
    bool shown(const std::string& name) { return find(name) != nullptr; }
    std::string text(const std::string& name) {
        auto* t = component<engine::ui::Text>(name);
        return t ? t->text() : "<no text " + name + ">";
    }
    std::string sprite(const std::string& name) {
        auto* i = component<engine::ui::Image>(name);
        return i ? i->sprite() : "<no image " + name + ">";
    }
    int played(const std::string& clip) const {
        const auto s = sounds();
        return static_cast<int>(std::count(s.begin(), s.end(), clip));
    }
    lumora::Root& root() { return *lumora::Root::instance; }
    bool musicPlaying() { return root().musicPlayer()->isPlaying(); }
};

}  // namespace menus_test
