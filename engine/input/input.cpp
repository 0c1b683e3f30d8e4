#include "engine/input/input.h"

#include <algorithm>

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
    shields_.push_back(token);
    return token;
}

bool Input::keysShielded() const {
    return std::any_of(shields_.begin(), shields_.end(),
                       [](const auto& w) { return !w.expired(); });
}

void Input::queuePress(Vec2 p) {
    queue_.push_back({Event::Press, p});
}
void Input::queueMove(Vec2 p) {
    queue_.push_back({Event::Move, p});
}
void Input::queueRelease() {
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
                position_ = e.pos;
                if (!held_) down_ = true;
                held_ = true;
                break;
            case Event::Move:
                position_ = e.pos;
                break;
            case Event::Release:
                if (held_) up_ = true;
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
