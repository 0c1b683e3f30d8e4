// Completing strokes and shapes on the tracing screen: stars by time, what is stored, the win
// dialog, next, previous and reset. The time bar's own tests are in progress_test.cpp.

#include <gtest/gtest.h>

#include "engine/prefs/preferences.h"
#include "game/tracing/play/pencil.h"
#include "game/tracing/play/timer.h"
#include "game/tracing/play/win_dialog.h"
#include "tests/game/tracing/play/tracing_screen_support.h"

using namespace tracing_screen;
using Stars = lumora::ShapesManager::Shape::StarsNumber;

namespace {

// Compares within 1e-4 per channel, alpha included, because colours read back from stored text are
// floats that need not match bit for bit.
bool sameColour(engine::Color a, engine::Color b) {
    return std::fabs(a.r - b.r) < 1e-4f && std::fabs(a.g - b.g) < 1e-4f &&
           std::fabs(a.b - b.b) < 1e-4f && std::fabs(a.a - b.a) < 1e-4f;
}

}  // namespace

TEST(TracingCompletion, StarsComeFromTheTimeTaken) {
    struct Case {
        double before;  // seconds of hesitation, the finger already on the shape
        int stars;
    };
    // ALIF's period is 15 s, so 10 s falls in the first period (three stars), 20 s in the second
    // (two) and 40 s past 30 s (one). Each value keeps at least 5 s from the next boundary, which
    // leaves room for the time the tracing itself takes.
    for (const Case c : {Case{10, 3}, Case{20, 2}, Case{40, 1}}) {
        SCOPED_TRACE(c.before);
        // Each case needs its own screen: stored stars only go up, so the three stars of the first
        // case would hide the two and one that follow.
        TracingScreen t;
        t.open(kLetters, 0);  // ALIF, stars period 15 s
        t.d.wait(30);         // looking and listening costs nothing
        // The clock starts with this touch. Had it run from the opening, the 30 s above would turn
        // the 10 s case into 40 s and one star.
        t.touchFirstStart(c.before);
        t.traceAll(t.current());
        ASSERT_TRUE(t.shape()->completed);
        EXPECT_EQ(t.storedInt("Shape-huruf0-Stars"), c.stars);
        EXPECT_EQ(t.storedInt("Shape-huruf1-isLocked"), 0) << "the next letter opens";
        EXPECT_TRUE(t.stored("Shape-huruf0-Path-1-2")) << "the stroke's colour";
        // The clock stops with the shape.
        const int at = t.d.component<lumora::Timer>("Time")->timeInSeconds;
        t.d.wait(3);
        EXPECT_EQ(t.d.component<lumora::Timer>("Time")->timeInSeconds, at);
        // The label counts down from 45 while the timer counts up, so 41 s taken would read "4".
        // Past 45 s the label stays at 0 instead of going negative.
        EXPECT_EQ(t.text("Time"), std::to_string(std::max(0, 45 - at)));
    }
}

