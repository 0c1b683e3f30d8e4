#include "engine/core/frame_loop.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/particles/particle_burst.h"
#include "engine/prefs/preferences.h"
#include "engine/ui/ui.h"
#include "tests/support/scene_driver.h"

using engine::AnimatorController;
using engine::AnimProperty;
using engine::AnimTrack;
using engine::Ease;
using engine::FrameLoop;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using testing_support::SceneDriver;
namespace ui = engine::ui;

namespace {

// The real-time loop over the headless backend, on a clock of the test's own: sleeps and
// waits for events move the clock on at once, and the events the test plans arrive at their
// time (and wake a waiting loop).
struct LoopRig {
    SceneDriver d;
    double now = 0;
    double horizon = 0;  // an endless wait ends here, where the test stops looking
    std::vector<std::pair<double, std::function<void()>>> planned;
    std::vector<double> waits;  // how long each wait for events asked for
    FrameLoop loop{d.engine(), FrameLoop::Clock{[this] { return now; },
                                                [this](double s) {
                                                    if (s > 0) now += s;
                                                }}};

    explicit LoopRig(bool game) : d(game) {
        d.backend().onWait = [this](double s) { return waitForEvents(s); };
    }

    bool waitForEvents(double s) {
        waits.push_back(s);
        const double until = std::isfinite(s) ? now + s : horizon;
        if (!planned.empty() && planned.front().first <= until) {
            now = std::max(now, planned.front().first);
            auto event = std::move(planned.front().second);
            planned.erase(planned.begin());
            event();
            return true;
        }
        now = std::max(now, until);
        return false;
    }

