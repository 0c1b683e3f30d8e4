/*
 * Feeds hand-built SDL mouse, finger and key events to the input mapper and checks what the
 * engine's input reports. The fixture passes events to the mapper, which writes into the driver's
 * input, and the checks read that input once a frame has run. Presses and lifts are asked about
 * frame by frame, so the order of feeding, stepping and checking matters.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/backends/sdl/sdl_input_mapper.h"
#include "tests/support/scene_driver.h"

namespace {

using engine::Key;
using engine::Vec2;

// Coordinates are window points from the top left, as SDL reports them. Passing SDL_TOUCH_MOUSEID
// as `which` marks the event as SDL's echo of a touch.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// Finger coordinates are fractions of the window, 0 to 1 from the top left, not points.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event keyDown(SDL_Keycode k, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

struct MapperTest : ::testing::Test {
    testing_support::SceneDriver driver{false};
    engine::SdlInputMapper mapper;
    // Bound to the driver's own input, so `driver` must stay declared above it: members are
    // initialised in declaration order.
    engine::Input& input = driver.input();

    void feed(const SDL_Event& e) { mapper.handle(e, input); }
    void frame() { driver.frames(1); }
};

TEST_F(MapperTest, MouseOnAHighDpiWindowLandsOnScreenPixelsWithYUp) {
    // A 1280 × 720 point window drawn with 2560 × 1440 pixels.
    mapper.setSizes({2560, 1440}, {1280, 720});
    // The middle of the point is what gets scaled: (100 + 0.5) × 2 = 201 across and (50 + 0.5) × 2
    // = 101 down, then y is flipped to 1440 - 101.
    feed(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 50));
    frame();
    EXPECT_TRUE(input.pointerDown());
    EXPECT_TRUE(input.pointerHeld());
    EXPECT_FLOAT_EQ(input.pointerPosition().x, 201);
    EXPECT_FLOAT_EQ(input.pointerPosition().y, 1440 - 101);

    feed(mouseMotion(640, 360));
    frame();
    EXPECT_FALSE(input.pointerDown());
    EXPECT_TRUE(input.pointerHeld());
    EXPECT_FLOAT_EQ(input.pointerPosition().x, 1281);
    EXPECT_FLOAT_EQ(input.pointerPosition().y, 719);

    // The bottom row of points: 719.5 × 2 = 1439 from the top, so 1 from the bottom.
    feed(mouseButton(SDL_MOUSEBUTTONUP, 0, 719));
    frame();
    EXPECT_TRUE(input.pointerUp());
    EXPECT_FALSE(input.pointerHeld());
    EXPECT_FLOAT_EQ(input.pointerPosition().x, 1);
    EXPECT_FLOAT_EQ(input.pointerPosition().y, 1);
}

TEST_F(MapperTest, OtherButtonsAndTouchEchoesDoNotMoveThePointer) {
    mapper.setSizes({1280, 720}, {1280, 720});
    feed(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT));
    feed(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    frame();
    EXPECT_FALSE(input.pointerDown());
    EXPECT_FALSE(input.pointerHeld());
}

TEST_F(MapperTest, TheFirstFingerIsThePointerUntilItLifts) {
    mapper.setSizes({1280, 720}, {640, 360});
    // Fractions scale straight to screen pixels, with no half-point shift: 0.25 × 1280 = 320, and
    // 720 - 0.25 × 720 = 540. The echo fed next would land at x 321 if it were taken.
    feed(finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f));
    // SDL echoes the touch as a mouse press; the finger already carries it.
    feed(mouseButton(SDL_MOUSEBUTTONDOWN, 160, 90, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    frame();
    EXPECT_TRUE(input.pointerDown());
    EXPECT_FLOAT_EQ(input.pointerPosition().x, 320);
    EXPECT_FLOAT_EQ(input.pointerPosition().y, 540);

    // A second finger, and a mouse moved meanwhile, are ignored.
    feed(finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));
    feed(finger(SDL_FINGERMOTION, 8, 0.8f, 0.8f));
    feed(mouseMotion(5, 5));
    feed(mouseButton(SDL_MOUSEBUTTONDOWN, 5, 5));
    frame();
    EXPECT_FALSE(input.pointerDown());
    EXPECT_FLOAT_EQ(input.pointerPosition().x, 320);

    feed(finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f));
    frame();
    EXPECT_FLOAT_EQ(input.pointerPosition().x, 640);
    EXPECT_FLOAT_EQ(input.pointerPosition().y, 360);

    feed(finger(SDL_FINGERUP, 8, 0.8f, 0.8f));
    frame();
    EXPECT_TRUE(input.pointerHeld()) << "the second finger's lift is not the pointer's";

    // The lift carries its own position, here the top right corner, which maps to the full 1280
    // and 720.
    feed(finger(SDL_FINGERUP, 7, 1.0f, 0.0f));
    frame();
    EXPECT_TRUE(input.pointerUp());
    EXPECT_FLOAT_EQ(input.pointerPosition().x, 1280);
    EXPECT_FLOAT_EQ(input.pointerPosition().y, 720);
}

TEST_F(MapperTest, EscapeAndThePhonesBackKeyAreBackArrowsAreArrows) {
    feed(keyDown(SDLK_ESCAPE));
    frame();
    EXPECT_TRUE(input.keyDown(Key::Back));
    EXPECT_FALSE(input.keyDown(Key::Left));

    feed(keyDown(SDLK_ESCAPE, true));  // held down: no new press
    frame();
    EXPECT_FALSE(input.keyDown(Key::Back));

    feed(keyDown(SDLK_AC_BACK));
    frame();
    EXPECT_TRUE(input.keyDown(Key::Back));

    // No key-up was fed for the back key, yet Back must read as not pressed after this frame: a
    // press lasts one frame.
    feed(keyDown(SDLK_LEFT));
    feed(keyDown(SDLK_RIGHT));
    feed(keyDown(SDLK_SPACE));
    frame();
    EXPECT_TRUE(input.keyDown(Key::Left));
    EXPECT_TRUE(input.keyDown(Key::Right));
    EXPECT_FALSE(input.keyDown(Key::Back));
}

TEST_F(MapperTest, LosingTheFocusMidDragLiftsThePointer) {
    feed(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));
    frame();
    ASSERT_TRUE(input.pointerHeld());
    // No button-up event arrives here; the mapper itself ends the press, and the lift shows in the
    // next frame.
    mapper.releaseHeld(input);
    frame();
    EXPECT_TRUE(input.pointerUp());
    EXPECT_FALSE(input.pointerHeld());
}

}  // namespace
