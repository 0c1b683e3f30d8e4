// The group slider on a small screen of its own: pages of three cells in an 800 x 400 view,
// a page dot per page, next and previous buttons, the page label, a listener of the change.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/core/bind.h"
#include "engine/core/engine.h"
#include "engine/ui/ui.h"
#include "game/tracing/album/group.h"
#include "game/tracing/album/pointer.h"
#include "game/tracing/album/scroll_slider.h"
#include "game/tracing/progress/ui_events.h"
#include "tests/support/scene_driver.h"

using engine::GameObject;
using engine::Vec2;
using lumora::ScrollSlider;
namespace ui = engine::ui;

namespace {

constexpr float kViewWidth = 800;
constexpr float kViewHeight = 400;
// 800 times 1.3 is 1040, so the pages rest at 0, -1040 and -2080.
constexpr float kPitch = kViewWidth * 1.3f;  // a page and the space after it

// Records every change of group it is told of.
struct Listener : engine::Component {
    std::vector<int> got;
    void awake() override {
        onMessage("OnChangeGroup", [this](const engine::MessageArg& a) {
            // The message argument can hold several types. One without an int is skipped, so `got`
            // holds group indices only.
            if (const int* g = std::get_if<int>(&a)) got.push_back(*g);
        });
    }
};

GameObject* box(engine::Engine& e, GameObject* parent, const std::string& name, Vec2 pos,
                Vec2 size) {
    GameObject* g = ui::createUiObject(e, name, parent);
    ui::rectOf(g)->setAnchoredPosition(pos);
    ui::rectOf(g)->setSizeDelta(size);
    return g;
}

ui::Button* button(engine::Engine& e, GameObject* parent, const std::string& name, Vec2 pos) {
    GameObject* g = box(e, parent, name, pos, {100, 100});
    g->addComponent<ui::Image>();
    return g->addComponent<ui::Button>();
}

// The cell size here belongs to the cells inside a page; the size of the page itself is set by the
// slider on the content's grid.
const engine::Template kGroup{"Group", [](engine::Engine& e, GameObject* parent) {
                                  GameObject* g = ui::createUiObject(e, "Group", parent);
                                  g->setTag("Group");
                                  g->addComponent<lumora::Group>();
                                  g->addComponent<ui::GridLayoutGroup>()->setCellSize({200, 200});
                                  return g;
                              }};
const engine::Template kPointer{"Pointer", [](engine::Engine& e, GameObject* parent) {
                                    GameObject* g = ui::createUiObject(e, "Pointer", parent);
                                    g->setTag("Pointer");
                                    // A colour other than white, so that a test can tell a
                                    // highlight that changes only the alpha from one that
                                    // overwrites the whole colour.
                                    g->addComponent<ui::Image>()->setColor({0.2f, 0.4f, 0.6f, 1});
                                    g->addComponent<ui::Button>();
                                    g->addComponent<lumora::Pointer>();
                                    return g;
                                }};

// The defaults are the common case, so a test names only what it changes, as in {.groups = 5}.
struct Options {
    int groups = 3;
    bool loop = true;
    int current = 0;
};

void defineSlider(engine::Engine& en, Options o) {
    // The options are captured by value because the builder runs at boot, when the caller's copy
    // is gone.
    en.scenes().define("Slider", [o](engine::Engine& e) {
        e.createObject("UIEvents")->addComponent<lumora::UIEvents>();
        auto* listener = e.createObject("Listener")->addComponent<Listener>();
        GameObject* canvas = ui::createCanvas(e);
        GameObject* view = box(e, canvas, "View", {0, 40}, {kViewWidth, kViewHeight});
        view->addComponent<ui::Image>()->setColor({1, 1, 1, 0});
        GameObject* content = ui::createUiObject(e, "Content", view);
        ui::RectTransform* rt = ui::rectOf(content);
        // Anchored to the view's left edge with the pivot on its own left side, the content shows
        // page 0 at x = 0 and moves to negative x for later pages. Its height follows the view.
        rt->setAnchors({0, 0}, {0, 1});
        rt->setPivot({0, 0.5f});
        rt->setSizeDelta({kViewWidth, 0});
        auto* grid = content->addComponent<ui::GridLayoutGroup>();
        grid->setConstraint(ui::GridConstraint::FixedRowCount);
        grid->setConstraintCount(1);
        // The content grows with the number of pages, as its width is taken from what the grid
        // asks for.
        content->addComponent<ui::ContentSizeFitter>()->setHorizontalFit(
            ui::FitMode::PreferredSize);
        auto* scroll = view->addComponent<ui::ScrollRect>();
        scroll->setContent(rt);
        scroll->setVertical(false);
        scroll->setMovementType(ui::MovementType::Elastic);
        auto* slider = view->addComponent<ScrollSlider>();
        GameObject* dots = box(e, canvas, "Dots", {0, -250}, {1000, 80});
        auto* dotsGrid = dots->addComponent<ui::GridLayoutGroup>();
        dotsGrid->setConstraint(ui::GridConstraint::FixedRowCount);
        dotsGrid->setConstraintCount(1);
        // The slider gets its references by hand while the scene is built. They must all be set
        // before Init, which the tests call after the boot.
        slider->groupsGridLayout = grid;
        slider->scrollContent = rt;
        slider->pointersGridLayout = dotsGrid;
        ui::Button* next = button(e, canvas, "Next", {560, 40});
        next->addListener(engine::bind(slider, &ScrollSlider::NextGroup));
        ui::Button* previous = button(e, canvas, "Previous", {-560, 40});
        previous->addListener(engine::bind(slider, &ScrollSlider::PreviousGroup));
        slider->nextButton = &next->gameObject();
        slider->previousButton = &previous->gameObject();
        GameObject* label = box(e, canvas, "Label", {0, 300}, {200, 60});
        slider->currentGroupText = label->addComponent<ui::Text>();
        slider->pointerEnabled = "dot_on";
        slider->pointerDisabled = "dot_off";
        // Both ratios are shares of the dots' row, 1000 wide here: dots of 100 with 20 between
        // them.
        slider->pointersWidthRatio = 0.1f;
        slider->pointersSpacingRatio = 0.02f;
        slider->loop = o.loop;
        slider->callBackHolder = &listener->gameObject();
        slider->currentGroupIndex = o.current;
        // Page and dot are made in the same turn, so a dot's number always matches its page. With
        // 0 groups neither is made, which gives the empty slider.
        for (int g = 0; g < o.groups; ++g) {
            GameObject* group = lumora::Group::CreateGroup(e, kGroup, content, g, 3);
            for (int c = 0; c < 3; ++c)
                box(e, group, "Cell" + std::to_string(c), {0, 0}, {200, 200})
                    ->addComponent<ui::Image>();
            lumora::Pointer::CreatePointer(e, g, group, kPointer, dots);
        }
    });
}

class SliderTest : public ::testing::Test {
  protected:
    testing_support::SceneDriver d{false};

