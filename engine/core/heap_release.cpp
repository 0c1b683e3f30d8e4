#include "engine/core/heap_release.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

void HeapRelease::tuneProcess() {
#if defined(__GLIBC__)
    // A fixed threshold: glibc's own grows to the largest block freed, after which every
    // picture-sized block stays in the pools.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024);
    mallopt(M_ARENA_MAX, 2);
#endif
}

void HeapRelease::releaseNow() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

bool HeapRelease::releaseIfDue(double now) {
    if (now - last_ < kInterval) return false;
    last_ = now;
    releaseNow();
    return true;
}

}  // namespace engine
