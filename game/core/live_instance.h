#pragma once

#include <string>
#include <string_view>

#include "engine/core/recorder.h"
#include "engine/core/ref.h"

namespace lumora {

// The object a persistent class keeps in its static `instance`, or null after one warning
// that the caller's step is skipped. A screen that runs without it (a scene booted on its own,
// a layout without the persistent objects, an object destroyed mid-run) then goes on without
// the step instead of reaching a destroyed object. Valid for this frame only.
template <class T>
T* liveInstance(const engine::Ref<T>& instance, engine::Log& log, std::string_view className,
                std::string_view step) {
    if (T* live = instance.get()) return live;
    log.warning(std::string(className) + " is missing; " + std::string(step) + " skipped");
    return nullptr;
}

}  // namespace lumora
