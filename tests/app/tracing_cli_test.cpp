// The tracing screens played from the command line, as a child would: press, move along the
// stroke, release; then the win dialog, its stars and the stored progress.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/recorder.h"
#include "game/tracing/play/shape_definition.h"
#include "tests/support/headless_run.h"
#include "tests/support/scene_driver.h"

namespace {

using engine::Vec2;
using lumora::ShapeDefinition;
using lumora::StrokeDefinition;

using TracingRun = testing_support::ProgramRun;

// Each test builds a text script of waits, pointer steps and taps, plays it through one headless
// run of the program, and then reads the JSON lines that the run printed. Stroke geometry comes
// from the same shape files in the source tree, turned into window positions, so a redrawn shape
// moves the pointer path with it. Sounds and scenes are checked by counting lines, while the
// object tree and stored values are taken from the last line of their type, so the script must ask
// for them after the final wait.
TracingRun runTracing(const std::string& args, const std::string& script) {
    return testing_support::runProgram(std::string(LUMORA_EXE) + " --headless " + args, script);
}

ShapeDefinition shape(const std::string& file) {
    engine::Recorder rec;
    engine::Log log(rec);
    auto s = ShapeDefinition::Load(std::string(LUMORA_SOURCE_DIR) + "/assets/shapes/" + file, log);
    EXPECT_TRUE(s.has_value()) << file;
    // A failed load is recorded without stopping, because the fatal gtest assertions need a void
    // function; the caller then gets a shape with no loaded data.
    return s ? *s : ShapeDefinition{};
}

// The tracing screen at 1280 x 720 shows the shape's 600 x 600 box at 0.79 of its size,
// centred 2 pixels below the middle of the window.
Vec2 onScreen(Vec2 box) {
    // Script y grows upward, which is why 358 lies 2 below the middle at 360. The box's corner (0,
    // 0) lands at 640 - 237 = 403 and 358 - 237 = 121.
    return (box - Vec2{300, 300}) * 0.79f + Vec2{640, 358};
}

// Press at the stroke's start, a move every frame along it, release.
std::string traceScript(const StrokeDefinition& s) {
    std::ostringstream out;
    auto at = [&](const char* what, Vec2 box) {
        const Vec2 p = onScreen(box);
        out << what << " " << p.x << " " << p.y << "\nframes 1\n";
    };
    at("press", s.Start());
    // A Point stroke has no path to follow, so press and release at its start are the whole
    // gesture.
    if (s.fill != StrokeDefinition::FillMethod::Point) {
        // Moves are about 8 box units apart: a length of 100 gives 12 moves, the last exactly at
        // the stroke's end. Below 8 the count is 0 and the loop is skipped, so nothing divides by
        // zero.
        const int n = static_cast<int>(s.Length() / 8);
        for (int i = 1; i <= n; ++i) at("move", s.PointAt(static_cast<float>(i) / n));
    }
    out << "release\nframes 1\n";
    return out.str();
}

// Counts lines of one type whose field equals the given text. The key is looked for first, since
// reading a missing key of a const JSON object is undefined; a numeric field never matches a
// string.
int count(const TracingRun& r, const std::string& type, const std::string& key,
          const std::string& value) {
    int n = 0;
    for (const auto& l : r.lines)
        if (l["type"] == type && l.contains(key) && l[key] == value) ++n;
    return n;
}

// The pointer refers into the run's own lines, so the run must outlive it. Null means no such line
// was printed, hence the ASSERT_NE before each use.
const nlohmann::json* last(const TracingRun& r, const std::string& type) {
    const nlohmann::json* found = nullptr;
    for (const auto& l : r.lines)
        if (l["type"] == type) found = &l;
    return found;
}

// A path absent from the tree counts as inactive, so a renamed object fails the test just as a
// hidden one does.
bool active(const nlohmann::json& tree, const std::string& path) {
    for (const auto& o : tree["objects"])
        if (o["path"] == path) return o["active"].get<bool>();
    return false;
}

}  // namespace

