/*
 * Checks how the asset folder is found, in three steps: places() turns an environment value and a
 * program path into an ordered list, choose() takes the first place that holds the index file, and
 * report() logs the outcome. Most tests pass made-up paths or temporary folders to these steps, so
 * the machine's own setup does not matter. The last one runs resolve(), which reads the real
 * environment and program path. Order matters throughout, as an earlier place wins over a later
 * one.
 */
#include "engine/app/asset_resolver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/recorder.h"
#include "tests/support/scene_driver.h"

namespace fs = std::filesystem;
using engine::AssetPlace;
using engine::AssetResolver;

namespace {

// Makes the least that choose() accepts as an asset folder: the index file, with no clips in it.
// The folders come first because a stream cannot create them.
void makeAssetFolder(const fs::path& dir) {
    fs::create_directories(dir / "sounds");
    std::ofstream(dir / AssetResolver::kIndex) << R"({"clips": []})";
}

std::vector<std::string> whats(const std::vector<AssetPlace>& places) {
    std::vector<std::string> out;
    for (const auto& p : places) out.push_back(p.what);
    return out;
}

// A log whose lines can be read back. The recorder is declared before the log because members are
// built in that order and the log is given the recorder.
struct Logged {
    engine::Recorder recorder;
    engine::Log log{recorder};
    std::vector<std::string> lines(const char* level) const {
        std::vector<std::string> out;
        for (const auto& e : recorder.ofType("log"))
            if (e.str("level") == level) out.push_back(e.str("text"));
        return out;
    }
};

}  // namespace

TEST(AssetResolver, LooksAtTheEnvironmentTheInstalledFolderBesideTheProgramAndTheBuildInOrder) {
    const fs::path program = "/opt/game/bin/lumora";
    // Both program-based places follow from this path: its folder is /opt/game/bin, which gives
    // bin/assets, and one folder further up gives share/lumora.
    const auto places = AssetResolver::places("/my/assets", program);
    EXPECT_EQ(whats(places),
              (std::vector<std::string>{"$LUMORA_ASSETS", "the installed data folder",
                                        "the folder beside the program", "the build folder"}));
    EXPECT_EQ(places[0].dir, fs::path("/my/assets"));
    EXPECT_EQ(places[1].dir, fs::path("/opt/game/share/lumora"));
    EXPECT_EQ(places[2].dir, fs::path("/opt/game/bin/assets"));
    EXPECT_EQ(places[3].dir, fs::path(LUMORA_BINARY_DIR) / "assets");

    // An unset or empty variable is no place; an unknown program leaves only the build.
    for (const char* env : {static_cast<const char*>(nullptr), ""})
        EXPECT_EQ(AssetResolver::places(env, program).front().what, "the installed data folder");
    // With no program path there is nothing to derive the two middle places from, so they are
    // dropped rather than made from an empty path.
    EXPECT_EQ(whats(AssetResolver::places(nullptr, {})),
              std::vector<std::string>{"the build folder"});
}

TEST(AssetResolver, TheFirstPlaceHoldingTheIndexWinsAndTheLogSaysWhichOnce) {
    testing_support::TempDir dir;
    const fs::path env = dir.path() / "env", installed = dir.path() / "share/lumora",
                   beside = dir.path() / "bin/assets";
    const std::vector<AssetPlace> places = {{"$LUMORA_ASSETS", env},
                                            {"the installed data folder", installed},
                                            {"the folder beside the program", beside}};
    // Folders that exist without an index do not count.
    fs::create_directories(env / "sounds");
    fs::create_directories(installed);
    makeAssetFolder(beside);
    {
        // The first place has a sounds folder but no index and the second is empty, so the third
        // is taken.
        const auto c = AssetResolver::choose(places);
        ASSERT_TRUE(c.taken);
        EXPECT_EQ(c.taken->dir, beside);
        Logged l;
        AssetResolver::report(c, l.log);
        // $LUMORA_ASSETS was set and not taken: the one line is a warning saying so.
        ASSERT_EQ(l.lines("warning").size(), 1u);
        EXPECT_NE(l.lines("warning")[0].find(env.string()), std::string::npos);
        EXPECT_NE(l.lines("warning")[0].find(beside.string()), std::string::npos);
        EXPECT_TRUE(l.lines("info").empty());
    }
    makeAssetFolder(installed);
    {
        // Leaves out the environment's place. The installed folder is then first and is taken, and
        // the line is plain information since nothing asked for was passed over.
        const auto c =
            AssetResolver::choose(std::vector<AssetPlace>(places.begin() + 1, places.end()));
        ASSERT_TRUE(c.taken);
        EXPECT_EQ(c.taken->what, "the installed data folder");
        Logged l;
        AssetResolver::report(c, l.log);
        EXPECT_EQ(l.lines("info"), std::vector<std::string>{"Assets from the installed data "
                                                            "folder (" +
                                                            installed.string() + ")"});
        EXPECT_TRUE(l.lines("warning").empty());
    }
    // Now all three hold an index, so the order alone decides.
    makeAssetFolder(env);
    EXPECT_EQ(AssetResolver::choose(places).taken->dir, env);
}

TEST(AssetResolver, NoFolderIsOneWarningNamingEveryPlaceTried) {
    testing_support::TempDir dir;
    const std::vector<AssetPlace> places = {{"$LUMORA_ASSETS", dir.path() / "a"},
                                            {"the installed data folder", dir.path() / "b"},
                                            {"the build folder", dir.path() / "c"}};
    // None of the three folders exists on disk; choose() passes over them without an error and
    // keeps the list of what it tried.
    const auto c = AssetResolver::choose(places);
    EXPECT_FALSE(c.taken);
    EXPECT_EQ(c.tried.size(), 3u);
    Logged l;
    AssetResolver::report(c, l.log);
    ASSERT_EQ(l.lines("warning").size(), 1u);
    EXPECT_TRUE(l.lines("info").empty());
    // The warning must give each place as its description with the folder in brackets, so a player
    // can see where to put the files.
    for (const auto& p : places) {
        EXPECT_NE(l.lines("warning")[0].find(p.what + " (" + p.dir.string() + ")"),
                  std::string::npos);
    }
}

TEST(AssetResolver, TheProcessLooksAtItsOwnEnvironmentAndProgram) {
    testing_support::TempDir dir;
    makeAssetFolder(dir.path());
    setenv("LUMORA_ASSETS", dir.path().c_str(), 1);
    const auto c = AssetResolver::resolve();
    // The variable belongs to the whole process. It is removed before the first assertion, which
    // could leave the test early and pass the setting on to later tests.
    unsetenv("LUMORA_ASSETS");
    ASSERT_TRUE(c.taken);
    EXPECT_EQ(c.taken->dir, dir.path());
    // With the variable gone, the first place is the installed folder, found from the running test
    // program's own path.
    EXPECT_EQ(AssetResolver::places()[0].dir,
              AssetResolver::programPath().parent_path().parent_path() / "share/lumora");
}
