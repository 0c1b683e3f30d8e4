/*
 * Runs Animator components frame by frame and checks the state they are in and what their tracks
 * do to scale, position, colour and active flags. The helpers build controllers, which are lists
 * of states with keyed tracks plus the transitions between them, and animated hangs one on a new
 * object. The tests then call setTrigger, setBool or play, and the effect shows only once a frame
 * has run. A frame lasts 1/60 s, and a state's first frame sits at time 0, so n further frames put
 * it at n/60 s. Calls are also checked through the recorder's "anim" records, and bad data through
 * the driver's warnings.
 */
#include "engine/anim/animator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ui/graphic.h"
#include "engine/ui/ui.h"
#include "tests/support/scene_driver.h"

using engine::Animator;
using engine::AnimatorController;
using engine::AnimProperty;
using engine::AnimState;
using engine::AnimTrack;
using engine::AnimTransition;
using engine::Color;
using engine::Ease;
using engine::GameObject;
using engine::Vec3;
using testing_support::SceneDriver;

namespace {

// A dialog that pops in on "On" and shrinks away on "Off", then rests.
std::shared_ptr<AnimatorController> dialogController() {
    auto c = std::make_shared<AnimatorController>();
    // A length of 0 lets a state last until its latest key, so "Off" ends at 0.2 s, when both of
    // its tracks are done. An empty path means the animated object itself; "Panel" is a child
    // below it.
    c->states = {
        {"Idle", 0, false, {}},
        {"On",
         0,
         false,
         {AnimTrack::tween(AnimProperty::LocalScale, Vec3{0.8f, 0.8f, 1}, Vec3{1, 1, 1}, 0.3f, "",
                           Ease::Linear),
          AnimTrack::setActive(true, 0, "Panel")}},
        {"Off",
         0,
         false,
         {AnimTrack::tween(AnimProperty::LocalScale, Vec3{1, 1, 1}, Vec3{0, 0, 1}, 0.2f, "",
                           Ease::Linear),
          AnimTrack::setActive(false, 0.2f, "Panel")}},
        {"Closed", 0, false, {}},
    };
    // The trigger transitions name no source state, so they can be taken from any state, even from
    // the one they lead to. "On" has no end transition and therefore rests at its last key.
    c->transitions = {
        AnimTransition::onTrigger("On", "On"),
        AnimTransition::onTrigger("Off", "Off"),
        AnimTransition::onEnd("Off", "Closed"),
    };
    return c;
}

// A button that pulses while its bool "Select" is true.
std::shared_ptr<AnimatorController> selectController() {
    auto c = std::make_shared<AnimatorController>();
    // The first and last keys are equal, so the loop wraps from 1 s to 0 without a jump in scale.
    AnimTrack pulse{"",
                    AnimProperty::LocalScale,
                    Ease::Linear,
                    {{0, Vec3{1, 1, 1}}, {0.5f, Vec3{1.2f, 1.2f, 1}}, {1, Vec3{1, 1, 1}}}};
    c->states = {{"Idle", 0, false, {}}, {"Select", 1, true, {pulse}}};
    // The last two arguments are the target and the source. Naming the source means a held bool
    // moves "Idle" to "Select" once and does not start "Select" again every frame.
    c->transitions = {AnimTransition::onBool("Select", true, "Select", "Idle"),
                      AnimTransition::onBool("Select", false, "Idle", "Select"),
                      AnimTransition::onTrigger("Select", "Select")};
    return c;
}

// Adds an inactive child "Panel", so that a track switching it on has a visible effect. The
// controller is set before the caller runs any frame, because the animator enters its first state
// in that frame.
Animator* animated(SceneDriver& d, const char* name, std::shared_ptr<const AnimatorController> c) {
    GameObject* g = d.engine().createObject(name);
    d.engine().createObject("Panel", g)->setActive(false);
    auto* a = g->addComponent<Animator>();
    a->controller = std::move(c);
    return a;
}

// One axis is enough, as the scale tweens here change x and y alike.
float scaleOf(Animator* a) {
    return a->transform().localScale().x;
}

}  // namespace

