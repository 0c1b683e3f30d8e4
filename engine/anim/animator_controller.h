#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// What a track animates on its target object.
enum class AnimProperty {
    LocalPosition,  // x, y, z
    LocalScale,     // x, y, z
    Color,          // r, g, b, a of the target's UI graphic
    Alpha,          // x: the alpha of the target's UI graphic, its colour kept
    Active,         // x: active when at least 0.5; never blended
};

enum class Ease { Linear, EaseIn, EaseOut, EaseInOut, Step };

struct AnimValue {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr AnimValue() = default;
    constexpr AnimValue(float x_, float y_ = 0, float z_ = 0, float w_ = 0)
        : x(x_), y(y_), z(z_), w(w_) {}
    constexpr AnimValue(Vec3 v) : x(v.x), y(v.y), z(v.z) {}
    constexpr AnimValue(Color c) : x(c.r), y(c.g), z(c.b), w(c.a) {}
    constexpr Vec3 vec3() const { return {x, y, z}; }
    constexpr Color color() const { return {x, y, z, w}; }
};

struct AnimKey {
    float time = 0;  // seconds from the state's start
    AnimValue value;
};

// One property of one object over a state's time. Between keys the value is eased from one
// key to the next; before the first key it holds the first (the active flag: is left as it
// is), after the last the last.
struct AnimTrack {
    std::string target;  // path below the animator's object ("Stars/FirstStar"); empty: itself
    AnimProperty property = AnimProperty::LocalScale;
    Ease ease = Ease::EaseOut;
    std::vector<AnimKey> keys;  // in time order

    // A tween from one value to another over `seconds`, starting after `delay`.
    static AnimTrack tween(AnimProperty p, AnimValue from, AnimValue to, float seconds,
                           std::string target = {}, Ease ease = Ease::EaseOut, float delay = 0);
    // A track through the keys, eased from each key to the next.
    static AnimTrack keyed(AnimProperty p, std::string target, std::vector<AnimKey> keys,
                           Ease ease = Ease::EaseOut);
    // Sets the active flag at a moment of the state.
    static AnimTrack setActive(bool active, float at = 0, std::string target = {});
};

struct AnimState {
    std::string name;
    // Seconds; 0 (or anything not positive) lasts until its last key.
    float duration = 0;
    bool loop = false;
    std::vector<AnimTrack> tracks;

    float length() const;
};

// Changes the state when its condition holds: a trigger was set (and is used up by this), a
// bool has the given value, or the `from` state has played to its end. An empty `from`
// stands for any state.
struct AnimTransition {
    enum class When { Trigger, Bool, End };
    std::string from;
    std::string to;
    When when = When::Trigger;
    std::string parameter;
    bool value = true;

    static AnimTransition onTrigger(std::string trigger, std::string to, std::string from = {});
    static AnimTransition onBool(std::string name, bool value, std::string to,
                                 std::string from = {});
    static AnimTransition onEnd(std::string from, std::string to);
};

// An animation controller as data. The first state is where an animator starts. Transitions
// are tried in order and the first that holds is taken, at most one a frame.
struct AnimatorController {
    std::vector<AnimState> states;
    std::vector<AnimTransition> transitions;

    const AnimState* find(std::string_view state) const;
};

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

}  // namespace engine
