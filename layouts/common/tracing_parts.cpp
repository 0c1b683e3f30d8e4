/*
 * Supplies the parts that tracing screens assemble: pencil colours, animator controllers, sound
 * players, a click wrapper and a stand-by catalogue. The controllers are driven by parameters,
 * "Running" for dialogs and stars and "RunScale" for pencils, and reach their targets by child
 * name, so the screens must use the same names. Sound players and catalogue also deal with objects
 * that may already be alive from an earlier screen, through the `instance` pointers of their
 * classes.
 */
#include "layouts/common/tracing_parts.h"

#include <memory>

#include "engine/audio/audio_source.h"
#include "engine/core/bind.h"
#include "engine/core/engine.h"
#include "game/core/root.h"
#include "game/tracing/play/audio_sources.h"
#include "game/tracing/progress/shapes_manager.h"
#include "layouts/common/widgets.h"

namespace layouts::tracing_parts {

using engine::AnimProperty;
using engine::AnimState;
using engine::AnimTrack;
using engine::AnimTransition;
using engine::GameObject;
using engine::Vec3;
namespace palette = widgets::palette;

// Returns a reference to one static list, so callers may keep the reference but share the same
// colours.
const std::vector<engine::Color>& pencilColours() {
    static const std::vector<engine::Color> c = {
        {0.98f, 0.42f, 0.35f, 1},  // coral
        {0.16f, 0.55f, 0.95f, 1},  // blue
        {0.24f, 0.70f, 0.30f, 1},  // green
        {0.58f, 0.40f, 0.86f, 1},  // violet
        {1.00f, 0.58f, 0.10f, 1},  // orange
        {0.93f, 0.33f, 0.64f, 1},  // pink
    };
    return c;
}

// The keys are relative to `at`: with `at` = 0.5 the target is largest at 0.68 s and at rest at
// 0.8 s.
AnimTrack popIn(const std::string& target, float at) {
    return AnimTrack::keyed(AnimProperty::LocalScale, target,
                            {{at, Vec3{0.8f, 0.8f, 1}},
                             {at + 0.18f, Vec3{1.06f, 1.06f, 1}},
                             {at + 0.3f, Vec3{1, 1, 1}}});
}

// Makes a new controller on each call because the target's name is written into its tracks; the
// star and pencil controllers have fixed names and are built once.
engine::AnimatorControllerPtr runningController(const std::string& target, bool pop) {
    auto c = std::make_shared<engine::AnimatorController>();
    AnimState hidden{"Hidden", 0, false, {AnimTrack::setActive(false, 0, target)}};
    AnimState shown{"Shown", 0.3f, false, {AnimTrack::setActive(true, 0, target)}};
    // A panel pops for 0.3 s, exactly the length of the state. A shade fades in instead, and stops
    // at the palette's shade opacity of 0.55, not at 1, so the screen behind stays visible.
    if (pop)
        shown.tracks.push_back(popIn(target));
    else
        shown.tracks.push_back(
            AnimTrack::tween(AnimProperty::Alpha, 0.f, widgets::palette::shade.a, 0.25f, target));
    c->states = {hidden, shown};
    // "Running" serves both as a trigger that shows the target and as a bool whose false value
    // leads from Shown back to Hidden. Renaming it means changing both transitions and the code
    // that sets it.
    c->transitions = {AnimTransition::onTrigger("Running", "Shown"),
                      AnimTransition::onBool("Running", false, "Hidden", "Shown")};
    return c;
}

engine::AnimatorControllerPtr starController() {
    static const engine::AnimatorControllerPtr c = [] {
        auto ctl = std::make_shared<engine::AnimatorController>();
        AnimState hidden{"Hidden", 0, false, {AnimTrack::setActive(false, 0, "On")}};
        // Scale and opacity run together: the star is opaque after 0.2 s, just before it is
        // largest at 0.22 s, and settles at 0.38 s of the state's 0.4 s.
        AnimState in{"FadeIn", 0.4f, false, {AnimTrack::setActive(true, 0, "On")}};
        in.tracks.push_back(AnimTrack::keyed(
            AnimProperty::LocalScale, "On",
            {{0, Vec3{0.2f, 0.2f, 1}}, {0.22f, Vec3{1.25f, 1.25f, 1}}, {0.38f, Vec3{1, 1, 1}}}));
        in.tracks.push_back(AnimTrack::tween(AnimProperty::Alpha, 0.f, 1.f, 0.2f, "On"));
        ctl->states = {hidden, in};
        ctl->transitions = {AnimTransition::onTrigger("Running", "FadeIn"),
                            AnimTransition::onBool("Running", false, "Hidden", "FadeIn")};
        return engine::AnimatorControllerPtr(ctl);
    }();
    return c;
}

engine::AnimatorControllerPtr pencilController() {
    static const engine::AnimatorControllerPtr c = [] {
        auto ctl = std::make_shared<engine::AnimatorController>();
        AnimState idle{"Idle", 0.2f, false, {}};
        // White to white holds the tile at its plain colour, so the sunny tint goes at once when a
        // pencil is let go, while "Body" still takes 0.2 s to shrink.
        idle.tracks.push_back(
            AnimTrack::tween(AnimProperty::Color, palette::white, palette::white, 0.2f));
        idle.tracks.push_back(AnimTrack::tween(AnimProperty::LocalScale, Vec3{1.15f, 1.15f, 1},
                                               Vec3{1, 1, 1}, 0.2f, "Body"));
        // The scale starts where Idle ends, at 1, and Idle starts where this state ends, at 1.15.
        // A finished change therefore joins the next without a jump.
        AnimState selected{"Selected", 0.2f, false, {}};
        selected.tracks.push_back(
            AnimTrack::tween(AnimProperty::Color, palette::white, palette::sun, 0.2f));
        selected.tracks.push_back(AnimTrack::tween(AnimProperty::LocalScale, Vec3{1, 1, 1},
                                                   Vec3{1.15f, 1.15f, 1}, 0.2f, "Body"));
        ctl->states = {idle, selected};
        ctl->transitions = {AnimTransition::onBool("RunScale", true, "Selected"),
                            AnimTransition::onBool("RunScale", false, "Idle")};
        return engine::AnimatorControllerPtr(ctl);
    }();
    return c;
}

lumora::AudioSources* addAudioSources(engine::Engine& e) {
    GameObject* g = e.createObject("AudioSources");
    // Two players on one object, added in the index order that the header gives them, before the
    // component that uses them.
    g->addComponent<engine::AudioSource>()->volume = 1;
    g->addComponent<engine::AudioSource>()->volume = 1;
    auto* sources = g->addComponent<lumora::AudioSources>();
    sources->bubbleSFX = clip(e, "bubble");
    // When players from an earlier screen are alive, those are returned and not the ones just
    // made, so the result may belong to a different object than `g`.
    return lumora::AudioSources::instance ? lumora::AudioSources::instance.get() : sources;
}

std::function<void()> withBubble(lumora::AudioSources* sounds, std::function<void()> act) {
    // `act` is called without a check, so it must hold a function: calling an empty
    // `std::function` throws.
    return [bubble = engine::bind(sounds, &lumora::AudioSources::PlayBubbleSFX),
            act = std::move(act)] {
        bubble();
        act();
    };
}

// The template keeps the pointer `jenis`, not a copy of its text, so pass a string literal or
// another string that outlives the template. `shapes` is held by value.
engine::Template catalogueTemplate(const char* jenis, ShapeFiles shapes) {
    return {"ShapesManager", [jenis, shapes](engine::Engine& e, GameObject* parent) {
                GameObject* g = e.createObject("ShapesManager", parent);
                // The screen's own catalogue files its progress under its own kind.
                lumora::Root* root = lumora::Root::instance.get();
                // Tested before this template adds its own manager, so only a catalogue that was
                // there earlier keeps the root's kind from being replaced.
                if (!lumora::ShapesManager::instance && root) root->jenisMenulis = jenis;
                auto* m = g->addComponent<lumora::ShapesManager>();
                m->shapes = loadShapes(e, shapes);
                return g;
            }};
}

}  // namespace layouts::tracing_parts
