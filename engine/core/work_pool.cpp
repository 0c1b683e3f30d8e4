/*
 * Runs jobs on a fixed set of threads fed from one queue, which mutex_ guards and wake_ signals.
 * Each job is wrapped in a packaged_task, so an exception it throws reaches the caller through the
 * future instead of ending the thread.
 */
#include "engine/core/work_pool.h"

#include <system_error>

namespace engine {

WorkPool::WorkPool(unsigned threads, std::function<void()> atExit) : atExit_(std::move(atExit)) {
    try {
        for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { work(); });
    } catch (const std::system_error&) {
        // Fewer threads than asked: the ones there are do the work (or submit does it).
    }
}

WorkPool::~WorkPool() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        // Destroying an unstarted task breaks its promise: get() on its future throws
        // std::future_error instead of waiting for ever.
        queue_.clear();
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
}

std::future<void> WorkPool::submit(std::function<void()> job) {
    std::packaged_task<void()> task(std::move(job));
    std::future<void> done = task.get_future();
    if (threads_.empty()) {
        task();
        return done;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(std::move(task));
    }
    wake_.notify_one();
    return done;
}

void WorkPool::work() {
    for (;;) {
        std::packaged_task<void()> task;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) break;
            task = std::move(queue_.front());
            queue_.pop_front();
        }
        // Runs outside the lock, so other threads can take jobs and submit can queue more
        // meanwhile.
        task();
    }
    if (atExit_) atExit_();
}

}  // namespace engine
