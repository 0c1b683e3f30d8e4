#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tests/engine/ui/ui_fixture.h"

namespace ui_test {
namespace {

// Records the drag events it gets, as a snapping scroller on the view's object would.
struct DragLog : engine::Component, DragHandler {
    std::vector<std::string> events;
    Vec2 velocityAtEnd;
    ScrollRect* view = nullptr;
    void onBeginDrag(const PointerEvent&) override { events.push_back("begin"); }
    void onDrag(const PointerEvent&) override { events.push_back("drag"); }
    void onEndDrag(const PointerEvent&) override {
        events.push_back("end");
        if (view) velocityAtEnd = view->velocity();
    }
};

class ScrollTest : public UiTest {
  protected:
    // A 300 × 100 view centred on the screen (x 490 to 790) over a strip 1500 wide whose left
    // edge starts at the view's left edge.
    void SetUp() override {
        viewObject = createUiObject(e(), "View", canvas);
        rectOf(viewObject)->setSizeDelta({300, 100});
        viewObject->addComponent<Image>()->setColor({1, 1, 1, 0});
        contentObject = createUiObject(e(), "Content", viewObject);
        content = rectOf(contentObject);
        content->setAnchors({0, 0.5f}, {0, 0.5f});
        content->setPivot({0, 0.5f});
        content->setSizeDelta({1500, 100});
        view = viewObject->addComponent<ScrollRect>();
        view->setContent(content);
        view->setVertical(false);
        journal = viewObject->addComponent<DragLog>();
        journal->view = view;
        d.frames(1);
    }

    // Drags from x0 to x1 in steps of px per frame at height 360, then releases.
    void drag(float x0, float x1, float step, bool release = true) {
        d.press({x0, 360});
        d.frames(1);
        const float dir = x1 > x0 ? 1.0f : -1.0f;
        for (float x = x0 + dir * step; dir * (x1 - x) >= 0; x += dir * step) {
            d.move({x, 360});
            d.frames(1);
        }
        if (release) {
            d.release();
            d.frames(1);
        }
    }

    GameObject* viewObject = nullptr;
    GameObject* contentObject = nullptr;
    RectTransform* content = nullptr;
    ScrollRect* view = nullptr;
    DragLog* journal = nullptr;
};

TEST_F(ScrollTest, NormalisedPositionIsReadableAndSettable) {
    EXPECT_FLOAT_EQ(view->horizontalNormalizedPosition(), 0);
    view->setHorizontalNormalizedPosition(1);
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, -1200);
    EXPECT_FLOAT_EQ(view->horizontalNormalizedPosition(), 1);
    view->setHorizontalNormalizedPosition(0.25f);
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, -300);
    EXPECT_FLOAT_EQ(view->horizontalNormalizedPosition(), 0.25f);
    EXPECT_FLOAT_EQ(view->normalizedPosition().x, 0.25f);
    // The view clamps what it is given: reading back gives the position it took.
    view->setHorizontalNormalizedPosition(1.5f);
    EXPECT_FLOAT_EQ(view->horizontalNormalizedPosition(), 1);
    view->setHorizontalNormalizedPosition(-2);
    EXPECT_FLOAT_EQ(view->horizontalNormalizedPosition(), 0);
    view->setHorizontalNormalizedPosition(0.5f);
    view->setHorizontalNormalizedPosition(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(view->horizontalNormalizedPosition(), 0.5f);
    d.frames(5);
    EXPECT_FLOAT_EQ(view->horizontalNormalizedPosition(), 0.5f);  // stays
    // A content no larger than the view reads 0.
    EXPECT_FLOAT_EQ(view->verticalNormalizedPosition(), 0);
    // Unclamped views take any value.
    view->setMovementType(MovementType::Unrestricted);
    view->setHorizontalNormalizedPosition(1.5f);
    EXPECT_FLOAT_EQ(view->horizontalNormalizedPosition(), 1.5f);
}

TEST_F(ScrollTest, VerticalNormalisedPosition) {
    view->setVertical(true);
    view->setHorizontal(false);
    content->setAnchors({0.5f, 1}, {0.5f, 1});
    content->setPivot({0.5f, 1});
    content->setSizeDelta({300, 500});
    content->setAnchoredPosition({0, 0});  // top edges together: showing the top
    EXPECT_FLOAT_EQ(view->verticalNormalizedPosition(), 1);
    view->setVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 400);
    view->setNormalizedPosition({0, 0.5f});
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 200);
}

