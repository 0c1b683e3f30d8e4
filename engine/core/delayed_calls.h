#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/time.h"

namespace engine {

class Component;

// Delayed and repeating calls in game time, owned by a component.
class DelayedCalls {
  public:
    explicit DelayedCalls(const Time& time) : time_(time) {}

    void callAfter(const Component* owner, std::weak_ptr<Life> life, std::string name,
                   std::function<void()> fn, double delay);
    // Every due repeat runs, so a period shorter than a frame still keeps pace with game time.
    void repeatEvery(const Component* owner, std::weak_ptr<Life> life, std::string name,
                     std::function<void()> fn, double delay, double period);
    void cancel(const Component* owner);
    void cancel(const Component* owner, const std::string& name);
    bool hasPendingCall(const Component* owner, const std::string& name = {}) const;
    // Cancels every call whose live owner passes the test.
    template <class Pred>
    void cancelIf(Pred pred) {
        for (auto& e : entries_)
            if (e->owner && e->ownerAlive() && pred(*e->owner)) e->cancelled = true;
    }
    void tick();
    std::size_t count() const { return entries_.size(); }
    // Adds when the next pending call is due.
    void nextDue(Due& due) const;

    // A period below this would make a long frame loop without end.
    static constexpr double kMinPeriod = 1e-4;
    static constexpr int kMaxRepeatsPerFrame = 100000;

  private:
    struct Entry {
        const Component* owner;
        std::weak_ptr<Life> life;
        std::string name;
        std::function<void()> fn;
        double next;
        double period;  // <= 0: once
        bool cancelled = false;
        bool ownerAlive() const {
            auto l = life.lock();
            return l && l->alive;
        }
    };
    const Time& time_;
    std::vector<std::unique_ptr<Entry>> entries_;
};

}  // namespace engine
