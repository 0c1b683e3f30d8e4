// Leaving a screen stays left, and what covers the screen takes the back key: played from the
// real hub through the real screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ads/ads_service.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/clip_library.h"
#include "engine/core/engine.h"
#include "engine/ui/ui.h"
#include "game/core/root.h"
#include "game/core/scene_fader.h"
#include "game/quiz/tebak_suara_quiz.h"
#include "tests/support/scene_driver.h"

using lumora::Root;
using lumora::SceneFader;
using testing_support::SceneDriver;
using Strings = std::vector<std::string>;

namespace {

// Starts each test on the hub with one driver that lives through all the test's cases, so in a
// loop the next case begins wherever the last one left the app.
struct LeavingTest : ::testing::Test {
    SceneDriver d;

    // Without generated sounds every clip still plays, for one second.
    void SetUp() override {
        auto& clips = d.engine().service<engine::ClipLibrary>();
        Strings names = {"music0", "music1", "button", "salah", "manakah", "pilih permainan"};
        for (int i = 1; i <= 4; ++i) names.push_back("pujian" + std::to_string(i));
        names.insert(names.end(), Root::letterNames().begin(), Root::letterNames().end());
        names.insert(names.end(), Root::numberNames().begin(), Root::numberNames().end());
        for (const std::string& n : names)
            if (!clips.has(n)) clips.define(n, {}, 1.0);
        ASSERT_TRUE(d.boot("PilihPermainan"));
        Root::instance->noBahasa = 1;
        d.frames(2);
    }
    // The panel stays active until the fade is wholly over, even on the frame where it is already
    // clear, so this turns false a little after the screen can be seen.
    bool fading() { return SceneFader::instance->fadePanel->activeSelf(); }
    void waitForFade() {
        ASSERT_TRUE(d.waitUntil([&] { return !fading(); }, 3));
    }
    // From the hub into an activity, as a child: its button, then the fade.
    void enter(const std::string& button, const std::string& scene) {
        // The scene's name changes while the panel still covers the screen, so the name alone is
        // not enough: the fade must end too before a test taps or presses a key.
        ASSERT_TRUE(d.tapObject(button));
        ASSERT_TRUE(d.waitUntil([&] { return d.sceneName() == scene; }, 3));
        waitForFade();
    }
    // Gives an empty string when there is no player, when it is stopped or when it has no clip, so
    // comparing with a name also checks that the music is really playing.
    std::string music() {
        auto* m = Root::instance->musicPlayer();
        return m && m->isPlaying() && m->clip ? m->clip->name : "";
    }
    // The card that answers the question rightly or wrongly.
    std::string card(bool right) {
        auto* quiz = d.engine().findObjectOfType<lumora::TebakSuaraQuiz>();
        for (int i = 0; i < 4; ++i) {
            const std::string name = "klikObject" + std::to_string(i);
            // Takes the first card whose match with the answer's picture equals what was asked. If
            // klikObject0 alone shows the answer, card(true) gives klikObject0 and card(false)
            // gives klikObject1.
            if ((d.component<engine::ui::Image>(name)->sprite() == quiz->jawabanBenar) == right)
                return name;
        }
        return "";
    }
};

struct QuizCase {
    const char* button;
    const char* scene;
    bool right;    // the praise (1.3 s) or the blink (1 s) is running when the child leaves
    bool backKey;  // the back key, or the screen's back button
    double after;  // seconds after the answer
};

}  // namespace

TEST_F(LeavingTest, LeavingAQuizDuringThePraiseOrTheBlinkStaysOnTheHub) {
    // Each wait ends before the running effect does: 1.2 s falls just inside the 1.3 s praise, 0.9
    // s just inside the 1 s blink, and 0.0 leaves straight after the answer. Whatever follows the
    // effect is therefore still pending when the child goes.
    const QuizCase cases[] = {
        {"Suara1Button", "GameTebakSuara1", true, false, 0.5},
        {"Suara1Button", "GameTebakSuara1", true, true, 1.2},
        {"Suara1Button", "GameTebakSuara1", false, false, 0.9},
        {"Suara2Button", "GameTebakSuara2", false, true, 0.2},
        {"Suara2Button", "GameTebakSuara2", true, false, 0.0},
    };
    for (const QuizCase& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + (c.right ? " praise" : " blink") +
                     (c.backKey ? " back key " : " back button ") + std::to_string(c.after));
        enter(c.button, c.scene);
        ASSERT_TRUE(d.tapObject(card(c.right)));
        d.wait(c.after);
        // Forgets the loads made on the way in, so the list checked below holds what leaving
        // caused and nothing earlier.
        d.clearRecord();
        if (c.backKey)
            d.key(engine::Key::Back);
        else
            ASSERT_TRUE(d.tapObject("BackButton"));
        // Long enough for the praise or blink to run out after the hub has loaded; a step left
        // over from the quiz would show up as a second entry in the loaded scenes or as other
        // music.
        d.wait(4);
        EXPECT_EQ(d.scenesLoaded(), Strings{"PilihPermainan"});
        EXPECT_EQ(d.sceneName(), "PilihPermainan");
        EXPECT_EQ(music(), "music0");
        EXPECT_EQ(Root::instance->tingkat, 1);
    }
}

