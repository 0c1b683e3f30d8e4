/*
 * Tests a scroll view that always comes to rest on a whole page. The fixture builds a small scene
 * from a PagerSetup, with pages, two buttons and a row of icons, and moves it by taps or by
 * simulated drags of a given length and duration. A drag or button sets the target page at once
 * and the content then glides there, so tests read currentPage first and compare the content's
 * position after settle. Page positions are those of the content: it moves left to show a page
 * further right.
 */
#include "game/menus/scroll_snap_rect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/ui.h"
#include "tests/support/scene_driver.h"

using engine::Vec2;
using testing_support::SceneDriver;
namespace ui = engine::ui;

namespace {

// A pager alone on a 1280 × 720 screen: a view of `page` size at the centre, `pages` pages,
// previous/next buttons and `icons` number icons (0: none), each icon picture 40 × 50.
struct PagerSetup {
    int pages = 5;
    Vec2 page{300, 200};
    bool horizontal = true;
    bool vertical = false;
    int icons = 5;
    // Index of the one icon built without a picture; -1 matches no index, so each icon gets one.
    int iconWithoutImage = -1;
    // Handed to the pager as it is, also when out of range, so that the clamping can be tested.
    int startingPage = 0;
};

class PagerTest : public ::testing::Test {
  protected:
    SceneDriver d{false};

    // May run several times in one test, each time defining and booting the scene afresh on the
    // same driver. The scene function keeps its own copy of the setup, since it is stored in the
    // engine and must not refer to an argument that is gone.
    void build(const PagerSetup& s) {
        auto& sprites = d.engine().service<ui::SpriteCatalog>();
        // Size and name differ from the dot's, so a test can tell whether an icon has taken over
        // the page's picture and its size.
        for (int i = 0; i < 5; ++i) sprites.add("n" + std::to_string(i), {40, 50});
        sprites.add("dot", {30, 30});
        d.engine().scenes().define("Pager", [s](engine::Engine& e) {
            engine::GameObject* canvas = ui::createCanvas(e);
            engine::GameObject* view = ui::createUiObject(e, "View", canvas);
            ui::rectOf(view)->setSizeDelta(s.page);
            // Fully transparent, it shows nothing but gives the view an area that the pointer can
            // hit for a drag.
            view->addComponent<ui::Image>()->setColor({1, 1, 1, 0});
            engine::GameObject* content = ui::createUiObject(e, "Content", view);
            for (int i = 0; i < s.pages; ++i) {
                engine::GameObject* p = ui::createUiObject(e, "Page" + std::to_string(i), content);
                ui::rectOf(p)->setSizeDelta(s.page);
            }
            auto* scroll = view->addComponent<ui::ScrollRect>();
            scroll->setContent(ui::rectOf(content));
            scroll->setHorizontal(s.horizontal);
            scroll->setVertical(s.vertical);
            // Without inertia and without limits the scroll view neither coasts on nor pulls the
            // content back, so movement after the release is the pager's own.
            scroll->setInertia(false);
            scroll->setMovementType(ui::MovementType::Unrestricted);
            // The fields are filled after the component is added, so the pager has to read them
            // later, when it starts, and not while it is created.
            auto* pager = view->addComponent<lumora::ScrollSnapRect>();
            pager->startingPage = s.startingPage;
            for (const char* name : {"prev", "next"}) {
                engine::GameObject* b = ui::createUiObject(e, name, canvas);
                // The first letter tells the two apart: prev goes to -500, next to 500. Both lie
                // well outside the 300 wide view, so a tap on them is no touch on the pages.
                ui::rectOf(b)->setAnchoredPosition({name[0] == 'p' ? -500.f : 500.f, 0});
                b->addComponent<ui::Image>();
                b->addComponent<ui::Button>();
                (name[0] == 'p' ? pager->prevButton : pager->nextButton) = b;
            }
            if (s.icons > 0) {
                engine::GameObject* row = ui::createUiObject(e, "Icons", canvas);
                ui::rectOf(row)->setAnchoredPosition({0, -250});
                for (int i = 0; i < s.icons; ++i) {
                    engine::GameObject* icon =
                        ui::createUiObject(e, "Icon" + std::to_string(i), row);
                    // The object itself exists, so the number of icons still matches the pages and
                    // only the picture is missing.
                    if (i == s.iconWithoutImage) continue;
                    auto* image = icon->addComponent<ui::Image>();
                    image->setSprite("dot");
                    // Keeps the icons from taking pointer events; they show the page and are not
                    // buttons.
                    image->setRaycastTarget(false);
                }
                pager->pageSelectionIcons = row;
                pager->unselectedPage = "dot";
                pager->selectedPage = "dot";
                pager->angkaSprites = {"n0", "n1", "n2", "n3", "n4"};
            }
        });
        ASSERT_TRUE(d.boot("Pager"));
        d.frames(1);
    }

