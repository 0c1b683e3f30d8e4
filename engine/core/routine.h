#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/coroutine.h"
#include "engine/core/ref.h"
#include "engine/core/time.h"

namespace engine {

class Component;
class Log;
class RoutineScheduler;
struct RoutineRunner;

// A routine is a C++20 coroutine owned by a component:
//   Routine fade() { co_await wait::realSeconds(1.0f); ...; co_await other(); }
// Nested routines are awaited; they share the runner of the routine that started them.
class Routine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        RoutineRunner* runner = nullptr;
        std::coroutine_handle<> continuation;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() noexcept;
    };

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { destroy(); }

    bool valid() const { return static_cast<bool>(h_); }
    Handle handle() const { return h_; }

    // Awaiting a routine runs it as a nested routine; the caller resumes when it ends.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() && noexcept { return Awaiter{h_}; }
    Awaiter operator co_await() & noexcept { return Awaiter{h_}; }

  private:
    void destroy() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

enum class WaitKind { None, GameTime, RealTime, Frame };

struct RoutineRunner {
    std::uint64_t id = 0;
    Component* owner = nullptr;
    std::weak_ptr<Life> ownerLife;
    RoutineScheduler* scheduler = nullptr;
    Routine root;
    std::coroutine_handle<> leaf;  // innermost suspended routine
    WaitKind wait = WaitKind::None;
    double until = 0;
    std::int64_t resumeFrame = 0;
    bool finished = false;
    bool stopped = false;
    bool failed = false;  // an exception escaped one of its routines

    bool ownerAlive() const {
        auto l = ownerLife.lock();
        return l && l->alive;
    }
};

using RoutineId = std::uint64_t;

class RoutineScheduler {
  public:
    explicit RoutineScheduler(const Time& time) : time_(time) {}
    ~RoutineScheduler();

    RoutineId start(Component* owner, Routine routine);
    void stop(RoutineId id);
    void stopAll(const Component* owner);
    // Stops every routine whose live owner passes the test.
    template <class Pred>
    void stopIf(Pred pred) {
        for (auto& r : runners_)
            if (r->owner && r->ownerAlive() && pred(*r->owner)) r->stopped = true;
    }
    // Stops every routine, owned or not (the engine's teardown).
    void stopEverything();
    bool running(RoutineId id) const;
    std::size_t count() const;

    // Resumes every routine whose wait is over; then frees finished and stopped ones.
    void tick();
    // Frees routines that finished, were stopped or lost their owner.
    void collect();
    // Adds when the next waiting routine is due.
    void nextDue(Due& due) const;

    const Time& time() const { return time_; }
    void setLog(Log* log) { log_ = log; }
    // An exception escaped a routine of this runner: it ends with a warning.
    void fail(RoutineRunner& r, const char* what);

  private:
    const Time& time_;
    Log* log_ = nullptr;
    std::vector<std::unique_ptr<RoutineRunner>> runners_;
    std::uint64_t nextId_ = 1;
    bool ticking_ = false;
};

namespace wait {

struct Seconds {
    double seconds;
    WaitKind kind;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Scaled game seconds: a time scale of 0 holds the routine.
inline Seconds seconds(double s) {
    return {s, WaitKind::GameTime};
}
// Unscaled seconds: runs on while the game is paused.
inline Seconds realSeconds(double s) {
    return {s, WaitKind::RealTime};
}
inline NextFrame nextFrame() {
    return {};
}

}  // namespace wait

}  // namespace engine