// Traces one letter three times, slow, quick and slow again, each time with another pencil. The
// stars must go 1, 3, 3 while the stored colour follows every tracing.
TEST(TracingCompletion, StarsOnlyGoUpAndTheColoursAreThoseOfTheLatestTracing) {
    TracingScreen t;
    t.open(kLetters, 0);  // ALIF, one stroke
    const StrokeDefinition stroke = t.current().strokes.at(0);
    // Slowly: the finger rests on the start for 35 s before it writes.
    auto slowly = [&] {
        const std::vector<Vec2> points = centreLine(stroke);
        t.press(t.onScreen(points.front()));
        // 35 s is past the end of the second 15 s period, so this tracing can earn one star only.
        t.d.wait(35);
        for (std::size_t i = 1; i < points.size(); ++i) t.move(t.onScreen(points[i]));
        t.lift();
        // An ASSERT macro returns without a value, so this lambda and the next must return void.
        ASSERT_TRUE(t.shape()->completed);
    };
    // Makes the completed shape traceable again, then changes the pencil, so that the next
    // tracing's colour can be told from the last one's.
    auto again = [&](const char* pencil) {
        t.gm()->ResetShape();
        t.d.frames(2);
        ASSERT_TRUE(t.d.tapObject(pencil));
        t.d.frames(2);
    };
    auto colour = [&] { return t.d.prefs().getString("Shape-huruf0-Path-1-2"); };
    // Converted to the same text form as the stored value, so the two compare as plain strings. It
    // has to be taken now, because again() replaces the current pencil.
    const std::string first = lumora::DataManager::ColorToString(t.gm()->currentPencil->value);

    slowly();
    EXPECT_EQ(t.storedInt("Shape-huruf0-Stars"), 1);
    EXPECT_EQ(colour(), first);

    again("Pencil1");
    const std::string second = lumora::DataManager::ColorToString(t.gm()->currentPencil->value);
    // With two equal colours the check after the tracing would pass even if nothing had been
    // overwritten.
    ASSERT_NE(second, first);
    t.trace(stroke);
    EXPECT_EQ(t.storedInt("Shape-huruf0-Stars"), 3) << "more stars replace fewer";
    EXPECT_EQ(colour(), second);

    again("Pencil2");
    const std::string third = lumora::DataManager::ColorToString(t.gm()->currentPencil->value);
    // Only the second colour matters here, since that is the one stored when the third tracing
    // begins.
    ASSERT_NE(third, second);
    slowly();
    EXPECT_EQ(t.storedInt("Shape-huruf0-Stars"), 3) << "earned stars are kept";
    EXPECT_EQ(colour(), third) << "the strokes show the latest tracing";
    EXPECT_EQ(t.storedInt("Shape-huruf1-isLocked"), 0);
}

TEST(TracingCompletion, EveryStrokePlaysCorrectAndTheLastOneCompleted) {
    TracingScreen t;
    t.open(kLetters, 1);  // BA': three strokes and a dot
    const ShapeDefinition def = t.current();
    // The sound counts below rest on four strokes: three that play "correct" and a last one that
    // plays "completed".
    ASSERT_EQ(def.strokes.size(), 4u);
    for (std::size_t k = 0; k < def.strokes.size(); ++k) {
        t.trace(def.strokes[k]);
        EXPECT_TRUE(t.stroke(k)->completed) << k;
        // After strokes 0, 1 and 2 the count is 1, 2 and 3. The last stroke leaves it at 3, as it
        // plays "completed" in place of "correct".
        EXPECT_EQ(t.played("correct"), k + 1 < def.strokes.size() ? static_cast<int>(k) + 1 : 3);
    }
    EXPECT_EQ(t.played("completed"), 1);
    EXPECT_TRUE(t.shape()->completed);
    // Every stroke's colour is kept under its numbers.
    for (const char* key : {"Shape-huruf1-Path-1-2", "Shape-huruf1-Path-2-3",
                            "Shape-huruf1-Path-3-4", "Shape-huruf1-Path-5-5"})
        EXPECT_EQ(t.d.prefs().getString(key), "0.98,0.42,0.35,1") << key;
    // The strokes fill themselves up once traced.
    t.d.wait(1);
    // Tracing may complete a stroke before its picture is full, so the fill reaches exactly 1 only
    // after the wait.
    for (std::size_t k = 0; k < def.strokes.size(); ++k) EXPECT_EQ(t.fillOf(k), 1) << k;
    // A completed shape takes no more tracing.
    t.gm()->ResetShape();
    t.d.frames(1);
    EXPECT_FALSE(t.shape()->completed);
}

TEST(TracingCompletion, AFingerRestingOnTheNextStartGoesStraightOnIntoIt) {
    TracingScreen t;
    t.open(kLetters, 1);  // BA': the bowl begins where the first stroke ends
    const ShapeDefinition def = t.current();
    // The false keeps the finger down at the stroke's end, which is also where the next stroke
    // starts.
    t.trace(def.strokes[0], false);
    ASSERT_TRUE(t.stroke(0)->completed);
    EXPECT_EQ(t.gm()->currentPath(), t.stroke(1)) << "tracing the next stroke, never lifted";
    // Moves alone are enough here: the press that began the first stroke still holds, so no new
    // one is sent.
    for (const Vec2& p : centreLine(def.strokes[1])) t.move(t.onScreen(p));
    EXPECT_TRUE(t.stroke(1)->completed);
}

