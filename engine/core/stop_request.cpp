/*
 * Holds one process-wide flag that can be raised and polled from anywhere.
 */
#include "engine/core/stop_request.h"

#include <atomic>

namespace engine {

namespace {

std::atomic<bool> stopRequested{false};
// With a lock inside, a handler interrupting its holder could wait forever.
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

}  // namespace

void StopRequest::set() noexcept {
    stopRequested.store(true);
}

bool StopRequest::isSet() noexcept {
    return stopRequested.load();
}

void StopRequest::clear() noexcept {
    stopRequested.store(false);
}

}  // namespace engine
