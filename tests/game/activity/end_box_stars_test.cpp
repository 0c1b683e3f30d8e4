/*
 * Checks how the end box turns a run's score into a star state and what best score a run leaves in
 * the preferences. The star test is a plain table of scores and expected names. The best-score
 * test needs an engine for its preferences and log but boots no scene, and it reads the warnings
 * back through the driver.
 */
#include "game/activity/end_box_stars.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/prefs/preferences.h"
#include "tests/support/scene_driver.h"

TEST(EndBoxStars, ScoreBandsAndTheirEdges) {
    struct Case {
        int score;
        const char* state;
    };
    const Case cases[] = {{100, "Bintang3"}, {70, "Bintang3"}, {69, "Bintang2"}, {60, "Bintang2"},
                          {51, "Bintang2"},  {50, "Bintang1"}, {30, "Bintang1"}, {21, "Bintang1"},
                          {20, nullptr},     {0, nullptr}};
    for (const Case& c : cases) {
        // Null means no stars, so it is compared on its own: building a std::string from null is
        // undefined.
        const char* got = lumora::endBoxStarState(c.score);
        if (c.state == nullptr)
            EXPECT_EQ(got, nullptr) << c.score;
        else
            EXPECT_EQ(std::string(got ? got : "none"), c.state) << c.score;
    }
}

TEST(EndBoxStars, AStoredBestOutsideZeroToAHundredReadsAsZeroWithAWarning) {
    // The lowest int is written as -2147483647 - 1 because 2147483648 does not fit an int. Each
    // value gets a new driver, so the count of one warning belongs to that value alone.
    for (const int stored : {2147483647, 101, -1, -2147483647 - 1}) {
        SCOPED_TRACE(stored);
        testing_support::SceneDriver d(false);
        auto& prefs = d.engine().prefs();
        prefs.setInt("BestScoreLumoraTebakSuara1", stored);
        EXPECT_EQ(lumora::keepBestScore(prefs, d.engine().log(), "BestScoreLumoraTebakSuara1", 40),
                  40)
            << "the run's score is the best";
        EXPECT_EQ(prefs.getInt("BestScoreLumoraTebakSuara1"), 40);
        ASSERT_EQ(d.warnings().size(), 1u);
        EXPECT_NE(d.warnings()[0].find(std::to_string(stored)), std::string::npos)
            << d.warnings()[0];
    }
    testing_support::SceneDriver d(false);
    d.engine().prefs().setInt("BestScoreLumoraJigsaw1", 100);
    EXPECT_EQ(
        lumora::keepBestScore(d.engine().prefs(), d.engine().log(), "BestScoreLumoraJigsaw1", 40),
        100);
    EXPECT_TRUE(d.warnings().empty());
}