TEST(Animator, TriggersMoveThroughStatesWithTheirTweens) {
    SceneDriver d(false);
    Animator* a = animated(d, "ResetConfirmDialog", dialogController());
    GameObject* panel = a->gameObject().findChild("Panel");
    d.frames(1);
    EXPECT_EQ(a->currentState(), "Idle");

    // A bool and a trigger of the same name must not be mixed up: this call is recorded but must
    // not set off the "Off" transition.
    a->setBool("Off", false);
    a->setTrigger("On");
    d.frames(1);  // the state starts in the frame after the trigger, at its first key
    EXPECT_EQ(a->currentState(), "On");
    EXPECT_FLOAT_EQ(scaleOf(a), 0.8f);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(a->triggerSet("On"));  // used up by the transition
    d.frames(9);                        // 0.15 s: half way
    // Linear from 0.8 to 1 over 0.3 s: at 0.15 s that is 0.8 + 0.5 * 0.2 = 0.9.
    EXPECT_NEAR(scaleOf(a), 0.9f, 1e-4);
    d.frames(30);
    EXPECT_FLOAT_EQ(scaleOf(a), 1.0f);  // held at the last key
    EXPECT_TRUE(a->stateEnded());
    EXPECT_EQ(a->currentState(), "On");  // no end transition from "On"

    a->setTrigger("Off");
    d.frames(1);
    EXPECT_EQ(a->currentState(), "Off");
    d.frames(12);  // 0.2 s: the end, where the panel goes and the next state takes over
    EXPECT_EQ(a->currentState(), "Closed");
    // "Closed" has no tracks, so the values of the last keys of "Off" stay. Those keys must be
    // applied before the end transition leaves the state, or the scale would stop short of 0 and
    // the panel would remain.
    EXPECT_FLOAT_EQ(scaleOf(a), 0.0f);
    EXPECT_FALSE(panel->activeSelf());

    // A trigger set again while its state plays starts that state over.
    a->setTrigger("On");
    // Ten frames bring "On" to 0.15 s and a scale of 0.9, so reading 0.8 after the second trigger
    // proves a restart.
    d.frames(10);
    a->setTrigger("On");
    d.frames(1);
    EXPECT_FLOAT_EQ(scaleOf(a), 0.8f);

    std::vector<std::string> lines;
    // Only calls from outside are recorded; the move from "Off" to "Closed" at the end of the
    // state leaves no line.
    for (const auto& e : d.engine().recorder().ofType("anim")) {
        EXPECT_EQ(e.str("object"), "ResetConfirmDialog");
        // The value is joined to the name without a space, which is why the first expected line
        // reads "bool Offfalse".
        lines.push_back(e.str("action") + " " + e.str("name") +
                        (e.fields.contains("value") ? e.fields["value"].dump() : ""));
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"bool Offfalse", "trigger On", "trigger Off",
                                               "trigger On", "trigger On"}));
}

TEST(Animator, BoolsHoldAStateAndTriggersWaitForAStateThatTakesThem) {
    SceneDriver d(false);
    Animator* a = animated(d, "NextButton", selectController());
    EXPECT_FALSE(a->getBool("Select"));
    a->setBool("Select", true);
    EXPECT_TRUE(a->getBool("Select"));
    d.frames(1);  // the first state, and at once on to the state the bool asks for
    EXPECT_EQ(a->currentState(), "Select");
    // 30 frames are 0.5 s, the middle key, where the pulse is largest.
    d.frames(30);
    EXPECT_NEAR(scaleOf(a), 1.2f, 1e-4);
    d.frames(60);  // a looping state wraps, and holding the bool does not restart it
    EXPECT_EQ(a->currentState(), "Select");
    // 90 frames after the start make 1.5 s, which wraps at the length of 1 s to 0.5 s. A restart
    // by the held bool would give a smaller time.
    EXPECT_NEAR(a->stateTime(), 0.5f, 1e-4);
    EXPECT_NEAR(scaleOf(a), 1.2f, 1e-4);

    a->setBool("Select", false);
    d.frames(1);
    EXPECT_EQ(a->currentState(), "Idle");
    EXPECT_FALSE(a->getBool("Select"));

    // resetTrigger takes back a trigger no transition has used yet.
    a->setTrigger("Select");
    a->resetTrigger("Select");
    d.frames(2);
    EXPECT_EQ(a->currentState(), "Idle");
    // The bool was last set to false, so this move rests on the trigger transition alone.
    a->setTrigger("Select");
    d.frames(1);
    EXPECT_EQ(a->currentState(), "Select");
}

