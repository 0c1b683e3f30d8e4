#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/ui/ui.h"
#include "tests/support/scene_driver.h"

namespace ui_test {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using namespace engine::ui;

// An engine with one root canvas for the 1280 × 720 reference layout on a screen of the
// same size (scale 1, so canvas units are screen pixels unless a test changes the screen).
class UiTest : public ::testing::Test {
  protected:
    UiTest() : d(false) {
        installUi(e());
        canvas = createCanvas(e(), "Canvas");
    }

    engine::Engine& e() { return d.engine(); }
    EventSystem& events() { return e().service<EventSystem>(); }
    SpriteCatalog& sprites() { return e().service<SpriteCatalog>(); }

    // A UI object under parent (the canvas when null) anchored at the parent's bottom-left
    // corner, pivot at its own bottom-left, so anchoredPosition is its corner in the parent.
    GameObject* box(const std::string& name, Vec2 pos, Vec2 size, GameObject* parent = nullptr) {
        GameObject* g = createUiObject(e(), name, parent ? parent : canvas);
        RectTransform* rt = rectOf(g);
        rt->setAnchors({0, 0}, {0, 0});
        rt->setPivot({0, 0});
        rt->setAnchoredPosition(pos);
        rt->setSizeDelta(size);
        return g;
    }
    Image* image(const std::string& name, Vec2 pos, Vec2 size, GameObject* parent = nullptr) {
        return box(name, pos, size, parent)->addComponent<Image>();
    }

    std::vector<std::string> hitNames(Vec2 p) {
        std::vector<std::string> out;
        for (const auto& h : events().raycastAll(p))
            out.push_back(h.object() ? h.object()->name() : "?");
        return out;
    }

    testing_support::SceneDriver d;
    GameObject* canvas = nullptr;
};

inline void expectNear(Vec2 a, Vec2 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
}

}  // namespace ui_test
