#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
namespace ui {
class Image;
}
}  // namespace engine

namespace lumora::TracingPackage {

// One stroke of a traceable shape: how the finger fills it and the small behaviours of its
// start area, fill image and number markers.
class Path : public engine::Component {
  public:
    enum class FillMethod : int { Radial = 0, Linear = 1, Point = 2 };
    enum class ShapeType : int { Horizontal = 0, Vertical = 1 };

    bool flip = false;  // linear: start and end swapped
    bool completed = false;
    FillMethod fillMethod = FillMethod::Radial;
    ShapeType type = ShapeType::Vertical;  // linear: length is the height (Vertical) or width
    float offset = 90;                     // linear: degrees taken off the object's rotation
    float completeOffset = 0.85f;          // fill amount at which the stroke counts as traced
    bool quarterRestriction = true;        // radial: the finger must sweep on step by step
    float radialAngleOffset = 0;           // radial: degrees taken off the measured angle
    // The stroke's own band of the trace area, when the template gives it one: the fill of the
    // stroke advances only while the finger is on it.
    engine::Ref<engine::GameObject> traceArea;
    // The centre line the finger follows, from start to end, in the space of the stroke's
    // parent (a dot is one point); printed on screen by describe().
    std::vector<engine::Vec2> centreLine;

    // "points": the centre line in screen pixels, origin bottom left.
    void describe(nlohmann::json& out) const override;

    // Fills the stroke up to 1 across frames.
    void AutoFill();
    // Not traced again: markers back, fill drained across frames.
    void Reset();
    void SetNumbersStatus(bool status);
    void SetNumbersVisibility(bool visible);
    void EnableStartCollider();
    void DisableStartCollider();

    // The image of the direct child tagged "Fill", if any.
    engine::ui::Image* FillImage() const;

  private:
    engine::Routine AutoFillRoutine();
    engine::Routine ReleaseRoutine();
    std::vector<engine::GameObject*> NumberMarkers() const;
    void SetStartColliderEnabled(bool enabled);
};

}  // namespace lumora::TracingPackage
