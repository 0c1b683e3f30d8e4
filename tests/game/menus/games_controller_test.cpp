#include "game/menus/games_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "engine/ads/ads_service.h"
#include "engine/input/input.h"
#include "game/core/scene_fader.h"
#include "tests/game/menus/menus_support.h"

using menus_test::Driver;
using Strings = std::vector<std::string>;

namespace {

// Builds 1 to n, for instance 1 to 10. Comparing it with a sorted copy of the question order
// proves that each number occurs exactly once without depending on the shuffle.
std::vector<int> oneTo(int n) {
    std::vector<int> v(static_cast<std::size_t>(n));
    std::iota(v.begin(), v.end(), 1);
    return v;
}

// The hub with stand-ins for the activities it leads to.
void openHub(Driver& d) {
    menus_test::defineActivityStandIns(d.engine());
    d.open("PilihPermainan");
}

// Runs just the one frame that handles the key. The fade is still under way afterwards, so callers
// settle before they look at the scene.
void backKey(Driver& d) {
    d.key(engine::Key::Back);
    d.frames(1);
}

}  // namespace

TEST(ActivityHub, EachActivityPreparesTheStateBeforeItsScreenComesAndTheWayBackResetsIt) {
    struct Case {
        const char* button;
        const char* scene;
        const char* jenisMenulis;  // nullptr: left as it was
        int items;                 // of the question order; 0: left as it was
    };
    const Case cases[] = {
        {"Intro1Button", "Intro1", nullptr, 0},
        {"Intro2Button", "Intro2", nullptr, 0},
        {"Menulis1Button", "PilihHuruf", "huruf", 30},
        {"Menulis2Button", "PilihAngka", "angka", 10},
        {"Suara1Button", "GameTebakSuara1", nullptr, 30},
        {"Suara2Button", "GameTebakSuara2", nullptr, 10},
        {"Puzzle1Button", "GameJigsaw1", nullptr, 30},
        {"Puzzle2Button", "GameJigsaw2", nullptr, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Driver d;
        openHub(d);
        lumora::Root& root = d.root();
        // Neither marker is a value that an activity sets, so "left as it was" can be told apart
        // from "set again to the same value".
        root.jenisMenulis = "unchanged";
        root.noAcakGambar = {99};
        d.clearRecord();
        ASSERT_TRUE(d.tapObject(c.button));
        const Strings sounds = d.sounds();
        ASSERT_FALSE(sounds.empty());
        EXPECT_EQ(sounds.front(), "button");
        EXPECT_EQ(d.played("music1"), 1);
        EXPECT_EQ(root.musicPlayer()->clip->name, "music1");
        EXPECT_EQ(root.jenisMenulis, c.jenisMenulis ? c.jenisMenulis : "unchanged");
        std::vector<int> order = root.noAcakGambar;
        std::sort(order.begin(), order.end());
        EXPECT_EQ(order, c.items ? oneTo(c.items) : std::vector<int>{99});
        // Counted at the tap, before the activity's screen has come.
        EXPECT_EQ(root.counterInterValue(), 1);
        EXPECT_EQ(d.sceneName(), "PilihPermainan") << "the screen comes a second later";

        d.settle();
        EXPECT_EQ(d.sceneName(), c.scene);
        EXPECT_EQ(root.jenisMenulis, c.jenisMenulis ? c.jenisMenulis : "unchanged");
        backKey(d);
        d.settle();
        EXPECT_EQ(d.sceneName(), "PilihPermainan");
        // The hub's start sets this back, so even after Menulis2Button, which chose "angka", it
        // reads "huruf".
        EXPECT_EQ(root.jenisMenulis, "huruf");
        EXPECT_EQ(root.musicPlayer()->clip->name, "music0");
        EXPECT_EQ(root.counterInterValue(), 1) << "the return does not count";
    }
}

TEST(ActivityHub, AnActivityOpenedByNameIsPreparedAsItsButtonWouldPrepareIt) {
    struct Case {
        const char* scene;
        const char* jenisMenulis;  // nullptr: left as it was
        int items;                 // of the question order; 0: left as it was
    };
    const Case cases[] = {
        {"Intro1", nullptr, 0},           {"Intro2", nullptr, 0},
        {"PilihHuruf", "huruf", 30},      {"PilihAngka", "angka", 10},
        {"MenulisHuruf", "huruf", 30},    {"MenulisAngka", "angka", 10},
        {"GameTebakSuara1", nullptr, 30}, {"GameTebakSuara2", nullptr, 10},
        {"GameJigsaw1", nullptr, 30},     {"GameJigsaw2", nullptr, 10},
    };
    // Covers the two scenes without a hub button of their own, MenulisHuruf and MenulisAngka,
    // which need the same state as PilihHuruf and PilihAngka.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        Driver d;
        openHub(d);
        lumora::Root& root = d.root();
        root.jenisMenulis = "unchanged";
        root.noAcakGambar = {99};
        d.clearRecord();
        // Called directly, with no tap and no scene change. It prepares Root and answers whether
        // the name is an activity, but leaves the click and the counter to the button.
        EXPECT_TRUE(lumora::GamesController::PrepareActivity(root, c.scene));
        EXPECT_EQ(root.jenisMenulis, c.jenisMenulis ? c.jenisMenulis : "unchanged");
        std::vector<int> order = root.noAcakGambar;
        std::sort(order.begin(), order.end());
        EXPECT_EQ(order, c.items ? oneTo(c.items) : std::vector<int>{99});
        EXPECT_EQ(root.musicPlayer()->clip->name, "music1");
        EXPECT_EQ(d.played("button"), 0) << "nobody pressed a button";
        EXPECT_EQ(root.counterInterValue(), 0) << "and no activity was started from the hub";
    }
    Driver d;
    openHub(d);
    lumora::Root& root = d.root();
    root.noAcakGambar = {99};
    // Scenes that are not activities, and a name that does not exist, must return false and leave
    // the order and the menu music untouched. One Driver serves all five, as nothing should change
    // between them.
    for (const char* other : {"Menu", "PilihPermainan", "Logo", "Credits", "Nowhere"}) {
        EXPECT_FALSE(lumora::GamesController::PrepareActivity(root, other)) << other;
        EXPECT_EQ(root.noAcakGambar, std::vector<int>{99});
        EXPECT_EQ(root.musicPlayer()->clip->name, "music0");
    }
}