TEST(TracingCompletion, TheLastShapeUnlocksNothingAndNextReturnsToTheAlbum) {
    TracingScreen t;
    // Shape ids count from 0, so 29 is the last of 30 and an unlock written for id 30 would belong
    // to no letter.
    t.open(kLetters, 29);  // HAMZAH, the last letter
    EXPECT_EQ(t.text("shapeOrder"), "30/30");
    t.traceAll(t.current());
    ASSERT_TRUE(t.shape()->completed);
    EXPECT_TRUE(t.stored("Shape-huruf29-Stars"));
    EXPECT_FALSE(t.stored("Shape-huruf30-isLocked"));
    EXPECT_EQ(t.anim("NextButton"), "Invite");
    t.d.wait(1.3);  // the shape is celebrated before the win dialog comes

    engine::GameObject* oldCatalogue = &lumora::ShapesManager::instance->gameObject();
    // The Ref turns false once its object is destroyed, so it can be tested after the scene
    // change, when the raw pointer may no longer be followed.
    engine::Ref<engine::GameObject> old(oldCatalogue);
    ASSERT_TRUE(t.d.tapObject("WinNextButton"));
    t.d.frames(2);
    EXPECT_EQ(t.d.sceneName(), "PilihHuruf");
    EXPECT_FALSE(old) << "the tracing screen's catalogue is gone";
}

TEST(TracingCompletion, NextOnALockedShapeAndPreviousOnTheFirstStay) {
    TracingScreen t;
    t.open(kLetters, 0);
    // Nothing has been traced yet, so the second letter is still locked: the tap plays "locked"
    // and the selection stays at 0.
    ASSERT_TRUE(t.d.tapObject("NextButton"));
    EXPECT_EQ(t.played("locked"), 1);
    EXPECT_EQ(ShapesManager::Shape::selectedShapeID, 0);
    ASSERT_TRUE(t.d.tapObject("PreviousClickEventButton"));
    // Previous on the first shape is refused with the same sound, which takes the count from 1 to
    // 2.
    EXPECT_EQ(t.played("locked"), 2);
    EXPECT_EQ(t.shape()->GetTitle(), "ALIF");

    // Traced, the next letter opens; from there previous goes back whatever its lock.
    t.traceAll(t.current());
    t.d.wait(1.3);
    ASSERT_TRUE(t.d.tapObject("WinNextButton"));
    t.d.frames(1);
    EXPECT_EQ(ShapesManager::Shape::selectedShapeID, 1);
    EXPECT_EQ(t.shape()->GetTitle(), "BA'");
    // The label counts from 1, so id 1 shows as 2.
    EXPECT_EQ(t.text("shapeOrder"), "2/30");
    EXPECT_EQ(t.text("writeText"), "Tulis huruf BA'");
    EXPECT_EQ(t.count(t.d.sounds(), "BA'"), 1) << "its name is spoken";
    EXPECT_FALSE(t.d.find("WinResetButton")) << "the win dialog is closed";
    EXPECT_EQ(t.text("Time"), "45") << "the clock waits for the first touch";
    ASSERT_TRUE(t.d.tapObject("PreviousClickEventButton"));
    t.d.frames(1);
    EXPECT_EQ(t.shape()->GetTitle(), "ALIF");
    EXPECT_FALSE(t.shape()->completed) << "a fresh copy to trace again";
}