    // Boots the scene and lets one frame pass before Init. The first group is already shown and
    // announced when this returns.
    void open(Options o = {}) {
        defineSlider(d.engine(), o);
        ASSERT_TRUE(d.boot("Slider"));
        d.frames(1);
        slider()->Init();
    }
    ScrollSlider* slider() { return ScrollSlider::instance.get(); }
    std::vector<int>& heard() { return d.component<Listener>("Listener")->got; }
    float contentX() { return ui::rectOf(d.find("Content"))->anchoredPosition().x; }
    // The content's position that centres group g in the view.
    static float restOf(int g) { return -g * kPitch; }
    bool usable(const std::string& name) { return d.component<ui::Button>(name)->interactable(); }
    std::string label() { return d.component<ui::Text>("Label")->text(); }
    // The name has a fixed leading zero, so this reaches the first nine dots only; the same goes
    // for the groups in `cellsActive`.
    ui::Image* dot(int g) { return d.component<ui::Image>("Pointer-0" + std::to_string(g + 1)); }
    // Looks at the cells and not at the group object, since the slider switches off a far page's
    // cells while the group stays active to hold its place.
    bool cellsActive(int g) {
        GameObject* group = d.find("Group-0" + std::to_string(g + 1));
        for (GameObject* c : group->children())
            if (!c->activeSelf()) return false;
        return true;
    }
    // Runs frames until the glide has ended.
    void settle() {
        ASSERT_TRUE(d.waitUntil([&] { return !slider()->isLerping; }, 5));
    }
    // A drag of dx pixels across the view in steps of `step` pixels a frame, then a release.
    void drag(float dx, float step) {
        Vec2 at = d.centreOf("View");
        d.press(at);
        d.frames(1);
        // Rounded up, so no step is longer than asked for, and dx is then split evenly. A drag of
        // -728 in steps of 3 gives 243 moves of just under 3 pixels.
        const int steps = static_cast<int>(std::ceil(std::fabs(dx) / step));
        for (int i = 0; i < steps; ++i) {
            at.x += dx / steps;
            d.move(at);
            d.frames(1);
        }
        d.release();
        d.frames(1);
    }
};

}  // namespace

