/*
 * Leaves or restarts an activity by resetting the run in Root and handing the next scene to
 * SceneFader. Both persistent objects must be live before either function is called.
 */
#include "game/core/activity_exits.h"

#include "game/core/root.h"
#include "game/core/scene_fader.h"

namespace lumora {

void leaveActivityForHub() {
    Root& root = *Root::instance;
    root.playSfx("button");
    root.NormalizeVar();
    SceneFader::instance->LoadLevel("PilihPermainan");
    root.ChangeMusic(0);
}

void playActivityAgain(int randomKind, const char* scene) {
    Root& root = *Root::instance;
    root.RandomGenerator(randomKind);
    root.NormalizeVar();
    root.playSfx("button");
    SceneFader::instance->LoadLevel(scene);
}

}  // namespace lumora