TEST(TracingCompletion, ResetKeepsWhatIsStoredAndStartsOver) {
    TracingScreen t;
    t.open(kLetters, 0);
    t.d.component<lumora::GameManager>("GameManager");
    t.traceAll(t.current());
    ASSERT_TRUE(t.shape()->completed);
    t.d.wait(2);
    const auto before = t.d.prefs().getString("Shape-huruf0-Path-1-2");
    ASSERT_TRUE(t.d.tapObject("WinResetButton"));
    // The completed flag clears with the tap itself, whereas the stroke's picture drains over time
    // and is checked only after the wait below.
    EXPECT_FALSE(t.shape()->completed);
    EXPECT_EQ(t.storedInt("Shape-huruf0-Stars"), 3);
    EXPECT_EQ(t.storedInt("Shape-huruf1-isLocked"), 0);
    EXPECT_EQ(t.d.prefs().getString("Shape-huruf0-Path-1-2"), before);
    t.d.wait(1.2);
    EXPECT_EQ(t.fillOf(0), 0) << "drained";
    EXPECT_FALSE(t.stroke(0)->completed);
    EXPECT_EQ(t.text("Time"), "45") << "the clock is back at the start, waiting";
    EXPECT_EQ(t.anim("NextButton"), "Idle");
    EXPECT_FALSE(t.d.find("WinResetButton"));
    // The hint comes back soon after.
    t.d.wait(1);
    // The hint's state is named by the title and the stroke's two numbers, the same 1-2 as in the
    // stored path key.
    EXPECT_EQ(t.root()->getComponent<engine::Animator>()->currentState(), "ALIF-1-2");
}

TEST(TracingCompletion, AResetTappedAsTheLastStrokeFillsItselfDrainsItToo) {
    TracingScreen t;
    t.open(kLetters, 0);  // ALIF: its one stroke completes at 0.85 and then fills itself
    // The finger goes along the stroke only until it completes, and lifts.
    const std::vector<Vec2> points = centreLine(t.current().strokes.at(0));
    t.press(t.onScreen(points.front()));
    // Stops at the move that completes the stroke. Going on to the end of the centre line could
    // fill it by hand and leave nothing for the self-filling to do.
    for (std::size_t i = 1; i < points.size() && !t.shape()->completed; ++i)
        t.move(t.onScreen(points[i]));
    t.lift();
    ASSERT_TRUE(t.shape()->completed);
    // The test means something only if the reset arrives while the fill is still rising.
    ASSERT_LT(t.fillOf(0), 1) << "still filling itself";
    // The child taps reset at once, before the stroke is full.
    ASSERT_TRUE(t.d.tapObject("ResetShapeButton"));
    ASSERT_FALSE(t.shape()->completed);
    // Long enough for both the self-filling and the drain to end, so the value read next is the
    // settled one and not a moment between them.
    t.d.wait(2);
    EXPECT_EQ(t.fillOf(0), 0) << "the stroke drains instead of staying nearly full";
    EXPECT_FALSE(t.stroke(0)->completed);
}