// Twelve pages, to go past the ninth, where the names change from a leading zero to two digits:
// Group-09, then Group-10.
TEST_F(SliderTest, GroupsAndPointersAreNamedInOrderAndLaidOutSideBySide) {
    open({.groups = 12});
    ASSERT_EQ(slider()->groups.size(), 12u);
    ASSERT_EQ(slider()->pointers.size(), 12u);
    for (int g = 0; g < 12; ++g) {
        GameObject* group = slider()->groups[static_cast<std::size_t>(g)].get();
        EXPECT_EQ(group->name(), "Group-" + std::string(g < 9 ? "0" : "") + std::to_string(g + 1));
        EXPECT_EQ(group->getComponent<lumora::Group>()->Index, g);
        EXPECT_EQ(slider()
                      ->pointers[static_cast<std::size_t>(g)]
                      ->getComponent<lumora::Pointer>()
                      ->group.get(),
                  group->getComponent<lumora::Group>());
    }
    // The group cells take the view's size, with 0.3 of its width between them.
    const auto* grid = d.component<ui::GridLayoutGroup>("Content");
    EXPECT_EQ(grid->cellSize(), (Vec2{kViewWidth, kViewHeight}));
    // 0.3 of 800 is 240, which with the page's 800 makes the 1040 from one page to the next.
    EXPECT_FLOAT_EQ(grid->spacing().x, kViewWidth * 0.3f);
    const auto* dots = d.component<ui::GridLayoutGroup>("Dots");
    EXPECT_FLOAT_EQ(dots->cellSize().x, 100);
    EXPECT_FLOAT_EQ(dots->cellSize().y, 80);
    EXPECT_FLOAT_EQ(dots->spacing().x, 20);
    for (const std::string& w : d.warnings())
        EXPECT_EQ(w.rfind("Sprite ", 0), 0u) << w;  // this bare screen has no pictures
}

TEST_F(SliderTest, OneGroupHasNeitherButtonAndReadsOneOfOne) {
    open({.groups = 1});
    EXPECT_FALSE(usable("Next"));
    EXPECT_FALSE(usable("Previous"));
    EXPECT_EQ(label(), "1/1");
    // The button is not usable, so the tap must do nothing. The key does not go through the button
    // and reaches the looping itself, which leads from the only page back to it.
    d.tapObject("Next");
    d.key(engine::Key::Right);
    d.frames(2);
    EXPECT_EQ(slider()->currentGroupIndex, 0) << "looping on one group stays on it";
}

TEST_F(SliderTest, TheFirstGroupShowsAtOnceLaterChangesGlideByEightTimesTheFrameTime) {
    open({.groups = 3, .current = 2});
    d.frames(1);
    EXPECT_FLOAT_EQ(contentX(), restOf(2)) << "no visible glide to the page chosen";
    EXPECT_FALSE(slider()->isLerping);
    EXPECT_EQ(label(), "3/3");

    // The jump to the chosen page is over, so from here a change of page must be seen to move.
    d.tapObject("Previous");  // the click lands in the second frame of the tap
    ASSERT_EQ(slider()->currentGroupIndex, 1);
    const float before = contentX();
    d.frames(1);
    const float dt = d.engine().time().averageDelta;
    // Each frame covers the share 8 * dt of the distance still left, so the steps get shorter
    // towards the end. With a dt of 1/60, a full page of 1040 would begin with a step of about
    // 139.
    const float expected = before + (restOf(1) - before) * 8 * dt;
    EXPECT_NEAR(contentX(), expected, 0.5f);
    EXPECT_GT(std::fabs(restOf(1) - contentX()), 5) << "still on its way";
    settle();
    // The glide may end a little before the exact place, hence the tolerance of 5 units.
    EXPECT_NEAR(contentX(), restOf(1), 5);
    EXPECT_EQ(label(), "2/3");
}

