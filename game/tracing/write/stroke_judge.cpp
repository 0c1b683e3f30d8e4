#include "game/tracing/write/stroke_judge.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/tracing/play/shape_template.h"

namespace lumora {

using engine::Vec2;

namespace {

using Fill = StrokeDefinition::FillMethod;

// The centre line and the ink are compared a tenth of a band width apart at most.
constexpr float kStepPerWidth = 0.1f;
// The ink carries the stroke on where it lies within this window of the centre line: a little
// back (a finger that hesitates) and up to two band widths ahead (a quick one).
constexpr float kBackPerWidth = 1.0f;
constexpr float kAheadPerWidth = 2.0f;

float distanceToSegment(Vec2 p, Vec2 a, Vec2 b, float& u) {
    const Vec2 ab = b - a;
    const float len2 = Vec2::dot(ab, ab);
    u = len2 > 0 ? std::clamp(Vec2::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return (p - (a + ab * u)).length();
}

}  // namespace

StrokeJudge::StrokeJudge(const StrokeDefinition& stroke) : StrokeJudge(stroke, Tolerance{}) {}

StrokeJudge::StrokeJudge(const StrokeDefinition& stroke, Tolerance tolerance)
    : stroke_(stroke), tolerance_(tolerance), width_(std::max(1.0f, stroke.width)) {
    if (stroke_.fill == Fill::Point) return;
    const float length = stroke_.Length();
    const int steps = std::max(1, static_cast<int>(std::ceil(length / (kStepPerWidth * width_))));
    line_.reserve(static_cast<std::size_t>(steps) + 1);
    along_.reserve(static_cast<std::size_t>(steps) + 1);
    float s = 0;
    for (int i = 0; i <= steps; ++i) {
        const Vec2 p = stroke_.PointAt(static_cast<float>(i) / static_cast<float>(steps));
        if (!line_.empty()) s += (p - line_.back()).length();
        line_.push_back(p);
        along_.push_back(s);
    }
}

float StrokeJudge::StartRadius(const StrokeDefinition& stroke) {
    return std::max(ShapeTemplate::kStartRadius, stroke.HalfWidth() + 4);
}

void StrokeJudge::Nearest(Vec2 p, std::size_t first, std::size_t last, float& distance,
                          float& along) const {
    distance = std::numeric_limits<float>::max();
    along = 0;
    if (line_.size() == 1) {
        distance = (p - line_.front()).length();
        return;
    }
    for (std::size_t i = first; i < last && i + 1 < line_.size(); ++i) {
        float u = 0;
        const float d = distanceToSegment(p, line_[i], line_[i + 1], u);
        if (d < distance) {
            distance = d;
            along = along_[i] + u * (along_[i + 1] - along_[i]);
        }
    }
}

StrokeJudge::Verdict StrokeJudge::JudgeDot(const std::vector<Vec2>& ink) const {
    Verdict v;
    const float reach = stroke_.dotRadius + tolerance_.dotMargin * width_;
    const float slide = std::max(stroke_.dotRadius, tolerance_.dotSlide * width_);
    float sum = 0, worst = 0, travel = 0;
    for (std::size_t i = 0; i < ink.size(); ++i) {
        const float d = (ink[i] - stroke_.at).length();
        sum += d;
        worst = std::max(worst, d);
        if (i > 0) travel += (ink[i] - ink[i - 1]).length();
    }
    v.meanDistance = sum / static_cast<float>(ink.size()) / width_;
    v.coverage = worst <= reach ? 1.0f : 0.0f;
    v.fits = worst <= reach && travel <= slide;
    v.miss = v.fits ? Miss::None : Miss::Dot;
    return v;
}

StrokeJudge::Verdict StrokeJudge::Judge(const std::vector<Vec2>& ink) const {
    if (ink.empty()) return {};
    if (stroke_.fill == Fill::Point) return JudgeDot(ink);

    Verdict v;
    const Vec2 start = stroke_.Start();
    if ((ink.front() - start).length() > StartRadius(stroke_) + tolerance_.startMargin * width_) {
        v.miss = Miss::Start;
        return v;
    }

    const float length = along_.empty() ? 0 : along_.back();
    const float step = kStepPerWidth * width_;
    const float back = kBackPerWidth * width_, ahead = kAheadPerWidth * width_;
    const float follow = tolerance_.follow * width_;
    const float farthest = tolerance_.farthest * width_;

    float progress = 0;   // how far along the centre line the ink has carried the stroke
    float inkLength = 0;  // of the written path
    float sum = 0;        // of the distances, over the resampled ink
    std::size_t count = 0;
    bool strayed = false;
    auto visit = [&](Vec2 p) {
        float d = 0, s = 0;
        Nearest(p, 0, line_.size(), d, s);
        sum += d;
        ++count;
        if (d > farthest) strayed = true;
        // The window of the centre line just behind and ahead of the progress.
        const auto lo = std::lower_bound(along_.begin(), along_.end(), progress - back);
        const auto hi = std::upper_bound(along_.begin(), along_.end(), progress + ahead);
        const std::size_t first = static_cast<std::size_t>(
            std::max<std::ptrdiff_t>(0, std::distance(along_.begin(), lo) - 1));
        const std::size_t last = static_cast<std::size_t>(std::distance(along_.begin(), hi));
        float dw = 0, sw = 0;
        Nearest(p, first, last, dw, sw);
        if (dw <= follow) progress = std::max(progress, sw);
    };
    visit(ink.front());
    for (std::size_t i = 1; i < ink.size(); ++i) {
        const Vec2 a = ink[i - 1], b = ink[i];
        const float gap = (b - a).length();
        inkLength += gap;
        // A fast finger leaves points far apart: the path between them counts too.
        const int parts = std::max(1, static_cast<int>(std::ceil(gap / step)));
        for (int k = 1; k <= parts; ++k)
            visit(a + (b - a) * (static_cast<float>(k) / static_cast<float>(parts)));
    }

    v.meanDistance = sum / static_cast<float>(count) / width_;
    v.coverage = length > 0 ? std::min(1.0f, progress / length) : 1.0f;
    if (strayed || v.meanDistance > tolerance_.meanDistance)
        v.miss = Miss::Path;
    else if (inkLength > tolerance_.lengthRatio * length + width_)
        v.miss = Miss::Length;
    else if (v.coverage < tolerance_.coverage)
        v.miss = Miss::Coverage;
    else
        v.miss = Miss::None;
    v.fits = v.miss == Miss::None;
    return v;
}

}  // namespace lumora
