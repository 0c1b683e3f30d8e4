// The win dialog on the real tracing screen: its buttons lie over the screen's own, so a
// double tap on them must not go on to what lies underneath once it closes.

#include <gtest/gtest.h>

#include "engine/ui/event_system.h"
#include "game/tracing/play/win_dialog.h"
#include "tests/game/tracing/play/tracing_screen_support.h"

using namespace tracing_screen;

namespace {

// The object a tap at `p` would press: the ray-cast target or its nearest named button.
bool under(TracingScreen& t, Vec2 p, const std::string& name) {
    for (GameObject* g = t.e().service<engine::ui::EventSystem>().objectUnder(p); g;
         g = g->parent())
        if (g->name() == name) return true;
    return false;
}

constexpr double kBetweenTaps = 0.15;  // a child's quick double tap

}  // namespace

TEST(WinDialog, ADoubleTapOnItsNextGoesOneShapeOnNotTwo) {
    struct Case {
        const char* what;
        int unlockedUpTo;  // traced before; 0 for a first play
    };
    for (const Case& c : {Case{"first play", 0}, Case{"replay", 5}}) {
        SCOPED_TRACE(c.what);
        TracingScreen t;
        t.open(kLetters, 0);
        for (int id = 1; id <= c.unlockedUpTo; ++id)
            lumora::DataManager::SaveShapeLockedStatus(t.e(), id, false);
        t.traceAll(t.current());
        ASSERT_TRUE(t.shape()->completed);
        t.d.wait(1.3);  // celebrated, then the win dialog
        const Vec2 p = t.d.centreOf("WinNextButton");
        t.d.clearRecord();

        t.d.tap(p);
        EXPECT_EQ(ShapesManager::Shape::selectedShapeID, 1);
        ASSERT_FALSE(t.d.find("WinNextButton")) << "the dialog closed";
        ASSERT_TRUE(under(t, p, "NextButton")) << "the screen's next lies under it";
        t.d.wait(kBetweenTaps);
        t.d.tap(p);
        t.d.frames(3);
        EXPECT_EQ(ShapesManager::Shape::selectedShapeID, 1) << "one shape on";
        EXPECT_EQ(t.shape()->GetTitle(), "BA'");
        EXPECT_EQ(t.played("locked"), 0);

        // A tap of its own on the screen's next counts again.
        t.d.wait(0.5);
        t.d.tap(p);
        t.d.frames(1);
        EXPECT_EQ(ShapesManager::Shape::selectedShapeID, c.unlockedUpTo >= 2 ? 2 : 1);
        EXPECT_EQ(t.played("locked"), c.unlockedUpTo >= 2 ? 0 : 1);
    }
}

TEST(WinDialog, ATapJustBeforeItComesDoesNotGoOnIntoTheButtonItBringsUnderTheFinger) {
    // Upright the dialog's buttons come over the screen's controls: its reset over the speaker.
    TracingScreen t;
    t.e().setScreenSize({1080, 2340});
    t.open(kLetters, 0);
    t.traceAll(t.current());
    ASSERT_TRUE(t.shape()->completed);
    const Vec2 p = t.d.centreOf("SpeechClickEventButton");
    t.d.wait(t.gm()->winDialogAfter - 0.15);
    ASSERT_FALSE(t.d.find("WinResetButton"));
    t.d.tap(p);  // the child's tap on the speaker, as the dialog comes
    ASSERT_TRUE(t.d.waitUntil([&] { return t.d.find("WinResetButton") != nullptr; }, 0.3));
    ASSERT_TRUE(under(t, p, "WinResetButton")) << "the dialog's reset came under the finger";
    t.d.tap(p);
    t.d.frames(2);
    EXPECT_TRUE(t.shape()->completed) << "the finished shape is not reset";
    EXPECT_TRUE(t.d.find("WinResetButton")) << "the dialog stays";
}
