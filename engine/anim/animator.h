#pragma once

#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {

// Plays the states of its controller on its object and the object's descendants. Every call
// of play, setTrigger, resetTrigger and setBool is written to the recorder as an "anim" line
// with the object's name. Parameters need no declaring: a trigger or bool exists once set.
//
// A disabled animator (or one on an inactive object) still takes every call, and keeps its
// state, time and parameters, but does not move: nothing advances or is applied until it is
// enabled again. Time is game time unless `unscaledTime` is set (for fades that run while the
// game is paused).
class Animator : public Component {
  public:
    AnimatorControllerPtr controller;
    bool unscaledTime = false;

    // Starts the state from its beginning at the next advance; an unknown state warns once.
    void play(std::string_view state);
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    bool triggerSet(std::string_view name) const;

    // The state playing; empty before the first advance and without a controller.
    const std::string& currentState() const { return state_; }
    float stateTime() const { return time_; }
    // Whether the current state has played to its end (never for a looping state).
    bool stateEnded() const;

    Phase advancePhase() const override { return Phase::Animation; }
    void advance() override;

  private:
    struct Bound {
        Ref<GameObject> target;
        const AnimTrack* track;
    };
    const AnimState* current() const;
    void enter(const AnimState& s);
    const AnimTransition* nextTransition();
    void apply();
    // Asks the engine for the frames the playing state needs.
    void requestFrames();
    void warnOnce(const std::string& key, const std::string& text);
    void record(const char* action, std::string_view name, const bool* value = nullptr);

    std::string state_;
    std::string pendingPlay_;
    bool hasPending_ = false;
    float time_ = 0;
    AnimatorControllerPtr active_;  // the controller the state belongs to
    std::vector<Bound> bound_;
    std::unordered_map<std::string, bool> bools_;
    std::set<std::string, std::less<>> triggers_;
    std::unordered_set<std::string> warned_;
};

}  // namespace engine
