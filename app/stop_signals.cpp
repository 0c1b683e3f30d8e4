#include "app/stop_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <thread>

#include "engine/core/stop_request.h"

namespace app {

namespace {

std::atomic<bool> isOpen{false};
// Written by the handler, read by the thread that wakes the frame loop.
int wakePipe[2] = {-1, -1};
std::mutex wakeMutex;
std::function<void()> wakeLoop;
bool watching = false;

void onSignal(int) {
    if (!isOpen.load()) _exit(0);
    const int saved = errno;
    engine::StopRequest::set();
    if (wakePipe[1] >= 0) {
        const char c = 1;
        [[maybe_unused]] const ssize_t n = ::write(wakePipe[1], &c, 1);
    }
    errno = saved;
}

void watch() {
    for (;;) {
        char buf[16];
        const ssize_t n = ::read(wakePipe[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        std::lock_guard<std::mutex> lock(wakeMutex);
        if (wakeLoop) wakeLoop();
    }
}

}  // namespace

void StopSignals::install() {
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    // A read of the script from standard input goes on after the flag is set, and is then
    // ended by the frame loop; before the store is open the handler ends the program itself.
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&sa.sa_mask, sig);
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &sa, nullptr);
}

void StopSignals::opened(std::function<void()> wake) {
    {
        std::lock_guard<std::mutex> lock(wakeMutex);
        wakeLoop = std::move(wake);
    }
#ifndef __EMSCRIPTEN__
    if (!watching && wakePipe[0] < 0 && ::pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) == 0) {
        // Only the writing end is non-blocking: a handler never waits on a full pipe.
        ::fcntl(wakePipe[0], F_SETFL, ::fcntl(wakePipe[0], F_GETFL) & ~O_NONBLOCK);
        try {
            std::thread(watch).detach();
            watching = true;
        } catch (...) {
            // No thread to be had: a signal is still seen at the next frame.
        }
    }
#endif
    isOpen.store(true);
}

void StopSignals::closing() {
    std::lock_guard<std::mutex> lock(wakeMutex);
    wakeLoop = nullptr;
}

}  // namespace app