TEST(Animator, PlayedStatesFadeGraphicsAndShowChildren) {
    SceneDriver d(false);
    auto& e = d.engine();
    engine::ui::installUi(e);
    GameObject* canvas = engine::ui::createCanvas(e);
    GameObject* stars = engine::ui::createUiObject(e, "Bintang", canvas);
    for (const char* n : {"Star1", "Star2", "Star3"})
        engine::ui::createUiObject(e, n, stars)->setActive(false);
    GameObject* fade = engine::ui::createUiObject(e, "FadePanel", canvas);
    auto* image = fade->addComponent<engine::ui::Image>();
    // Three different colour values, so that a fade writing more than alpha would be noticed.
    image->setColor({0.2f, 0.4f, 0.6f, 0});

    auto starsC = std::make_shared<AnimatorController>();
    starsC->states = {{"Idle", 0, false, {}}};
    for (int n = 1; n <= 3; ++n) {
        // State n shows stars 1 to n, each 0.2 s after the one before: "Bintang3" switches them on
        // at 0, 0.2 and 0.4 s.
        AnimState s{"Bintang" + std::to_string(n), 0, false, {}};
        for (int k = 1; k <= n; ++k)
            s.tracks.push_back(
                AnimTrack::setActive(true, 0.2f * (k - 1), "Star" + std::to_string(k)));
        starsC->states.push_back(s);
    }
    auto* starAnim = stars->addComponent<Animator>();
    starAnim->controller = starsC;

    auto fadeC = std::make_shared<AnimatorController>();
    // "FadeOut" comes first and would be the starting state, so the play call before the first
    // frame has to win over it.
    fadeC->states = {
        {"FadeOut",
         0,
         false,
         {AnimTrack::tween(AnimProperty::Alpha, 1.0f, 0.0f, 0.7f, "", Ease::Linear)}},
        {"FadeIn",
         0,
         false,
         {AnimTrack::tween(AnimProperty::Alpha, 0.0f, 1.0f, 1.0f, "", Ease::Linear)}},
    };
    auto* fadeAnim = fade->addComponent<Animator>();
    fadeAnim->controller = fadeC;
    fadeAnim->unscaledTime = true;  // fades run in real time

    starAnim->play("Bintang2");
    fadeAnim->play("FadeIn");
    // Stops game time before the first frame, which separates the two animators: the stars run on
    // game time, the fade does not.
    e.setTimeScale(0);
    d.frames(1);
    // The key at time 0 is applied on entering the state, even while time stands still. find
    // passes over inactive objects, so these checks tell whether a star is shown.
    EXPECT_TRUE(e.find("Star1"));
    EXPECT_FALSE(e.find("Star2"));
    d.wait(0.5);  // real time passes for the fade, no game time for the stars
    EXPECT_FALSE(e.find("Star2"));
    EXPECT_NEAR(image->color().a, 0.5f, 0.02f);
    EXPECT_EQ(image->color().r, 0.2f);  // alpha alone changes
    e.setTimeScale(1);
    // Half a second of game time passes the key of "Star2" at 0.2 s. "Star3" has no track in
    // "Bintang2" and stays hidden, while the fade reaches its full 1 s.
    d.wait(0.5);
    EXPECT_TRUE(e.find("Star2"));
    EXPECT_FALSE(e.find("Star3"));
    EXPECT_NEAR(image->color().a, 1.0f, 1e-5);

    // Starting the same state again starts it from its beginning.
    fadeAnim->play("FadeIn");
    d.frames(1);
    EXPECT_FLOAT_EQ(image->color().a, 0.0f);
    EXPECT_TRUE(d.warnings().empty());
}

