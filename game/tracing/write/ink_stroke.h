#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"

namespace lumora {

// The ink of one stroke written from memory: the points the finger passed, in the shape's box
// units, drawn as a smooth line of round dots (a curve through the midpoints of the points,
// so a shaky finger draws a calm line) on the object's own rectangle, which lies over the box.
class InkStroke : public engine::Component {
  public:
    engine::Color color{1, 1, 1, 1};
    std::string dotSprite = "ink_dot";
    float dotSize = 34;  // the line's thickness, in box units
    float spacing = 6;   // between the dots along the line

    // Where the finger is now; a point closer than a unit to the last one adds nothing.
    void AddPoint(engine::Vec2 boxPoint);
    // The finger is lifted: the line runs on to its last point.
    void Finish();
    // The ink fades away over `seconds`, then its object goes.
    engine::Routine FadeOut(double seconds);

    const std::vector<engine::Vec2>& points() const { return points_; }
    std::size_t dotCount() const { return dots_; }

  private:
    void LineTo(engine::Vec2 p);
    void Dot(engine::Vec2 p);

    std::vector<engine::Vec2> points_;
    engine::Vec2 pen_{};  // where the drawn line has reached
    float carry_ = 0;     // of the spacing, since the last dot
    std::size_t dots_ = 0;
    bool finished_ = false;
};

}  // namespace lumora
