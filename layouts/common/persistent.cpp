/*
 * Builds the two long-lived objects: one holds the music source and the clips the game refers to
 * by field, the other a full-screen panel with the animator that fades it. Clips are fetched by id
 * while the root is built, so the clip library has to be filled first. The fade panel is left
 * inactive, and the fader is handed both the panel and its animator to run the change of screens.
 */
#include "layouts/common/persistent.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/ui/ui.h"
#include "game/core/root.h"
#include "game/core/scene_fader.h"
#include "layouts/common/assets.h"
#include "layouts/common/widgets.h"

namespace layouts {

namespace {

engine::AnimatorControllerPtr fadeController() {
    // Built on the first call and shared afterwards, so later screens adding their own copy reuse
    // the same states.
    static const engine::AnimatorControllerPtr c = [] {
        using engine::AnimProperty;
        using engine::AnimTrack;
        auto ctl = std::make_shared<engine::AnimatorController>();
        engine::AnimState idle{"Idle", 0, false, {}};
        engine::AnimState in{"FadeIn", 1.0f, false, {}};
        // The cover is complete after 0.8 s of a 1 s state, which leaves a short fully covered
        // stretch at its end.
        in.tracks.push_back(
            AnimTrack::tween(AnimProperty::Alpha, 0.f, 1.f, 0.8f, {}, engine::Ease::EaseInOut));
        // The new screen stays covered for its first frames, while its pictures are made.
        engine::AnimState out{"FadeOut", 0.7f, false, {}};
        // The fade waits 0.12 s and then takes 0.53 s, so it ends at 0.65 s, inside the state's
        // 0.7 s.
        out.tracks.push_back(AnimTrack::tween(AnimProperty::Alpha, 1.f, 0.f, 0.53f, {},
                                              engine::Ease::EaseInOut, 0.12f));
        // Idle stands first because an animator begins in its first state; it has no tracks, so
        // nothing fades until another state is played.
        ctl->states = {idle, in, out};
        return ctl;
    }();
    return c;
}

void addRoot(engine::Engine& e) {
    engine::GameObject* g = e.createObject("Root");
    auto* music = g->addComponent<engine::AudioSource>();
    music->loop = true;
    music->music = true;
    music->volume = 0.7f;
    music->clip = clip(e, "music0");  // the menu music that the first language choice starts
    auto* r = g->addComponent<lumora::Root>();
    r->musicClip = {clip(e, "music0"), clip(e, "music1")};
    // Clips are pushed in the order of the name list, so an index into the names is also the index
    // of the matching clip. The numbers below follow the same rule.
    for (const char* n : lumora::Root::letterNames()) r->namaHurufClip.push_back(clip(e, n));
    for (const char* n : lumora::Root::numberNames()) r->namaAngkaClip.push_back(clip(e, n));
    r->buttonClip = clip(e, "button");
    r->terpasangClip = clip(e, "terpasang");
    r->bintangClip = clip(e, "bintang");
    r->menuClip = clip(e, "menu");
    r->menu2Clip = clip(e, "menu2");
    r->pilihPermainanClip = clip(e, "pilih permainan");
    r->pilihPermainan2Clip = clip(e, "pilih permainan2");
    r->pilihHurufClip = clip(e, "pilih huruf");
    r->pilihHuruf2Clip = clip(e, "pilih huruf2");
    r->pilihAngkaClip = clip(e, "pilih angka");
    r->pilihAngka2Clip = clip(e, "pilih angka2");
    r->puzzleHurufClip = clip(e, "puzzle huruf");
    r->puzzleHuruf2Clip = clip(e, "puzzle huruf2");
    r->puzzleAngkaClip = clip(e, "puzzle angka");
    r->puzzleAngka2Clip = clip(e, "puzzle angka2");
    r->manakahClip = clip(e, "manakah");
    r->manakah2Clip = clip(e, "manakah2");
    r->salahClip = clip(e, "salah");
    r->komplitClip = clip(e, "komplit");
    r->pujian1Clip = clip(e, "pujian1");
    r->pujian2Clip = clip(e, "pujian2");
    r->pujian3Clip = clip(e, "pujian3");
    r->pujian4Clip = clip(e, "pujian4");
    r->pujianE1Clip = clip(e, "pujianE1");
    r->pujianE2Clip = clip(e, "pujianE2");
    r->pujianE3Clip = clip(e, "pujianE3");
    r->pujianE4Clip = clip(e, "pujianE4");
}

void addFader(engine::Engine& e) {
    // Its own canvas, drawn over every screen's.
    engine::GameObject* g = widgets::canvas(e, "SceneFader", 1000);
    auto* fader = g->addComponent<lumora::SceneFader>();
    engine::GameObject* panel = widgets::fill(e, g, "fadePanel");
    auto* img = panel->addComponent<engine::ui::Image>();
    // Alpha starts at 0 because FadeIn raises it from there; only the colour comes from the
    // palette.
    img->setColor({widgets::palette::sky.r, widgets::palette::sky.g, widgets::palette::sky.b, 0});
    img->setRaycastTarget(true);  // a tap during a change reaches nothing under it
    auto* anim = panel->addComponent<engine::Animator>();
    anim->controller = fadeController();
    // Keeps the fade running by real time, even where the game's own time is slowed or stopped.
    anim->unscaledTime = true;
    // An active panel would catch taps even while transparent, so it has to stay off between
    // fades.
    panel->setActive(false);
    // The fader gets direct references, so it can reach the panel while it is inactive.
    fader->fadePanel = panel;
    fader->fadeAnim = anim;
}

}  // namespace

void addPersistentObjects(engine::Engine& engine) {
    addRoot(engine);
    addFader(engine);
}

}  // namespace layouts
