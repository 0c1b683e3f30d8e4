// The game as a user gets it: a copy moved out of the build folder and a copy installed into
// a prefix, each run from another working folder.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/headless_run.h"
#include "tests/support/scene_driver.h"

// Without generated assets there is nothing to install or move.
#ifdef LUMORA_ASSETS_BUILT

namespace fs = std::filesystem;
using nlohmann::json;
using Strings = std::vector<std::string>;

namespace {

struct GameRun {
    int status = -1;
    std::vector<json> lines;
    std::string err;

    Strings texts(const char* level) const {
        Strings out;
        for (const json& l : lines)
            if (l["type"] == "log" && l["level"] == level) out.push_back(l["text"]);
        return out;
    }
    Strings of(const char* type, const char* key) const {
        Strings out;
        for (const json& l : lines)
            if (l["type"] == type && (std::string(type) != "sound" || l["action"] == "play"))
                out.push_back(l[key]);
        return out;
    }
};

std::string quoted(const fs::path& p) {
    return "'" + p.string() + "'";
}

// Runs `program` in the folder `cwd` with a clean asset environment.
GameRun runIn(const fs::path& cwd, const fs::path& program, const std::string& args,
              const std::string& script, const std::string& env = "") {
    testing_support::ProgramRun run =
        testing_support::runProgram("cd " + quoted(cwd) + " && env -u LUMORA_ASSETS " + env + " " +
                                        quoted(program) + " " + args,
                                    script);
    GameRun r;
    r.status = run.status;
    for (json& j : run.lines)
        if (!j.is_discarded()) r.lines.push_back(std::move(j));
    r.err = std::move(run.err);
    return r;
}

const std::string kFlagTap = "wait 5.2\ntap-object FirstFlag2Button\nwait 2\n";

// A child's first minute on a copy: the flag tap is heard, every picture and clip is found
// (nothing is warned about) and the log names the asset folder of the copy.
void playsAFlagTap(const fs::path& program, const std::string& where, const fs::path& assets) {
    testing_support::TempDir elsewhere;
    const std::string takenLine = "Assets from " + where + " (" + assets.string() + ")";

    GameRun headless = runIn(elsewhere.path(), program, "--headless", kFlagTap);
    ASSERT_EQ(headless.status, 0) << headless.err;
    EXPECT_EQ(headless.texts("info").front(), takenLine);
    EXPECT_EQ(headless.texts("warning"), Strings{});
    const Strings sounds = headless.of("sound", "clip");
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "button"), sounds.end());
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "music0"), sounds.end());
    // The flag reloads the menu in the chosen language.
    EXPECT_EQ(headless.of("scene", "name"), (Strings{"Logo", "Menu", "Menu"}));

    // The renderer loads every picture file and the audio device every clip file.
    const fs::path png = elsewhere.path() / "menu.png";
    GameRun drawn = runIn(elsewhere.path(), program, "--screenshot " + quoted(png), kFlagTap,
                          "SDL_AUDIODRIVER=dummy");
    ASSERT_EQ(drawn.status, 0) << drawn.err;
    EXPECT_EQ(drawn.texts("warning"), Strings{});
    EXPECT_TRUE(fs::is_regular_file(png));
}

}  // namespace

TEST(Install, ACopyMovedOutOfTheBuildFolderPlaysWithItsOwnAssets) {
    testing_support::TempDir copy;
    const fs::path build = LUMORA_BINARY_DIR;
    fs::copy_file(LUMORA_EXE, copy.path() / "lumora");
    fs::permissions(copy.path() / "lumora", fs::perms::owner_all, fs::perm_options::add);
    fs::copy(build / "assets", copy.path() / "assets", fs::copy_options::recursive);
    playsAFlagTap(copy.path() / "lumora", "the folder beside the program", copy.path() / "assets");
}

