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
    for (std::size_t i = 0; i + 1 < line_.size(); ++i) {
        const Vec2 d = line_[i + 1] - line_[i];
        const float len2 = Vec2::dot(d, d);
        step_.push_back(d);
        inverse_.push_back(len2 > 0 ? 1 / len2 : 0);
    }
}

float StrokeJudge::StartRadius(const StrokeDefinition& stroke) {
    return std::max(ShapeTemplate::kStartRadius, stroke.HalfWidth() + 4);
}

void StrokeJudge::Nearest(Vec2 p, std::size_t first, std::size_t last, float& distance,
                          float& along, std::size_t& segment) const {
    segment = 0;
    along = 0;
    if (step_.empty()) {
        distance = line_.empty() ? 0 : (p - line_.front()).length();
        return;
    }
    float best = std::numeric_limits<float>::max(), bestU = 0;
    last = std::min(last, step_.size());
    for (std::size_t i = first; i < last; ++i) {
        const Vec2 a = p - line_[i];
        const float u = std::clamp(Vec2::dot(a, step_[i]) * inverse_[i], 0.0f, 1.0f);
        const Vec2 off = a - step_[i] * u;
        const float d2 = Vec2::dot(off, off);
        if (d2 < best) {
            best = d2;
            bestU = u;
            segment = i;
        }
    }
    distance = std::sqrt(best);
    along = along_[segment] + bestU * (along_[segment + 1] - along_[segment]);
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
        std::size_t at = 0;
        Nearest(p, 0, step_.size(), d, s, at);
        sum += d;
        ++count;
        if (d > farthest) strayed = true;
        // The window of the centre line just behind and ahead of the progress; when the
        // nearest point of the whole line lies in it, it is the window's nearest too.
        const auto lo = std::lower_bound(along_.begin(), along_.end(), progress - back);
        const auto hi = std::upper_bound(along_.begin(), along_.end(), progress + ahead);
        const std::size_t first = static_cast<std::size_t>(
            std::max<std::ptrdiff_t>(0, std::distance(along_.begin(), lo) - 1));
        const std::size_t last = static_cast<std::size_t>(std::distance(along_.begin(), hi));
        if (at < first || at >= last) Nearest(p, first, last, d, s, at);
        if (d <= follow) progress = std::max(progress, s);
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
