#pragma once

#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/service.h"

namespace engine {

enum class Key { Back, Left, Right };

// The primary pointer (mouse or first touch) and the few keys the game reads. Backends and
// test drivers queue events; they take effect at the start of the next frame.
class Input : public Service {
  public:
    using Service::Service;
    int order() const override { return -100; }

    bool pointerDown() const { return down_; }  // went down this frame
    bool pointerUp() const { return up_; }      // went up this frame
    bool pointerHeld() const { return held_; }
    Vec2 pointerPosition() const { return position_; }
    // Down this frame, unless taken by someone in front (an advertisement) or shielded.
    bool keyDown(Key k) const;
    // The key was handled by what covers the screen: nothing else sees it this frame.
    void consumeKey(Key k);

    // While a shield is held, no key reads as down (a screen change covers the screen).
    // Dropping the handle, or the owner's routine frame that holds it, lifts the shield.
    using KeyShield = std::shared_ptr<void>;
    [[nodiscard]] KeyShield shieldKeys();
    bool keysShielded() const;

    void queuePress(Vec2 p);
    void queueMove(Vec2 p);
    void queueRelease();
    void queueKey(Key k);

    void beginFrame() override;

  private:
    struct Event {
        enum Kind { Press, Move, Release, KeyDown } kind;
        Vec2 pos;
        Key key = Key::Back;
    };
    std::vector<Event> queue_;
    std::vector<Key> keys_;
    std::vector<std::weak_ptr<void>> shields_;
    Vec2 position_{};
    bool down_ = false, up_ = false, held_ = false;
};

}  // namespace engine
