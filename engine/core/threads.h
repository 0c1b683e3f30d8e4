#pragma once

#include <algorithm>
#include <thread>

namespace engine {

// How many threads work may be spread over: 1 where the platform has none (a browser build
// without shared memory, where starting a std::thread aborts).
inline unsigned workerThreads() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    return 1;
#else
    return std::max(1u, std::thread::hardware_concurrency());
#endif
}

}  // namespace engine
