#pragma once

#include <cmath>
#include <limits>

#include "engine/core/math.h"

// The arithmetic every paged scroller shares: which page a step, a swipe or a flick leads to,
// which page lies nearest, how far a glide moves in a frame and when it has arrived. The
// scrollers keep their own state and fields; these functions hold none.
namespace lumora::paged_scroll {

// What a step beyond the first or the last page does.
enum class Ends {
    Stop,  // stays on the end page
    Wrap,  // goes round to the page at the other end
};

// The page one step from `page` among `count` pages: `direction` > 0 steps on (a higher
// index), otherwise back. A page outside 0 .. count - 1 steps by the same comparisons and is
// not brought into range; the caller decides what such a page means.
int step(int page, int direction, int count, Ends ends);

// Whether the share of a glide may fall below zero (a negative rate or frame time).
enum class Floor {
    None,  // at most 1, unbounded below
    Zero,  // clamped to 0 .. 1
};

// The share of the remaining way a glide covers in one frame: rate × seconds, at most 1.
float glideShare(float rate, float seconds, Floor floor);

// One frame of a glide: `share` of the way from `current` to `target`.
template <class T>
T glide(T current, T target, float share) {
    return current + (target - current) * share;
}

float squaredDistance(engine::Vec2 a, engine::Vec2 b);

// How an arrival radius is compared.
enum class Edge {
    Open,    // squared distance < radius²: a position on the edge has not arrived
    Closed,  // distance <= radius: a position on the edge has arrived
};

// Whether a glide at `at` has arrived at `target`.
bool arrived(engine::Vec2 at, engine::Vec2 target, float radius, Edge edge);

// Whether a velocity is faster than `speed` (compared squared).
bool fasterThan(engine::Vec2 velocity, float speed);

// The index in 0 .. count - 1 with the strictly smallest `distance(i)`: the lower index wins a
// tie and a distance that is not a number never wins (a caller skips an entry that way).
// `none` when no index wins, as with no entries.
template <class Distance>
int nearest(int count, Distance distance, int none) {
    float best = std::numeric_limits<float>::infinity();
    int result = none;
    for (int i = 0; i < count; ++i) {
        const float d = distance(i);
        if (d < best) {
            best = d;
            result = i;
        }
    }
    return result;
}

// A drag short in time and in travel that turns the page though it ended nearest its start.
struct QuickSwipe {
    double maxSeconds;  // strictly shorter than this
    float minTravel;    // strictly farther than this
    float maxTravel;    // strictly shorter than this
};

// The way a drag of `travel` (positive on) that took `seconds` turns the page: +1 or -1 when
// it is a quick swipe, 0 when it is not.
int quickSwipe(float travel, double seconds, const QuickSwipe& limits);

// The way a drag that ends at horizontal `velocity` turns the page: +1 below `onBelow`
// (content moving towards lower positions shows higher pages), -1 above `backAbove`, else 0.
int flick(float velocity, float onBelow, float backAbove);

}  // namespace lumora::paged_scroll
