#pragma once

namespace engine {

class Engine;

// An engine service (input, UI events, audio, advertising, ...). Services are created on
// first use and called at fixed points of every frame, in ascending order().
class Service {
  public:
    explicit Service(Engine& engine) : engine_(engine) {}
    virtual ~Service() = default;
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

    virtual int order() const { return 0; }
    // After time advanced: read this frame's input.
    virtual void beginFrame() {}
    // After lateUpdate and the advancing components (animators, layouts, audio).
    virtual void afterAdvance() {}
    // After the frame was drawn and before objects are freed.
    virtual void endFrame() {}
    // A scene was torn down and a new one built.
    virtual void sceneLoaded() {}

  protected:
    Engine& engine_;
};

}  // namespace engine
