/*
 * Builds the tracks and transitions that make up a controller's data, and answers the two
 * questions an animator asks of it: how long a state lasts and which state has a given name.
 */
#include "engine/anim/animator_controller.h"

#include <cmath>

namespace engine {

AnimTrack AnimTrack::tween(AnimProperty p, AnimValue from, AnimValue to, float seconds,
                           std::string target, Ease ease, float delay) {
    // With a delay of 0.2 and 0.3 seconds the keys fall at 0.2 and 0.5; until 0.2 the target
    // already holds the from value.
    return {std::move(target), p, ease, {{delay, from}, {delay + seconds, to}}};
}

AnimTrack AnimTrack::keyed(AnimProperty p, std::string target, std::vector<AnimKey> keys,
                           Ease ease) {
    return {std::move(target), p, ease, std::move(keys)};
}

AnimTrack AnimTrack::setActive(bool active, float at, std::string target) {
    return {std::move(target), AnimProperty::Active, Ease::Step, {{at, {active ? 1.0f : 0.0f}}}};
}

float AnimState::length() const {
    // A positive duration wins even when it is shorter than the last key, whose value is then not
    // reached. Without one, keys at 0.2 and 0.7 give 0.7, and no keys give 0.
    if (duration > 0 && std::isfinite(duration)) return duration;
    float end = 0;
    for (const auto& t : tracks)
        for (const auto& k : t.keys)
            if (k.time > end && std::isfinite(k.time)) end = k.time;
    return end;
}

AnimTransition AnimTransition::onTrigger(std::string trigger, std::string to, std::string from) {
    // The closing true is just filler here, as value is read for Bool transitions alone.
    return {std::move(from), std::move(to), When::Trigger, std::move(trigger), true};
}

AnimTransition AnimTransition::onBool(std::string name, bool value, std::string to,
                                      std::string from) {
    return {std::move(from), std::move(to), When::Bool, std::move(name), value};
}

AnimTransition AnimTransition::onEnd(std::string from, std::string to) {
    return {std::move(from), std::move(to), When::End, {}, true};
}

// With duplicate names the first state wins. The pointer leads into states, so it lasts no longer
// than the controller.
const AnimState* AnimatorController::find(std::string_view state) const {
    for (const auto& s : states)
        if (s.name == state) return &s;
    return nullptr;
}

}  // namespace engine