TEST(ActivityHub, FiveStartsWithReturnsShowOneInterstitialOnTheFifthReturn) {
    for (bool loaded : {true, false}) {
        SCOPED_TRACE(loaded ? "an advertisement is loaded" : "none is loaded");
        Driver d;
        // Set before the hub opens, so that the very first load already fails.
        if (!loaded) d.engine().service<engine::ads::AdsService>().setFailLoads(true);
        openHub(d);
        d.wait(1);  // the first interstitial has had time to arrive
        const char* buttons[] = {"Intro1Button", "Suara2Button", "Puzzle1Button", "Menulis2Button",
                                 "Intro2Button"};
        for (int i = 1; i <= 5; ++i) {
            ASSERT_TRUE(d.tapObject(buttons[i - 1])) << i;
            d.settle();
            backKey(d);
            d.settle();
            ASSERT_EQ(d.sceneName(), "PilihPermainan");
            // Reads 1, 2, 3 and 4 after the first four returns. The fifth start completes the
            // round and its return sets the counter to 0, even when no advertisement was there to
            // show.
            EXPECT_EQ(d.root().counterInterValue(), i < 5 ? i : 0);
            EXPECT_EQ(d.logged("SHOW AD XXX"), loaded && i == 5) << i;
        }
        int shows = 0;
        // The record is not cleared inside the loop, so this counts the shows of all five rounds
        // together. Each comparison adds 1 or 0.
        for (const auto& e : d.engine().recorder().ofType("ad"))
            shows += e.str("action") == "interstitial-show";
        EXPECT_EQ(shows, loaded ? 1 : 0);
    }
}

