/*
 * Keeps one pointer going at a time: handle() gives it to the first left press or finger, queues
 * its moves, and queues the release when the same owner lifts. Positions pass through fromPoints()
 * or fromNormalised(), which rely on the sizes last given to setSizes(), so a resized window must
 * report them before its next events are mapped. releaseHeld() ends a press whose lifting event
 * may not come.
 */
#include "engine/backends/sdl/sdl_input_mapper.h"

#include <SDL.h>

#include "engine/input/input.h"

namespace engine {

void SdlInputMapper::setSizes(Vec2 pixels, Vec2 points) {
    // A size under one pixel is ignored and the last usable one stays, so fromPoints() does not
    // divide by zero.
    if (pixels.x >= 1 && pixels.y >= 1) pixels_ = pixels;
    if (points.x >= 1 && points.y >= 1) points_ = points;
}

Vec2 SdlInputMapper::fromPoints(float x, float y) const {
    // The middle of the pixel under the pointer, y turned upwards.
    const float px = (x + 0.5f) * pixels_.x / points_.x;
    // With 720 points over 1440 pixels, y 0 gives py 1 and a result of 1439, just under the top
    // edge.
    const float py = (y + 0.5f) * pixels_.y / points_.y;
    return {px, pixels_.y - py};
}

Vec2 SdlInputMapper::fromNormalised(float x, float y) const {
    // A finger at y 0.25 on 720 pixels comes out at 540; values outside 0 to 1 land on the edge.
    return {clamp01(x) * pixels_.x, (1.0f - clamp01(y)) * pixels_.y};
}

bool SdlInputMapper::handle(const SDL_Event& e, Input& input) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // Touches also arrive as mouse events; the finger events carry them already.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                return true;
            if (owner_ == Owner::None) {
                owner_ = Owner::Mouse;
                input.queuePress(
                    fromPoints(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            }
            return true;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                return true;
            if (owner_ == Owner::Mouse) {
                // The move goes first, so that the release happens where the button came up.
                input.queueMove(
                    fromPoints(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                input.queueRelease();
                owner_ = Owner::None;
            }
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || owner_ == Owner::Finger) return true;
            input.queueMove(
                fromPoints(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            return true;
        case SDL_FINGERDOWN:
            if (owner_ == Owner::None) {
                owner_ = Owner::Finger;
                finger_ = e.tfinger.fingerId;
                input.queuePress(fromNormalised(e.tfinger.x, e.tfinger.y));
            }
            return true;
        case SDL_FINGERMOTION:
            if (owner_ == Owner::Finger && e.tfinger.fingerId == finger_)
                input.queueMove(fromNormalised(e.tfinger.x, e.tfinger.y));
            return true;
        case SDL_FINGERUP:
            if (owner_ == Owner::Finger && e.tfinger.fingerId == finger_) {
                input.queueMove(fromNormalised(e.tfinger.x, e.tfinger.y));
                input.queueRelease();
                owner_ = Owner::None;
            }
            return true;
        case SDL_KEYDOWN:
            // A held key counts once; its repeats are swallowed as handled.
            if (e.key.repeat) return true;
            switch (e.key.keysym.sym) {
                case SDLK_ESCAPE:
                case SDLK_AC_BACK:
                    input.queueKey(Key::Back);
                    break;
                case SDLK_LEFT:
                    input.queueKey(Key::Left);
                    break;
                case SDLK_RIGHT:
                    input.queueKey(Key::Right);
                    break;
                default:
                    return false;
            }
            return true;
        default:
            return false;
    }
}

void SdlInputMapper::releaseHeld(Input& input) {
    if (owner_ == Owner::None) return;
    input.queueRelease();
    // Without an owner, a lifting event that still arrives queues no second release.
    owner_ = Owner::None;
}

}  // namespace engine