TEST(TracingCompletion, TheWinDialogsStarsFadeInHalfASecondApartEachWithItsSound) {
    // With the 15 s period, 0 s, 17 s and 31 s fall in the first, second and third period and earn
    // three, two and one stars.
    for (const auto& [before, stars] :
         {std::pair{0.0, 3}, std::pair{17.0, 2}, std::pair{31.0, 1}}) {
        SCOPED_TRACE(stars);
        TracingScreen t;
        t.open(kLetters, 0);
        const ShapeDefinition def = t.current();
        const auto points = centreLine(def.strokes[0]);
        t.press(t.onScreen(points.front()));
        t.d.wait(before);
        // The moves end with the completion, so the waits below are measured from that moment.
        for (std::size_t i = 1; i < points.size() && !t.shape()->completed; ++i)
            t.move(t.onScreen(points[i]));
        ASSERT_TRUE(t.shape()->completed);
        const char* names[] = {"FirstStarFading", "SecondStarFading", "ThirdStarFading"};
        // Counts the stars whose animator is in "FadeIn". A star stays in that state once lit, so
        // the count only grows, up to the number earned.
        auto lit = [&] {
            int n = 0;
            for (const char* s : names) n += t.anim(s) == "FadeIn";
            return n;
        };
        // First the finished letter alone, bright, glowing, its name spoken.
        t.d.wait(1.0);
        EXPECT_EQ(lit(), 0);
        EXPECT_NE(t.anim("Area"), "Shown");
        EXPECT_TRUE(t.d.find("shapeGlow"));
        EXPECT_EQ(t.played("ALIF"), 2) << "once on opening, once finished";
        // Catches the first star as it lights, between 1.0 s and 1.5 s after completion, so the
        // spacing below is measured from that star and not from the finish.
        ASSERT_TRUE(t.d.waitUntil([&] { return lit() > 0; }, 0.5));
        EXPECT_EQ(lit(), 1);
        EXPECT_EQ(t.played("bintang"), 1);
        t.d.wait(0.4);
        EXPECT_EQ(lit(), 1);
        // Now 0.55 s after the first star: the second, due at 0.5 s, is lit if it was earned. At
        // 0.4 s it was not. The further 0.5 s makes 1.05 s, just past the third.
        t.d.wait(0.15);
        EXPECT_EQ(lit(), std::min(2, stars));
        t.d.wait(0.5);
        EXPECT_EQ(lit(), stars);
        EXPECT_EQ(t.played("bintang"), stars);
        // One more second shows that no further star sound follows the earned ones.
        t.d.wait(1);
        EXPECT_EQ(t.played("bintang"), stars);
        EXPECT_TRUE(t.d.find("winEffect")) << "the celebration";
        EXPECT_EQ(t.anim("Area"), "Shown");
        EXPECT_EQ(t.text("Header"), "Hebat!");
        EXPECT_EQ(t.text("Level"), "ALIF") << "the name of the shape traced";
    }
}

TEST(TracingCompletion, BadStoredValuesAreReadAsTheirDefaults) {
    TracingScreen t;
    auto& prefs = t.d.prefs();
    // Written before the screen opens, so it starts with them. 9 and -1 lie outside zero to three
    // stars, 2 is no lock value, "1,0" has two of a colour's four parts and "abc" is no number.
    prefs.setInt("Shape-huruf0-Stars", 9);
    prefs.setInt("Shape-huruf1-Stars", -1);
    prefs.setInt("Shape-huruf1-isLocked", 2);
    prefs.setString("Shape-huruf0-Path-1-2", "1,0");
    prefs.setString("Shape-huruf1-Path-1-2", "abc");
    t.open(kLetters, 0);
    using lumora::DataManager;
    EXPECT_EQ(DataManager::GetShapeStars(t.e(), 0), Stars::ZERO);
    EXPECT_EQ(DataManager::GetShapeStars(t.e(), 1), Stars::ZERO);
    EXPECT_FALSE(DataManager::IsShapeLocked(t.e(), 1)) << "only a stored 1 locks";
    // The arguments are the shape and the stroke's two numbers, as in the key
    // Shape-huruf0-Path-1-2. An unreadable colour comes back as fully transparent black.
    EXPECT_TRUE(sameColour(DataManager::GetShapePathColor(t.e(), 0, 1, 2), {0, 0, 0, 0}));
    EXPECT_TRUE(sameColour(DataManager::GetShapePathColor(t.e(), 1, 1, 2), {0, 0, 0, 0}));
    // The screen goes on: next opens the letter whose lock reads open, and tracing overwrites
    // the bad values.
    ASSERT_TRUE(t.d.tapObject("NextButton"));
    t.d.frames(1);
    EXPECT_EQ(t.shape()->GetTitle(), "BA'");
    ASSERT_TRUE(t.d.tapObject("PreviousClickEventButton"));
    t.d.frames(1);
    t.traceAll(t.current());
    // The stored 9 counts as zero stars, so three are more and replace it. Compared as a raw
    // number, 9 would have been kept.
    EXPECT_EQ(t.storedInt("Shape-huruf0-Stars"), 3);
    EXPECT_EQ(prefs.getString("Shape-huruf0-Path-1-2"), "0.98,0.42,0.35,1");
}

