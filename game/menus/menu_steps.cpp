/*
 * Holds the steps that several menu screens share, reaching Root and the fader through their
 * global instances. Where one of these is absent, a step gives up quietly or with a warning, so
 * callers need no checks of their own except on the pointer from root().
 */
#include "game/menus/menu_steps.h"

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "game/core/root.h"
#include "game/core/scene_fader.h"

namespace lumora::menu_steps {

Root* root(engine::Engine& engine) {
    Root* r = Root::instance.get();
    if (!r) engine.log().warning("No Root on this screen");
    return r;
}

void fadeTo(engine::Engine& engine, const std::string& scene) {
    if (SceneFader* fader = SceneFader::instance.get())
        fader->LoadLevel(scene);
    else
        engine.log().warning("No SceneFader to change to '" + scene + "'");
}

void discardShapeCatalogue(engine::Engine& engine) {
    Root* r = Root::instance.get();
    if (!r) return;
    if (engine::GameObject* catalogue = r->shapeManager.get()) engine.destroy(catalogue);
}

void stopTracingVoice(engine::Engine& engine) {
    engine::GameObject* sources = engine.find("AudioSources");
    if (!sources) return;
    const auto players = sources->getComponents<engine::AudioSource>();
    // The voice is the player at index 1, so an object with fewer than two players is left alone.
    if (players.size() > 1) players[1]->stop();
}

// Without a Root this ends after the warning, and the screen does not change.
void backToHub(engine::Engine& engine) {
    discardShapeCatalogue(engine);
    Root* r = root(engine);
    if (!r) return;
    r->playSfx("button");
    r->NormalizeVar();
    fadeTo(engine, "PilihPermainan");
    r->ChangeMusic(0);
}

}  // namespace lumora::menu_steps
