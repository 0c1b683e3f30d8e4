/*
 * Turns a pointer position into a fill amount for radial and straight strokes, using nothing but
 * its arguments. For a radial stroke, RadialAngle measures the angle and Radial judges it; the
 * caller must carry the returned targetQuarter into the next step. For a straight one,
 * LinearStroke finds the two ends and Linear measures the pointer between them.
 */
#include "game/tracing/play/tracing_fill.h"

#include <algorithm>
#include <cmath>

namespace lumora {

namespace {
constexpr float kRadToDeg = 57.29578f;
constexpr float kDegToRad = 0.0174533f;
}  // namespace

float TracingFill::RadialOriginOffset(int fillOrigin, bool clockwise) {
    const float sign = clockwise ? 1.0f : -1.0f;
    switch (fillOrigin) {
        case kOriginRight:
            return 90 * sign;
        case kOriginTop:
            return -180;
        case kOriginLeft:
            return -90 * sign;
        default:
            return 0;
    }
}

float TracingFill::RadialAngle(engine::Vec2 direction, int fillOrigin, bool clockwise,
                               float radialAngleOffset) {
    const float sign = clockwise ? 1.0f : -1.0f;
    const float angleOffset = RadialOriginOffset(fillOrigin, clockwise);
    // Negating y puts 0 at the bottom: clockwise, a direction of (0, -1) gives atan2(0, 1) = 0 and
    // (-1, 0) gives 90.
    float angle = std::atan2(-sign * direction.x, -direction.y) * kRadToDeg + angleOffset;
    // One turn is enough: atan2 gives at least -180 and the lowest offset is -180, so the sum
    // never falls below -360.
    if (angle < 0) angle += 360;
    angle = std::clamp(angle, 0.0f, 360.0f);
    return angle - radialAngleOffset;
}

TracingFill::RadialStep TracingFill::Radial(float angle, bool quarterRestriction,
                                            float targetQuarter) {
    RadialStep step;
    step.targetQuarter = targetQuarter;
    if (quarterRestriction) {
        if (angle < 0 || angle > targetQuarter) return step;
        // From a limit of 90, an angle of 50 raises it to 180; then 60 leaves it there, 100 raises
        // it to 270 and 30 brings it back to 90.
        if (angle >= targetQuarter / 2)
            step.targetQuarter += 90;
        else if (angle < 45)
            step.targetQuarter = 90;
        step.targetQuarter = std::clamp(step.targetQuarter, 90.0f, 360.0f);
    }
    step.accepted = true;
    step.fillAmount = std::fabs(angle / 360);
    return step;
}

TracingFill::LinearEnds TracingFill::LinearStroke(engine::Vec3 position, float rotationDeg,
                                                  float offset,
                                                  TracingPackage::Path::ShapeType type,
                                                  engine::Vec2 size, bool flip) {
    const float theta = (rotationDeg - offset) * kDegToRad;
    float length;
    engine::Vec2 u;
    if (type == TracingPackage::Path::ShapeType::Vertical) {
        length = size.y;
        u = {std::cos(theta), std::sin(theta)};
    } else {
        length = size.x;
        u = {std::sin(theta), std::cos(theta)};
    }
    const engine::Vec2 half = u * (length / 2);
    LinearEnds ends{{position.x - half.x, position.y - half.y, position.z},
                    {position.x + half.x, position.y + half.y, position.z}};
    if (flip) std::swap(ends.start, ends.end);
    return ends;
}

float TracingFill::Linear(engine::Vec3 pointer, const LinearEnds& ends) {
    const engine::Vec2 s = ends.start.xy(), e = ends.end.xy();
    // The ends may lie in either order after a flip or a rotation, hence min and max. Inside this
    // box no point is farther from the start than the end is, which keeps the result within 0..1.
    const engine::Vec2 p{std::clamp(pointer.x, std::min(s.x, e.x), std::max(s.x, e.x)),
                         std::clamp(pointer.y, std::min(s.y, e.y), std::max(s.y, e.y))};
    const float length = (e - s).length();
    // A degenerate stroke would divide 0 by 0, and a NaN fill passes every "below" test.
    if (!(length > 0)) return 0;
    return (p - s).length() / length;
}

}  // namespace lumora