TEST(TracingCompletion, AShapeFinishedWhileTheScreenFadesToTheHubIsNotFiledUnderTheLetters) {
    TracingScreen t;
    t.open(kNumbers, 0);  // SIFR, one dot
    // Lists every key, not just the expected ones, so a result filed under any new name would
    // show. It is taken after opening, so keys written by the opening itself do not count.
    const std::vector<std::string> before = [&] {
        std::vector<std::string> keys;
        for (const auto& [k, v] : t.d.prefs().all()) keys.push_back(k);
        return keys;
    }();
    ASSERT_TRUE(t.d.tapObject("BackButton"));  // home: the writing kind goes back to letters
    t.trace(t.current().strokes.at(0));        // the finger goes on during the fade
    // The shape is tested for null first, as the screen is already being left.
    EXPECT_TRUE(t.shape() && t.shape()->completed);
    std::vector<std::string> after;
    for (const auto& [k, v] : t.d.prefs().all()) after.push_back(k);
    EXPECT_EQ(after, before) << "neither under the letters' keys nor without its unlock";
    // The log line shows that the finish was noticed and refused, not merely that nothing
    // happened.
    EXPECT_TRUE(t.d.logged("A shape finished as its screen was left is not saved"));
}

// The celebration before the win dialog is cut short by the screen's own controls: reset,
// next and previous bring no dialog later, and the glow goes.
TEST(TracingCompletion, ResetOrAnotherShapeDuringTheCelebrationBringsNoDialog) {
    for (const char* control : {"ResetShapeButton", "NextButton", "PreviousClickEventButton"}) {
        SCOPED_TRACE(control);
        TracingScreen t;
        t.open(kLetters, 1);  // BA': previous and next both lead somewhere once it is traced
        t.traceAll(t.current());
        ASSERT_TRUE(t.shape()->completed);
        // Half a second is inside the celebration: the win dialog's first star lights no sooner
        // than 1 s after completion.
        t.d.wait(0.5);
        ASSERT_TRUE(t.d.tapObject(control));
        // Goes well past the moment the dialog would have come, so a call left pending by the
        // control would show itself.
        t.d.wait(2);
        EXPECT_FALSE(t.d.find("WinResetButton")) << "no win dialog after all";
        EXPECT_NE(t.anim("Area"), "Shown");
        EXPECT_FALSE(t.d.find("shapeGlow"));
        // Holds for all three controls: reset clears the flag on this shape, while next and
        // previous bring up another one that is not yet traced.
        EXPECT_FALSE(t.shape()->completed);
    }
}

TEST(TracingCompletion, TheWinDialogOffersToWriteTheShapeFromMemory) {
    // The third argument of open picks the language, which decides the button's label below.
    for (int bahasa : {1, 2}) {
        TracingScreen t;
        t.open(kLetters, 1, bahasa);
        t.traceAll(t.current());
        t.d.wait(2.5);
        engine::GameObject* write = t.d.find("WriteFromMemoryButton");
        ASSERT_NE(write, nullptr) << "shown once the shape has its stars";
        EXPECT_TRUE(write->activeInHierarchy());
        EXPECT_EQ(write->findChild("Label")->getComponent<engine::ui::Text>()->text(),
                  bahasa == 1 ? "Tulis sendiri" : "Write it yourself");
        EXPECT_EQ(write->findChild("Icon")->getComponent<engine::ui::Image>()->sprite(),
                  "write_self");
        // Kept to compare after the scene change. Here the same catalogue object must live on with
        // its selection, whereas going back to the album destroys it.
        engine::GameObject* catalogue = &ShapesManager::instance->gameObject();
        ASSERT_TRUE(t.d.tapObject("WriteFromMemoryButton"));
        t.d.frames(3);
        EXPECT_EQ(t.d.sceneName(), "MenulisSendiri");
        EXPECT_EQ(&ShapesManager::instance->gameObject(), catalogue) << "the same catalogue";
        EXPECT_EQ(ShapesManager::Shape::selectedShapeID, 1) << "the same shape";
    }
}
