#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui.h"
#include "game/tracing/play/shape.h"
#include "game/tracing/play/shape_definition.h"
#include "game/tracing/play/shape_template.h"

namespace tracing_testing {

// A shape from JSON text; fails the test on a malformed one.
inline lumora::ShapeDefinition shapeFrom(const std::string& json, std::string file = "test.json") {
    std::string error;
    auto s = lumora::ShapeDefinition::FromJson(nlohmann::json::parse(json), std::move(file), error);
    EXPECT_TRUE(s.has_value()) << error;
    return s ? *s : lumora::ShapeDefinition{};
}

// Three strokes, one of each fill: a straight stroke down, an arc on from its end, a dot.
inline const char* kThreeStrokes = R"({"title": "TEST", "strokes": [
    {"fill": "linear", "from": [300, 500], "to": [300, 300]},
    {"fill": "radial", "from": [300, 300], "through": [200, 200], "to": [300, 100]},
    {"fill": "point", "at": [450, 300]}]})";

// Builds a template's copy in the middle of a 1280 x 720 canvas, as the tracing screen will:
// the shape box's point (x, y) is then at the screen point (340 + x, 60 + y).
inline engine::GameObject* placeShape(engine::Engine& e, const engine::Template& t) {
    engine::GameObject* canvas = e.find("Canvas");
    if (!canvas) canvas = engine::ui::createCanvas(e);
    return e.instantiate(t, canvas);
}

inline engine::Vec2 onScreen(engine::Vec2 box) {
    return box + engine::Vec2{340, 60};
}

inline lumora::TracingPackage::Path* strokeOf(engine::GameObject* shape, std::size_t k) {
    return shape->getComponent<lumora::Shape>()->paths.at(k).get();
}

}  // namespace tracing_testing
