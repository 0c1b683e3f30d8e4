/*
 * Keeps delayed and repeating calls as entries due at a game time and runs them from tick(), which
 * Engine::step calls once a frame after the updates. Cancelling only marks an entry; removal waits
 * for the end of tick(), so indexes stay valid while calls run. An entry whose owner's life has
 * ended is skipped just like a cancelled one.
 */
#include "engine/core/delayed_calls.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
double finiteOr0(double v) {
    return std::isfinite(v) ? v : 0.0;
}
}  // namespace

void DelayedCalls::callAfter(const Component* owner, std::weak_ptr<Life> life, std::string name,
                             std::function<void()> fn, double delay) {
    entries_.push_back(
        std::make_unique<Entry>(Entry{owner, std::move(life), std::move(name), std::move(fn),
                                      time_.time + std::max(0.0, finiteOr0(delay)), 0.0}));
}

void DelayedCalls::repeatEvery(const Component* owner, std::weak_ptr<Life> life, std::string name,
                               std::function<void()> fn, double delay, double period) {
    // A NaN or infinite period becomes 0 and then the minimum, so a repeating entry never has the
    // period 0 that marks a single call.
    period = std::max(kMinPeriod, finiteOr0(period));
    entries_.push_back(
        std::make_unique<Entry>(Entry{owner, std::move(life), std::move(name), std::move(fn),
                                      time_.time + std::max(0.0, finiteOr0(delay)), period}));
}

void DelayedCalls::cancel(const Component* owner) {
    for (auto& e : entries_)
        if (e->owner == owner) e->cancelled = true;
}

void DelayedCalls::cancel(const Component* owner, const std::string& name) {
    for (auto& e : entries_)
        if (e->owner == owner && e->name == name) e->cancelled = true;
}

bool DelayedCalls::hasPendingCall(const Component* owner, const std::string& name) const {
    for (const auto& e : entries_)
        if (e->owner == owner && !e->cancelled && e->ownerAlive() &&
            (name.empty() || e->name == name))
            return true;
    return false;
}

void DelayedCalls::nextDue(Due& due) const {
    for (const auto& e : entries_)
        if (!e->cancelled && e->ownerAlive()) due.atGameTime(e->next);
}

void DelayedCalls::tick() {
    // Entries added by the calls below lie past n and wait for the next tick.
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entry* e = entries_[i].get();
        int guard = 0;
        while (!e->cancelled && e->ownerAlive() && time_.time + Time::kEpsilon >= e->next &&
               guard++ < kMaxRepeatsPerFrame) {
            if (e->period <= 0) {
                e->cancelled = true;  // before the call, so the call may schedule itself again
                auto fn = std::move(e->fn);
                fn();
                break;
            }
            // Counted from the due time, not from now, so no repeat is lost: with a period of 0.25
            // and first due at 0.25, a tick at 1.0 runs it four times.
            e->next += e->period;
            auto fn = e->fn;  // the call may add entries and move the list
            fn();
            e = entries_[i].get();
        }
    }
    std::erase_if(entries_, [](const auto& e) { return e->cancelled || !e->ownerAlive(); });
}

}  // namespace engine
