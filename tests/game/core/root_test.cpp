/*
 * Tests Root, the object that outlives scene changes and holds the run's counters, the random
 * order, the music and the effect sounds. addRoot builds it by hand, and the fixture boots that
 * scene and runs one frame, so the preference keys and effect players exist before a test body
 * begins. Tests then call Root or set its public fields, and check the result in those fields, in
 * the preferences or in the driver's record of sounds.
 */
#include "game/core/root.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "game/core/scene_fader.h"
#include "tests/support/scene_driver.h"

using engine::Engine;
using engine::makeClip;
using lumora::Root;
using testing_support::SceneDriver;

namespace {

// A screen holding only the persistent objects, with every clip named as the game names it.
void addRoot(Engine& e) {
    engine::GameObject* g = e.createObject("Root");
    auto* music = g->addComponent<engine::AudioSource>();
    music->loop = true;
    auto* r = g->addComponent<Root>();
    r->musicClip = {makeClip("music0", 30), makeClip("music1", 30)};
    // Clips are pushed in the order of the name tables, so an index in the table and in the clip
    // list means the same name.
    for (const char* n : Root::letterNames()) r->namaHurufClip.push_back(makeClip(n, 1));
    for (const char* n : Root::numberNames()) r->namaAngkaClip.push_back(makeClip(n, 1));
    r->buttonClip = makeClip("button", 0.2);
    r->salahClip = makeClip("salah", 0.5);
    r->menuClip = makeClip("menu", 2);
    r->menu2Clip = makeClip("menu2", 2);
    // Of the praise clips just the first and the last are filled in, which are the two numbers, 1
    // and 8, that the tests play.
    r->pujian1Clip = makeClip("pujian1", 1);
    r->pujianE4Clip = makeClip("pujianE4", 1);
}

struct RootTest : ::testing::Test {
    SceneDriver d{false};
    void SetUp() override {
        d.engine().scenes().define("Screen", [](Engine& e) {
            addRoot(e);
            e.createObject("Content");
        });
        d.boot("Screen");
        d.frames(1);
    }
    Root& root() { return *Root::instance; }
    engine::AudioSource& music() { return *root().musicPlayer(); }
};

}  // namespace

TEST_F(RootTest, FirstLaunchWritesTheKeysAndALaterLaunchKeepsRaisedScores) {
    EXPECT_EQ(d.prefs().getInt("Lumora Initialized"), 123);
    for (const char* k : {"BestScoreLumoraJigsaw1", "BestScoreLumoraJigsaw2",
                          "BestScoreLumoraTebakSuara1", "BestScoreLumoraTebakSuara2"}) {
        EXPECT_TRUE(d.prefs().hasKey(k)) << k;
        // The default of -1 tells a stored 0 apart from a key that was never written.
        EXPECT_EQ(d.prefs().getInt(k, -1), 0) << k;
    }
    d.prefs().setInt("BestScoreLumoraJigsaw2", 80);
    const std::string file = d.prefsFile();
    // A second driver on the same preferences file stands for a later launch. The stored marker is
    // already there, so the 80 must survive while the untouched score stays 0.
    SceneDriver again(false, file);
    again.engine().scenes().define("Screen", [](Engine& e) { addRoot(e); });
    again.boot("Screen");
    again.frames(1);
    EXPECT_EQ(again.prefs().getInt("BestScoreLumoraJigsaw2"), 80);
    EXPECT_EQ(again.prefs().getInt("BestScoreLumoraJigsaw1"), 0);
}

TEST_F(RootTest, ASecondRootRemovesItselfAndLeavesTheStateAsItWas) {
    Root* first = Root::instance.get();
    first->noBahasa = 2;
    first->tingkat = 4;
    const auto players = d.engine().findObjectsOfType<engine::AudioSource>().size();
    // addRoot adds a single AudioSource, so the other 29 come from Root itself. A second Root that
    // made its players before removing itself would raise this number.
    EXPECT_EQ(players, 30u);  // the music player and 29 effect players
    // Loading the same scene runs addRoot again while the first Root is still alive. "Content"
    // being found afterwards shows that just the duplicate went, not the rest of the new scene.
    d.engine().loadScene("Screen");
    d.frames(2);
    EXPECT_EQ(Root::instance.get(), first);
    EXPECT_EQ(first->noBahasa, 2);
    EXPECT_EQ(first->tingkat, 4);
    EXPECT_EQ(d.engine().findObjectsOfType<Root>().size(), 1u);
    EXPECT_EQ(d.engine().findObjectsOfType<engine::AudioSource>().size(), players);
    EXPECT_NE(d.find("Content"), nullptr);
}

TEST_F(RootTest, RandomGeneratorGivesEachValueOnceAndOtherKindsKeepTheList) {
    for (auto [kind, n] : {std::pair{2, 30}, {3, 10}, {1, 3}}) {
        root().RandomGenerator(kind);
        // The list is compared after sorting: equal to 1..n means that no value is missing or
        // doubled, whatever the order.
        std::vector<int> sorted = root().noAcakGambar;
        std::sort(sorted.begin(), sorted.end());
        std::vector<int> want(static_cast<std::size_t>(n));
        std::iota(want.begin(), want.end(), 1);
        EXPECT_EQ(sorted, want) << kind;
    }
    // Still the three values of kind 1, the last one drawn in the loop.
    const auto before = root().noAcakGambar;
    root().RandomGenerator(0);
    root().RandomGenerator(4);
    EXPECT_EQ(root().noAcakGambar, before);
}