TEST_F(SliderTest, ButtonsFollowThePageAndLoopingDecidesWhatComesAfterTheEnds) {
    for (bool loop : {true, false}) {
        SCOPED_TRACE(loop ? "loop" : "no loop");
        // Each turn has a driver and a slider of its own, so nothing from the looping run is left
        // in the other. The slider is fetched after the boot, when the instance is the new one.
        testing_support::SceneDriver local{false};
        defineSlider(local.engine(), {.groups = 3, .loop = loop});
        ASSERT_TRUE(local.boot("Slider"));
        local.frames(1);
        ScrollSlider* s = ScrollSlider::instance.get();
        s->Init();
        auto usableIn = [&](const std::string& n) {
            return local.component<ui::Button>(n)->interactable();
        };
        // The buttons stop at the ends in both runs. Looping shows only with the keys and the
        // swipe, which are tried further down.
        EXPECT_FALSE(usableIn("Previous"));
        EXPECT_TRUE(usableIn("Next"));
        s->NextGroup();
        EXPECT_TRUE(usableIn("Previous"));
        EXPECT_TRUE(usableIn("Next"));
        s->NextGroup();
        EXPECT_EQ(s->currentGroupIndex, 2);
        EXPECT_TRUE(usableIn("Previous"));
        EXPECT_FALSE(usableIn("Next"));
        local.wait(1);

        // The right-arrow key on the last page.
        local.key(engine::Key::Right);
        local.frames(1);
        EXPECT_EQ(s->currentGroupIndex, loop ? 0 : 2);
        local.wait(1);
        // The key has moved the looping slider to page 0, so both runs are put back on the last
        // page and given time to come to rest.
        s->currentGroupIndex = 2;
        s->GoToCurrentGroup();
        local.wait(1);

        // A fast swipe to the left on the last page.
        Vec2 at = local.centreOf("View");
        local.press(at);
        local.frames(1);
        for (int i = 0; i < 4; ++i) {
            // Four moves of 60 make 240 units, less than half of the 1040 between pages. By
            // distance alone the page would stay, so it is the speed of the swipe that asks for
            // the next one.
            at.x -= 60;
            local.move(at);
            local.frames(1);
        }
        local.release();
        local.frames(1);
        EXPECT_EQ(s->currentGroupIndex, loop ? 0 : 2);
        local.wait(1);
        // Without looping the content has been dragged past the last page and must glide back to
        // its rest.
        EXPECT_NEAR(ui::rectOf(local.find("Content"))->anchoredPosition().x, restOf(loop ? 0 : 2),
                    5);

        // The left-arrow key on the first page.
        s->currentGroupIndex = 0;
        s->GoToCurrentGroup();
        local.key(engine::Key::Left);
        local.frames(1);
        EXPECT_EQ(s->currentGroupIndex, loop ? 2 : 0);
    }
}

TEST_F(SliderTest, ASlowDragShowsTheNearestGroupAndAHalfwayDragTheFirstOfTheTwo) {
    open({.groups = 3});
    d.frames(2);
    // 0.7 of the way leaves page 1 nearer than page 0, so the nearest page is the second.
    drag(-0.7f * kPitch, 3);  // slowly: well under 350 units a second
    EXPECT_EQ(slider()->currentGroupIndex, 1);
    settle();
    EXPECT_NEAR(contentX(), restOf(1), 5);

    // Exactly halfway between the second and the third group.
    slider()->OnDragBegin();
    ui::rectOf(d.find("Content"))->setAnchoredPosition({restOf(1) - kPitch / 2, 0});
    d.component<ui::ScrollRect>("View")->stopMovement();
    slider()->OnDragEnd();
    EXPECT_EQ(slider()->currentGroupIndex, 1);
    // The listener is told the page the drag settled on, just as it is after a button.
    EXPECT_EQ(heard().back(), 1);
}

