/*
 * Shows a dialog twice over a button that counts its clicks, and checks each time that the panel
 * grows to full size and that a tap on the button is stopped, then that the same button answers
 * once the dialog is hidden.
 */
#include "layouts/common/widgets.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "tests/support/scene_driver.h"

using testing_support::SceneDriver;

TEST(Dialog, PopsInEachTimeItIsShownAndBlocksWhatLiesUnder) {
    SceneDriver d;
    int clicks = 0;
    engine::GameObject* box = nullptr;
    d.engine().scenes().define("S", [&](engine::Engine& e) {
        engine::GameObject* canvas = layouts::widgets::canvas(e, "Canvas");
        layouts::widgets::button(e, canvas, "PlayButton", "play", {0, 0}, {200, 200},
                                 [&] { ++clicks; });
        box = layouts::widgets::dialog(e, canvas, "ExitBox", {600, 400});
        box->setActive(false);
    });
    d.boot("S");
    d.frames(1);
    auto panelScale = [&] { return box->findChild("Panel")->transform().localScale().x; };
    for (int showing = 0; showing < 2; ++showing) {
        box->setActive(true);
        // Two frames in, the panel must still be under 0.9 of its size; the second pass would fail
        // here if the pop ran on the first showing alone.
        d.frames(2);
        EXPECT_LT(panelScale(), 0.9f) << showing;
        d.wait(0.5);
        EXPECT_FLOAT_EQ(panelScale(), 1.0f) << showing;
        d.tap(d.centreOf("PlayButton"));
        EXPECT_EQ(clicks, 0);
        box->setActive(false);
        d.frames(1);
    }
    ASSERT_TRUE(d.tapObject("PlayButton"));
    EXPECT_EQ(clicks, 1);
}