    lumora::ScrollSnapRect& pager() { return *d.component<lumora::ScrollSnapRect>("View"); }
    Vec2 content() { return ui::rectOf(d.find("Content"))->anchoredPosition(); }
    Vec2 pageAt(int i) {
        return ui::rectOf(d.find("Page" + std::to_string(i)))->anchoredPosition();
    }
    void settle() {
        // Gives the glide five seconds to end; a pager that never comes to rest fails here and
        // does not hang the test.
        ASSERT_TRUE(d.waitUntil([&] { return !pager().gliding(); }, 5));
    }

    // A drag of `by` screen units from the view's centre that takes `seconds`: the first
    // step passes the drag threshold, the rest move evenly, then the pointer is let go.
    void drag(Vec2 by, double seconds) {
        const Vec2 from{640, 360};
        d.press(from);
        d.frames(1);
        // Sixty frames a second, rounded to the nearest: 0.2 seconds make 12 steps.
        const int steps = static_cast<int>(seconds * 60 + 0.5);
        // Six units along the drag, measured on its longer axis: for {-120, 0} the factor is 0.05
        // and the start is {634, 360}.
        const Vec2 start = from + by * (6.f / std::max(std::fabs(by.x), std::fabs(by.y)));
        d.move(start);
        d.frames(1);
        // The end is shifted by the same six units, so the way from start to last is exactly `by`:
        // from 634 to 514 for -120.
        const Vec2 last = from + by + (start - from);
        for (int i = 1; i <= steps; ++i) {
            d.move(start + (last - start) * (static_cast<float>(i) / static_cast<float>(steps)));
            d.frames(1);
        }
        // The pointer is let go in the frame after the last move, and one more frame lets the
        // pager choose its target.
        d.release();
        d.frames(1);
    }

    engine::Color iconColor(int i) {
        return d.component<ui::Image>("Icon" + std::to_string(i))->color();
    }
};

}  // namespace

TEST_F(PagerTest, FivePagesOfThreeHundredAreLaidOutEdgeToEdge) {
    build({});
    lumora::ScrollSnapRect& p = pager();
    EXPECT_EQ(p.pageCount(), 5);
    EXPECT_TRUE(p.horizontal());
    EXPECT_EQ(p.fastSwipeThresholdMaxLimit(), 300);
    // Five times 300. Around the content's centre, page i then sits at -600 + 300 * i, which gives
    // -600, 0 and 600 for pages 0, 2 and 4.
    EXPECT_EQ(ui::rectOf(d.find("Content"))->sizeDelta(), (Vec2{1500, 0}));
    EXPECT_EQ(pageAt(0), (Vec2{-600, 0}));
    EXPECT_EQ(pageAt(2), (Vec2{0, 0}));
    EXPECT_EQ(pageAt(4), (Vec2{600, 0}));
    // Each entry is the page's own place with the sign turned: page 1 lies at -300, so the content
    // must move to 300 to bring it to the centre.
    const std::vector<Vec2> want = {{600, 0}, {300, 0}, {0, 0}, {-300, 0}, {-600, 0}};
    EXPECT_EQ(p.pagePositions(), want);
    // The first page is what shows: the content sits at its page position.
    EXPECT_EQ(content(), (Vec2{600, 0}));
    EXPECT_EQ(p.currentPage(), 0);
    EXPECT_TRUE(d.warnings().empty());
}

TEST_F(PagerTest, TheStartingPageIsClampedToThePages) {
    // Asked and shown: 3 is valid, 7 ends at the last page, 4, and -2 at the first.
    for (const auto& [asked, shown] : {std::pair{3, 3}, std::pair{7, 4}, std::pair{-2, 0}}) {
        SCOPED_TRACE(asked);
        PagerSetup s;
        s.startingPage = asked;
        build(s);
        EXPECT_EQ(pager().currentPage(), shown);
        EXPECT_EQ(content(), pager().pagePositions()[static_cast<std::size_t>(shown)]);
        EXPECT_EQ(pager().markedPage(), shown) << "the icon of the page shown";
        EXPECT_TRUE(d.warnings().empty());
    }
}

