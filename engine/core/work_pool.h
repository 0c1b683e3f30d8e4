#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// A few threads that run jobs in the order they were given, for work the main thread should
// not wait for (pictures made ahead of the frame that shows them). Without threads to be had
// (a browser build without them) a job runs at once, where it is given.
class WorkPool {
  public:
    // atExit runs on each thread as it ends (to free what a library kept for it).
    explicit WorkPool(unsigned threads, std::function<void()> atExit = {});
    ~WorkPool();  // jobs not started are dropped; running ones finish first
    WorkPool(const WorkPool&) = delete;
    WorkPool& operator=(const WorkPool&) = delete;

    std::future<void> submit(std::function<void()> job);
    std::size_t threads() const { return threads_.size(); }

  private:
    void work();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::packaged_task<void()>> queue_;
    std::vector<std::thread> threads_;
    bool stopping_ = false;
    std::function<void()> atExit_;
};

}  // namespace engine
