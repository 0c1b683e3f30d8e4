/*
 * Runs coroutines that wait for game time, real time or a frame, with one runner for each started
 * routine. The runner holds a single wait and the innermost coroutine to resume, its leaf:
 * awaiting a nested routine moves the leaf down, and the end of that routine moves it back up.
 * start runs a routine to its first wait, tick resumes those that are due, and collect frees those
 * that ended. Stopping and failing only set flags; the coroutine frames are destroyed later.
 */
#include "engine/core/routine.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/recorder.h"

namespace engine {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    // A routine that failed or was stopped does not hand back to the routine awaiting it.
    if (p.runner && (p.runner->failed || p.runner->stopped)) {
        p.runner->finished = true;
        return std::noop_coroutine();
    }
    if (p.continuation) {
        // The awaiting routine becomes the leaf again before it continues, so that its next wait
        // resumes the right frame. Returning the handle transfers control without deepening the
        // stack.
        if (p.runner) p.runner->leaf = p.continuation;
        return p.continuation;
    }
    // Nothing awaits this one, so it is the root and the whole runner is done.
    if (p.runner) p.runner->finished = true;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() noexcept {
    // The game must not stop for it: the routine and every routine waiting on it end.
    if (!runner) return;
    const char* what = "unknown exception";
    // Outside the try block because the message must outlive the exception it is copied from.
    std::string text;
    try {
        throw;
    } catch (const std::exception& e) {
        text = e.what();
        what = text.c_str();
    } catch (...) {
    }
    runner->scheduler->fail(*runner, what);
}

std::coroutine_handle<> Routine::Awaiter::await_suspend(Handle parent) noexcept {
    auto& cp = child.promise();
    // The child gets the runner before it starts, since its own waits find the scheduler through
    // it. The returned handle then runs the child at once.
    cp.runner = parent.promise().runner;
    cp.continuation = parent;
    if (cp.runner) cp.runner->leaf = child;
    return child;
}

namespace wait {

void Seconds::await_suspend(Routine::Handle h) const noexcept {
    RoutineRunner* r = h.promise().runner;
    if (!r) return;
    const Time& t = r->scheduler->time();
    r->leaf = h;
    r->wait = kind;
    // An absolute moment on the chosen clock: 2 seconds asked for at 10 gives 12.
    r->until = (kind == WaitKind::RealTime ? t.realSeconds : t.time) + seconds;
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    RoutineRunner* r = h.promise().runner;
    if (!r) return;
    r->leaf = h;
    r->wait = WaitKind::Frame;
    // Asked for in frame 7, it resumes at 8, even if frame 7 has yet to be ticked.
    r->resumeFrame = r->scheduler->time().frameCount + 1;
}

}  // namespace wait

RoutineScheduler::~RoutineScheduler() {
    runners_.clear();
}

void RoutineScheduler::fail(RoutineRunner& r, const char* what) {
    r.failed = true;
    r.finished = true;
    if (!log_) return;
    std::string owner = "no owner";
    if (r.owner && r.ownerAlive()) owner = "'" + r.owner->gameObject().name() + "'";
    log_->warning("A routine of " + owner + " ended with an exception: " + what);
}

void RoutineScheduler::stopEverything() {
    for (auto& r : runners_) r->stopped = true;
}

RoutineId RoutineScheduler::start(Component* owner, Routine routine) {
    // Ids count up from 1, so 0 can mean that nothing was started.
    if (!routine.valid()) return 0;
    auto runner = std::make_unique<RoutineRunner>();
    runner->id = nextId_++;
    runner->owner = owner;
    if (owner) runner->ownerLife = static_cast<const Object*>(owner)->lifeToken();
    runner->scheduler = this;
    runner->root = std::move(routine);
    runner->root.handle().promise().runner = runner.get();
    runner->leaf = runner->root.handle();
    // The routine may start others as it runs, which can reallocate the vector; the runner itself
    // stays put on the heap, so r remains valid.
    RoutineRunner* r = runner.get();
    runners_.push_back(std::move(runner));
    // Runs at once up to its first wait, like a call.
    r->wait = WaitKind::None;
    r->leaf.resume();
    return r->id;
}

void RoutineScheduler::stop(RoutineId id) {
    // Only marks it: a routine that stops itself runs on to its next suspension and is not resumed
    // after that.
    for (auto& r : runners_)
        if (r->id == id) r->stopped = true;
}

void RoutineScheduler::stopAll(const Component* owner) {
    for (auto& r : runners_)
        if (r->owner == owner) r->stopped = true;
}

bool RoutineScheduler::running(RoutineId id) const {
    for (const auto& r : runners_)
        if (r->id == id) return !r->finished && !r->stopped && r->ownerAlive();
    return false;
}

std::size_t RoutineScheduler::count() const {
    std::size_t n = 0;
    for (const auto& r : runners_)
        if (!r->finished && !r->stopped && r->ownerAlive()) ++n;
    return n;
}

void RoutineScheduler::tick() {
    ticking_ = true;
    // Routines started during this pass wait for the next frame: only the ones present now run.
    const std::size_t n = runners_.size();
    // Goes by index because a resumed routine may append runners, which would invalidate
    // iterators.
    for (std::size_t i = 0; i < n; ++i) {
        RoutineRunner* r = runners_[i].get();
        if (r->finished || r->stopped || !r->ownerAlive()) continue;
        bool due = false;
        switch (r->wait) {
            case WaitKind::GameTime:
                due = time_.time + Time::kEpsilon >= r->until;
                break;
            case WaitKind::RealTime:
                due = time_.realSeconds + Time::kEpsilon >= r->until;
                break;
            case WaitKind::Frame:
                due = time_.frameCount >= r->resumeFrame;
                break;
            case WaitKind::None:
                due = true;
                break;
        }
        if (!due) continue;
        // Cleared before resuming, because the routine sets its next wait during the call;
        // clearing it afterwards would erase that wait.
        r->wait = WaitKind::None;
        r->leaf.resume();
    }
    ticking_ = false;
    collect();
}

void RoutineScheduler::nextDue(Due& due) const {
    for (const auto& r : runners_) {
        if (r->finished || r->stopped || !r->ownerAlive()) continue;
        switch (r->wait) {
            case WaitKind::GameTime:
                due.atGameTime(r->until);
                break;
            case WaitKind::RealTime:
                due.atRealTime(r->until);
                break;
            case WaitKind::Frame:
            case WaitKind::None:
                due.nextFrame = true;
                break;
        }
    }
}

void RoutineScheduler::collect() {
    // During a pass, removing runners would shift the indices tick is using and could destroy the
    // frame that is running.
    if (ticking_) return;
    // Destroying a frame may run destructors that stop other routines; detach first.
    std::vector<std::unique_ptr<RoutineRunner>> dead;
    // Stable, so the survivors keep being resumed in the order they were started.
    auto it = std::stable_partition(runners_.begin(), runners_.end(), [](const auto& r) {
        return !(r->finished || r->stopped || !r->ownerAlive());
    });
    std::move(it, runners_.end(), std::back_inserter(dead));
    runners_.erase(it, runners_.end());
    dead.clear();
}

}  // namespace engine
