/*
 * Drives two item browsers through the engine as a player would and checks what they show, say and
 * log, and where the scroll strip goes. The parameterised cases run once on a 30-item screen and
 * once on an 11-item one; SetUp boots the scene and looks up the browser, the strip's snapper and
 * its ScrollRect. Item numbers count up from 0 while the strip's normalised position falls from 1
 * to 0. The driver's record is cleared before a step so that the list of sounds covers that step
 * alone. Two further cases pin single items of one screen each.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ads/banner_view.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/ui/ui.h"
#include "game/core/root.h"
#include "game/intro/intro2_controller.h"
#include "game/intro/intro_controller.h"
#include "game/intro/scroll_rect_snap.h"
#include "tests/support/scene_driver.h"

using engine::Vec2;
using engine::ui::Button;
using engine::ui::Image;
using engine::ui::ScrollRect;
using lumora::IntroBrowser;
using lumora::Root;
using lumora::ScrollRectSnap;
using testing_support::SceneDriver;

namespace {

// One run of the suite: the scene to boot, the object carrying the browser, and the number of
// items. The helpers also use items == 30 to tell letters from numbers, so a further screen would
// need its own branch there.
struct Screen {
    const char* scene;
    const char* controller;
    int items;
};

// The two browsers on their real screens.
class IntroTest : public ::testing::TestWithParam<Screen> {
  protected:
    // The components are fetched only after the boot, and a failed ASSERT here keeps the test body
    // from running on a null browser or snapper.
    void SetUp() override {
        // The hub stands in as an empty screen: only the way there is under test.
        d.engine().scenes().define("PilihPermainan",
                                   [](engine::Engine& e) { e.createObject("Hub"); });
        ASSERT_TRUE(d.boot(GetParam().scene));
        d.frames(2);
        browser = d.component<IntroBrowser>(GetParam().controller);
        ASSERT_NE(browser, nullptr);
        snap = d.component<ScrollRectSnap>("ScrollView");
        view = d.component<ScrollRect>("ScrollView");
        ASSERT_NE(snap, nullptr);
    }

    std::string shown() { return d.component<engine::ui::Text>("namaShow")->text(); }
    std::string picture() { return d.component<Image>("GambarShow")->sprite(); }
    Button* button(const std::string& name) { return d.component<Button>(name); }
    float alpha(const std::string& name) { return d.component<Image>(name)->color().a; }
    std::string strip(int i) { return "ButtonInsideScroll" + std::to_string(i) + "Button"; }
    // Returns the indices of the buttons tinted pure red. Any other button must be pure white, so
    // a half-reset tint fails here with its index instead of passing as not red.
    std::vector<int> redStripButtons() {
        std::vector<int> red;
        for (int i = 0; i < GetParam().items; ++i) {
            const engine::Color c = d.component<Image>(strip(i))->color();
            if (c == engine::Color{1, 0, 0, 1})
                red.push_back(i);
            else
                EXPECT_EQ(c, (engine::Color{1, 1, 1, 1})) << i;
        }
        return red;
    }
    // Back is usable exactly when a previous item exists, Next when a next one does.
    void expectArrowsFor(int no) {
        // With 30 items last is 29: at no = 29 Next is off at half alpha and Back is on, at no = 0
        // the reverse. The one-element list also demands that the former button has lost its red.
        const int last = GetParam().items - 1;
        EXPECT_EQ(button("BackButton")->interactable(), no > 0);
        EXPECT_FLOAT_EQ(alpha("BackButton"), no > 0 ? 1 : 0.5f);
        EXPECT_EQ(button("NextButton")->interactable(), no < last);
        EXPECT_FLOAT_EQ(alpha("NextButton"), no < last ? 1 : 0.5f);
        EXPECT_EQ(redStripButtons(), std::vector<int>{no});
    }
    // no must lie in 0 to items - 1, since it indexes the table without a range check here.
    std::string nameOf(int no) {
        return GetParam().items == 30 ? Root::letterNames()[static_cast<std::size_t>(no)]
                                      : Root::numberNames()[static_cast<std::size_t>(no)];
    }
    // Numbers carry their value in front, as in "[10] A'ASHARA" for item 10; letters show the bare
    // name.
    std::string labelOf(int no) {
        return GetParam().items == 30 ? nameOf(no) : "[" + std::to_string(no) + "] " + nameOf(no);
    }
    // Letter pictures count from 1 and number pictures from 0: item 0 is huruf_1 on one screen and
    // angka_0 on the other.
    std::string spriteOf(int no) {
        return GetParam().items == 30 ? "huruf_" + std::to_string(no + 1)
                                      : "angka_" + std::to_string(no);
    }
    // A finger drags the strip by dx and lets go after holding still.
    void dragStrip(float dx) {
        // Twenty equal steps, one a frame: 1000 px makes 50 px a frame. A positive dx pulls the
        // content right and so lowers the normalised position. The final wait leaves time for the
        // snap that follows the release.
        const Vec2 start = d.centreOf("ScrollView");
        d.press(start);
        d.frames(1);
        for (int k = 1; k <= 20; ++k) {
            d.move({start.x + dx * k / 20, start.y});
            d.frames(1);
        }
        d.frames(20);
        d.release();
        d.wait(1.5);
    }
    bool played(const std::string& clip) {
        const auto s = d.sounds();
        return std::find(s.begin(), s.end(), clip) != s.end();
    }

    SceneDriver d;
    IntroBrowser* browser = nullptr;
    ScrollRectSnap* snap = nullptr;
    ScrollRect* view = nullptr;
};

TEST_P(IntroTest, OpensOnTheFirstItemSpokenWithTheBannerShown) {
    EXPECT_EQ(shown(), labelOf(0));
    EXPECT_EQ(picture(), spriteOf(0));
    EXPECT_TRUE(played(nameOf(0)));
    expectArrowsFor(0);
    EXPECT_TRUE(Root::instance->banner()->isVisible());
    EXPECT_NEAR(view->horizontalNormalizedPosition(), 1, 1e-4);  // the first item in view
    EXPECT_TRUE(d.find(strip(0))->activeInHierarchy());
}

TEST_P(IntroTest, NextAndBackWalkEveryItemAndGlideTheStripThroughItsPositions) {
    const int items = GetParam().items;
    for (int no = 1; no < items; ++no) {
        SCOPED_TRACE(no);
        d.clearRecord();
        ASSERT_TRUE(d.tapObject("NextButton"));
        EXPECT_EQ(shown(), labelOf(no));
        EXPECT_EQ(picture(), spriteOf(no));
        // The whole record has to match: the click comes first, then the name, and nothing is
        // spoken twice.
        EXPECT_EQ(d.sounds(), (std::vector<std::string>{"button", nameOf(no)}));
        // The position table runs against the item number: with 30 items, item 1 aims at entry 29
        // and item 29 at entry 1. The logged number counts down likewise, from 28 to 0.
        EXPECT_FLOAT_EQ(snap->targetH,
                        browser->posisiObjekDalamScroll[static_cast<std::size_t>(items - no)]);
        EXPECT_TRUE(d.logged(std::to_string(items - no - 1)));
        expectArrowsFor(no);
        d.wait(0.3);
    }
    ASSERT_TRUE(d.waitUntil([&] { return !snap->LerpH; }, 5));
    EXPECT_NEAR(view->horizontalNormalizedPosition(), 0, 0.005);

    // Next is dimmed at the end: a tap on it does nothing.
    d.clearRecord();
    d.tapObject("NextButton");
    EXPECT_TRUE(d.sounds().empty());
    // Called anyway, it only clicks, glides to the end and logs.
    browser->NextPress();
    EXPECT_EQ(d.sounds(), std::vector<std::string>{"button"});
    EXPECT_FLOAT_EQ(snap->targetH, 0);
    EXPECT_TRUE(d.logged("0"));
    expectArrowsFor(items - 1);

    for (int no = items - 2; no >= 0; --no) {
        ASSERT_TRUE(d.tapObject("BackButton"));
        EXPECT_EQ(shown(), labelOf(no));
        d.frames(2);
    }
    expectArrowsFor(0);
    d.clearRecord();
    // BackPress at item 0 mirrors NextPress at the end: a click only, target 1, and a logged items
    // - 1, which is 29 or 10.
    browser->BackPress();
    EXPECT_EQ(d.sounds(), std::vector<std::string>{"button"});
    EXPECT_FLOAT_EQ(snap->targetH, 1);
    EXPECT_TRUE(d.logged(std::to_string(items - 1)));
    ASSERT_TRUE(d.waitUntil([&] { return !snap->LerpH; }, 5));
    EXPECT_NEAR(view->horizontalNormalizedPosition(), 1, 0.005);
}

TEST_P(IntroTest, StripButtonsJumpSilentlyWithoutMovingTheStrip) {
    const int last = GetParam().items - 1;
    d.clearRecord();
    ASSERT_TRUE(d.tapObject(strip(3)));
    EXPECT_EQ(shown(), labelOf(3));
    EXPECT_EQ(d.sounds(), std::vector<std::string>{nameOf(3)});  // no click
    EXPECT_FALSE(snap->LerpH);
    expectArrowsFor(3);

    // The last button lies off the left edge until the strip is dragged there.
    for (int k = 0; k < 3 && view->horizontalNormalizedPosition() > 0.01f; ++k) dragStrip(1000);
    EXPECT_NEAR(view->horizontalNormalizedPosition(), 0, 0.005);
    ASSERT_TRUE(d.tapObject(strip(last)));
    EXPECT_EQ(shown(), labelOf(last));
    EXPECT_EQ(picture(), spriteOf(last));
    expectArrowsFor(last);

    // Three drags at most, so a strip that refuses to move fails an assertion below instead of
    // looping for ever. Leftward drags raise the position back towards 1.
    for (int k = 0; k < 3 && view->horizontalNormalizedPosition() < 0.99f; ++k) dragStrip(-1000);
    ASSERT_TRUE(d.tapObject(strip(0)));
    EXPECT_EQ(shown(), labelOf(0));
    expectArrowsFor(0);
}

TEST_P(IntroTest, ArrowsPointTheWayTheStripRunsAndTheArrowKeysStepAsThey) {
    // The strip runs right to left: Next sits on the left pointing left.
    EXPECT_LT(d.centreOf("NextButton").x, d.centreOf("BackButton").x);
    EXPECT_EQ(d.component<Image>("NextButton")->sprite(), "previous");
    EXPECT_EQ(d.component<Image>("BackButton")->sprite(), "next");
    // Left acts as Next because Next sits on the left: two Lefts and a Right go from item 0 to 1,
    // 2 and back to 1.
    d.key(engine::Key::Left);
    d.frames(1);
    EXPECT_EQ(shown(), labelOf(1));
    d.key(engine::Key::Left);
    d.frames(1);
    d.key(engine::Key::Right);
    d.frames(1);
    EXPECT_EQ(shown(), labelOf(1));
    expectArrowsFor(1);
    // The current card is marked by its frame; the card picture inside keeps its colours.
    auto* card = d.find(strip(1))->findChild("Card")->getComponent<Image>();
    EXPECT_EQ(card->color(), (engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(card->sprite(), GetParam().items == 30 ? "huruf_2" : "angka_1");
}

TEST_P(IntroTest, SpeakerRepeatsTheCurrentName) {
    d.tapObject("NextButton");
    d.clearRecord();
    ASSERT_TRUE(d.tapObject("SpeakerButton"));
    // No "button" entry is expected: the speaker says the name without a click.
    EXPECT_EQ(d.sounds(), std::vector<std::string>{nameOf(1)});
}

TEST_P(IntroTest, HomeAndTheBackKeyReturnToTheHubWithMenuMusicAndFreshCounters) {
    // Both ways out start from a fresh boot. The counters are first set to values other than their
    // resets (7, 3, "angka"), so that a missing reset shows, and music 1 starts before the record
    // is cleared, so "music0" can only come from leaving.
    for (const bool useKey : {false, true}) {
        SCOPED_TRACE(useKey);
        ASSERT_TRUE(d.boot(GetParam().scene));
        d.frames(2);
        Root& root = *Root::instance;
        root.ChangeMusic(1);
        root.tingkat = 7;
        root.kesalahan = 3;
        root.jenisMenulis = "angka";
        d.clearRecord();
        if (useKey)
            d.key(engine::Key::Back);
        else
            ASSERT_TRUE(d.tapObject("HomeButton"));
        d.frames(2);
        const auto s = d.sounds();
        EXPECT_EQ(std::count(s.begin(), s.end(), "button"), useKey ? 0 : 1);
        EXPECT_TRUE(played("music0"));
        EXPECT_EQ(root.tingkat, 1);
        EXPECT_EQ(root.kesalahan, 0);
        EXPECT_EQ(root.jenisMenulis, "huruf");
        EXPECT_TRUE(d.waitUntil([&] { return d.sceneName() == "PilihPermainan"; }, 3));
        d.wait(0.8);  // the fade ends: the back key works again
    }
}

INSTANTIATE_TEST_SUITE_P(Browsers, IntroTest,
                         ::testing::Values(Screen{"Intro1", "IntroController", 30},
                                           Screen{"Intro2", "Intro2Controller", 11}),
                         [](const auto& info) { return std::string(info.param.scene); });

TEST(Intro1, WawuIsTheTwentySixthLetterAndHasItsOwnVoice) {
    SceneDriver d;
    d.boot("Intro1");
    d.frames(2);
    auto* browser = d.component<IntroBrowser>("IntroController");
    // 24 presses reach item 24; the recorded 25th lands on item 25, whose one-based picture is
    // huruf_26.
    for (int i = 0; i < 24; ++i) browser->NextPress();
    d.clearRecord();
    browser->NextPress();
    EXPECT_EQ(d.component<engine::ui::Text>("namaShow")->text(), "WAWU");
    EXPECT_EQ(d.component<Image>("GambarShow")->sprite(), "huruf_26");
    EXPECT_EQ(d.sounds(), (std::vector<std::string>{"button", "WAWU"}));
    EXPECT_TRUE(d.warnings().empty());
}

TEST(Intro2, NextFromNineGlidesTwiceAsFarToTheEnd) {
    SceneDriver d;
    d.boot("Intro2");
    d.frames(2);
    auto* browser = d.component<IntroBrowser>("Intro2Controller");
    auto* snap = d.component<ScrollRectSnap>("ScrollView");
    auto* view = d.component<ScrollRect>("ScrollView");
    // Counts the frames until LerpH clears. The cap of 1000 ends the loop if a glide does not
    // settle.
    auto framesToSettle = [&] {
        int n = 0;
        while (snap->LerpH && n < 1000) {
            d.frames(1);
            ++n;
        }
        return n;
    };
    // Eight presses reach item 8 at 0.27. Settling in between lets both measured glides start from
    // rest, the first over 0.09 and the second over 0.18.
    for (int i = 0; i < 8; ++i) browser->NextPress();
    framesToSettle();
    browser->NextPress();  // 0.27 to 0.18
    const int shortGlide = framesToSettle();
    d.clearRecord();
    browser->NextPress();  // 0.18 to 0
    EXPECT_EQ(d.component<engine::ui::Text>("namaShow")->text(), "[10] A'ASHARA");
    EXPECT_TRUE(d.logged("0"));
    const int longGlide = framesToSettle();
    // A frame covers a share of the distance still left, so twice the way costs some extra frames
    // and not twice as many; hence the check is only greater-than.
    EXPECT_GT(longGlide, shortGlide);
    EXPECT_NEAR(view->horizontalNormalizedPosition(), 0, 0.005);
    EXPECT_FALSE(d.component<Button>("NextButton")->interactable());
}

}  // namespace
