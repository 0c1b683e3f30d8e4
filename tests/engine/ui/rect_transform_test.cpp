/*
 * Checks how anchors, pivot, size and offsets turn into rectangles on the screen, and how the root
 * canvas scales its content. Most tests place an object under the canvas or another parent, set a
 * few properties, and compare world rectangles or centres with hand-computed values. At the
 * starting screen of 1280 × 720 the canvas scale is 1, so layout units equal pixels. Setters on a
 * rectangle or canvas show in the next read, whereas a new screen size needs a frame first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/engine/ui/ui_fixture.h"

namespace ui_test {
namespace {

using engine::Rect;

class RectTransformTest : public UiTest {};

TEST_F(RectTransformTest, AnchoredAtBottomLeftCornerGivesTheScreenRectangle) {
    GameObject* a = box("a", {10, 20}, {100, 50});
    const Rect w = rectOf(a)->worldRect();
    EXPECT_EQ(w, (Rect{10, 20, 100, 50}));
    // rect() is measured from the object's own pivot, which here is the bottom-left corner, while
    // worldRect() is in screen coordinates.
    EXPECT_EQ(rectOf(a)->rect(), (Rect{0, 0, 100, 50}));
    expectNear(a->transform().screenCenter(), {60, 45});
}

TEST_F(RectTransformTest, PivotPlacesTheRectangleAroundTheAnchoredPoint) {
    GameObject* a = box("a", {10, 20}, {100, 50});
    RectTransform* rt = rectOf(a);
    // The anchored position stays at (10, 20), and the rectangle moves around it: its right top
    // corner is now there, so it starts at 10 − 100 and 20 − 50.
    rt->setPivot({1, 1});
    EXPECT_EQ(rt->rect(), (Rect{-100, -50, 100, 50}));
    EXPECT_EQ(rt->worldRect(), (Rect{-90, -30, 100, 50}));
    rt->setPivot({0.5f, 0.25f});
    // Half the width lies left of the pivot and a quarter of the height below it: 10 − 50 = −40
    // and 20 − 12.5 = 7.5.
    EXPECT_EQ(rt->worldRect(), (Rect{-40, 7.5f, 100, 50}));
    // The pivot is the object's position.
    expectNear(a->transform().position().xy(), {10, 20});
}

TEST_F(RectTransformTest, CentreAnchorsFollowTheParentsRectangleAndPivot) {
    GameObject* parent = box("p", {100, 100}, {200, 100});
    GameObject* child = createUiObject(e(), "c", parent);  // centre anchors, 100 × 100
    RectTransform* c = rectOf(child);
    c->setSizeDelta({20, 10});
    c->setAnchoredPosition({5, -5});
    // The parent's centre is at (200, 150); the child's pivot is 5 right and 5 down of it.
    expectNear(child->transform().screenCenter(), {205, 145});
    // The local position counts from the parent's pivot at (100, 100), unlike the anchored
    // position, which counts from the anchors at its centre.
    expectNear(Vec2{c->localPosition().x, c->localPosition().y}, {105, 45});
    // Moving the parent's pivot moves the parent, and the child with it.
    rectOf(parent)->setPivot({1, 1});
    // The parent now spans (−100, 0) to (100, 100).
    expectNear(child->transform().screenCenter(), {5, 45});
}

TEST_F(RectTransformTest, StretchedAnchorsWithOffsets) {
    GameObject* g = createUiObject(e(), "panel", canvas);
    RectTransform* rt = rectOf(g);
    rt->setAnchors({0, 0}, {1, 1});
    // Each offset runs from an anchor corner to the matching corner of the rectangle, so negative
    // maximum offsets pull the top right corner inwards: (1280 − 30, 720 − 40) = (1250, 680).
    rt->setOffsetMin({10, 20});
    rt->setOffsetMax({-30, -40});
    EXPECT_EQ(rt->worldRect(), (Rect{10, 20, 1240, 660}));
    // The size delta is the maximum offset less the minimum: −30 − 10 and −40 − 20. With a centred
    // pivot the anchored position is their midpoint, (−10, −10).
    expectNear(rt->sizeDelta(), {-40, -60});
    expectNear(rt->anchoredPosition(), {-10, -10});
    expectNear(rt->offsetMin(), {10, 20});
    expectNear(rt->offsetMax(), {-30, -40});
    // Setting one offset keeps the other corner in place.
    rt->setOffsetMin({0, 0});
    EXPECT_EQ(rt->worldRect(), (Rect{0, 0, 1250, 680}));
    rt->setOffsetMax({0, 0});
    EXPECT_EQ(rt->worldRect(), (Rect{0, 0, 1280, 720}));
}

TEST_F(RectTransformTest, PartialAnchorsStretchWithTheParent) {
    GameObject* g = createUiObject(e(), "half", canvas);
    RectTransform* rt = rectOf(g);
    rt->setAnchors({0.5f, 0.25f}, {1, 0.75f});
    rt->setSizeDelta({0, 0});
    rt->setAnchoredPosition({0, 0});
    // The anchors alone set the rectangle: it starts at half of 1280 and a quarter of 720, and
    // covers half of each side.
    EXPECT_EQ(rt->worldRect(), (Rect{640, 180, 640, 360}));
    EXPECT_EQ(rt->size(), (Vec2{640, 360}));
}

TEST_F(RectTransformTest, ResizingKeepsThePivotInPlace) {
    GameObject* g = box("g", {100, 100}, {40, 80});
    RectTransform* rt = rectOf(g);
    rt->setPivot({0.25f, 0.75f});
    const Vec2 pivotBefore = g->transform().position().xy();
    const Rect before = rt->worldRect();
    rt->setSize({80, 160});
    EXPECT_EQ(rt->size(), (Vec2{80, 160}));
    expectNear(g->transform().position().xy(), pivotBefore);
    const Rect after = rt->worldRect();
    // Grown by (40, 80): a quarter of the width to the left, three quarters of the height down.
    EXPECT_FLOAT_EQ(after.x, before.x - 10);
    EXPECT_FLOAT_EQ(after.y, before.y - 60);
    // Under stretched anchors the size delta absorbs the parent's share.
    GameObject* s = createUiObject(e(), "s", canvas);
    RectTransform* st = rectOf(s);
    st->setAnchors({0, 0}, {0.5f, 1});
    // The anchors span 640 × 720, so a size of 100 × 700 needs deltas of 100 − 640 and 700 − 720.
    // Each call changes its own axis only.
    st->setSizeWithCurrentAnchors(Axis::Horizontal, 100);
    st->setSizeWithCurrentAnchors(Axis::Vertical, 700);
    EXPECT_EQ(st->size(), (Vec2{100, 700}));
    expectNear(st->sizeDelta(), {-540, -20});
}

TEST_F(RectTransformTest, InsetFromParentEdges) {
    GameObject* g = createUiObject(e(), "g", canvas);
    RectTransform* rt = rectOf(g);
    rt->setInsetAndSizeFromParentEdge(Edge::Right, 20, 100);
    rt->setInsetAndSizeFromParentEdge(Edge::Top, 10, 50);
    // The inset separates the parent's edge from the nearest side of the rectangle: x = 1280 − 20
    // − 100 and y = 720 − 10 − 50.
    EXPECT_EQ(rt->worldRect(), (Rect{1160, 660, 100, 50}));
    // Naming the opposite edge replaces the earlier inset on that axis instead of stretching
    // between the two.
    rt->setInsetAndSizeFromParentEdge(Edge::Left, 5, 10);
    rt->setInsetAndSizeFromParentEdge(Edge::Bottom, 6, 12);
    EXPECT_EQ(rt->worldRect(), (Rect{5, 6, 10, 12}));
}

TEST_F(RectTransformTest, WorldPositionRotationAndScaleUnderARotatedScaledParent) {
    GameObject* parent = createUiObject(e(), "p", canvas);  // centred on (640, 360)
    parent->transform().setLocalRotation(90);
    parent->transform().setLocalScale({2, 2, 1});
    GameObject* child = createUiObject(e(), "c", parent);
    RectTransform* c = rectOf(child);
    // The parent turns (10, 0) into (0, 10) and doubles it, which puts the child's pivot at (640,
    // 380). Changing pivot and size afterwards leaves that point alone.
    c->setAnchoredPosition({10, 0});
    c->setPivot({0, 0});
    c->setSizeDelta({20, 10});
    child->transform().setLocalRotation(30);

    expectNear(child->transform().position().xy(), {640, 380});
    // Rotations add up along the chain, 90 + 30, and scales multiply.
    EXPECT_NEAR(child->transform().rotation(), 120, 1e-3);
    expectNear(child->transform().worldScale(), {2, 2});
    expectNear(c->worldTransform().apply({0, 0}), {640, 380});

    // The rectangle's centre (10, 5) of the child, turned by 120 degrees and doubled.
    const float r = 120 * 3.14159265f / 180;
    // Works out to about (621.3, 392.3), up and to the left of the pivot.
    const Vec2 centre{640 + 2 * (10 * std::cos(r) - 5 * std::sin(r)),
                      380 + 2 * (10 * std::sin(r) + 5 * std::cos(r))};
    expectNear(child->transform().screenCenter(), centre);
    EXPECT_TRUE(c->containsScreenPoint(centre));
    // Where the child would be without the rotation is outside it.
    EXPECT_FALSE(c->containsScreenPoint({640 + 2 * 10 + 20, 380 + 10}));

    // Setting a world position goes through the parent's inverse.
    child->transform().setPosition({600, 300, -1});
    expectNear(child->transform().position().xy(), {600, 300});
    // The depth is taken over as given, as the parent has no depth of its own and a z scale of 1.
    EXPECT_FLOAT_EQ(c->anchoredPosition3D().z, -1);
    expectNear(c->anchoredPosition(), {-30, 20});  // (−40, −60) / 2, turned back by 90°
}

TEST_F(RectTransformTest, LocalPositionRoundTripsThroughTheAnchoredPosition) {
    GameObject* g = createUiObject(e(), "g", canvas);
    RectTransform* rt = rectOf(g);
    rt->setAnchors({1, 1}, {1, 1});
    rt->setLocalPosition({100, 50, 3});
    // The local position counts from the canvas centre and the anchored one from its top right
    // corner, which lies (640, 360) further out.
    expectNear(rt->anchoredPosition(), {100 - 640, 50 - 360});
    EXPECT_EQ(rt->localPosition(), (Vec3{100, 50, 3}));
    EXPECT_EQ(rt->anchoredPosition3D(), (Vec3{-540, -310, 3}));
}

TEST_F(RectTransformTest, ReplacingAPlainTransformKeepsWhereTheObjectWas) {
    GameObject* g = e().createObject("g", canvas);
    g->transform().setLocalPosition({30, 40, 0});
    // The new transform has centre anchors, so under the canvas its anchored position equals the
    // old local position.
    RectTransform* rt = g->replaceTransform<RectTransform>();
    expectNear(g->transform().position().xy(), {640 + 30, 360 + 40});
    expectNear(rt->anchoredPosition(), {30, 40});
}

TEST_F(RectTransformTest, RootCanvasCoversTheScreenAndScalesTheReferenceLayout) {
    auto* c = canvas->getComponent<Canvas>();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->isRootCanvas());
    EXPECT_FLOAT_EQ(c->scaleFactor(), 1);
    EXPECT_EQ(rectOf(canvas)->worldRect(), (Rect{0, 0, 1280, 720}));

    GameObject* corner = createUiObject(e(), "corner", canvas);
    RectTransform* rt = rectOf(corner);
    rt->setAnchors({1, 1}, {1, 1});
    rt->setPivot({1, 1});
    rt->setSizeDelta({100, 100});
    GameObject* origin = box("origin", {100, 100}, {10, 10});

    // Wider than 16:9 at twice the height: the height is matched.
    e().setScreenSize({2560 * 1.5f, 1440});
    d.frames(1);
    EXPECT_FLOAT_EQ(c->scaleFactor(), 2);
    EXPECT_EQ(c->size(), (Vec2{1920, 720}));
    EXPECT_EQ(rt->worldRect(), (Rect{3840 - 200, 1440 - 200, 200, 200}));
    EXPECT_EQ(rectOf(origin)->worldRect(), (Rect{200, 200, 20, 20}));

    // Narrower (4:3): the width is matched and the canvas grows taller.
    e().setScreenSize({1024, 768});
    d.frames(1);
    EXPECT_FLOAT_EQ(c->scaleFactor(), 0.8f);
    expectNear(c->size(), {1280, 960});
    const Rect w = rt->worldRect();
    EXPECT_NEAR(w.x + w.width, 1024, 1e-3);
    EXPECT_NEAR(w.y + w.height, 768, 1e-3);
    EXPECT_NEAR(w.width, 80, 1e-3);
    EXPECT_NEAR(c->cameraAspect(), 1024.0f / 768.0f, 1e-6);
    EXPECT_NEAR(e().service<Ui>().cameraAspect(), 1024.0f / 768.0f, 1e-6);

    // The other modes.
    c->setScreenMatchMode(ScreenMatchMode::Shrink);
    EXPECT_FLOAT_EQ(c->scaleFactor(), 768.0f / 720.0f);
    c->setScreenMatchMode(ScreenMatchMode::MatchWidthOrHeight);
    c->setMatchWidthOrHeight(0);
    EXPECT_FLOAT_EQ(c->scaleFactor(), 0.8f);
    c->setMatchWidthOrHeight(1);
    EXPECT_NEAR(c->scaleFactor(), 768.0f / 720.0f, 1e-5);
    c->setScaleMode(ScaleMode::ConstantPixelSize);
    // With constant pixel size the reference resolution no longer matters, so canvas units are
    // screen pixels.
    EXPECT_EQ(c->size(), (Vec2{1024, 768}));
}

TEST_F(RectTransformTest, AResizedScreenIsLaidOutFromTheNextFrame) {
    GameObject* corner = createUiObject(e(), "corner", canvas);
    RectTransform* rt = rectOf(corner);
    rt->setAnchors({1, 0}, {1, 0});
    rt->setPivot({1, 0});
    e().setScreenSize({1920, 1080});
    // Still this frame's layout until the next frame starts.
    expectNear(corner->transform().screenCenter(), {1230, 50});
    EXPECT_NEAR(e().service<Ui>().cameraAspect(), 1280.0f / 720.0f, 1e-6);
    d.frames(1);
    expectNear(corner->transform().screenCenter(), {1920 - 75, 75});
}

TEST_F(RectTransformTest, BadValuesNeverCrash) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    GameObject* g = box("g", {nan, 1}, {inf, nan});
    RectTransform* rt = rectOf(g);
    rt->setPivot({nan, nan});
    (void)rt->worldRect();
    (void)g->transform().screenCenter();
    // A rectangle without usable numbers contains no point.
    EXPECT_FALSE(rt->containsScreenPoint({1, 1}));
    Vec2 local;
    // A zero scale cannot be inverted, so the conversion has to report failure through its result.
    g->transform().setLocalScale({0, 0, 1});
    EXPECT_FALSE(rt->screenToLocal({1, 1}, local));
    auto* c = canvas->getComponent<Canvas>();
    c->setReferenceResolution({0, nan});
    // An unusable reference resolution, zero, NaN or infinite on either side, falls back to a
    // scale of 1.
    EXPECT_FLOAT_EQ(c->scaleFactor(), 1);
    c->setReferenceResolution({inf, 720});
    EXPECT_FLOAT_EQ(c->scaleFactor(), 1);
    e().setScreenSize({nan, 0});  // refused by the engine with a warning
    d.frames(1);
    // The refused size leaves the previous one in force, even after a frame.
    EXPECT_EQ(e().service<Ui>().screenSize(), (Vec2{1280, 720}));
}

TEST_F(RectTransformTest, APlainTransformParentCountsAsAPointRectangle) {
    GameObject* holder = e().createObject("holder", canvas);
    holder->transform().setLocalPosition({100, 0, 0});
    GameObject* g = createUiObject(e(), "g", holder);
    RectTransform* rt = rectOf(g);
    rt->setAnchors({0, 0}, {1, 1});  // stretching over nothing
    rt->setSizeDelta({10, 10});
    // The holder sits at 640 + 100 = 740 and has no extent, so the anchors coincide there and the
    // size delta is the whole size, centred on that point.
    EXPECT_EQ(rt->worldRect(), (Rect{740 - 5, 360 - 5, 10, 10}));
}

}  // namespace
}  // namespace ui_test