TEST(Animator, ADialogThatHidItselfShowsAgainWhenActivatedAndTriggered) {
    SceneDriver d(false);
    auto c = std::make_shared<AnimatorController>();
    c->states = {
        {"Idle", 0, false, {}},
        {"On",
         0,
         false,
         {AnimTrack::tween(AnimProperty::LocalScale, Vec3{0.8f, 0.8f, 1}, Vec3{1, 1, 1}, 0.3f)}},
        {"Off", 0, false, {AnimTrack::setActive(false, 0.2f)}},  // hides its own object
    };
    c->transitions = {AnimTransition::onTrigger("On", "On"),
                      AnimTransition::onTrigger("Off", "Off")};
    Animator* a = animated(d, "Dialog", c);
    // Taken straight from "Idle", since the transition asks for no source state.
    a->setTrigger("Off");
    d.wait(0.5);
    EXPECT_FALSE(a->gameObject().activeSelf());
    // The state is kept while the object is inactive, which is why the animator still stands at
    // the end of "Off" when it is shown again.
    EXPECT_EQ(a->currentState(), "Off");

    // Shown again: the ended "Off" must not hide it once more before "On" takes over.
    a->gameObject().setActive(true);
    a->setTrigger("On");
    d.frames(1);
    EXPECT_TRUE(a->gameObject().activeSelf());
    EXPECT_EQ(a->currentState(), "On");
    EXPECT_FLOAT_EQ(scaleOf(a), 0.8f);
}

TEST(Animator, ADisabledAnimatorTakesCallsButDoesNotMove) {
    SceneDriver d(false);
    Animator* a = animated(d, "Dialog", dialogController());
    d.frames(1);
    a->setEnabled(false);
    a->setTrigger("On");
    // Half a second is longer than the 0.3 s tween. Reading 0.8 after enabling therefore shows
    // that the trigger waited and that "On" began only then.
    d.frames(30);
    EXPECT_EQ(a->currentState(), "Idle");
    EXPECT_FLOAT_EQ(scaleOf(a), 1.0f);
    EXPECT_EQ(d.engine().recorder().ofType("anim").size(), 1u);  // the call was still recorded
    a->setEnabled(true);
    d.frames(1);
    EXPECT_EQ(a->currentState(), "On");
    EXPECT_FLOAT_EQ(scaleOf(a), 0.8f);
}

TEST(Animator, BadControllerDataWarnsOnceAndNeverCrashes) {
    SceneDriver d(false);
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    auto c = std::make_shared<AnimatorController>();
    // One state gathers the faults: a length and a key time that are not numbers, a track without
    // keys, two keys at the same time, a path that leads nowhere and a colour track on an object
    // with nothing to colour.
    c->states = {
        {"Odd",
         kNaN,
         false,
         {AnimTrack{"", AnimProperty::LocalScale, Ease::EaseInOut, {}},  // no keys
          AnimTrack{"",
                    AnimProperty::LocalPosition,
                    Ease::Linear,
                    {{kNaN, Vec3{1, 2, 3}}, {0.5f, Vec3{4, 5, 6}}, {0.5f, Vec3{7, 8, 9}}}},
          AnimTrack::tween(AnimProperty::Alpha, 0.0f, 1.0f, 0.5f, "Missing/Child"),
          AnimTrack::tween(AnimProperty::Color, Color::white(), Color::black(), 0.5f, "Panel")}},
    };
    c->transitions = {AnimTransition::onTrigger("Go", "Nowhere")};
    Animator* a = animated(d, "Odd", c);
    a->gameObject().findChild("Panel")->setActive(true);
    a->setTrigger("Go");
    // Called twice, yet the list below holds this warning once. An unknown name also leaves the
    // current state alone.
    a->play("NoSuchState");
    a->play("NoSuchState");
    // The bad tracks are met again in each of these 120 frames, so a warning that was not held
    // back would fill the list.
    d.frames(120);
    EXPECT_EQ(a->currentState(), "Odd");
    // Both later keys stand at 0.5 s; once that time is past, the last one in the list counts.
    EXPECT_EQ(a->transform().localPosition(), (Vec3{7, 8, 9}));

    // Without a controller there is no state to enter, so the name stays empty. Two calls and two
    // frames still give a single warning.
    Animator* bare = d.engine().createObject("Bare")->addComponent<Animator>();
    bare->play("FadeIn");
    bare->setTrigger("Blink");
    d.frames(2);
    EXPECT_TRUE(bare->currentState().empty());

    // The order of the warnings does not matter, but their number does: a repeated or additional
    // one fails the match.
    EXPECT_THAT(
        d.warnings(),
        testing::UnorderedElementsAre(
            "Animator on 'Odd' has no state 'NoSuchState'",
            "Animator on 'Odd': state 'Odd' animates 'Missing/Child', which is not below it",
            "Animator on 'Odd': 'Panel' has no picture or text to colour",
            "Animator on 'Odd' has no state 'Nowhere'", "Animator on 'Bare' has no controller"));
}
