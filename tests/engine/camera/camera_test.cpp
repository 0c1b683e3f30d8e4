/*
 * Checks that screen and world points convert to each other unchanged, z included, and that the
 * camera's aspect and pixel size are those of the window as it was when the latest frame started.
 */
#include "engine/camera/camera.h"

#include <gtest/gtest.h>

#include "tests/support/scene_driver.h"

using engine::Camera;
using engine::Vec3;
using testing_support::SceneDriver;

TEST(Camera, ScreenPointsAreWorldPointsAndZIsKept) {
    SceneDriver d(false);
    Camera& cam = Camera::main(d.engine());
    EXPECT_EQ(cam.screenToWorldPoint({12.5f, 700, 0}), Vec3(12.5f, 700, 0));
    EXPECT_EQ(cam.screenToWorldPoint({3, 4, -5}), Vec3(3, 4, -5));
    EXPECT_EQ(cam.worldToScreenPoint({3, 4, 2}), Vec3(3, 4, 2));
}

TEST(Camera, AspectAndPixelSizeFollowTheWindowFromTheNextFrame) {
    SceneDriver d(false);
    Camera& cam = Camera::main(d.engine());
    EXPECT_FLOAT_EQ(cam.aspect(), 1280.0f / 720.0f);
    EXPECT_EQ(cam.pixelWidth(), 1280);
    EXPECT_EQ(cam.pixelHeight(), 720);

    d.engine().setScreenSize({768, 1024});  // the tablet turned upright
    EXPECT_EQ(cam.pixelWidth(), 1280);      // until the next frame starts
    // One frame takes up the new size, and 768 / 1024 gives the 0.75 below.
    d.frames(1);
    EXPECT_FLOAT_EQ(cam.aspect(), 0.75f);
    EXPECT_EQ(cam.pixelWidth(), 768);
    EXPECT_EQ(cam.pixelHeight(), 1024);
}