TEST(Install, AnInstalledCopyPlaysFromAnyFolderAndKeepsTheDesktopFiles) {
    testing_support::TempDir prefix;
    const std::string install = std::string(LUMORA_CMAKE) + " --install " +
                                quoted(LUMORA_BINARY_DIR) + " --prefix " + quoted(prefix.path()) +
                                " >" + quoted(prefix.path() / "install.log") + " 2>&1";
    ASSERT_EQ(std::system(install.c_str()), 0) << install;

    const fs::path p = prefix.path();
    const fs::path data = p / "share/lumora";
    for (const fs::path& f :
         {p / "bin/lumora", data / "sounds/index.json", data / "sounds/button.ogg",
          data / "sounds/music0.ogg", data / "sprites/huruf_1.png", data / "sprites/angka_10.png",
          data / "art/logo.svg", data / "privacy-policy.html",
          p / "share/applications/org.lumora.Lumora.desktop",
          p / "share/metainfo/org.lumora.Lumora.metainfo.xml",
          p / "share/icons/hicolor/scalable/apps/org.lumora.Lumora.svg",
          p / "share/icons/hicolor/48x48/apps/org.lumora.Lumora.png",
          p / "share/icons/hicolor/256x256/apps/org.lumora.Lumora.png",
          p / "share/man/man6/lumora.6"})
        EXPECT_TRUE(fs::is_regular_file(f)) << f;
    std::error_code ec;
    EXPECT_FALSE(fs::is_empty(data / "fonts", ec));
    EXPECT_FALSE(fs::is_empty(data / "shapes", ec));

    playsAFlagTap(p / "bin/lumora", "the installed data folder", data);

    // The privacy link opens the page installed with the game, past the grown-ups' gate: a
    // first run reads the sum, a second with the same seed answers it.
    testing_support::TempDir elsewhere;
    const std::string toGate = kFlagTap + "tap-object PrivacyButton\nwait 0.5\n";
    GameRun ask =
        runIn(elsewhere.path(), p / "bin/lumora", "--headless --seed 3", toGate + "dump\n");
    ASSERT_EQ(ask.status, 0) << ask.err;
    std::string question;
    for (const json& l : ask.lines)
        if (l["type"] == "tree")
            for (const json& o : l["objects"])
                if (o.value("path", "").ends_with("/gateQuestion")) question = o.value("text", "");
    const Strings words = {"two", "three", "four", "five", "six", "seven", "eight", "nine"};
    question = question.substr(0, question.find('?'));  // the sum, before the instruction
    int sum = 0;
    for (std::size_t i = 0; i < words.size(); ++i)
        for (std::size_t at = question.find(words[i]); at != std::string::npos;
             at = question.find(words[i], at + 1))
            sum += static_cast<int>(i) + 2;
    ASSERT_GE(sum, 10) << question;
    GameRun r =
        runIn(elsewhere.path(), p / "bin/lumora", "--headless --seed 3",
              toGate + "tap-object GateDigit" + std::to_string(sum / 10) +
                  "Button\ntap-object GateDigit" + std::to_string(sum % 10) + "Button\nwait 0.5\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.of("url", "url"), Strings{"file://" + (data / "privacy-policy.html").string()});
}

TEST(Install, TheInstalledGameKeepsTheChildsProgressInTheUsersDataFolder) {
    testing_support::TempDir prefix, home;
    const std::string install = std::string(LUMORA_CMAKE) + " --install " +
                                quoted(LUMORA_BINARY_DIR) + " --prefix " + quoted(prefix.path()) +
                                " >/dev/null 2>&1";
    ASSERT_EQ(std::system(install.c_str()), 0);
    // A window-less desktop run: the game is interactive, so it keeps its progress.
    const std::string env =
        "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_DATA_HOME=" + quoted(home.path() / "data");
    const fs::path program = prefix.path() / "bin/lumora";
    // In a window the clock is the wall's and the fade may hold its cover for up to a second
    // while the consent dialog's pictures are made, so the tap waits for that too.
    GameRun first =
        runIn(home.path(), program, "", kFlagTap + "wait 2\ntap-object AgreeButton\nwait 1\n", env);
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_TRUE(fs::is_regular_file(home.path() / "data/lumora/prefs.sqlite3"));

    GameRun second = runIn(home.path(), program, "", "prefs\n", env);
    ASSERT_EQ(second.status, 0) << second.err;
    const json* prefs = nullptr;
    for (const json& l : second.lines)
        if (l["type"] == "prefs") prefs = &l;
    ASSERT_NE(prefs, nullptr);
    EXPECT_EQ((*prefs)["values"]["GDPR"], 123) << prefs->dump();
}

#endif  // LUMORA_ASSETS_BUILT
