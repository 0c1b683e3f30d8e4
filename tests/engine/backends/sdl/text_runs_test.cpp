/*
 * Splits lines that mix Latin and Arabic and checks each run's script, text and place. Runs are
 * listed as they stand from left to right, so in a right-to-left line the word read last comes
 * first.
 */
#include "engine/backends/sdl/text_runs.h"

#include <gtest/gtest.h>

using engine::TextRuns;

TEST(TextRuns, LatinLineWithAnArabicNameKeepsItsPunctuationLatin) {
    auto runs = TextRuns::split("Yang manakah \xD8\xA3\xD9\x8E\xD9\x84\xD9\x90\xD9\x81?");
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].script, TextRuns::Script::Latin);
    EXPECT_EQ(runs[0].text, "Yang manakah ");
    EXPECT_EQ(runs[1].script, TextRuns::Script::Arabic);
    // The mark touches the Arabic name but must not be taken into its run.
    EXPECT_EQ(runs[2].text, "?");
}

TEST(TextRuns, RightToLeftLinePutsItsRunsFromTheRight) {
    // "عدد ١٠ x": Arabic word, digits, a Latin letter, in a right-to-left line.
    auto runs = TextRuns::split("\xD8\xB9\xD8\xAF\xD8\xAF \xD9\xA1\xD9\xA0 x");
    ASSERT_TRUE(TextRuns::rightToLeft("\xD8\xB9\xD8\xAF\xD8\xAF x"));
    ASSERT_GE(runs.size(), 3u);
    EXPECT_EQ(runs.front().text, "x") << "the last word in reading order stands at the left";
    EXPECT_EQ(runs.back().script, TextRuns::Script::Arabic);
    bool digits = false;
    // The digits are looked up by script, since the exact number of runs is left open.
    for (const auto& r : runs)
        if (r.script == TextRuns::Script::ArabicDigits) {
            digits = true;
            EXPECT_EQ(r.text, "\xD9\xA1\xD9\xA0") << "digits keep their own order";
        }
    EXPECT_TRUE(digits);
}
