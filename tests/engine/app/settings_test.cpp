#include "engine/app/settings.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/recorder.h"
#include "tests/support/scene_driver.h"

using engine::Settings;

TEST(Settings, AFieldOfTheWrongTypeKeepsItsDefaultWithAWarningNamingFileAndField) {
    testing_support::TempDir dir;
    const std::string file = dir.file("settings.json");
    std::ofstream(file) << R"({"privacyPolicyUrl": 5, "bannerAdUnitId": null,
                              "interstitialAdUnitId": "house-2", "unknown": [1]})";
    engine::Recorder rec;
    engine::Log log(rec);
    const Settings s = Settings::load(file, log);
    const Settings defaults;
    EXPECT_EQ(s.privacyPolicyUrl, defaults.privacyPolicyUrl);
    EXPECT_EQ(s.bannerAdUnitId, defaults.bannerAdUnitId);
    EXPECT_EQ(s.interstitialAdUnitId, "house-2");
    const auto lines = rec.ofType("log");
    ASSERT_EQ(lines.size(), 2u);
    for (const auto& [line, field] :
         {std::pair{lines[0], "privacyPolicyUrl"}, std::pair{lines[1], "bannerAdUnitId"}}) {
        EXPECT_EQ(line.str("level"), "warning");
        EXPECT_NE(line.str("text").find(file), std::string::npos) << line.str("text");
        EXPECT_NE(line.str("text").find(field), std::string::npos) << line.str("text");
    }
}

TEST(Settings, AMissingFileIsQuietUnlessItWasNamed) {
    testing_support::TempDir dir;
    engine::Recorder rec;
    engine::Log log(rec);
    Settings::load(dir.file("absent.json"), log);
    EXPECT_TRUE(rec.ofType("log").empty()) << "the default file need not exist";
    Settings::load(dir.file("absent.json"), log, true);
    ASSERT_EQ(rec.ofType("log").size(), 1u);
    EXPECT_NE(rec.ofType("log")[0].str("text").find("absent.json"), std::string::npos);
}
