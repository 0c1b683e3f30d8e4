/*
 * Computes page steps, glide shares, arrival tests and swipe directions from its arguments alone.
 * quickSwipe and flick answer 1, -1 or 0, while step takes a direction that is not above 0 as
 * back, so a caller has to sort out 0 before passing the answer on.
 */
#include "game/common/paged_scroll.h"

#include <algorithm>

namespace lumora::paged_scroll {

int step(int page, int direction, int count, Ends ends) {
    // With 5 pages, a step on from 4 gives 0 under Wrap and 4 under Stop.
    if (direction > 0) {
        if (page + 1 < count) return page + 1;
        return ends == Ends::Wrap ? 0 : page;
    }
    if (page >= 1) return page - 1;
    return ends == Ends::Wrap ? count - 1 : page;
}

float glideShare(float rate, float seconds, Floor floor) {
    const float share = rate * seconds;
    // A share above 1 would carry the glide past its target: rate 10 over 0.2 seconds gives 2,
    // held to 1.
    return floor == Floor::Zero ? std::clamp(share, 0.0f, 1.0f) : std::min(share, 1.0f);
}

float squaredDistance(engine::Vec2 a, engine::Vec2 b) {
    const engine::Vec2 d = a - b;
    return d.x * d.x + d.y * d.y;
}

bool arrived(engine::Vec2 at, engine::Vec2 target, float radius, Edge edge) {
    const float squared = squaredDistance(at, target);
    // Each test rounds at its own edge; the two are not rewritten into one another.
    return edge == Edge::Open ? squared < radius * radius : std::sqrt(squared) <= radius;
}

bool fasterThan(engine::Vec2 velocity, float speed) {
    return velocity.x * velocity.x + velocity.y * velocity.y > speed * speed;
}

int quickSwipe(float travel, double seconds, const QuickSwipe& limits) {
    const float distance = std::fabs(travel);
    if (seconds < limits.maxSeconds && distance > limits.minTravel && distance < limits.maxTravel)
        return travel > 0 ? 1 : -1;
    return 0;
}

int flick(float velocity, float onBelow, float backAbove) {
    if (velocity < onBelow) return 1;
    if (velocity > backAbove) return -1;
    return 0;
}

}  // namespace lumora::paged_scroll