TEST_F(PagerTest, AShortQuickSwipeGoesOnAndASlowOrLongOneSettlesOnTheNearestPage) {
    struct Case {
        Vec2 by;
        double seconds;
        int page;  // where the glide ends, from page 1
        const char* why;
    };
    // Page 1 is shown with the content at 300. A drag of -120 leaves it at 180, still nearer to
    // 300 than to 0, so only the speed can lead to page 2. A drag of -470 leaves it at -170, which
    // is 130 from page 3 at -300 and 170 from page 2 at 0, so the nearest is page 3.
    const Case cases[] = {
        {{-120, 0}, 0.2, 2, "quick to the left: on to the next page though page 1 is nearest"},
        {{-120, 0}, 0.5, 1, "slow: back to the nearest"},
        {{120, 0}, 0.2, 0, "quick to the right: back one page"},
        {{-90, 0}, 0.2, 1, "too short for a swipe"},
        {{-470, 0}, 0.2, 3, "a page width or more is never a swipe: the nearest page"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        PagerSetup s;
        s.startingPage = 1;
        build(s);
        drag(c.by, c.seconds);
        EXPECT_TRUE(pager().gliding());
        // currentPage names the target as soon as the pointer is released, while the content is
        // still on its way.
        EXPECT_EQ(pager().currentPage(), c.page);
        settle();
        EXPECT_EQ(content(), pager().pagePositions()[static_cast<std::size_t>(c.page)]);
    }
}

TEST_F(PagerTest, AVerticalPagerRunsTopToBottom) {
    PagerSetup s;
    s.pages = 3;
    s.horizontal = false;
    s.vertical = true;
    s.icons = 3;
    build(s);
    EXPECT_FALSE(pager().horizontal());
    // The y axis points up: page 0 is at the top, at 200, and the content has to go down to -200
    // to show it.
    EXPECT_EQ(pageAt(0), (Vec2{0, 200}));
    EXPECT_EQ(pageAt(2), (Vec2{0, -200}));
    const std::vector<Vec2> want = {{0, -200}, {0, 0}, {0, 200}};
    EXPECT_EQ(pager().pagePositions(), want);
    drag({0, 120}, 0.2);  // pushed up: the next page comes from below
    EXPECT_EQ(pager().currentPage(), 1);
    settle();
    EXPECT_EQ(content(), (Vec2{0, 0}));
}

TEST_F(PagerTest, BothOrNeitherDirectionWarnsAndRunsHorizontally) {
    for (const bool both : {true, false}) {
        SCOPED_TRACE(both ? "both" : "neither");
        PagerSetup s;
        s.horizontal = both;
        s.vertical = both;
        build(s);
        EXPECT_TRUE(pager().horizontal());
        EXPECT_TRUE(d.logged(
            "Confusing setting of horizontal/vertical direction. Default set to horizontal."));
        // The driver and its record are shared by both rounds; without this the second could pass
        // on the warning of the first.
        d.clearRecord();
    }
}

TEST_F(PagerTest, ButtonsGlideOnePageAndClampAtTheEnds) {
    PagerSetup s;
    s.startingPage = 4;
    build(s);
    ASSERT_TRUE(d.tapObject("next"));
    EXPECT_EQ(pager().currentPage(), 4);
    // Time for a glide to show itself, in case the tap had started one.
    d.frames(5);
    EXPECT_EQ(content(), (Vec2{-600, 0})) << "nothing moves past the last page";
    EXPECT_FALSE(pager().gliding());
    ASSERT_TRUE(d.tapObject("prev"));
    EXPECT_EQ(pager().currentPage(), 3);
    settle();
    EXPECT_EQ(content(), (Vec2{-300, 0}));
    // Tapped without waiting, so new targets arrive during a glide. From page 3 three taps reach
    // page 0 and the other two must change nothing.
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(d.tapObject("prev"));
    settle();
    EXPECT_EQ(pager().currentPage(), 0);
    EXPECT_EQ(content(), (Vec2{600, 0}));
}

TEST_F(PagerTest, TheIconOfTheShownPageIsBlackAndTheOthersWhite) {
    build({});
    ASSERT_TRUE(pager().showsPageSelection());
    EXPECT_EQ(pager().markedPage(), 0);
    EXPECT_EQ(d.component<ui::Image>("Icon0")->sprite(), "n0");
    EXPECT_EQ(ui::rectOf(d.find("Icon0"))->size(), (Vec2{40, 50})) << "its picture's own size";
    EXPECT_EQ(iconColor(0), (engine::Color{0, 0, 0, 1}));
    EXPECT_EQ(d.component<ui::Image>("Icon1")->sprite(), "dot") << "untouched until marked";

    ASSERT_TRUE(d.tapObject("next"));
    settle();
    EXPECT_EQ(pager().markedPage(), 1);
    EXPECT_EQ(d.component<ui::Image>("Icon1")->sprite(), "n1");
    EXPECT_EQ(iconColor(1), (engine::Color{0, 0, 0, 1}));
    // Losing the mark turns the icon white, which is how the black one stands out.
    EXPECT_EQ(iconColor(0), (engine::Color{1, 1, 1, 1}));

    // While the finger drags, the icon follows the nearest page.
    d.press({640, 360});
    d.frames(1);
    // The last move is to 454, since 434 is below the limit. The finger has then gone 180 units
    // from 634, and the content from 300 to about 120, nearer to page 2 at 0 than to page 1 at
    // 300.
    for (float x = 634; x >= 440; x -= 20) {
        d.move({x, 360});
        d.frames(1);
    }
    // Checked with the pointer still down: the mark moves during the drag, before any target page
    // is chosen.
    EXPECT_EQ(pager().markedPage(), 2);
    EXPECT_EQ(iconColor(1), (engine::Color{1, 1, 1, 1}));
    d.release();
    d.frames(1);
    settle();
    EXPECT_EQ(pager().currentPage(), 2);
    EXPECT_TRUE(d.warnings().empty());
}

TEST_F(PagerTest, IconsThatDoNotMatchThePagesAreLeftAloneWithOneWarning) {
    PagerSetup s;
    // Four icons for five pages. The pager must give up marking altogether, yet the buttons keep
    // working.
    s.icons = 4;
    build(s);
    EXPECT_FALSE(pager().showsPageSelection());
    ASSERT_TRUE(d.tapObject("next"));
    settle();
    EXPECT_EQ(pager().currentPage(), 1);
    const std::string warning =
        "Different count of pages and selection icons - will not show page selection";
    // Compares the whole list after a page change, so the warning may come at the start but not
    // again when the page turns.
    EXPECT_EQ(d.warnings(), std::vector<std::string>{warning});
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(d.component<ui::Image>("Icon" + std::to_string(i))->sprite(), "dot");
        EXPECT_EQ(iconColor(i), (engine::Color{1, 1, 1, 1}));
    }
}

