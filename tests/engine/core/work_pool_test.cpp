/*
 * Checks on which thread a pool's jobs run, when their futures become ready and what becomes of
 * queued jobs when the pool is destroyed.
 */
#include "engine/core/work_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

namespace {

using engine::WorkPool;

TEST(WorkPool, JobsRunOffTheCallersThreadAndTheirFuturesSayWhenTheyAreDone) {
    for (unsigned threads : {0u, 1u, 3u}) {
        WorkPool pool(threads);
        std::atomic<int> sum{0};
        std::atomic<int> elsewhere{0};
        const auto caller = std::this_thread::get_id();
        std::vector<std::future<void>> done;
        for (int i = 1; i <= 50; ++i)
            done.push_back(pool.submit([&, i] {
                sum += i;
                // The comparison adds 1 for a job on another thread, so the total ends at 0 or 50.
                elsewhere += std::this_thread::get_id() != caller;
            }));
        for (auto& f : done) f.wait();
        EXPECT_EQ(sum, 50 * 51 / 2) << threads;
        // Without threads a job runs where it is given.
        EXPECT_EQ(elsewhere, threads == 0 ? 0 : 50) << threads;
    }
}

TEST(WorkPool, GoingAwayWithJobsWaitingDropsThemAndLetsTheRunningOneFinish) {
    std::atomic<bool> started{false}, release{false};
    std::atomic<int> ran{0};
    std::future<void> first, waiting;
    std::thread releaser;
    {
        // The first job occupies the single worker, so the second is still queued when the block
        // ends and the pool is destroyed.
        WorkPool pool(1);
        first = pool.submit([&] {
            started = true;
            while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ++ran;
        });
        waiting = pool.submit([&] { ++ran; });
        while (!started) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Frees the worker after 20 ms; without it the pool's destructor would wait for the first
        // job without end.
        releaser = std::thread([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            release = true;
        });
    }
    releaser.join();
    EXPECT_EQ(ran, 1);
    first.get();
    // The dropped job's promise went away unfulfilled, which the future reports as an exception.
    EXPECT_THROW(waiting.get(), std::future_error);
}

}  // namespace
