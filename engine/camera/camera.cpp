/*
 * Copies the engine's screen size at construction, so it is set before the first beginFrame
 * refreshes it.
 */
#include "engine/camera/camera.h"

#include "engine/core/engine.h"

namespace engine {

Camera::Camera(Engine& engine) : Service(engine), size_(engine.screenSize()) {}

Camera& Camera::main(Engine& engine) {
    return engine.service<Camera>();
}

void Camera::beginFrame() {
    size_ = engine_.screenSize();
}

}  // namespace engine