TEST_F(ScrollTest, ADragMovesTheContentWithTheFinger) {
    drag(700, 600, 10, false);
    EXPECT_TRUE(view->isDragging());
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, -100);
    EXPECT_EQ(journal->events.front(), "begin");
    EXPECT_EQ(journal->events.back(), "drag");
    d.move({650, 360});
    d.frames(1);
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, -50);
    d.release();
    d.frames(1);
    EXPECT_FALSE(view->isDragging());
    EXPECT_EQ(journal->events.back(), "end");
    EXPECT_EQ(std::count(journal->events.begin(), journal->events.end(), "begin"), 1);
}

TEST_F(ScrollTest, TheViewClampsItsContentAtTheEnds) {
    drag(500, 700, 20, false);  // pulling right at the left end
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, 0);
    d.release();
    d.frames(1);
    view->setHorizontalNormalizedPosition(1);
    drag(780, 500, 20);
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, -1200);
    d.frames(30);
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, -1200);
    EXPECT_EQ(view->velocity(), (Vec2{0, 0}));
}

TEST_F(ScrollTest, VelocityIsMeasuredInContentUnitsPerSecond) {
    view->setHorizontalNormalizedPosition(0.5f);
    drag(780, 500, 10, false);  // 10 px a frame: 600 units a second to the left
    EXPECT_NEAR(view->velocity().x, -600, 40);
    EXPECT_FLOAT_EQ(view->velocity().y, 0);
    d.release();
    d.frames(1);
    EXPECT_NEAR(journal->velocityAtEnd.x, -600, 40);
    EXPECT_LT(journal->velocityAtEnd.x, -500);
}

TEST_F(ScrollTest, InertiaGlidesOnAndDecelerates) {
    view->setHorizontalNormalizedPosition(0.5f);
    drag(780, 500, 10);
    const float v0 = view->velocity().x;
    const float x0 = content->anchoredPosition().x;
    ASSERT_LT(v0, -500);
    d.frames(60);  // one second of real time
    EXPECT_NEAR(view->velocity().x, v0 * 0.135f, 2);
    const float x1 = content->anchoredPosition().x;
    EXPECT_LT(x1, x0 - 200);  // glided on to the left
    // The distance is the integral of the decaying speed, about v0 × (0.135 − 1) / ln 0.135.
    EXPECT_NEAR(x1 - x0, v0 * (0.135f - 1) / std::log(0.135f), 15);
    d.frames(600);
    EXPECT_EQ(view->velocity(), (Vec2{0, 0}));  // stops below 1 unit per second
    const float rest = content->anchoredPosition().x;
    d.frames(10);
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, rest);

    // A higher rate keeps more speed; no inertia stops at once.
    view->setDecelerationRate(0.5f);
    view->setHorizontalNormalizedPosition(0.2f);  // room for the longer glide
    drag(780, 500, 10);
    const float w0 = view->velocity().x;
    d.frames(60);
    EXPECT_NEAR(view->velocity().x, w0 * 0.5f, 2);
    view->setInertia(false);
    view->setHorizontalNormalizedPosition(0.5f);
    drag(780, 500, 10);
    const float still = content->anchoredPosition().x;
    EXPECT_EQ(view->velocity(), (Vec2{0, 0}));
    d.frames(10);
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, still);
}

TEST_F(ScrollTest, APressStopsTheGlideAndStopMovementStopsIt) {
    view->setHorizontalNormalizedPosition(0.5f);
    drag(780, 500, 10);
    d.frames(5);
    ASSERT_NE(view->velocity().x, 0);
    d.press({600, 360});
    d.frames(1);
    EXPECT_EQ(view->velocity(), (Vec2{0, 0}));
    d.release();
    d.frames(1);
    drag(780, 500, 10);
    view->stopMovement();
    const float x = content->anchoredPosition().x;
    d.frames(5);
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, x);
}

TEST_F(ScrollTest, ElasticViewsPullPastTheEndAndSpringBack) {
    view->setMovementType(MovementType::Elastic);
    drag(500, 700, 20, false);
    const float pulled = content->anchoredPosition().x;
    EXPECT_GT(pulled, 0);
    EXPECT_LT(pulled, 200);  // less than the finger
    d.release();
    d.frames(90);
    EXPECT_NEAR(content->anchoredPosition().x, 0, 0.5);
}

