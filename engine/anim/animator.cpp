/*
 * Plays keyed states on an object and its descendants, one step per advance. Calls such as play
 * and setTrigger only leave a request or a parameter behind; advance picks it up, moves the time,
 * looks for one transition, writes the sampled values to the targets and asks for another frame if
 * the state still needs one. Entering a state resolves its targets once into bound_, whose track
 * pointers lead into the controller held by active_, so both must change together.
 */
#include "engine/anim/animator.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/ui/graphic.h"

namespace engine {

namespace {

// Maps progress u from 0 to 1 onto the blend between two keys. Step stays at 0, so the earlier key
// holds until the time reaches the next one.
float eased(Ease e, float u) {
    switch (e) {
        case Ease::Linear:
            return u;
        case Ease::EaseIn:
            return u * u;
        case Ease::EaseOut:
            return 1 - (1 - u) * (1 - u);
        case Ease::EaseInOut:
            return u * u * (3 - 2 * u);
        case Ease::Step:
            return 0;
    }
    return u;
}

// Needs at least one key, which enter ensures by skipping empty tracks. The first key later than t
// ends the segment, so of two keys at the same time the later one wins once that time has passed.
// With values 0 at 0 s and 1 at 0.4 s, EaseOut at 0.1 s has u = 0.25 and gives 1 - 0.75 * 0.75 =
// 0.4375.
AnimValue sample(const AnimTrack& track, float t) {
    const auto& k = track.keys;
    if (t <= k.front().time) return k.front().value;
    const Ease ease = track.property == AnimProperty::Active ? Ease::Step : track.ease;
    for (std::size_t i = 1; i < k.size(); ++i) {
        if (t >= k[i].time) continue;
        const AnimValue a = k[i - 1].value, b = k[i].value;
        const float span = k[i].time - k[i - 1].time;
        const float u = eased(ease, span > 0 ? (t - k[i - 1].time) / span : 1);
        return {a.x + (b.x - a.x) * u, a.y + (b.y - a.y) * u, a.z + (b.z - a.z) * u,
                a.w + (b.w - a.w) * u};
    }
    return k.back().value;
}

}  // namespace

void Animator::record(const char* action, std::string_view name, const bool* value) {
    nlohmann::json f = {{"object", gameObject().name()}, {"action", action}, {"name", name}};
    if (value) f["value"] = *value;
    engine().recorder().record("anim", std::move(f));
}

void Animator::warnOnce(const std::string& key, const std::string& text) {
    if (warned_.insert(key).second) engine().log().warning(text);
}

// The call is recorded even when it is then turned down. The name is checked against the
// controller set now, but the state is entered at the next advance; of several calls before that,
// the last accepted one wins.
void Animator::play(std::string_view state) {
    record("play", state);
    if (!controller) {
        warnOnce("", "Animator on '" + gameObject().name() + "' has no controller");
        return;
    }
    if (!controller->find(state)) {
        warnOnce("state:" + std::string(state), "Animator on '" + gameObject().name() +
                                                    "' has no state '" + std::string(state) + "'");
        return;
    }
    pendingPlay_ = state;
    hasPending_ = true;
}

void Animator::setTrigger(std::string_view name) {
    record("trigger", name);
    // A set, so a trigger raised twice before it is used counts once. It stays raised, across
    // states too, until a transition uses it up or resetTrigger removes it.
    triggers_.emplace(name);
}

void Animator::resetTrigger(std::string_view name) {
    record("reset-trigger", name);
    if (auto it = triggers_.find(name); it != triggers_.end()) triggers_.erase(it);
}

void Animator::setBool(std::string_view name, bool value) {
    record("bool", name, &value);
    bools_[std::string(name)] = value;
}

// A bool that was never set reads as false, so a transition waiting for false can hold from the
// start.
bool Animator::getBool(std::string_view name) const {
    auto it = bools_.find(std::string(name));
    return it != bools_.end() && it->second;
}

bool Animator::triggerSet(std::string_view name) const {
    return triggers_.contains(name);
}

const AnimState* Animator::current() const {
    return active_ && !state_.empty() ? active_->find(state_) : nullptr;
}

bool Animator::stateEnded() const {
    const AnimState* s = current();
    // The small tolerance keeps summed frame times that land just short of the length from costing
    // an extra frame. A state of zero length that does not loop has ended as soon as it is
    // entered.
    return s && !s->loop && time_ + static_cast<float>(Time::kEpsilon) >= s->length();
}

void Animator::enter(const AnimState& s) {
    state_ = s.name;
    time_ = 0;
    // Targets are looked up only on entry: a track whose object is missing now stays out until the
    // state is entered again.
    bound_.clear();
    for (const AnimTrack& t : s.tracks) {
        if (t.keys.empty()) continue;
        GameObject* target = t.target.empty() ? &gameObject() : gameObject().findChild(t.target);
        if (!target) {
            warnOnce("target:" + t.target, "Animator on '" + gameObject().name() + "': state '" +
                                               s.name + "' animates '" + t.target +
                                               "', which is not below it");
            continue;
        }
        bound_.push_back({target, &t});
    }
}

// Returns the first transition that holds and whose state exists. One that leads to an unknown
// state warns and the search goes on, so a later transition can still be taken. The trigger of the
// returned one is left for advance to erase.
const AnimTransition* Animator::nextTransition() {
    for (const AnimTransition& tr : active_->transitions) {
        if (!tr.from.empty() && tr.from != state_) continue;
        bool go = false;
        switch (tr.when) {
            case AnimTransition::When::Trigger:
                go = triggers_.contains(tr.parameter);
                break;
            case AnimTransition::When::Bool:
                // Holding a bool does not restart the state it leads to, frame after frame.
                go = getBool(tr.parameter) == tr.value && tr.to != state_;
                break;
            case AnimTransition::When::End:
                go = stateEnded();
                break;
        }
        if (!go) continue;
        if (active_->find(tr.to)) return &tr;
        warnOnce("state:" + tr.to,
                 "Animator on '" + gameObject().name() + "' has no state '" + tr.to + "'");
        // A trigger that leads nowhere is used up all the same.
        if (tr.when == AnimTransition::When::Trigger) triggers_.erase(tr.parameter);
    }
    return nullptr;
}

void Animator::apply() {
    for (const Bound& b : bound_) {
        GameObject* g = b.target.get();
        if (!g) continue;
        // The active flag is left alone until its first key: "show at 0.4 s" is one key.
        if (b.track->property == AnimProperty::Active && time_ < b.track->keys.front().time)
            continue;
        const AnimValue v = sample(*b.track, time_);
        switch (b.track->property) {
            case AnimProperty::LocalPosition:
                g->transform().setLocalPosition(v.vec3());
                break;
            case AnimProperty::LocalScale:
                g->transform().setLocalScale(v.vec3());
                break;
            case AnimProperty::Active:
                g->setActive(v.x >= 0.5f);
                break;
            case AnimProperty::Color:
            case AnimProperty::Alpha: {
                auto* graphic = g->getComponent<ui::Graphic>();
                if (!graphic) {
                    warnOnce("graphic:" + g->name(), "Animator on '" + gameObject().name() +
                                                         "': '" + g->name() +
                                                         "' has no picture or text to colour");
                    break;
                }
                Color c = v.color();
                if (b.track->property == AnimProperty::Alpha) {
                    // Starts from the graphic's present colour, so track order matters: an Alpha
                    // track after a Color track on the same object overrides its alpha, while one
                    // before it is overwritten.
                    c = graphic->color();
                    c.a = v.x;
                }
                graphic->setColor(c);
                break;
            }
        }
    }
}

namespace {

// Whether anything the state plays changes over its time (a still pose needs no frames).
bool changesOverTime(const AnimState& s) {
    for (const AnimTrack& t : s.tracks) {
        // A single key at 0.4 s counts as a change, because the flag is left alone before it and
        // set after it.
        if (t.property == AnimProperty::Active && !t.keys.empty() && t.keys.front().time > 0)
            return true;
        for (const AnimKey& k : t.keys) {
            const AnimValue& a = k.value;
            const AnimValue& b = t.keys.front().value;
            if (a.x != b.x || a.y != b.y || a.z != b.z || a.w != b.w) return true;
        }
    }
    return false;
}

}  // namespace

void Animator::requestFrames() {
    const AnimState* s = current();
    // Once a state has ended, its pose stays as last applied without further frames.
    if (!s || !(s->length() > 0) || stateEnded()) return;
    // A looping still pose never needs a frame; anything else plays on frame by frame (a
    // still pose that ends counts its time in frames too, to end on time).
    if (s->loop && !changesOverTime(*s)) return;
    if (!unscaledTime && !(time().timeScale > 0)) return;  // paused: its time stands still
    engine().requestFrame();
}

void Animator::advance() {
    // Triggers, bools and a pending play survive the change of controller; only the state and its
    // bindings are dropped.
    if (controller != active_) {
        // A new controller starts over from its first state.
        active_ = controller;
        state_.clear();
        bound_.clear();
    }
    if (!active_ || active_->states.empty()) return;
    const AnimState* s = current();
    if (hasPending_) {
        hasPending_ = false;
        const AnimState* p = active_->find(pendingPlay_);
        // The controller may have changed since play checked the name. If the state is not in this
        // one, the current state restarts, or the first state when there is none.
        enter(p ? *p : s ? *s : active_->states.front());
    } else if (!s) {
        enter(active_->states.front());
    } else {
        time_ += unscaledTime ? time().unscaledDeltaTime : time().deltaTime;
        const float len = s->length();
        // Wrapping keeps the overshoot: 1.25 s in a loop of 1 s becomes 0.25 s. A loop of zero
        // length must not reach fmod, which would give NaN, so it is held at 0 below. Other states
        // stop exactly at their length, so the end pose is sampled there.
        if (s->loop && len > 0)
            time_ = std::fmod(time_, len);
        else if (time_ > len)
            time_ = len;
    }
    const AnimTransition* tr = nextTransition();
    // A state that ends here shows its end even when the next one takes over at once; one
    // left by a trigger or a bool does not move again (its pose could hide its own object).
    if (!tr || tr->when == AnimTransition::When::End) apply();
    if (tr) {
        if (tr->when == AnimTransition::When::Trigger) triggers_.erase(tr->parameter);
        // nextTransition has already found this state, so the pointer is not null. The new state
        // is applied at time 0 in the same advance, leaving no frame without its opening pose.
        enter(*active_->find(tr->to));
        apply();
    }
    requestFrames();
}

}  // namespace engine
