#pragma once

#include "engine/core/math.h"
#include "engine/core/service.h"

namespace engine {

// The main camera. Screen and world space are the same (pixels, origin bottom left), so the
// conversions are the identity on x and y and keep the z they are given. The screen size is
// taken at the start of each frame: a window resized mid-frame shows from the next one.
class Camera : public Service {
  public:
    explicit Camera(Engine& engine);
    static Camera& main(Engine& engine);

    int order() const override { return -90; }
    void beginFrame() override;

    Vec3 screenToWorldPoint(Vec3 screen) const { return screen; }
    Vec3 worldToScreenPoint(Vec3 world) const { return world; }
    float aspect() const { return size_.x / size_.y; }  // width / height
    int pixelWidth() const { return static_cast<int>(size_.x); }
    int pixelHeight() const { return static_cast<int>(size_.y); }
    Vec2 screenSize() const { return size_; }

  private:
    Vec2 size_;
};

}  // namespace engine