TEST_F(RootTest, ShuffleIsTheForwardExchangeOverTheSharedGenerator) {
    // Seeded after the fixture's start, so numbers drawn during boot do not matter.
    d.engine().random().seed(99);
    root().RandomGenerator(2);
    const auto got = root().noAcakGambar;
    engine::Random r;
    r.seed(99);
    std::vector<int> want(30);
    std::iota(want.begin(), want.end(), 1);
    // Position i is exchanged with one from i to 29, the upper end being excluded, so a place
    // already passed is not touched again. Changing the direction or the range of the shuffle
    // changes the order for a given seed and fails here.
    for (int i = 0; i < 30; ++i) std::swap(want[i], want[r.range(i, 30)]);
    EXPECT_EQ(got, want);
}

TEST_F(RootTest, NormalizeVarResetsExactlyTheActivityCounters) {
    Root& r = root();
    // Each field gets a value other than the one a reset would write, so both a missed reset and
    // an unwanted one can be seen.
    r.tingkat = 7, r.kesalahan = 3, r.kebenaran = 5, r.terpasang = 1, r.suaraSoal = false;
    r.jenisMenulis = "angka", r.noBahasa = 2, r.soundOn = false, r.starter = false;
    r.RandomGenerator(3);
    const auto order = r.noAcakGambar;
    // Raises the advertisement counter to 1, which must outlast the reset.
    r.InterAdsCounterIncrease();
    r.NormalizeVar();
    EXPECT_EQ(r.tingkat, 1);
    EXPECT_EQ(r.kesalahan, 0);
    EXPECT_EQ(r.kebenaran, 0);
    EXPECT_EQ(r.terpasang, 0);
    EXPECT_TRUE(r.suaraSoal);
    EXPECT_EQ(r.jenisMenulis, "huruf");
    EXPECT_EQ(r.noBahasa, 2);
    EXPECT_FALSE(r.soundOn);
    EXPECT_FALSE(r.starter);
    EXPECT_EQ(r.noAcakGambar, order);
    EXPECT_EQ(r.counterInterValue(), 1);
}

TEST_F(RootTest, MusicOffKeepsTheOldClipSilentUntilPlayMusic) {
    root().ChangeMusic(0);
    EXPECT_TRUE(music().isPlaying());
    root().soundOn = false;
    root().PlayMusic(false);
    // With the sound off the request is dropped, not remembered: the clip stays music0, and that
    // is what plays when the music comes back on.
    root().ChangeMusic(1);
    EXPECT_FALSE(music().isPlaying());
    EXPECT_EQ(music().clip->name, "music0");
    root().soundOn = true;
    root().PlayMusic(true);
    EXPECT_TRUE(music().isPlaying());
    EXPECT_EQ(music().clip->name, "music0");
}

TEST_F(RootTest, PlayMusicDoesNotRestartButChangeMusicDoes) {
    root().ChangeMusic(1);
    d.wait(2);
    const double t = music().playbackTime();
    EXPECT_GT(t, 1.9);
    // Asking for music that already plays leaves its position alone, whereas ChangeMusic starts
    // over at 0 even with the clip it already has.
    root().PlayMusic(true);
    EXPECT_DOUBLE_EQ(music().playbackTime(), t);
    root().ChangeMusic(1);
    EXPECT_DOUBLE_EQ(music().playbackTime(), 0);
}

TEST_F(RootTest, NamesPlayByTheirExactTableEntry) {
    d.clearRecord();
    root().playNamaHuruf("WAWU");
    // HA and HA' are separate entries, so the apostrophe counts, and so does case: "alif" plays
    // nothing. "TEN" is not in the table and is ignored as well.
    root().playNamaHuruf("HA");
    root().playNamaHuruf("HA'");
    root().playNamaHuruf("alif");
    root().playNamaAngka("A'ASHARA");
    root().playNamaAngka("TEN");
    EXPECT_EQ(d.sounds(), (std::vector<std::string>{"WAWU", "HA", "HA'", "A'ASHARA"}));
    EXPECT_EQ(Root::letterNames()[25], std::string("WAWU"));
}

TEST_F(RootTest, EffectsAndPraiseByNameAndNumber) {
    d.clearRecord();
    root().playSfx("button");
    root().playSfx("Button");
    root().playSfx("nothing");
    // Praise numbers run from 1 to 8; 0 and 9 fall outside and stay silent instead of reaching
    // past the clips.
    root().pujianSfx(0);
    root().pujianSfx(9);
    root().pujianSfx(1);
    root().pujianSfx(8);
    EXPECT_EQ(d.sounds(), (std::vector<std::string>{"button", "pujian1", "pujianE4"}));
}

TEST_F(RootTest, StopSfxSilencesPraiseAndNamesButNotTheMusic) {
    root().ChangeMusic(0);
    root().pujianSfx(1);
    root().playNamaHuruf("ALIF");
    // Cleared so that the record holds just what stopSfx does. The stops are sorted because their
    // order does not matter here.
    d.clearRecord();
    root().stopSfx();
    auto stopped = d.sounds("stop");
    std::sort(stopped.begin(), stopped.end());
    EXPECT_EQ(stopped, (std::vector<std::string>{"ALIF", "pujian1"}));
    EXPECT_TRUE(music().isPlaying());
}