    void at(double t, std::function<void()> event) {
        planned.emplace_back(t, std::move(event));
        std::sort(planned.begin(), planned.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    // Runs the loop until its clock reaches t.
    void runUntil(double t) {
        horizon = t;
        while (now < t && loop.runOnce()) {
        }
    }

    int presents() { return d.backend().presented; }
    std::int64_t frames() const { return loop.frames(); }
};

// A screen of the engine's own: a canvas, a background, a label and a button.
struct StillScreen {
    ui::Image* background = nullptr;
    ui::Text* label = nullptr;
    ui::Button* button = nullptr;
    int clicks = 0;

    explicit StillScreen(engine::Engine& e) {
        ui::installUi(e);
        GameObject* canvas = ui::createCanvas(e);
        background = ui::createUiObject(e, "Background", canvas)->addComponent<ui::Image>();
        ui::rectOf(&background->gameObject())->setSizeDelta({1280, 720});
        label = ui::createUiObject(e, "Label", canvas)->addComponent<ui::Text>();
        label->setText("Halo");
        GameObject* b = ui::createUiObject(e, "PlayButton", canvas);
        ui::rectOf(b)->setAnchoredPosition({300, 0});
        ui::rectOf(b)->setSizeDelta({200, 120});
        b->addComponent<ui::Image>();
        button = b->addComponent<ui::Button>();
        button->addListener([this] { ++clicks; });
    }
};

std::shared_ptr<AnimatorController> popController(float seconds) {
    auto c = std::make_shared<AnimatorController>();
    c->states = {{"Idle", 0, false, {}},
                 {"Pop",
                  0,
                  false,
                  {AnimTrack::tween(AnimProperty::LocalScale, Vec3{0.8f, 0.8f, 1}, Vec3{1, 1, 1},
                                    seconds, "", Ease::Linear)}}};
    return c;
}

// The value of a key in the store's main file alone, without its journal: what a checkpoint
// has folded in.
int inMainFile(const std::string& file, const std::string& key) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(("file:" + file + "?immutable=1").c_str(), &db,
                    SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT int_value FROM prefs WHERE key = ?", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    const int v = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
    sqlite3_finalize(st);
    sqlite3_close(db);
    return v;
}

}  // namespace

TEST(FrameLoop, TheStoresJournalIsFoldedInWhenTheScreenRestsNotWhileItMoves) {
    for (const bool hidden : {false, true}) {
        SCOPED_TRACE(hidden ? "hidden" : "shown");
        LoopRig rig(false);
        StillScreen screen(rig.d.engine());
        const std::string file = rig.d.prefsFile();
        rig.d.backend().shown = !hidden;
        rig.runUntil(1);
        // A finished shape is saved at 2 s, while its praise plays from 1 s to 4 s.
        auto* anim = screen.background->gameObject().addComponent<engine::Animator>();
        anim->controller = popController(3.0f);
        anim->play("Pop");
        screen.label->callAfter(
            "Save",
            [&] {
                engine::Preferences& p = rig.d.prefs();
                engine::Preferences::Transaction t(p);
                p.setInt("Shape-huruf0-Stars", 3);
                p.setInt("Shape-huruf1-isLocked", 0);
            },
            1.0);
        rig.runUntil(2.5);
        EXPECT_EQ(rig.d.prefs().getInt("Shape-huruf0-Stars"), 3);
        // Shown, not while it moves; hidden, nothing is seen, so at once.
        EXPECT_EQ(inMainFile(file, "Shape-huruf0-Stars"), hidden ? 3 : -1);
        rig.runUntil(5);
        EXPECT_EQ(inMainFile(file, "Shape-huruf0-Stars"), 3) << "folded in once it rests";
        EXPECT_EQ(inMainFile(file, "Shape-huruf1-isLocked"), 0);
    }
}

TEST(FrameLoop, AStillScreenPresentsOnceAndThenSleepsUntilSomethingHappens) {
    LoopRig rig(false);
    StillScreen screen(rig.d.engine());
    rig.runUntil(10);
    // The first frame shows the screen, built before it; nothing moves, and the loop waits for
    // an event that never comes.
    EXPECT_EQ(rig.presents(), 1);
    EXPECT_EQ(rig.frames(), 1);
    ASSERT_FALSE(rig.waits.empty());
    EXPECT_EQ(rig.waits.back(), engine::Due::kNever);
    EXPECT_FALSE(rig.d.engine().moving());
}

TEST(FrameLoop, ATapADelayedCallAndAnAnimationEachCauseTheFramesTheyNeed) {
    LoopRig rig(false);
    StillScreen screen(rig.d.engine());
    engine::Engine& e = rig.d.engine();
    rig.runUntil(1);
    ASSERT_EQ(rig.presents(), 1);

    // A touch on the bare background changes nothing: it runs a frame and presents none.
    rig.at(1.5, [&] { rig.d.press({100, 100}); });
    rig.at(1.6, [&] { rig.d.release(); });
    rig.runUntil(2);
    EXPECT_EQ(rig.presents(), 1);
    EXPECT_LE(rig.frames(), 2 + 4);

    // A tap on the button: the pressed tint shows, then the normal one with the click.
    rig.at(2.5, [&] { rig.d.press(rig.d.centreOf("PlayButton")); });
    rig.at(2.6, [&] { rig.d.release(); });
    rig.runUntil(3);
    EXPECT_EQ(screen.clicks, 1);
    EXPECT_EQ(rig.presents(), 1 + 2);

    // A delayed call that changes the label: one frame on time.
    const std::int64_t framesBefore = rig.frames();
    const double plannedAt = e.time().realSeconds;
    double calledAt = -1, clockAt = -1;
    screen.label->callAfter(
        "Rename",
        [&] {
            calledAt = e.time().realSeconds;
            clockAt = rig.now;
            screen.label->setText("Dunia");
        },
        2.0);
    rig.runUntil(6);
    // On time by the game's clock and by the real one, the loop asleep between.
    EXPECT_NEAR(calledAt, plannedAt + 2, 1e-6);
    EXPECT_NEAR(clockAt, plannedAt + 2, 1e-3);
    EXPECT_EQ(rig.presents(), 1 + 2 + 1);
    EXPECT_LE(rig.frames() - framesBefore, 3);

    // An animation of half a second: one frame per refresh while it moves, then still.
    auto* anim = screen.background->gameObject().addComponent<engine::Animator>();
    anim->controller = popController(0.5f);
    anim->play("Pop");
    const int presentsBefore = rig.presents();
    const double started = rig.now;
    rig.runUntil(8);
    const int animated = rig.presents() - presentsBefore;
    EXPECT_GE(animated, 30);
    EXPECT_LE(animated, 32);
    EXPECT_EQ(screen.background->gameObject().transform().localScale(), (Vec3{1, 1, 1}));
    EXPECT_FALSE(e.moving());
    EXPECT_GE(rig.now - started, 0.5);
}

TEST(FrameLoop, AMovingScreenRunsAtTheDisplaysRefreshRate) {
    for (const double hz : {60.0, 75.0, 144.0}) {
        LoopRig rig(false);
        rig.d.backend().refresh = 1.0 / hz;
        StillScreen screen(rig.d.engine());
        auto* anim = screen.background->gameObject().addComponent<engine::Animator>();
        anim->controller = popController(1.0f);
        anim->play("Pop");
        rig.runUntil(2);
        // About one presented frame per refresh over the second it moves.
        EXPECT_NEAR(rig.presents(), hz, 3) << hz << " Hz";
    }
}

TEST(FrameLoop, ConfettiMovesUntilItsLastPieceHasFallenAndHangsStillWhilePaused) {
    LoopRig rig(false);
    StillScreen screen(rig.d.engine());
    rig.runUntil(1);
    int presents = rig.presents();
    // The burst flies from the frame after it is shown, for 0.8 to 1 of its pieces' lifetime.
    auto* burst = screen.label->gameObject().addComponent<engine::ParticleBurst>();
    burst->ratePerSecond = 0;  // one burst, no shower
    const double life = burst->lifetime;
    rig.runUntil(4);
    // Drawn at the display's rate while pieces fly, then still.
    EXPECT_GE(rig.presents() - presents, 0.8 * life * 60 - 2);
    EXPECT_LE(rig.presents() - presents, life * 60 + 2);
    EXPECT_TRUE(burst->particles().empty());
    EXPECT_FALSE(rig.d.engine().moving());

    // Shown again while the game is paused: drawn once, and no frames while it hangs there.
    rig.d.engine().setTimeScale(0);
    burst->setEnabled(false);
    burst->setEnabled(true);
    ASSERT_FALSE(burst->particles().empty());
    presents = rig.presents();
    const std::int64_t frames = rig.frames();
    rig.runUntil(10);
    EXPECT_EQ(rig.presents() - presents, 1);
    EXPECT_LE(rig.frames() - frames, 2);
}

TEST(FrameLoop, AHiddenWindowDrawsNothingKeepsTimeAndDrawsWhatChangedWhenShown) {
    LoopRig rig(false);
    StillScreen screen(rig.d.engine());
    rig.runUntil(1);
    ASSERT_EQ(rig.presents(), 1);
    rig.d.backend().shown = false;
    const double plannedAt = rig.d.engine().time().realSeconds;
    double clockAt = -1;
    screen.label->callAfter(
        "Rename",
        [&] {
            clockAt = rig.now;
            screen.label->setText("Dunia");
        },
        3.0);
    // A moving screen while hidden: the animation advances now and then, never drawn.
    auto* anim = screen.background->gameObject().addComponent<engine::Animator>();
    anim->controller = popController(2.0f);
    anim->play("Pop");
    rig.runUntil(6);
    EXPECT_NEAR(clockAt, plannedAt + 3, 1e-3);
    EXPECT_EQ(rig.presents(), 1);
    EXPECT_LE(rig.frames(), 2 + 2.0 / FrameLoop::kHiddenTick + 4);
    EXPECT_EQ(screen.background->gameObject().transform().localScale(), (Vec3{1, 1, 1}));

    rig.at(7, [&] { rig.d.backend().shown = true; });
    rig.runUntil(8);
    EXPECT_EQ(rig.presents(), 2);  // what changed meanwhile, once
}

TEST(FrameLoop, TheLogoMovesOnAtFiveSecondsWithTheLoopAsleepInBetween) {
    LoopRig rig(true);
    rig.d.boot("Logo");
    rig.runUntil(4.9);
    EXPECT_EQ(rig.d.sceneName(), "Logo");
    EXPECT_LE(rig.frames(), 3);
    EXPECT_LE(rig.presents(), 1);
    rig.runUntil(5.5);
    EXPECT_EQ(rig.d.sceneName(), "Menu");
    const auto scenes = rig.d.engine().recorder().ofType("scene");
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes.back().str("name"), "Menu");
    EXPECT_NEAR(scenes.back().t, 5.0, 1e-6);
}

TEST(FrameLoop, TheStillLanguageMenuAndConsentDialogPresentNothing) {
    LoopRig rig(true);
    rig.d.boot("Menu");
    rig.runUntil(5);  // everything that pops in has come to rest
    ASSERT_NE(rig.d.find("FirstFlag1Button"), nullptr);
    int presents = rig.presents();
    std::int64_t frames = rig.frames();
    rig.runUntil(60);
    EXPECT_EQ(rig.presents(), presents);
    EXPECT_LE(rig.frames() - frames, 1);

    // A language chosen: the fade, then the consent dialog of a new user, still in its turn.
    rig.at(61, [&] { rig.d.press(rig.d.centreOf("FirstFlag1Button")); });
    rig.at(61.1, [&] { rig.d.release(); });
    rig.runUntil(70);
    ASSERT_NE(rig.d.find("AgreeButton"), nullptr);
    EXPECT_GT(rig.presents(), presents + 60);  // the fade ran at the display's rate
    presents = rig.presents();
    frames = rig.frames();
    rig.runUntil(120);
    EXPECT_EQ(rig.presents(), presents);
    EXPECT_LE(rig.frames() - frames, 1);
}
// Runs a screen left alone for 20 s, then counts what the next 20 s cost.
struct LeftAlone {
    int presents = 0;
    std::int64_t frames = 0;
    bool moving = false;
};
LeftAlone leaveAlone(const std::string& name) {
    LoopRig rig(true);
    EXPECT_TRUE(rig.d.boot(name)) << name;
    rig.runUntil(20);  // pop-ins, spoken prompts and the logo's wait are over
    const int presents = rig.presents();
    const std::int64_t frames = rig.frames();
    rig.runUntil(40);
    return {rig.presents() - presents, rig.frames() - frames, rig.d.engine().moving()};
}

// The menus, the introductions, the quizzes, the jigsaws and the album wait for the child at
// rest, the loop asleep.
TEST(FrameLoop, ScreensThatWaitForTheChildRestAndSleep) {
    for (const char* name : {"Logo", "Menu", "PilihPermainan", "Credits", "Intro1", "Intro2",
                             "GameTebakSuara1", "GameTebakSuara2", "GameJigsaw1", "GameJigsaw2",
                             "Game1", "Game2", "Game3", "PilihHuruf", "PilihAngka", "PilihLevel"}) {
        const LeftAlone r = leaveAlone(name);
        EXPECT_EQ(r.presents, 0) << name;
        EXPECT_LE(r.frames, 1) << name;  // the one that wakes at 20 s
        EXPECT_FALSE(r.moving) << name;
    }
}

// A screen that keeps moving on its own (a tracing round's clock runs down) does so one frame
// per refresh and no faster.
TEST(FrameLoop, NoScreenLeftAloneRunsFasterThanTheDisplay) {
    for (const std::string& name : SceneDriver().engine().scenes().names()) {
        const LeftAlone r = leaveAlone(name);
        EXPECT_LE(r.frames, 20 * 60 + 1) << name;
        EXPECT_LE(r.presents, r.frames) << name;
    }
}

// Presents of a display that reports no rate (SDL says 0 Hz under Xvfb): the loop measures
// whether presents wait for a refresh and how long one lasts, then keeps to it, and never runs
// faster than the display. Each case: what the display reports, whether vsync is claimed, the
// refresh a present really waits for (0: none), the frame's own work, the rate expected.
TEST(FrameLoop, WithoutAReportedRateTheLoopPacesToThePresentsItMeasured) {
    struct Case {
        double reported;
        bool claimed;
        double waitsFor;
        double work;
        double hz;
        const char* log;
    };
    const Case cases[] = {
        {0, true, 1 / 75.0, 0.004, 75, "75 Hz measured"},
        {0, true, 1 / 144.0, 0.003, 144, "144 Hz measured"},
        {0, true, 1 / 60.0, 0.012, 60, "60 Hz measured"},
        // Granted vsync that does not wait, frames of 9 or 3 ms: 60 Hz, not 111 or 333.
        {0, true, 0, 0.009, 60, "paced to 60 Hz (the display reports no rate)"},
        {0, true, 0, 0.003, 60, "paced to 60 Hz (the display reports no rate)"},
        {0, false, 0, 0.002, 60, "paced to 60 Hz (the display reports no rate)"},
        {1 / 144.0, true, 0, 0.002, 144, "paced to 144 Hz as the display reports"},
        {1 / 120.0, true, 1 / 120.0, 0.002, 120, "120 Hz as the display reports"},
    };
    for (const Case& c : cases) {
        LoopRig rig(false);
        auto& b = rig.d.backend();
        b.refresh = c.reported;
        b.presentWaits = c.claimed;
        b.onPresent = [&] {
            rig.now += c.work;
            if (c.waitsFor > 0) rig.now = std::ceil(rig.now / c.waitsFor - 1e-9) * c.waitsFor;
        };
        StillScreen screen(rig.d.engine());
        auto* anim = screen.background->gameObject().addComponent<engine::Animator>();
        anim->controller = popController(10.0f);
        anim->play("Pop");
        rig.runUntil(1);  // the measuring frames are over
        const int before = rig.presents();
        rig.runUntil(3);
        const double rate = (rig.presents() - before) / 2.0;
        const std::string what = std::to_string(c.hz) + " Hz, work " + std::to_string(c.work);
        EXPECT_LE(rate, c.hz + 1) << what;
        EXPECT_GE(rate, c.hz * 0.97) << what;
        const auto infos = rig.d.logLines("info");
        EXPECT_TRUE(std::any_of(infos.begin(), infos.end(), [&](const std::string& l) {
            return l.find(c.log) != std::string::npos;
        })) << what;
    }
}
