/*
 * Turns queued pointer and key events into the state that is read during one frame. The queue
 * functions only append; beginFrame replays the events in order, so a press and its release in one
 * frame leave down_ and up_ both set while held_ ends false. closeDoubleTap arms the filter for a
 * second tap, and the next press that starts with no finger held disarms it, whether it is dropped
 * or not.
 */
#include "engine/input/input.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace engine {

bool Input::keyDown(Key k) const {
    if (keysShielded()) return false;
    return std::find(keys_.begin(), keys_.end(), k) != keys_.end();
}

void Input::consumeKey(Key k) {
    std::erase(keys_, k);
}

Input::KeyShield Input::shieldKeys() {
    auto token = std::make_shared<int>(0);
    // Holds only a weak reference, so the caller's handle alone decides how long the shield lasts.
    shields_.push_back(token);
    return token;
}

bool Input::keysShielded() const {
    return std::any_of(shields_.begin(), shields_.end(),
                       [](const auto& w) { return !w.expired(); });
}

void Input::closeDoubleTap() {
    const Time& t = engine_.time();
    if (!held_ && t.realSeconds - lastRelease_ >= kDoubleTapSeconds) return;
    closing_ = true;
    closedFrame_ = t.frameCount;
}

void Input::sceneLoaded() {
    if (!engine_.booting()) closeDoubleTap();
}

bool Input::dropsPress(Vec2 at) const {
    if (!closing_) return false;
    const Vec2 screen = engine_.screenSize();
    // On a 1080 by 1920 screen the reach is 0.15 * 1080 = 162.
    if ((at - releasedAt_).length() > kDoubleTapReach * std::min(screen.x, screen.y)) return false;
    const Time& t = engine_.time();
    // Queued while the frame that closed the tap ran (a long load among them), or soon after.
    return t.frameCount <= closedFrame_ + 1 || t.realSeconds - lastRelease_ < kDoubleTapSeconds;
}

void Input::queuePress(Vec2 p) {
    queue_.push_back({Event::Press, p});
}
void Input::queueMove(Vec2 p) {
    queue_.push_back({Event::Move, p});
}
void Input::queueRelease() {
    // This position goes unread: the replay takes releasedAt_ from position_, which by then
    // includes the moves queued before the release.
    queue_.push_back({Event::Release, position_});
}
void Input::queueKey(Key k) {
    queue_.push_back({Event::KeyDown, {}, k});
}

void Input::beginFrame() {
    down_ = up_ = false;
    keys_.clear();
    std::erase_if(shields_, [](const auto& w) { return w.expired(); });
    for (const Event& e : queue_) {
        switch (e.kind) {
            case Event::Press:
                if (!held_ && !dropping_) {
                    dropping_ = dropsPress(e.pos);
                    closing_ = false;
                }
                if (dropping_) break;
                position_ = e.pos;
                if (!held_) down_ = true;
                held_ = true;
                break;
            case Event::Move:
                if (!dropping_) position_ = e.pos;
                break;
            case Event::Release:
                // A dropped press never set held_, so its release must not raise up_ or restart
                // the double-tap time.
                if (dropping_) {
                    dropping_ = false;
                    break;
                }
                if (held_) {
                    up_ = true;
                    lastRelease_ = engine_.time().realSeconds;
                    releasedAt_ = position_;
                }
                held_ = false;
                break;
            case Event::KeyDown:
                keys_.push_back(e.key);
                break;
        }
    }
    queue_.clear();
}

}  // namespace engine