TEST_F(ScrollTest, AButtonInTheContentClicksOnATapButNotWhenDragged) {
    int clicks = 0;
    Image* item = image("ButtonInsideScroll3Button", {100, 0}, {80, 100}, contentObject);
    item->gameObject().addComponent<Button>()->addListener([&clicks] { ++clicks; });
    // The item spans x 590 to 670 on the screen.
    d.tap({620, 360});
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(journal->events.empty());
    drag(660, 560, 10, false);
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, -100);
    d.release();
    d.frames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(journal->events.front(), "begin");
    EXPECT_EQ(journal->events.back(), "end");
    // A small wobble within the threshold still clicks.
    view->stopMovement();
    d.press({540, 360});
    d.frames(1);
    d.move({543, 361});
    d.frames(1);
    d.release();
    d.frames(1);
    EXPECT_EQ(clicks, 2);
}

TEST_F(ScrollTest, ValueChangedAndContentSizedByItsLayout) {
    std::vector<float> seen;
    view->onValueChanged.push_back([&seen](Vec2 p) { seen.push_back(p.x); });
    // Pages laid side by side by a grid sized by a fitter, added at run time.
    content->setSizeDelta({0, 100});
    auto* grid = contentObject->addComponent<GridLayoutGroup>();
    grid->setCellSize({300, 100});
    grid->setConstraint(GridConstraint::FixedRowCount);
    grid->setConstraintCount(1);
    auto* fitter = contentObject->addComponent<ContentSizeFitter>();
    fitter->setHorizontalFit(FitMode::PreferredSize);
    for (int i = 0; i < 4; ++i) createUiObject(e(), "Page" + std::to_string(i), contentObject);
    // The view brings its content's layout up to date before it measures it.
    view->setHorizontalNormalizedPosition(1);
    EXPECT_FLOAT_EQ(content->size().x, 1200);
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, -900);
    d.frames(1);
    ASSERT_FALSE(seen.empty());
    EXPECT_FLOAT_EQ(seen.back(), 1);
    const std::size_t n = seen.size();
    d.frames(3);
    EXPECT_EQ(seen.size(), n);  // only when it moves
}

TEST_F(ScrollTest, BadValuesNeverCrash) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    view->setVelocity({nan, 1});
    EXPECT_EQ(view->velocity(), (Vec2{0, 0}));
    view->setDecelerationRate(nan);
    EXPECT_FLOAT_EQ(view->decelerationRate(), 0);
    content->setSizeDelta({nan, nan});
    (void)view->horizontalNormalizedPosition();
    view->setHorizontalNormalizedPosition(0.5f);
    drag(700, 600, 10);
    d.frames(3);
    viewObject->transform().setLocalScale({0, 0, 1});
    drag(700, 600, 10);
    view->setContent(nullptr);
    drag(700, 600, 10);
    EXPECT_FLOAT_EQ(view->horizontalNormalizedPosition(), 0);
}

}  // namespace
}  // namespace ui_test

namespace ui_test {

TEST_F(ScrollTest, ContentIsDrawnAndTouchedOnlyThroughTheViewport) {
    // A button on the content, half inside the view (x 490 to 790) and half beyond it.
    GameObject* cell = createUiObject(e(), "Cell", contentObject);
    rectOf(cell)->setAnchors({0, 0.5f}, {0, 0.5f});
    rectOf(cell)->setSizeDelta({100, 100});
    rectOf(cell)->setAnchoredPosition({300, 0});  // x 740 to 840 on the screen
    cell->addComponent<Image>();
    int clicks = 0;
    cell->addComponent<Button>()->addListener([&clicks] { ++clicks; });
    d.frames(1);

    std::vector<RaycastResult> hits;
    e().service<Ui>().raycast({820, 360}, hits);
    EXPECT_TRUE(hits.empty());
    d.tap({820, 360});
    EXPECT_EQ(clicks, 0);
    d.tap({760, 360});
    EXPECT_EQ(clicks, 1);

    engine::Rect drawnClip{};
    e().service<Ui>().forEachGraphic([&](const Ui::DrawItem& item) {
        if (item.graphic.gameObject().name() == "Cell" && item.clip) drawnClip = *item.clip;
    });
    EXPECT_EQ(drawnClip, (engine::Rect{490, 310, 300, 100}));
}

}  // namespace ui_test
