/*
 * Checks which star state a score earns, with values on both sides of each edge: 70 and 69, 51 and
 * 50, 21 and 20.
 */
#include "game/quiz/end_box_stars.h"

#include <gtest/gtest.h>

#include <string>

TEST(EndBoxStars, ScoreBandsAndTheirEdges) {
    struct Case {
        int score;
        const char* state;
    };
    const Case cases[] = {{100, "Bintang3"}, {70, "Bintang3"}, {69, "Bintang2"}, {60, "Bintang2"},
                          {51, "Bintang2"},  {50, "Bintang1"}, {30, "Bintang1"}, {21, "Bintang1"},
                          {20, nullptr},     {0, nullptr}};
    for (const Case& c : cases) {
        // Null means no star state; the "none" fallback below keeps std::string from being built
        // from null.
        const char* got = lumora::endBoxStarState(c.score);
        if (c.state == nullptr)
            EXPECT_EQ(got, nullptr) << c.score;
        else
            EXPECT_EQ(std::string(got ? got : "none"), c.state) << c.score;
    }
}