TEST_F(PagerTest, AnIconWithoutAPictureIsReportedAndSkipped) {
    PagerSetup s;
    s.iconWithoutImage = 1;
    build(s);
    // Compared before any tap: the missing picture is reported at the start, by its index counted
    // from 0.
    EXPECT_EQ(d.warnings(), std::vector<std::string>{
                                "Page selection icon at position 1 is missing Image component"});
    // Two steps lead across page 1, whose icon cannot be marked, and on to page 2. Passing it must
    // neither keep icon 2 from turning black nor leave icon 0 marked.
    ASSERT_TRUE(d.tapObject("next"));
    settle();
    ASSERT_TRUE(d.tapObject("next"));
    settle();
    EXPECT_EQ(pager().currentPage(), 2);
    EXPECT_EQ(iconColor(2), (engine::Color{0, 0, 0, 1}));
    EXPECT_EQ(iconColor(0), (engine::Color{1, 1, 1, 1}));
}

TEST_F(PagerTest, AViewWithoutPagesOrContentStaysStill) {
    PagerSetup s;
    // With no pages the list of positions is empty, so neither the button nor the drag below has a
    // valid target and no glide may start.
    s.pages = 0;
    s.icons = 0;
    build(s);
    EXPECT_EQ(pager().pageCount(), 0);
    ASSERT_TRUE(d.tapObject("next"));
    drag({-120, 0}, 0.2);
    d.frames(3);
    EXPECT_FALSE(pager().gliding());
    // Some warning is required, but its wording is left open.
    EXPECT_FALSE(d.warnings().empty());
}
