#pragma once

#include <vector>

#include "engine/core/math.h"
#include "game/tracing/play/shape_definition.h"

namespace lumora {

// Judges one stroke written from memory against the stroke of the shape it stands for, in the
// shape's own box units (600 x 600, y up). Every tolerance is a number of band widths of that
// stroke, so a phone and a tablet, which draw the box at different sizes, judge alike. Only
// the path counts: not its speed, not how densely it was sampled, not the hand that wrote it.
class StrokeJudge {
  public:
    struct Tolerance {
        // How far beyond the stroke's start area the ink may begin.
        float startMargin = 0.5f;
        // The mean distance of the ink from the centre line.
        float meanDistance = 0.6f;
        // No part of the ink further than this from the centre line.
        float farthest = 1.5f;
        // How far from the centre line the ink still carries the stroke on.
        float follow = 1.0f;
        // The share of the centre line's length the ink has to cover, in order.
        float coverage = 0.8f;
        // The ink may be at most this many times the stroke's length (plus one band width):
        // going back and forth along a stroke is no writing of it.
        float lengthRatio = 2.0f;
        // A dot: the touch lands, and stays, within the dot and this margin, and slides no
        // further than the dot's radius or this, whichever is more: a touch, not a line.
        float dotMargin = 0.5f;
        float dotSlide = 1.0f;
    };

    enum class Miss {
        None,
        Empty,     // no ink at all
        Start,     // it began away from the stroke's start
        Path,      // it strays from the centre line
        Coverage,  // it does not run the stroke's length the stroke's way
        Length,    // far more ink than the stroke
        Dot,       // a touch outside the dot
    };

    struct Verdict {
        bool fits = false;
        Miss miss = Miss::Empty;
        float meanDistance = 0;  // in band widths
        float coverage = 0;      // 0..1 of the centre line
    };

    explicit StrokeJudge(const StrokeDefinition& stroke);
    StrokeJudge(const StrokeDefinition& stroke, Tolerance tolerance);

    Verdict Judge(const std::vector<engine::Vec2>& ink) const;

    // How far from its start point a stroke's start area reaches (its radius in box units).
    static float StartRadius(const StrokeDefinition& stroke);

  private:
    Verdict JudgeDot(const std::vector<engine::Vec2>& ink) const;
    // The nearest point of the centre line to `p` among the segments from `first` to `last`:
    // its distance, its arc length from the start, and the segment it lies on.
    void Nearest(engine::Vec2 p, std::size_t first, std::size_t last, float& distance, float& along,
                 std::size_t& segment) const;

    StrokeDefinition stroke_;
    Tolerance tolerance_;
    float width_ = 1;
    std::vector<engine::Vec2> line_;  // the centre line, a few pixels apart
    std::vector<float> along_;        // arc length at each point of line_
    // Each segment from line_[i] to line_[i + 1]: its direction and one over its squared
    // length (0 for a point), so the search needs no division.
    std::vector<engine::Vec2> step_;
    std::vector<float> inverse_;
};

}  // namespace lumora
