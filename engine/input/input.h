#pragma once

#include <cstdint>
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

    // What the last tap hit has gone (a dialog closed, the screen changed): the second tap of a
    // double tap that follows it is dropped, press to release, so it cannot reach what lay
    // underneath. Only a tap that ended less than kDoubleTapSeconds ago, or a finger still
    // down, is followed; a second press counts as its double when it comes within that time
    // (or while a new screen loaded) and within kDoubleTapReach of the screen's shorter side
    // from where the first was lifted.
    static constexpr double kDoubleTapSeconds = 0.4;
    static constexpr float kDoubleTapReach = 0.15f;
    void closeDoubleTap();
    // A screen change the running game asked for closes the tap that asked for it.
    void sceneLoaded() override;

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
    bool dropsPress(Vec2 at) const;

    Vec2 position_{};
    bool down_ = false, up_ = false, held_ = false;
    bool dropping_ = false;  // the current press is a dropped second tap
    bool closing_ = false;   // the next press may be a second tap
    std::int64_t closedFrame_ = 0;
    double lastRelease_ = -1e9;  // real seconds
    Vec2 releasedAt_{};
};

}  // namespace engine