TEST(TracingCommandLine, AlifTracedWholeShowsTheWinDialogAndStoresItsProgress) {
    testing_support::TempDir dir;
    const ShapeDefinition alif = shape("huruf_01_alif.json");
    // Fatal, because strokes[0] is read next.
    ASSERT_EQ(alif.strokes.size(), 1u);
    const TracingRun r =
        runTracing("--scene MenulisHuruf --prefs " + dir.file("p.sqlite3"),
                   "wait 1\n" + traceScript(alif.strokes[0]) + "wait 3\ndump\nprefs\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(count(r, "scene", "name", "MenulisHuruf"), 1);
    EXPECT_EQ(count(r, "sound", "clip", "ALIF"), 2) << "its name is spoken, and again once traced";
    EXPECT_EQ(count(r, "sound", "clip", "completed"), 1);
    EXPECT_EQ(count(r, "sound", "clip", "bintang"), 3) << "three stars, one sound each";
    EXPECT_EQ(count(r, "sound", "clip", "salah"), 0);
    for (const char* star : {"FirstStarFading", "SecondStarFading", "ThirdStarFading"}) {
        // One matching trigger among all lines is enough; repeats are not counted.
        bool ran = false;
        for (const auto& l : r.lines)
            ran = ran || (l["type"] == "anim" && l["object"] == star && l["action"] == "trigger" &&
                          l["name"] == "Running");
        EXPECT_TRUE(ran) << star;
    }
    const nlohmann::json* tree = last(r, "tree");
    ASSERT_NE(tree, nullptr);
    EXPECT_TRUE(active(*tree, "Canvas/ShapeStage/WinDialog/Panel"));
    EXPECT_TRUE(active(*tree, "Canvas/ShapeStage/WinDialog/Panel/Stars/ThirdStarFading/On"));
    EXPECT_TRUE(active(*tree, "FrontCanvas/winEffect"));
    const nlohmann::json* prefs = last(r, "prefs");
    ASSERT_NE(prefs, nullptr);
    const auto& v = (*prefs)["values"];
    EXPECT_EQ(v["Shape-huruf0-Stars"], 3);
    // Stored keys count from 0 while the letter files count from 01, so tracing huruf_01 fills
    // huruf0 and unlocks huruf1.
    EXPECT_EQ(v["Shape-huruf1-isLocked"], 0);
    EXPECT_EQ(v["Shape-huruf0-Path-1-2"], "0.98,0.42,0.35,1");
}

TEST(TracingCommandLine, NumeralsAreTracedTheSameWay) {
    testing_support::TempDir dir;
    const ShapeDefinition sifr = shape("angka_00.json");
    const ShapeDefinition wahid = shape("angka_01.json");
    std::string script = "wait 1\n" + traceScript(sifr.strokes[0]) + "wait 3\n";
    // The second numeral is reached through the win dialog's own button, so both traces share one
    // run and one store.
    script += "tap-object WinNextButton\nwait 1\n";
    script += traceScript(wahid.strokes[0]) + "wait 2\nprefs\n";
    const TracingRun r =
        runTracing("--scene MenulisAngka --prefs " + dir.file("p.sqlite3"), script);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(count(r, "sound", "clip", "SIFR"), 2);
    EXPECT_EQ(count(r, "sound", "clip", "WAHID"), 2);
    EXPECT_EQ(count(r, "sound", "clip", "completed"), 2);
    const nlohmann::json* prefs = last(r, "prefs");
    ASSERT_NE(prefs, nullptr);
    const auto& v = (*prefs)["values"];
    EXPECT_EQ(v["Shape-angka0-Stars"], 3);
    EXPECT_EQ(v["Shape-angka1-Stars"], 3);
    EXPECT_EQ(v["Shape-angka1-isLocked"], 0);
    // Each win unlocks the numeral after it: the first opens angka1, the second angka2.
    EXPECT_EQ(v["Shape-angka2-isLocked"], 0);
    EXPECT_EQ(v["Shape-angka0-Path-1-1"], "0.98,0.42,0.35,1");
    EXPECT_EQ(v["Shape-angka1-Path-1-2"], "0.98,0.42,0.35,1");
    EXPECT_FALSE(v.contains("Shape-huruf0-Stars")) << "numbers keep to their own keys";
}

TEST(TracingCommandLine, TheNumberAlbumOpenedByNameFilesItsProgressUnderTheNumbers) {
    testing_support::TempDir dir;
    const ShapeDefinition sifr = shape("angka_00.json");
    const std::string script =
        "wait 1.5\ntap-object Shape-0\nwait 1\n" + traceScript(sifr.strokes[0]) + "wait 2\nprefs\n";
    const TracingRun r = runTracing("--scene PilihAngka --prefs " + dir.file("p.sqlite3"), script);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(count(r, "scene", "name", "MenulisAngka"), 1);
    EXPECT_GE(count(r, "sound", "clip", "music1"), 1) << "the activity's music";
    EXPECT_EQ(count(r, "sound", "clip", "completed"), 1);
    const nlohmann::json* prefs = last(r, "prefs");
    ASSERT_NE(prefs, nullptr);
    const auto& v = (*prefs)["values"];
    EXPECT_EQ(v["Shape-angka0-Stars"], 3);
    EXPECT_EQ(v["Shape-angka1-isLocked"], 0);
    EXPECT_TRUE(v.contains("Shape-angka0-Path-1-1"));
    // Every stored key is checked, so a stray letter entry of any kind fails, not just the stars.
    for (const auto& [key, value] : v.items())
        EXPECT_FALSE(key.starts_with("Shape-huruf")) << key << " is a letter's key";
}
