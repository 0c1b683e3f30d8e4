// The blink reset, the back-key event, the sample logger and the two do-nothing helpers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/bind.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/ui/graphic.h"
#include "game/menus/blink.h"
#include "game/menus/dirty_util.h"
#include "game/menus/escape_event.h"
#include "game/menus/latihan.h"
#include "game/menus/os_cursor_manager.h"
#include "game/quiz/tebak_suara_quiz.h"
#include "tests/game/menus/menus_support.h"
#include "tests/support/scene_driver.h"

using testing_support::SceneDriver;
using Strings = std::vector<std::string>;

namespace {

// Records the handlers' calls in order.
struct Probe : engine::Component {
    std::vector<int> calls;
    void hit(int n) { calls.push_back(n); }
};

}  // namespace

// Two probes record which handlers ran. One press must run the whole list once, other keys must
// run none of it, and a handler bound to a destroyed component must not stop the handler after it.
TEST(SmallWidgets, TheBackKeyRaisesTheEscapeEventAndItsHandlersRunInOrder) {
    SceneDriver d(false);
    d.engine().scenes().define("Keys", [](engine::Engine& e) {
        auto* first = e.createObject("First")->addComponent<Probe>();
        auto* second = e.createObject("Second")->addComponent<Probe>();
        engine::GameObject* g = e.createObject("Holder");
        // First is bound on both sides of Second, so its own list must end as {1, 3}. That shows
        // one component can hold several handlers and that they run in the order given here.
        g->addComponent<lumora::EscapeEvent>()->escapeEvent = {engine::bind(first, &Probe::hit, 1),
                                                               engine::bind(second, &Probe::hit, 2),
                                                               engine::bind(first, &Probe::hit, 3)};
        g->addComponent<lumora::OSCursorManager>()->status = lumora::CursorStatus::DISABLED;
    });
    ASSERT_TRUE(d.boot("Keys"));
    d.frames(3);
    auto* first = d.component<Probe>("First");
    auto* second = d.component<Probe>("Second");
    // Three frames have passed without a key, so a call recorded here would mean the event fires
    // by itself.
    EXPECT_TRUE(first->calls.empty());
    d.key(engine::Key::Back);
    // Three frames follow the single press, yet each handler is expected once, so the key must not
    // raise the event again on later frames.
    d.frames(3);
    EXPECT_EQ(first->calls, (std::vector<int>{1, 3}));
    EXPECT_EQ(second->calls, (std::vector<int>{2}));
    d.key(engine::Key::Left);
    d.frames(1);
    EXPECT_EQ(second->calls.size(), 1u) << "only the back key";

    // A handler whose component is gone is skipped; the others still run.
    d.engine().destroy(&first->gameObject());
    // The frame lets the destruction finish before the key is pressed. From here on the test reads
    // nothing through first, because its component is gone.
    d.frames(1);
    d.key(engine::Key::Back);
    d.frames(1);
    // Second grows from {2} to {2, 2}: its handler sits between the two dead ones and still runs.
    EXPECT_EQ(second->calls, (std::vector<int>{2, 2}));
    // The helper has no result to compare. It is called before the warnings check, which also
    // covers the two skipped handlers.
    lumora::DirtyUtil::MarkSceneDirty();
    EXPECT_TRUE(d.warnings().empty());
}

TEST(SmallWidgets, LatihanWritesItsSampleOneCharacterALine) {
    SceneDriver d(false);
    d.engine().scenes().define("Sample", [](engine::Engine& e) {
        e.createObject("Latihan")->addComponent<lumora::Latihan>();
    });
    ASSERT_TRUE(d.boot("Sample"));
    d.frames(2);
    // The whole info log is compared, so a repeated character or another line at this level would
    // fail too.
    EXPECT_EQ(d.logLines("info"), (Strings{"L", "a", "t", "i", "h", "a", "n"}));
}

TEST(SmallWidgets, ResetBlinkReturnsTheAnimatorToIdle) {
    SceneDriver d(false);
    d.engine().scenes().define("Blinking", [](engine::Engine& e) {
        engine::GameObject* g = e.createObject("Picture");
        auto* anim = g->addComponent<engine::Animator>();
        auto ctl = std::make_shared<engine::AnimatorController>();
        ctl->states = {{"Idle", 0, false, {}}, {"Blink", 1, true, {}}};
        anim->controller = ctl;
        g->addComponent<lumora::Blink>()->BlinkAnim = anim;
        e.createObject("Bare")->addComponent<lumora::Blink>();  // no animator: nothing to do
    });
    ASSERT_TRUE(d.boot("Blinking"));
    auto* anim = d.component<engine::Animator>("Picture");
    anim->play("Blink");
    d.frames(5);
    // Blink is still the current state after five frames, so the Idle seen later comes from
    // resetBlink and not from the state running out.
    EXPECT_EQ(anim->currentState(), "Blink");
    d.component<lumora::Blink>("Picture")->resetBlink();
    // There is no result to check here; the call has to return without touching the unset
    // BlinkAnim.
    d.component<lumora::Blink>("Bare")->resetBlink();
    d.frames(1);
    EXPECT_EQ(anim->currentState(), "Idle");
}

TEST(SmallWidgets, TheQuizTrayIsCalmAgainBeforeTheNextQuestionComes) {
    menus_test::Driver d;
    auto& clips = d.engine().service<engine::ClipLibrary>();
    for (const char* n : {"salah", "manakah"}) clips.define(n, {}, 1.0);
    ASSERT_TRUE(d.boot("GameTebakSuara1"));
    // The letter order must be filled before the frames of the next wait, in which the question is
    // set up from it.
    d.root().RandomGenerator(2);
    d.wait(3);
    auto* quiz = d.engine().findObjectOfType<lumora::TebakSuaraQuiz>();
    ASSERT_NE(quiz, nullptr);
    std::string wrong;
    // Takes the first card whose picture is not the right one. If klikObject0 holds the right
    // picture, klikObject1 is tapped.
    for (int i = 0; i < 4 && wrong.empty(); ++i) {
        const std::string name = "klikObject" + std::to_string(i);
        if (d.sprite(name) != quiz->jawabanBenar) wrong = name;
    }
    d.clearRecord();
    ASSERT_TRUE(d.tapObject(wrong));
    auto* blink = d.component<engine::Animator>("BlinkAnim");
    EXPECT_EQ(blink->currentState(), "Blink");
    // The blink must be over 0.95 seconds after the tap, while the same question is still on
    // screen.
    d.wait(0.95);
    EXPECT_EQ(blink->currentState(), "Idle");
    EXPECT_TRUE(d.scenesLoaded().empty()) << "still the same question";
}
