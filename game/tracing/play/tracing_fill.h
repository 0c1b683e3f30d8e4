#pragma once

#include "engine/core/math.h"
#include "game/tracing/play/path.h"

namespace lumora {

// The arithmetic of the three fill methods: how far a pointer has filled a stroke. The tracing
// controller and the template checks share it, so a template is judged by the rules the child
// meets.
struct TracingFill {
    // Radial fill origins of a fill image.
    static constexpr int kOriginBottom = 0;
    static constexpr int kOriginRight = 1;
    static constexpr int kOriginTop = 2;
    static constexpr int kOriginLeft = 3;

    // The degrees added to the measured angle for a fill image's origin.
    static float RadialOriginOffset(int fillOrigin, bool clockwise);
    // The angle of `direction` (pointer minus stroke centre) in degrees: 0 at the fill image's
    // origin and growing in its fill direction, clamped to 0..360, then `radialAngleOffset`
    // taken off (so it may end up below 0).
    static float RadialAngle(engine::Vec2 direction, int fillOrigin, bool clockwise,
                             float radialAngleOffset);

    struct RadialStep {
        bool accepted = false;     // false: the fill image empties, the fill amount is kept
        float fillAmount = 0;      // |angle| / 360 when accepted
        float targetQuarter = 90;  // the limit for the next step
    };
    // One step of a radial fill at `angle` (RadialAngle). With the quarter restriction the angle
    // may not pass `targetQuarter`, which grows by 90 each time the finger passes half of it and
    // falls back to 90 when the finger returns under 45.
    static RadialStep Radial(float angle, bool quarterRestriction, float targetQuarter);

    struct LinearEnds {
        engine::Vec3 start;
        engine::Vec3 end;
    };
    // Start and end of a straight stroke centred at `position`, from the stroke object's world
    // rotation less `offset`, its screen-space size and its type; `flip` swaps them.
    static LinearEnds LinearStroke(engine::Vec3 position, float rotationDeg, float offset,
                                   TracingPackage::Path::ShapeType type, engine::Vec2 size,
                                   bool flip);
    // The pointer clamped into the box spanned by the two ends, then its distance from the
    // start over the stroke's length. A stroke of no length fills nothing.
    static float Linear(engine::Vec3 pointer, const LinearEnds& ends);

    // A point stroke is filled by touching it.
    static float Point() { return 1.0f; }
};

}  // namespace lumora
