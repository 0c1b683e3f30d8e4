/*
 * Checks which UI graphics a screen point hits and which components then receive the pointer
 * events. The ray-cast tests place four overlapping images and compare the names under a point,
 * front to back, after each change of order, state or shape; the steps within a test build on one
 * another, so their order matters. The routing tests play presses, moves and releases through the
 * input helper and read the resulting calls from a log that a recording component writes. The last
 * test lays a full-screen advertisement over a button and counts the clicks that get through.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ads/interstitial_ad.h"
#include "tests/engine/ui/ui_fixture.h"

namespace ui_test {
namespace {

using Names = std::vector<std::string>;

class RaycastTest : public UiTest {
  protected:
    // With positions taken from the parent's bottom-left corner, A spans (500, 300) to (700, 400),
    // B (550, 320) to (750, 420) and C (600, 340) to (800, 440). The child spans (520, 310) to
    // (670, 380), so (650, 360) lies in all four. Moving an image means rechecking every probe
    // point below.
    void SetUp() override {
        a = image("A", {500, 300}, {200, 100});
        b = image("B", {550, 320}, {200, 100});
        c = image("C", {600, 340}, {200, 100});
        aChild = image("A.child", {20, 10}, {150, 70}, &a->gameObject());
    }
    Image *a = nullptr, *b = nullptr, *c = nullptr, *aChild = nullptr;
};

TEST_F(RaycastTest, ListsEveryTargetFrontMostFirst) {
    // Tree order is draw order: A, its child, B, C (a later sibling in front).
    EXPECT_EQ(hitNames({650, 360}), (Names{"C", "B", "A.child", "A"}));
    // Left of C's edge at x = 600, but inside the other three.
    EXPECT_EQ(hitNames({560, 330}), (Names{"B", "A.child", "A"}));
    EXPECT_EQ(hitNames({505, 305}), (Names{"A"}));
    EXPECT_EQ(hitNames({790, 430}), (Names{"C"}));
    EXPECT_TRUE(hitNames({100, 100}).empty());
    // Edges count as inside.
    EXPECT_EQ(hitNames({500, 300}), (Names{"A"}));
    // Moving B to the back changes the order.
    b->gameObject().setSiblingIndex(0);
    // The tree now reads B, A, A.child, C. The child moves together with A because it is drawn
    // directly after its parent.
    EXPECT_EQ(hitNames({650, 360}), (Names{"C", "A.child", "A", "B"}));
    c->gameObject().setAsFirstSibling();
    EXPECT_EQ(hitNames({650, 360}), (Names{"A.child", "A", "B", "C"}));

    auto hits = events().raycastAll(Vec2{650, 360});
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_EQ(hits[0].graphic.get(), aChild);
    // Depth grows towards the viewer, so the front-most hit carries the largest value.
    EXPECT_GT(hits[0].depth, hits[1].depth);
    EXPECT_EQ(hits[0].screenPosition, (Vec2{650, 360}));
    EXPECT_EQ(events().objectUnder({650, 360}), &aChild->gameObject());
}

TEST_F(RaycastTest, InactiveObjectsAndDisabledGraphicsAreNotHit) {
    c->gameObject().setActive(false);
    EXPECT_EQ(hitNames({650, 360}), (Names{"B", "A.child", "A"}));
    // Disabling only the graphic is enough to hide it from ray casts; the object stays active.
    b->setEnabled(false);
    EXPECT_EQ(hitNames({650, 360}), (Names{"A.child", "A"}));
    a->setRaycastTarget(false);  // the child still is
    EXPECT_EQ(hitNames({650, 360}), (Names{"A.child"}));
    a->gameObject().setActive(false);  // and goes with its parent
    EXPECT_TRUE(hitNames({650, 360}).empty());
    a->gameObject().setActive(true);
    a->setRaycastTarget(true);
    b->setEnabled(true);
    c->gameObject().setActive(true);
    EXPECT_EQ(hitNames({650, 360}), (Names{"C", "B", "A.child", "A"}));
    // No frame is run between the destroy call and the next ray cast, so a destroyed object has to
    // drop out of the results at once.
    e().destroy(&c->gameObject());
    EXPECT_EQ(hitNames({650, 360}), (Names{"B", "A.child", "A"}));
    // This destroys the Image component alone, not the object that holds it.
    e().destroy(b);
    EXPECT_EQ(hitNames({650, 360}), (Names{"A.child", "A"}));
    canvas->getComponent<Canvas>()->setEnabled(false);
    EXPECT_TRUE(hitNames({650, 360}).empty());
}

// Alpha plays no part in hit testing, so an invisible image can serve as a touch area. A zero
// scale on one axis leaves no area to hit.
TEST_F(RaycastTest, TransparentTargetsAreHitButZeroScaledOnesAreNot) {
    c->setColor({1, 1, 1, 0});
    EXPECT_EQ(hitNames({790, 430}), (Names{"C"}));
    c->gameObject().transform().setLocalScale({0, 1, 1});
    EXPECT_TRUE(hitNames({790, 430}).empty());
}

TEST_F(RaycastTest, FollowsRotationAndScale) {
    GameObject* turned = createUiObject(e(), "Turned", canvas);  // centred on the screen
    // Spans x 540 to 740 and y 350 to 370, so (730, 360) is near its right end. After the quarter
    // turn it spans x 630 to 650 and y 260 to 460.
    rectOf(turned)->setSizeDelta({200, 20});
    turned->addComponent<Image>();
    EXPECT_EQ(hitNames({730, 360}).front(), "Turned");
    turned->transform().setLocalRotation(90);
    EXPECT_EQ(hitNames({730, 360}), (Names{"C", "B"}));  // no longer over there
    // y = 450 is above C's top edge at 440, which leaves the turned image as the only candidate.
    EXPECT_EQ(hitNames({640, 450}), (Names{"Turned"}));
    // The scale applies along the object's own y axis, which now lies across the screen: 20 × 3 =
    // 60 wide, so x runs from 610 to 670. The probes at 665 and 675 sit on either side of that
    // edge.
    turned->transform().setLocalScale({1, 3, 1});  // 60 wide across after the turn
    EXPECT_EQ(hitNames({665, 450}), (Names{"Turned"}));
    EXPECT_TRUE(hitNames({675, 450}).empty());
}

TEST_F(RaycastTest, AFullScreenPanelBlocksWhatLiesUnderIt) {
    int clicks = 0;
    // Only B has a button. C has no handler, yet as the front-most hit it still keeps the press
    // from reaching B.
    b->gameObject().addComponent<Button>()->addListener([&clicks] { ++clicks; });
    d.tap({650, 360});
    EXPECT_EQ(clicks, 0);  // C is in front of B and takes the press
    c->gameObject().setActive(false);
    d.tap({650, 360});
    EXPECT_EQ(clicks, 1);

    GameObject* panel = createUiObject(e(), "Panel", canvas);
    RectTransform* rt = rectOf(panel);
    // Anchors at opposite corners with a zero size delta make the panel exactly as large as the
    // canvas.
    rt->setAnchors({0, 0}, {1, 1});
    rt->setSizeDelta({0, 0});
    Image* dim = panel->addComponent<Image>();
    dim->setColor({0, 0, 0, 0.5f});
    EXPECT_EQ(hitNames({650, 360}).front(), "Panel");
    EXPECT_EQ(hitNames({5, 5}), (Names{"Panel"}));
    d.tap({650, 360});
    EXPECT_EQ(clicks, 1);
    // A panel that is no ray-cast target lets the press through.
    dim->setRaycastTarget(false);
    d.tap({650, 360});
    EXPECT_EQ(clicks, 2);
    dim->setRaycastTarget(true);
    panel->setActive(false);
    d.tap({650, 360});
    EXPECT_EQ(clicks, 3);
}

TEST_F(RaycastTest, CanvasesAreOrderedBySortingOrderThenTreeOrder) {
    GameObject* overlay = createCanvas(e(), "Overlay");  // later root: in front
    image("Fade", {0, 0}, {1280, 720}, overlay);
    EXPECT_EQ(hitNames({650, 360}), (Names{"Fade", "C", "B", "A.child", "A"}));
    // Sorting order outranks tree order: −1 puts the whole overlay behind the other canvas, which
    // is still at its default.
    overlay->getComponent<Canvas>()->setSortingOrder(-1);
    EXPECT_EQ(hitNames({650, 360}), (Names{"C", "B", "A.child", "A", "Fade"}));
    canvas->getComponent<Canvas>()->setSortingOrder(-5);
    EXPECT_EQ(hitNames({650, 360}).front(), "Fade");
    // A canvas in the persistent scene is behind the loaded scene's at the same order.
    overlay->getComponent<Canvas>()->setSortingOrder(-5);
    // Both canvases now have order −5, so only the scene they belong to decides.
    e().keepAcrossScenes(overlay);
    EXPECT_EQ(hitNames({650, 360}).back(), "Fade");
    // Drawing visits the graphics back to front in the same order.
    std::vector<std::string> drawn;
    e().service<Ui>().forEachGraphic(
        [&drawn](const Ui::DrawItem& item) { drawn.push_back(item.graphic.gameObject().name()); });
    EXPECT_EQ(drawn, (Names{"Fade", "A", "A.child", "B", "C"}));
}

TEST_F(RaycastTest, WorksOnAScaledCanvas) {
    e().setScreenSize({2560, 1440});
    // The canvas takes up the new screen size when a frame starts. At twice the size A spans
    // (1000, 600) to (1400, 800), and the probes are the earlier points doubled; the undoubled
    // (650, 360) now falls on empty screen.
    d.frames(1);
    EXPECT_EQ(hitNames({1300, 720}), (Names{"C", "B", "A.child", "A"}));
    EXPECT_EQ(hitNames({1010, 610}), (Names{"A"}));
    EXPECT_TRUE(hitNames({650, 360}).empty());
}

// --- routing ---

struct Journal : engine::Component, PointerHandler, DragHandler {
    // Must be set before the first event arrives, since note() writes through it unchecked. The
    // vector belongs to the fixture, so it outlives a destroyed target and can still be read.
    std::vector<std::string>* out = nullptr;
    void note(const std::string& s) { out->push_back(s); }
    void onPointerDown(const PointerEvent&) override { note("down"); }
    void onPointerUp(const PointerEvent&) override { note("up"); }
    void onPointerClick(const PointerEvent&) override { note("click"); }
    void onInitializePotentialDrag(const PointerEvent&) override { note("init"); }
    void onBeginDrag(const PointerEvent& e) override {
        // Positions and deltas are cut to whole numbers, which keeps the expected strings exact.
        note("begin " + std::to_string(static_cast<int>(e.position.x)));
    }
    void onDrag(const PointerEvent& e) override {
        note("drag " + std::to_string(static_cast<int>(e.delta.x)));
    }
    void onEndDrag(const PointerEvent&) override { note("end"); }
};

class RoutingTest : public UiTest {
  protected:
    void SetUp() override {
        target = image("Target", {100, 100}, {300, 300});
        journal = target->gameObject().addComponent<Journal>();
        journal->out = &log;
    }
    Image* target = nullptr;
    Journal* journal = nullptr;
    std::vector<std::string> log;
};

TEST_F(RoutingTest, ATapIsDownUpClick) {
    d.tap({200, 200});
    // The potential drag is announced before the press itself, and the click comes after the
    // release.
    EXPECT_EQ(log, (Names{"init", "down", "up", "click"}));
}

TEST_F(RoutingTest, ADragBeginsBeyondTheThresholdAndThenNoLongerClicks) {
    events().setDragThreshold(5);
    d.press({200, 200});
    d.frames(1);
    d.move({204, 200});  // within the threshold
    d.frames(1);
    EXPECT_EQ(log, (Names{"init", "down"}));
    // 10 pixels from the press point, beyond the threshold of 5. Beginning the drag cancels the
    // press, hence the "up" without a click. The drag delta is 210 − 204 = 6, counted from the
    // last position and not from the press.
    d.move({210, 200});
    d.frames(1);
    EXPECT_EQ(log, (Names{"init", "down", "begin 210", "up", "drag 6"}));
    EXPECT_TRUE(events().dragging());
    EXPECT_EQ(events().pressedObject(), nullptr);
    d.frames(1);  // no movement, no drag event
    d.move({180, 200});
    d.frames(1);
    d.release();
    d.frames(1);
    EXPECT_EQ(log, (Names{"init", "down", "begin 210", "up", "drag 6", "drag -30", "end"}));
    EXPECT_FALSE(events().dragging());
}

TEST_F(RoutingTest, TheDragThresholdIsTheSameShareOfEveryScreen) {
    // Eight reference units: 8 px at 1280 x 720, 12 px on a 2340 x 1080 phone.
    struct Case {
        Vec2 screen;
        float wobble;  // window pixels from the press point
        bool drags;
    };
    for (const Case& c :
         {Case{{1280, 720}, 7, false}, Case{{1280, 720}, 9, true}, Case{{2340, 1080}, 7, false},
          Case{{2340, 1080}, 11, false}, Case{{2340, 1080}, 13, true}}) {
        // The log is shared by all cases, so it is cleared for each one, and the press point is
        // read again after a frame because the target moves with the canvas scale.
        SCOPED_TRACE(std::to_string(c.screen.x) + " moved " + std::to_string(c.wobble));
        e().setScreenSize(c.screen);
        d.frames(1);
        log.clear();
        const Vec2 at = rectOf(&target->gameObject())->worldRect().center();
        d.press(at);
        d.frames(1);
        d.move(at + Vec2{c.wobble, 0});
        d.frames(1);
        d.release();
        d.frames(1);
        // Each case must end in exactly one of the two outcomes: a click without a drag, or a drag
        // without a click.
        const bool clicked = std::find(log.begin(), log.end(), "click") != log.end();
        EXPECT_EQ(clicked, !c.drags);
        EXPECT_EQ(std::find(log.begin(), log.end(), "end") != log.end(), c.drags);
    }
}

TEST_F(RoutingTest, EventsGoToTheNearestParentWithAHandler) {
    // Inner covers (110, 110) to (160, 160) and handles nothing itself, so the tap lands on it and
    // the journal on its parent gets the events.
    Image* inner = image("Inner", {10, 10}, {50, 50}, &target->gameObject());
    d.tap({120, 120});
    EXPECT_EQ(hitNames({120, 120}).front(), "Inner");
    EXPECT_EQ(log, (Names{"init", "down", "up", "click"}));
    // A handler that is switched off is passed over.
    log.clear();
    journal->setEnabled(false);
    d.tap({120, 120});
    EXPECT_TRUE(log.empty());
    journal->setEnabled(true);
    (void)inner;
}

TEST_F(RoutingTest, ADestroyedTargetGetsNothingMore) {
    d.press({200, 200});
    d.frames(1);
    // Destroyed while held down: the later move and release must add neither "up" nor "click".
    e().destroy(&target->gameObject());
    d.frames(1);
    d.move({300, 300});
    d.release();
    d.frames(1);
    EXPECT_EQ(log, (Names{"init", "down"}));
}

TEST_F(RoutingTest, ASceneLoadForgetsThePress) {
    e().scenes().define("Next", [](engine::Engine&) {});
    d.press({200, 200});
    d.frames(1);
    // The new scene is empty, and the release that follows belongs to a press made in the old one.
    e().loadScene("Next");
    d.frames(1);
    d.release();
    d.frames(1);
    EXPECT_EQ(log, (Names{"init", "down"}));
}

TEST_F(UiTest, AShownFullScreenAdvertisementTakesEveryTouchUntilClosed) {
    int clicks = 0;
    GameObject* g = box("PlayButton", {0, 0}, {1280, 720});
    g->addComponent<Image>();
    g->addComponent<Button>()->addListener([&] { ++clicks; });
    auto card = engine::ads::InterstitialAd::create(e(), "unit");
    // Loading is followed by a wait so that the advertisement can be ready before it is shown.
    card->loadAd();
    d.wait(1);
    card->show();
    d.tap({640, 360});
    EXPECT_EQ(clicks, 0);
    d.tap(card->closeButtonRect().center());
    EXPECT_FALSE(card->isShowing());
    EXPECT_EQ(clicks, 0);  // the tap that closed the card is not a click under it
    // The same point that was blocked before now reaches the button, so closing gives input back.
    d.tap({640, 360});
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace ui_test