TEST(ActivityHub, StartingSilencesThePreviousScreenGreetsInTheLanguageAndResetsTheActivity) {
    for (int bahasa : {1, 2}) {
        Driver d;
        // The stop expected below needs a clip that is still sounding when the hub starts.
        d.engine().service<engine::ClipLibrary>().define("manakah", {}, 5.0);
        openHub(d);
        lumora::Root& root = d.root();
        root.noBahasa = bahasa;
        ASSERT_TRUE(d.tapObject("Suara1Button"));
        d.settle();
        root.playSfx("manakah");
        // Each of these differs from what the hub should leave behind, such as tingkat 7 against
        // 1, so a start that skipped a reset would be noticed. noBahasa is a setting and only
        // selects the greeting.
        root.tingkat = 7;
        root.kesalahan = 3;
        root.kebenaran = 2;
        root.jenisMenulis = "angka";
        root.suaraSoal = false;
        root.showBannerAd();
        d.clearRecord();
        // Loading directly avoids a button click, so the greeting must be the only sound played.
        lumora::SceneFader::instance->LoadLevel("PilihPermainan");
        d.settle();
        EXPECT_EQ(d.sounds("stop"), Strings{"manakah"});
        EXPECT_EQ(d.sounds(), Strings{bahasa == 1 ? "pilih permainan" : "pilih permainan2"});
        EXPECT_EQ(root.tingkat, 1);
        EXPECT_EQ(root.kesalahan, 0);
        EXPECT_EQ(root.kebenaran, 0);
        EXPECT_EQ(root.jenisMenulis, "huruf");
        EXPECT_TRUE(root.suaraSoal);
        EXPECT_FALSE(root.banner()->isVisible());
    }
}

TEST(ActivityHub, TheMenuAndTheHubDiscardAShapeCatalogueLeftFromTracing) {
    for (const char* scene : {"Menu", "PilihPermainan"}) {
        SCOPED_TRACE(scene);
        Driver d;
        d.open("Credits");
        engine::GameObject* catalogue = d.engine().createObject("ShapesManager");
        // Kept across scenes so that the scene change alone does not remove it. Its disappearance
        // then shows that the new screen's start discarded it.
        d.engine().keepAcrossScenes(catalogue);
        d.root().shapeManager = catalogue;
        lumora::SceneFader::instance->LoadLevel(scene);
        d.settle();
        // Both the reference in Root and the object itself must be gone, as clearing only one
        // would leave a dangling link or a stray catalogue.
        EXPECT_FALSE(d.root().shapeManager);
        EXPECT_EQ(d.find("ShapesManager"), nullptr);
    }
}

TEST(ActivityHub, HomeLeavesTheMusicAndTheCounterAlone) {
    Driver d;
    d.open("Menu");
    ASSERT_TRUE(d.tapObject("FirstFlag1Button"));
    d.settle();
    ASSERT_TRUE(d.tapObject("AgreeButton"));
    d.settle();
    ASSERT_TRUE(d.tapObject("GameButton"));
    d.settle();
    ASSERT_EQ(d.sceneName(), "PilihPermainan");
    // Stands in for two starts. The value is neither 0 nor 5, so both a reset and an extra count
    // on the way home would show.
    d.root().InterAdsCounterIncrease();
    d.root().InterAdsCounterIncrease();
    const double musicAt = d.root().musicPlayer()->playbackTime();
    d.clearRecord();
    ASSERT_TRUE(d.tapObject("HomeButton"));
    EXPECT_EQ(d.sounds(), Strings{"button"});
    d.settle();
    EXPECT_EQ(d.sceneName(), "Menu");
    EXPECT_EQ(d.played("music0") + d.played("music1"), 0);
    EXPECT_TRUE(d.musicPlaying());
    // A restarted track would be back near its beginning, so a position beyond the earlier one
    // shows that it played on.
    EXPECT_GT(d.root().musicPlayer()->playbackTime(), musicAt) << "not restarted";
    EXPECT_EQ(d.root().counterInterValue(), 2);
}

TEST(ActivityHub, TheBackKeyFadesToTheMenuWithoutAClick) {
    Driver d;
    openHub(d);
    d.clearRecord();
    backKey(d);
    d.settle();
    EXPECT_EQ(d.sceneName(), "Menu");
    // Unlike HomeButton, which leads to the same scene with a click.
    EXPECT_EQ(d.played("button"), 0);
}
