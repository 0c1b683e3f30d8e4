#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/math.h"
#include "game/tracing/play/path.h"

namespace engine {
class Log;
}

namespace lumora {

// One stroke of a shape file, in the coordinates of the shape's 600 x 600 box (pixels, origin
// at the box's bottom left, y up). Radial strokes are arcs of a circle, linear strokes straight
// bands, point strokes dots.
struct StrokeDefinition {
    using FillMethod = TracingPackage::Path::FillMethod;

    FillMethod fill = FillMethod::Linear;
    float width = 64;  // band width

    // Linear: from `from` to `to`.
    engine::Vec2 from, to;
    // Radial: around `centre` at `radius`, beginning at `startAngle` (degrees, counter-clockwise
    // from the right), for `sweep` degrees in the writing direction.
    engine::Vec2 centre;
    float radius = 0;
    float startAngle = 0;
    float sweep = 0;
    bool clockwise = true;
    // Point: the dot at `at` of radius `dotRadius`.
    engine::Vec2 at;
    float dotRadius = 0;

    // Where the finger begins and ends, on the centre line.
    engine::Vec2 Start() const;
    engine::Vec2 End() const;
    // The point a fraction t (0..1) along the centre line.
    engine::Vec2 PointAt(float t) const;
    // The writing direction at a fraction t (unit vector); (0, -1) for a dot.
    engine::Vec2 TangentAt(float t) const;
    // Length of the centre line in pixels (0 for a dot).
    float Length() const;
    // Half the width of the drawn band, or the dot's radius.
    float HalfWidth() const { return fill == FillMethod::Point ? dotRadius : width / 2; }

    // How a radial stroke's fill image is set up so that its fill follows the finger: the fill
    // starts at the tip of the stroke's round start cap, which lies `alpha` degrees past the
    // quarter `fillOrigin` (0 bottom, 1 right, 2 top, 3 left) in the writing direction; the image
    // is turned by `imageRotation` (counter-clockwise) to put its origin there and the measured
    // angle is lessened by `alpha`. `capAngle` is the angle a round cap adds at each end.
    struct RadialLayout {
        int fillOrigin = 0;
        float alpha = 0;
        float imageRotation = 0;
        float capAngle = 0;
        // The whole arc with its caps fits in one turn from the fill origin.
        bool fits = true;
    };
    RadialLayout Radial() const;
    // The fill amount at which the stroke counts as traced: the finger has to come within a
    // short way of the stroke's end; the rest fills by itself.
    float CompleteOffset() const;
    // The fill amount when the finger is at the fraction t of the centre line.
    float FillAt(float t) const;
};

// A traceable shape as its file describes it.
struct ShapeDefinition {
    static constexpr float kBoxSize = 600;
    // How far beyond the box a point may lie: a round cap or a dot's edge.
    static constexpr float kBoxMargin = 60;
    // The widest band, and the largest dot radius: a third of the box.
    static constexpr float kMaxWidth = 200;
    // The largest radius: the gentlest arc the numerals use is under 2000.
    static constexpr float kMaxRadius = 10 * kBoxSize;
    // The shortest arc in degrees: less is no stroke to trace.
    static constexpr float kMinSweep = 5;
    static constexpr float kDefaultWidth = 64;
    // How far beyond a band's edge a finger may stray while tracing it.
    static constexpr float kTraceMargin = 36;
    // How far beyond a band's edge the fill of the stroke still follows the finger: enough for
    // a small finger's wobble, too little for a shortcut across the inside of a curve.
    static constexpr float kBandMargin = 12;
    // The order markers are numbered 1 to 9.
    static constexpr std::size_t kMaxStrokes = 9;
    // A shape file is a few kilobytes; one larger than this is refused before it is parsed.
    static constexpr std::uintmax_t kMaxFileBytes = 256 * 1024;

    std::string file;   // file name, for messages
    std::string title;  // the root object's name; never contains "-"
    std::string clip;   // the spoken name's clip
    int starsTimePeriod = 15;
    std::vector<StrokeDefinition> strokes;

    // The stroke object names "Path-<from>-<to>" in tracing order: a stroke that goes on from
    // where the one before ended shares its number, a dot has one number for both.
    std::vector<std::string> StrokeNames() const;

    // Reads a shape from JSON; on failure `error` names the field and what is wrong with it.
    static std::optional<ShapeDefinition> FromJson(const nlohmann::json& json, std::string file,
                                                   std::string& error);
    // Reads one file; a file that cannot be read or is malformed gives a warning naming the
    // file and the field, and no shape.
    static std::optional<ShapeDefinition> Load(const std::string& path, engine::Log& log);
    // Every "<prefix>*.json" of a folder, in file name order; malformed files are left out with
    // a warning and the others still load.
    static std::vector<ShapeDefinition> LoadAll(const std::string& folder,
                                                const std::string& prefix, engine::Log& log);
};

}  // namespace lumora
