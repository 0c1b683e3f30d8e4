// Every field of a shape file is read with a check of its type and range: a wrong one leaves
// the file out with a warning naming the file and the field, and never throws.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "engine/core/recorder.h"
#include "game/tracing/play/shape_definition.h"
#include "tests/support/scene_driver.h"

using lumora::ShapeDefinition;

// Each case puts a bad value into one small file and reads it as the only file of its folder. The
// file must vanish from the result and leave a single warning that names it and the field.
TEST(ShapeFileFields, AFieldOfTheWrongTypeOrOutOfRangeLeavesTheFileOut) {
    // These two strokes are valid, so a case that uses them can fail only through the field it
    // sets elsewhere.
    const std::string line = R"({"fill": "linear", "from": [300, 500], "to": [300, 300]})";
    const std::string arc = R"({"fill": "radial", "centre": [300, 300], "radius": 100,
                                "start": 90, "sweep": 180, "clockwise": true})";
    // The top-level text goes in straight after the title, so it must bring its own leading comma:
    // `, "width": 0` gives a title, a width and then the strokes. The stroke text may hold several
    // strokes, already joined by commas.
    auto shape = [](const std::string& top, const std::string& stroke) {
        return "{\"title\": \"T\"" + top + ", \"strokes\": [" + stroke + "]}";
    };
    // The field is a piece of the expected warning, with its quotes. The closing quote matters:
    // 'strokes[0].from' is not found in a warning about 'strokes[0].from[0]', so the array and its
    // element stay apart.
    struct Case {
        std::string json, field;
    };
    // Strokes and coordinates are counted from 0, so 'strokes[2].at[1]' is the y of the third
    // stroke, reached only after two good ones. The huge numbers are valid JSON that a narrower
    // type can't hold: 18446744073709551615 is the largest unsigned 64-bit value, and 1e39 is
    // above the largest float. The radius 400 arc starts at x = 300 + 400 = 700, outside the box
    // although its centre is inside. The radius 9300 arc tops out at y = -9000 + 9300 = 300,
    // inside the box, so the limit on the radius itself has to catch it.
    const Case cases[] = {
        {R"({"title": 5, "strokes": []})", "'title'"},
        {R"({"title": null, "strokes": []})", "'title'"},
        {shape(R"(, "clip": 3)", line), "'clip'"},
        {shape(R"(, "starsTimePeriod": "15")", line), "'starsTimePeriod'"},
        {shape(R"(, "starsTimePeriod": 2.5)", line), "'starsTimePeriod'"},
        {shape(R"(, "starsTimePeriod": 18446744073709551615)", line), "'starsTimePeriod'"},
        {shape(R"(, "starsTimePeriod": -3)", line), "'starsTimePeriod'"},
        {shape(R"(, "width": "wide")", line), "'width'"},
        {shape(R"(, "width": 1e300)", line), "'width'"},
        {R"({"title": "T", "strokes": {"a": 1}})", "'strokes'"},
        {shape("", "5"), "'strokes[0]'"},
        {shape("", R"({"fill": 3, "at": [1, 2]})"), "'strokes[0].fill'"},
        {shape("", R"({"fill": "linear", "from": [1], "to": [3, 4]})"), "'strokes[0].from'"},
        {shape("", R"({"fill": "linear", "from": ["a", 2], "to": [3, 4]})"),
         "'strokes[0].from[0]'"},
        {shape("", R"({"fill": "linear", "from": [1e300, 2], "to": [3, 4]})"),
         "'strokes[0].from[0]'"},
        {shape("", R"({"fill": "linear", "from": [1, 2], "to": null})"), "'strokes[0].to'"},
        {shape("", R"({"fill": "linear", "width": "w", "from": [1, 2], "to": [3, 4]})"),
         "'strokes[0].width'"},
        {shape("", R"({"fill": "radial", "from": [1, 2], "through": "x", "to": [3, 4]})"),
         "'strokes[0].through'"},
        {shape("", R"({"fill": "radial", "centre": 5, "radius": 100, "start": 0, "sweep": 90,
                       "clockwise": true})"),
         "'strokes[0].centre'"},
        {shape("", R"({"fill": "radial", "centre": [300, 300], "radius": "r", "start": 0,
                       "sweep": 90, "clockwise": true})"),
         "'strokes[0].radius'"},
        {shape("", R"({"fill": "radial", "centre": [300, 300], "radius": 100, "start": null,
                       "sweep": 90, "clockwise": true})"),
         "'strokes[0].start'"},
        {shape("", R"({"fill": "radial", "centre": [300, 300], "radius": 100, "start": 1e39,
                       "sweep": 90, "clockwise": true})"),
         "'strokes[0].start'"},
        {shape("", R"({"fill": "radial", "centre": [300, 300], "radius": 100, "start": 0,
                       "sweep": true, "clockwise": true})"),
         "'strokes[0].sweep'"},
        {shape("", R"({"fill": "radial", "centre": [300, 300], "radius": 100, "start": 0,
                       "sweep": 90, "clockwise": 1})"),
         "'strokes[0].clockwise'"},
        {shape("", R"({"fill": "point", "at": {}})"), "'strokes[0].at'"},
        {shape("", R"({"fill": "point", "at": [1, 2], "radius": "r"})"), "'strokes[0].radius'"},
        {shape("", line + ", " + arc + R"(, {"fill": "point", "at": [1, "2"]})"),
         "'strokes[2].at[1]'"},
        // Ranges: every point in the 600-pixel box (a cap's margin beyond), real sizes.
        {shape("", R"({"fill": "linear", "from": [999999, 500], "to": [300, 300]})"),
         "'strokes[0].from[0]': outside the 600-pixel box"},
        {shape("", R"({"fill": "linear", "from": [300, 500], "to": [300, -61]})"),
         "'strokes[0].to[1]': outside the 600-pixel box"},
        {shape("", R"({"fill": "point", "at": [661, 300]})"), "'strokes[0].at[0]'"},
        {shape("", R"({"fill": "radial", "from": [100, 300], "through": [300, 900],
                       "to": [500, 300]})"),
         "'strokes[0].through[1]'"},
        {shape("", R"({"fill": "radial", "centre": [300, 300], "radius": 100, "start": 0,
                       "sweep": 1e-30, "clockwise": true})"),
         "'strokes[0].sweep': must be from 5 to 360 degrees"},
        {shape("", R"({"fill": "radial", "centre": [300, 300], "radius": 100, "start": 0,
                       "sweep": 4, "clockwise": true})"),
         "'strokes[0].sweep'"},
        {shape("", R"({"fill": "radial", "centre": [300, 300], "radius": 400, "start": 0,
                       "sweep": 90, "clockwise": true})"),
         "'strokes[0]': the arc leaves the 600-pixel box"},
        {shape("", R"({"fill": "radial", "centre": [300, -9000], "radius": 9300, "start": 90,
                       "sweep": 1, "clockwise": true})"),
         "'strokes[0].radius': must be at most 6000"},
        {shape("", R"({"fill": "radial", "centre": [300, 300], "radius": 0, "start": 0,
                       "sweep": 90, "clockwise": true})"),
         "'strokes[0].radius': must be above 0"},
        {shape(R"(, "width": 0)", line), "'width': must be above 0"},
        {shape(R"(, "width": 1000)", line), "'width': must be at most 200"},
        {shape("", R"({"fill": "linear", "width": 0, "from": [1, 2], "to": [300, 4]})"),
         "'strokes[0].width': must be above 0"},
        {shape("", R"({"fill": "linear", "width": -64, "from": [1, 2], "to": [300, 4]})"),
         "'strokes[0].width'"},
        {shape("", R"({"fill": "point", "at": [300, 300], "radius": 0})"),
         "'strokes[0].radius': must be above 0"},
        {shape("", R"({"fill": "point", "at": [300, 300], "radius": 5000})"),
         "'strokes[0].radius': must be at most 200"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // A new folder and recorder for each case keep one case's file and warning out of the
        // next.
        testing_support::TempDir dir;
        std::ofstream(dir.file("huruf_01.json")) << c.json;
        engine::Recorder recorder;
        engine::Log log(recorder);
        std::vector<ShapeDefinition> shapes;
        // The result is assigned inside the macro to a variable declared outside it, so that an
        // exception is reported as a failure and the list can still be checked afterwards.
        EXPECT_NO_THROW(shapes = ShapeDefinition::LoadAll(dir.path().string(), "huruf_", log));
        EXPECT_TRUE(shapes.empty());
        const auto lines = recorder.ofType("log");
        // Fatal, because the first entry is indexed below; a wrong count ends the whole test, and
        // the cases after it do not run.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].str("level"), "warning");
        EXPECT_NE(lines[0].str("text").find("huruf_01.json"), std::string::npos)
            << lines[0].str("text");
        EXPECT_NE(lines[0].str("text").find(c.field), std::string::npos) << lines[0].str("text");
    }
}