TEST_F(LeavingTest, TheBackKeyDoesNothingWhileTheFaderCoversTheScreen) {
    // The presses are spread over the whole change of screen, from just after the tap to shortly
    // before the panel goes off.
    for (const double after : {0.1, 0.9, 1.3, 1.65}) {
        SCOPED_TRACE(after);
        const int startsBefore = Root::instance->counterInterValue();
        ASSERT_TRUE(d.tapObject("Intro1Button"));
        d.wait(after);
        d.key(engine::Key::Back);
        d.wait(2.5);
        EXPECT_EQ(d.sceneName(), "Intro1");
        EXPECT_EQ(music(), "music1");
        // Exactly one more start is counted, so the ignored key neither cancelled the entry nor
        // made it happen twice.
        EXPECT_EQ(Root::instance->counterInterValue(), startsBefore + 1);
        // Once the screen is uncovered the key works again.
        d.key(engine::Key::Back);
        // This return also puts the next pass back on an uncovered hub, where its Intro1Button can
        // be tapped.
        ASSERT_TRUE(d.waitUntil([&] { return d.sceneName() == "PilihPermainan"; }, 3));
        waitForFade();
        EXPECT_EQ(music(), "music0");
    }
}

TEST_F(LeavingTest, TheBackKeyClosesAShownAdvertisementAndGoesNoFurther) {
    // Five activity starts, then back to the hub: the advertisement shows there.
    for (int i = 0; i < 5; ++i) {
        enter("Intro1Button", "Intro1");
        ASSERT_TRUE(d.tapObject("HomeButton"));
        ASSERT_TRUE(d.waitUntil([&] { return d.sceneName() == "PilihPermainan"; }, 3));
        waitForFade();
    }
    auto& ads = d.engine().service<engine::ads::AdsService>();
    ASSERT_TRUE(ads.showingInterstitial());
    // From here the record holds just what the key press brings about, both the advertisement's
    // actions and any scene loads.
    d.clearRecord();
    d.key(engine::Key::Back);
    d.frames(1);
    EXPECT_FALSE(ads.showingInterstitial());
    Strings actions;
    for (const auto& e : d.engine().recorder().ofType("ad")) actions.push_back(e.str("action"));
    EXPECT_NE(std::find(actions.begin(), actions.end(), "interstitial-closed"), actions.end());
    // Gives a scene change time to happen, so that an empty list of loads means the key went no
    // further than the advertisement.
    d.wait(2.5);
    EXPECT_EQ(d.sceneName(), "PilihPermainan");
    EXPECT_TRUE(d.scenesLoaded().empty());

    // With the advertisement gone, the hub's own back key leads to the menu.
    d.key(engine::Key::Back);
    EXPECT_TRUE(d.waitUntil([&] { return d.sceneName() == "Menu"; }, 3));
}

TEST_F(LeavingTest, AButtonWhoseControllerIsGoneDoesNothing) {
    struct Case {
        const char* scene;
        const char* controller;
        const char* button;
    };
    const Case cases[] = {
        {"Menu", "MenuController", "FirstFlag1Button"},
        {"PilihPermainan", "GamesController", "Suara1Button"},
        {"Credits", "CreditsController", "BackButton"},
        {"GameTebakSuara1", "TebakSuaraGameController", "BackButton"},
        {"GameTebakSuara1", "TebakSuaraGameController", "klikObject2"},
        {"Intro1", "IntroController", "NextButton"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " / " + c.button);
        // Booting anew for each case brings back the controller that the case before destroyed.
        ASSERT_TRUE(d.boot(c.scene));
        d.wait(2.5);
        ASSERT_NE(d.find(c.controller), nullptr);
        d.engine().destroy(d.find(c.controller));
        d.frames(1);  // freed
        d.clearRecord();
        // The tap itself must still land: the button is there and takes it, and what is checked is
        // that nothing follows.
        ASSERT_TRUE(d.tapObject(c.button));
        d.wait(2);
        EXPECT_TRUE(d.scenesLoaded().empty());
        EXPECT_EQ(d.sceneName(), c.scene);
    }
}
