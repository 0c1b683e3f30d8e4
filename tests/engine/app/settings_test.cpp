/*
 * Checks that settings are read field by field from a JSON file, and that a bad value costs only
 * its own field. Most tests write a small file, load it, and compare both the resulting settings
 * and the warnings logged on the way. Refused values leave the default in place, so the tests take
 * their expected values from a default-built Settings where the default depends on the build. A
 * missing file is treated differently depending on whether the caller says it was named.
 */
#include "engine/app/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/recorder.h"
#include "tests/support/scene_driver.h"

namespace {

struct Loaded {
    engine::Settings settings;
    std::vector<std::string> warnings;
};

// Runs one load through a real file and returns the settings with the warnings, in the order they
// were logged. The texts are copied out because the recorder ends with this function.
Loaded loadWith(const nlohmann::json& content) {
    testing_support::TempDir dir;
    const std::string file = dir.file("settings.json");
    // The temporary stream closes at the end of this statement, so load() finds the complete text.
    std::ofstream(file) << content.dump();
    engine::Recorder recorder;
    engine::Log log(recorder);
    Loaded l{engine::Settings::load(file, log), {}};
    for (const auto& e : recorder.ofType("log"))
        if (e.str("level") == "warning") l.warnings.push_back(e.str("text"));
    return l;
}

}  // namespace

TEST(Settings, TheDefaultPrivacyPolicyIsTheGamesOwnPageAsAFileAddress) {
    const std::string url = engine::Settings().privacyPolicyUrl;
    ASSERT_TRUE(url.starts_with("file:///")) << url;
    EXPECT_TRUE(url.ends_with("/privacy-policy.html")) << url;
    EXPECT_TRUE(engine::Settings::isOpenableUrl(url));
#ifdef LUMORA_ASSETS_BUILT
    // The build's copy of the page is where the address points (the build path has no
    // characters that need encoding).
    EXPECT_TRUE(std::filesystem::is_regular_file(url.substr(7))) << url;
#endif
}

TEST(Settings, AnEmptyOrUnopenablePrivacyAddressIsRefusedWithAWarningAndTheDefaultKept) {
    const std::string fallback = engine::Settings().privacyPolicyUrl;
    // Covers blank text, a missing scheme, schemes other than http, https and file, a scheme with
    // nothing after it, and a space or line break inside the address.
    for (const char* bad :
         {"", "   ", "javascript:alert(1)", "lumora.example.org/privacy",
          "ftp://example.org/privacy", "https://", "file://", "https://example.org/a page",
          "mailto:someone@example.org", "https://example.org/\nprivacy"}) {
        SCOPED_TRACE(bad);
        const Loaded l = loadWith({{"privacyPolicyUrl", bad}, {"bannerAdUnitId", "b1"}});
        EXPECT_EQ(l.settings.privacyPolicyUrl, fallback);
        // One warning for the one bad field; the good field beside it adds none.
        ASSERT_EQ(l.warnings.size(), 1u);
        EXPECT_NE(l.warnings[0].find("privacyPolicyUrl"), std::string::npos) << l.warnings[0];
        EXPECT_EQ(l.settings.bannerAdUnitId, "b1") << "the rest of the file still counts";
    }
    // The scheme is matched whatever its case, and an accepted address is kept exactly as written,
    // capitals included.
    for (const char* good :
         {"https://example.org/privacy", "http://example.org/p?x=1",
          "file:///usr/share/lumora/privacy-policy.html", "HTTPS://EXAMPLE.ORG/"}) {
        SCOPED_TRACE(good);
        const Loaded l = loadWith({{"privacyPolicyUrl", good}});
        EXPECT_EQ(l.settings.privacyPolicyUrl, good);
        EXPECT_TRUE(l.warnings.empty());
    }
    // Not a text at all: the same default, with the warning that says so.
    const Loaded l = loadWith({{"privacyPolicyUrl", 7}});
    EXPECT_EQ(l.settings.privacyPolicyUrl, fallback);
    EXPECT_EQ(l.warnings.size(), 1u);
}

using engine::Settings;

TEST(Settings, AFieldOfTheWrongTypeKeepsItsDefaultWithAWarningNamingFileAndField) {
    testing_support::TempDir dir;
    const std::string file = dir.file("settings.json");
    // A null counts as a wrong type, not as a field left out. The third field is good and the
    // fourth is one the settings do not know.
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
    // Two lines for the two wrong types: the unknown field is passed over without a word.
    ASSERT_EQ(lines.size(), 2u);
    // The order is checked too: the address is reported before the banner.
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
    // The third argument says the file was asked for by name, so its absence is worth a warning.
    // The recorder still holds what came before, and the count of one relies on the first load
    // having logged nothing.
    Settings::load(dir.file("absent.json"), log, true);
    ASSERT_EQ(rec.ofType("log").size(), 1u);
    EXPECT_NE(rec.ofType("log")[0].str("text").find("absent.json"), std::string::npos);
}

TEST(Settings, TheRendererIsAutoGlOrSoftwareAndAnythingElseWarnsAndKeepsAuto) {
    // An object without the field gives the default with nothing to refuse.
    EXPECT_EQ(loadWith(nlohmann::json::object()).settings.renderer, "auto");
    for (const char* r : {"auto", "gl", "software"}) {
        const Loaded l = loadWith({{"renderer", r}});
        EXPECT_EQ(l.settings.renderer, r);
        EXPECT_TRUE(l.warnings.empty());
    }
    const Loaded bad = loadWith({{"renderer", "vulkan"}});
    EXPECT_EQ(bad.settings.renderer, "auto");
    ASSERT_EQ(bad.warnings.size(), 1u);
    // The warning quotes both the field and the refused value, so a misspelt name can be
    // recognised.
    EXPECT_NE(bad.warnings[0].find("\"renderer\" \"vulkan\""), std::string::npos)
        << bad.warnings[0];
}