// The file is well formed and each of its strokes is good, so its size is the one reason left to
// refuse it. The time limit then shows that the refusal came without parsing.
TEST(ShapeFileFields, AShapeFileOfAMillionStrokesIsRefusedBeforeItIsRead) {
    testing_support::TempDir dir;
    {
        // The stream lives in its own block so that it is flushed and closed before the size is
        // measured and the file is loaded.
        std::ofstream out(dir.file("huruf_01.json"));
        out << R"({"title": "ALIF", "strokes": [)";
        const std::string stroke = R"({"fill": "point", "at": [300, 300]},)";
        for (int i = 0; i < 1000000; ++i) out << stroke;
        // The last stroke has no comma after it, which keeps the JSON valid.
        out << R"({"fill": "point", "at": [300, 300]}]})";
    }
    // Each stroke takes 36 bytes, so a million make 36,000,000, above the 31,457,280 of 30 MiB. A
    // write cut short, by a full disk for example, stops the test here.
    ASSERT_GT(std::filesystem::file_size(dir.file("huruf_01.json")), 30u * 1024 * 1024);
    engine::Recorder recorder;
    engine::Log log(recorder);
    // The steady clock never jumps when the system time is set, so the difference is real elapsed
    // time.
    const auto start = std::chrono::steady_clock::now();
    const auto shape = ShapeDefinition::Load(dir.file("huruf_01.json"), log);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(shape);
    EXPECT_LT(took, std::chrono::milliseconds(50)) << "its size is checked before it is parsed";
    const auto lines = recorder.ofType("log");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].str("text").find("is larger than 256 KiB"), std::string::npos)
        << lines[0].str("text");
}

// Loading leaves a bad file out rather than failing, so the empty log is what proves that each
// file was accepted. The check for a non-empty list keeps a wrong folder or prefix from passing
// with nothing read.
TEST(ShapeFileFields, EveryShippedShapeIsWithinTheRanges) {
    engine::Recorder recorder;
    engine::Log log(recorder);
    for (const char* prefix : {"huruf_", "angka_"})
        EXPECT_FALSE(
            ShapeDefinition::LoadAll(LUMORA_SOURCE_DIR "/assets/shapes", prefix, log).empty());
    EXPECT_TRUE(recorder.ofType("log").empty()) << recorder.ofType("log").front().str("text");
}
