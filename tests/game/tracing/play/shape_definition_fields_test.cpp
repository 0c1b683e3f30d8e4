// Every field of a shape file is read with a check of its type and range: a wrong one leaves
// the file out with a warning naming the file and the field, and never throws.

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/recorder.h"
#include "game/tracing/play/shape_definition.h"
#include "tests/support/scene_driver.h"

using lumora::ShapeDefinition;

TEST(ShapeFileFields, AFieldOfTheWrongTypeOrOutOfRangeLeavesTheFileOut) {
    const std::string line = R"({"fill": "linear", "from": [300, 500], "to": [300, 300]})";
    const std::string arc = R"({"fill": "radial", "centre": [300, 300], "radius": 100,
                                "start": 90, "sweep": 180, "clockwise": true})";
    auto shape = [](const std::string& top, const std::string& stroke) {
        return "{\"title\": \"T\"" + top + ", \"strokes\": [" + stroke + "]}";
    };
    struct Case {
        std::string json, field;
    };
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        testing_support::TempDir dir;
        std::ofstream(dir.file("huruf_01.json")) << c.json;
        engine::Recorder recorder;
        engine::Log log(recorder);
        std::vector<ShapeDefinition> shapes;
        EXPECT_NO_THROW(shapes = ShapeDefinition::LoadAll(dir.path().string(), "huruf_", log));
        EXPECT_TRUE(shapes.empty());
        const auto lines = recorder.ofType("log");
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].str("level"), "warning");
        EXPECT_NE(lines[0].str("text").find("huruf_01.json"), std::string::npos)
            << lines[0].str("text");
        EXPECT_NE(lines[0].str("text").find(c.field), std::string::npos) << lines[0].str("text");
    }
}
