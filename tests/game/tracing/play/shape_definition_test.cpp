/*
 * Checks how shape files become stroke definitions, in two ways. For whole folders it writes good
 * and bad files to a temporary folder, loads them by prefix and compares the surviving shapes and
 * the recorded warnings, both in file-name order. For single shapes it parses a JSON text and
 * looks at what is derived from it: the stroke names, the defaults, and the circle worked out from
 * three points.
 */
#include "game/tracing/play/shape_definition.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/recorder.h"
#include "tests/game/tracing/play/tracing_test_util.h"
#include "tests/support/scene_driver.h"

using engine::Vec2;
using lumora::ShapeDefinition;
using lumora::StrokeDefinition;
using testing_support::TempDir;
using namespace tracing_testing;

namespace {

// The stream is a temporary that closes at the end of the statement, so the text is on disk before
// any load.
void write(const TempDir& dir, const std::string& name, const std::string& text) {
    std::ofstream(dir.file(name)) << text;
}

}  // namespace

TEST(ShapeFiles, AMalformedFileIsLeftOutWithAWarningNamingFileAndField) {
    TempDir dir;
    write(dir, "huruf_01_good.json", kThreeStrokes);
    write(dir, "huruf_02_json.json", R"({"title": "X", "strokes": [)");
    write(dir, "huruf_03_missing.json",
          R"({"title": "X", "strokes": [{"fill": "linear", "from": [1, 2]}]})");
    write(dir, "huruf_04_method.json",
          R"({"title": "X", "strokes": [{"fill": "curly", "at": [1, 2]}]})");
    write(dir, "huruf_05_dash.json",
          R"({"title": "A-B", "strokes": [{"fill": "point", "at": [1, 2]}]})");
    // A sweep of 350 lies within the 5 to 360 degrees of the plain range check, so it takes a
    // further rule on the sweep to refuse this one.
    write(dir, "huruf_06_sweep.json", R"({"title": "X", "strokes": [{"fill": "radial",
          "centre": [300, 300], "radius": 100, "start": 20, "sweep": 350, "clockwise": true}]})");
    write(dir, "huruf_07_good.json",
          R"({"title": "Y", "strokes": [{"fill": "point", "at": [1, 2]}]})");
    write(dir, "angka_00.json", kThreeStrokes);  // another catalogue

    engine::Recorder recorder;
    engine::Log log(recorder);
    const auto shapes = ShapeDefinition::LoadAll(dir.path().string(), "huruf_", log);
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_EQ(shapes[0].title, "TEST");
    EXPECT_EQ(shapes[1].title, "Y");

    std::vector<std::string> warnings;
    for (const auto& e : recorder.ofType("log")) {
        EXPECT_EQ(e.str("level"), "warning");
        warnings.push_back(e.str("text"));
    }
    // In file-name order, because warning i is compared with entry i; the size check before the
    // loop keeps the indexes in range.
    const std::pair<const char*, const char*> expected[] = {
        {"huruf_02_json.json", "not valid JSON"},
        {"huruf_03_missing.json", "'strokes[0].to': missing"},
        {"huruf_04_method.json", "'strokes[0].fill': unknown fill method 'curly'"},
        {"huruf_05_dash.json", "'title'"},
        {"huruf_06_sweep.json", "'strokes[0].sweep'"},
    };
    ASSERT_EQ(warnings.size(), std::size(expected));
    for (std::size_t i = 0; i < warnings.size(); ++i) {
        EXPECT_NE(warnings[i].find(expected[i].first), std::string::npos) << warnings[i];
        EXPECT_NE(warnings[i].find(expected[i].second), std::string::npos) << warnings[i];
    }
}

TEST(ShapeFiles, StrokeNamesShareAPointWhereThePenGoesOn) {
    // The second stroke starts where the first ended and shares its point 2. The third starts
    // elsewhere and takes 4 and 5, and each point stroke uses one new number twice.
    const auto shape = shapeFrom(R"({"title": "X", "strokes": [
        {"fill": "linear", "from": [100, 500], "to": [100, 300]},
        {"fill": "linear", "from": [100, 300], "to": [300, 300]},
        {"fill": "linear", "from": [400, 500], "to": [400, 300]},
        {"fill": "point", "at": [500, 500]},
        {"fill": "point", "at": [550, 500]}]})");
    EXPECT_EQ(shape.StrokeNames(), (std::vector<std::string>{"Path-1-2", "Path-2-3", "Path-4-5",
                                                             "Path-6-6", "Path-7-7"}));
    EXPECT_EQ(shape.clip, "X") << "the spoken name is the title unless given";
    EXPECT_EQ(shape.starsTimePeriod, 15);
}

TEST(ShapeFiles, AnArcThroughThreePointsRunsFromTheFirstToTheLast) {
    // Down the left side of a circle: counter-clockwise.
    const auto s = shapeFrom(R"({"title": "X", "strokes": [
        {"fill": "radial", "from": [300, 400], "through": [200, 300], "to": [300, 200]}]})")
                       .strokes.at(0);
    // Around the centre (300, 300) the points lie at 90, 180 and 270 degrees with y upwards. The
    // angle rises, which is counter-clockwise, and the middle point falls at half the sweep.
    EXPECT_FALSE(s.clockwise);
    EXPECT_NEAR(s.radius, 100, 1e-3);
    EXPECT_NEAR(s.sweep, 180, 1e-3);
    EXPECT_LT((s.Start() - Vec2{300, 400}).length(), 1e-3);
    EXPECT_LT((s.PointAt(0.5f) - Vec2{200, 300}).length(), 1e-3);
    EXPECT_LT((s.End() - Vec2{300, 200}).length(), 1e-3);
    EXPECT_NEAR(s.TangentAt(0).x, -1, 1e-5) << "leaving the top to the left";
}
