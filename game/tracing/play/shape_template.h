#pragma once

#include <string>

#include "engine/anim/animator_controller.h"
#include "engine/core/math.h"
#include "engine/core/template.h"
#include "game/tracing/play/shape_definition.h"

namespace lumora {

// Turns a shape file into the template of a traceable shape:
//
//   <title>            Shape, Animator (the hint hand and the completion)
//     Outline          the track of every stroke, behind everything: all navy rims, then all
//                      light insides, so that strokes meet without seams
//     Collider         the trace area: "Area<k>" objects tagged "Collider" with 2D colliders
//     Paths
//       Path-<a>-<b>   tagged "Path": Path; turned so its local "down" is the writing direction
//         Fill         tagged "Fill": the filled image in the pencil colour
//         Start        tagged "Start": the circle where the stroke begins
//         Numbers      upright: "Number" (the stroke's order) and "Arrow", tagged "Number"
//     TracingHand      the hint hand, last so it is drawn in front
//
// Positions are the shape box's (600 x 600, origin bottom left) moved to the root's centre.
struct ShapeTemplate {
    static constexpr float kStartRadius = 52;  // a 104 px target around the start of a stroke
    static constexpr float kMarkerSize = 48;   // the order number's disc
    static constexpr float kArrowSize = 40;
    static constexpr float kArrowDistance = 80;  // from the start along the stroke
    static constexpr float kHandSpeed = 260;     // px per second of the hint hand
    static constexpr float kRimWidth = 6;        // the navy edge of the track, outside the fill
    static constexpr const char* kHandSprite = "hand_hint";
    static constexpr const char* kArrowSprite = "tracing_arrow";

    // The traceable shape; each instantiation builds a fresh copy named by the title.
    static engine::Template Make(const ShapeDefinition& shape);

    // The root's controller: "Idle", one looping hint state per stroke (named as the stroke with
    // "Path" replaced by the title), "Completed".
    static engine::AnimatorControllerPtr HintController(const ShapeDefinition& shape);
    // A marker's controller: "Off", and "On" (a gentle pulse) while the bool "Select" holds.
    static engine::AnimatorControllerPtr MarkerController();

    // Sprite names, all white so they take their colour from the image: the fill of stroke k
    // (from 0), which is narrower than its track by the rim on each side; the track; the order
    // number n.
    static std::string FillSprite(const ShapeDefinition& shape, std::size_t k);
    static std::string TrackSprite(const ShapeDefinition& shape, std::size_t k);
    static std::string MarkerSprite(int n);
    // The size of a stroke's rectangle and its fill.
    static engine::Vec2 StrokeSize(const StrokeDefinition& stroke);
    // The size of a stroke's track: the upright rectangle around the band. The track is never
    // turned, so its rounded edge is drawn as smoothly as the picture is rasterised.
    static engine::Vec2 TrackSize(const StrokeDefinition& stroke);
    // The counter-clockwise turn of a linear stroke's object: its local "down" along the stroke.
    static float StrokeRotation(const StrokeDefinition& stroke);
    // The turn of the fill image inside its stroke (radial strokes only).
    static float FillRotation(const StrokeDefinition& stroke);
};

}  // namespace lumora