TEST_F(SliderTest, ATapOnAPointerShowsItsGroupAndMovesTheHighlight) {
    open({.groups = 3});
    d.frames(1);
    EXPECT_FLOAT_EQ(dot(0)->color().a, 1);
    EXPECT_EQ(dot(0)->sprite(), "dot_on");
    ASSERT_TRUE(d.tapObject("Pointer-03"));
    EXPECT_EQ(slider()->currentGroupIndex, 2);
    // The dot that loses the highlight changes both sprite and alpha, down to 0.3.
    EXPECT_FLOAT_EQ(dot(0)->color().a, 0.3f);
    EXPECT_EQ(dot(0)->sprite(), "dot_off");
    EXPECT_FLOAT_EQ(dot(2)->color().a, 1);
    EXPECT_EQ(dot(2)->sprite(), "dot_on");
    EXPECT_FLOAT_EQ(dot(2)->color().r, 0.2f) << "the pointer keeps its colour";
    settle();
    EXPECT_NEAR(contentX(), restOf(2), 5);
    EXPECT_EQ(label(), "3/3");
}

TEST_F(SliderTest, OnlyTheCurrentGroupAndItsNeighboursKeepTheirCells) {
    open({.groups = 5});
    EXPECT_TRUE(cellsActive(0));
    EXPECT_TRUE(cellsActive(1));
    // On page 0 there is no neighbour to the left, so only two of the five pages keep their cells.
    for (int g : {2, 3, 4}) EXPECT_FALSE(cellsActive(g)) << g;
    slider()->currentGroupIndex = 2;
    slider()->GoToCurrentGroup();
    EXPECT_FALSE(cellsActive(0));
    for (int g : {1, 2, 3}) EXPECT_TRUE(cellsActive(g)) << g;
    EXPECT_FALSE(cellsActive(4));
    for (int g = 0; g < 5; ++g)
        EXPECT_TRUE(d.find("Group-0" + std::to_string(g + 1))->activeSelf()) << "groups stay";
    // An index outside the groups leaves every cell as it was.
    slider()->DisableFarGroups(7);
    EXPECT_TRUE(cellsActive(3));
}

TEST_F(SliderTest, TheListenerHearsEveryChangeOfGroup) {
    open({.groups = 3});
    // Init itself announces the starting page, so the record begins with 0 before anything is
    // touched.
    EXPECT_EQ(heard(), (std::vector<int>{0}));
    d.tapObject("Next");
    d.key(engine::Key::Right);
    // The key needs a frame to take effect; without it the tap on the dot could come before the
    // change to page 2.
    d.frames(1);
    d.tapObject("Pointer-02");
    d.tapObject("Previous");
    EXPECT_EQ(heard(), (std::vector<int>{0, 1, 2, 1, 0}));
}

TEST_F(SliderTest, ANewAspectRatioRecomputesTheCellSizesFromTheNewRectangles) {
    open({.groups = 2});
    ui::RectTransform* view = ui::rectOf(d.find("View"));
    // Stretched across the canvas, the view is now 100 narrower than its parent and so follows the
    // screen's width, which the fixed 800 did not.
    view->setAnchors({0, 0.5f}, {1, 0.5f});
    view->setSizeDelta({-100, kViewHeight});
    d.frames(1);
    // The view has a new rectangle, but the slider watches the aspect ratio and not the view, so
    // the cells keep their old width.
    EXPECT_EQ(d.component<ui::GridLayoutGroup>("Content")->cellSize().x, kViewWidth)
        << "the same aspect: nothing recomputed";
    d.engine().setScreenSize({2340, 1080});  // the canvas is 1560 wide
    d.frames(2);
    const Vec2 size = view->size();
    // 1560 less the 100 of the size delta.
    EXPECT_FLOAT_EQ(size.x, 1460);
    EXPECT_EQ(d.component<ui::GridLayoutGroup>("Content")->cellSize(), size);
    // The new ratio is remembered as the one to compare with, so the next frames do not compute
    // the sizes again.
    EXPECT_FLOAT_EQ(slider()->initialAspectRatio, 2340.0f / 1080.0f);
}

// Each call below would need a current group or dot. With none, the index must stay at 0 and the
// listener must hear nothing, not even the announcement Init makes otherwise.
TEST_F(SliderTest, WithoutGroupsItWarnsAndEveryOperationDoesNothing) {
    open({.groups = 0});
    EXPECT_TRUE(d.logged("No groups found"));
    slider()->NextGroup();
    slider()->PreviousGroup();
    slider()->OnDragEnd();
    slider()->GoToCurrentGroup();
    slider()->EnableCurrentPointer();
    d.key(engine::Key::Right);
    d.frames(2);
    EXPECT_EQ(slider()->currentGroupIndex, 0);
    EXPECT_TRUE(heard().empty());
}
