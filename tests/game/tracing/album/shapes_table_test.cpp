// The letter and number albums, driven through the frame loop on their real screens: the cells,
// their thumbnails, stars, covers and locks from the store, the page they open on, taps, and
// the ways back to the hub.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/clip_library.h"
#include "engine/core/engine.h"
#include "engine/prefs/preferences.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui.h"
#include "game/core/root.h"
#include "game/tracing/album/scroll_slider.h"
#include "game/tracing/album/shapes_table.h"
#include "game/tracing/album/table_shape.h"
#include "game/tracing/play/game_manager.h"
#include "game/tracing/play/pencil.h"
#include "game/tracing/play/shape.h"
#include "game/tracing/progress/common_util.h"
#include "game/tracing/progress/data_manager.h"
#include "game/tracing/progress/shapes_manager.h"
#include "layouts/common/persistent.h"
#include "tests/game/tracing/play/tracing_screen_support.h"
#include "tests/support/scene_driver.h"

using engine::GameObject;
using lumora::CommonUtil;
using lumora::DataManager;
using lumora::ShapesManager;
using Stars = ShapesManager::Shape::StarsNumber;
using Strings = std::vector<std::string>;
namespace ui = engine::ui;

namespace {

// Records that the tracing screen was reached, when the real one is not registered.
void defineTracingStandIns(engine::Engine& e) {
    for (const char* name : {"MenulisHuruf", "MenulisAngka"})
        if (!e.scenes().has(name))
            e.scenes().define(name, [](engine::Engine& en) { layouts::addPersistentObjects(en); });
}

// Drives one engine with an album on it and reads the album back by object names and tags. A test
// constructs it, sets a screen size if it needs one, and then calls `open`, because the grid is
// built during the first frames after the boot and takes its progress and column count from that
// moment.
class Album : public testing_support::SceneDriver {
  public:
    // Two albums given the same `prefsFile`, one after the other, share one store. The tests of
    // kept progress use this as a second launch.
    explicit Album(std::string prefsFile = {}) : SceneDriver(true, std::move(prefsFile)) {
        defineTracingStandIns(engine());
        // The prompts play whether or not the build generated the voices.
        auto& clips = engine().service<engine::ClipLibrary>();
        // `has` keeps a clip that is already there, because defining is only meant to fill the
        // gaps. With these ids known, the tests can look for the prompts and for "locked" in
        // `sounds()`.
        for (const char* id :
             {"pilih huruf", "pilih huruf2", "pilih angka", "pilih angka2", "locked"})
            if (!clips.has(id)) clips.define(id, {}, 2.0);
    }

    // Boots the album for a writing kind; `progress` writes the store before the grid is built.
    template <class F>
    void open(const std::string& scene, F progress) {
        // A failed ASSERT in here returns from `open` alone, not from the test that called it, so
        // the first failure reported is the one to read. After `boot` the grid does not exist yet,
        // which leaves room to set the kind and write the store before the frames below build it.
        ASSERT_TRUE(boot(scene));
        lumora::Root::instance->jenisMenulis = scene == "PilihAngka" ? "angka" : "huruf";
        progress(*this);
        frames(3);  // start, the one-frame wait and the build, the first glide
        ASSERT_FALSE(find("loading")) << "the grid is built";
    }
    void open(const std::string& scene) {
        open(scene, [](Album&) {});
    }

    // Finds active objects only, so null also means that the cell's page is switched off. With the
    // first page shown, cell 12 on the neighbouring page is found and cell 24 on the third is not.
    GameObject* cell(int id) { return engine().find("Shape-" + std::to_string(id)); }
    // A cell by name, active or not.
    GameObject* anyCell(int id) {
        // Starts from the page groups and searches their children, which also reaches cells that
        // are switched off. Ids without a cell give null, and `stars` and `thumbnail` use the
        // result unchecked, so pass them an id that the album has.
        for (GameObject* g : CommonUtil::FindGameObjectsOfTag(engine(), "Group"))
            if (GameObject* c = g->findChild("Shape-" + std::to_string(id))) return c;
        return nullptr;
    }
    // Checks cover, lock and stars together, as `locked` does with the opposite values. A cell
    // with a mixed state, or no cell at all, is therefore neither open nor locked, and a false
    // result here does not prove that a cell is locked.
    bool isOpen(int id) {
        GameObject* c = anyCell(id);
        return c && !c->findChild("Cover")->activeSelf() && !c->findChild("Lock")->activeSelf() &&
               c->findChild("Stars")->activeSelf();
    }
    bool locked(int id) {
        GameObject* c = anyCell(id);
        return c && c->findChild("Cover")->activeSelf() && c->findChild("Lock")->activeSelf() &&
               !c->findChild("Stars")->activeSelf();
    }
    // Gives the sprite names from first to third star, so that a whole row compares in one go: two
    // stars read star_on, star_on, star_off.
    Strings stars(int id) {
        GameObject* s = anyCell(id)->findChild("Stars");
        Strings out;
        for (const char* n : {"FirstStar", "SecondStar", "ThirdStar"})
            out.push_back(s->findChild(n)->getComponent<ui::Image>()->sprite());
        return out;
    }
    // The copied shape is the first child of the cell's Content and carries the shape's own name,
    // which the tests compare with the letter names.
    GameObject* thumbnail(int id) { return anyCell(id)->findChild("Content")->child(0); }
    // Strokes are found by tag below Paths. Their names have the form Path-from-to, and those two
    // numbers are what a stored stroke colour is filed under.
    std::vector<GameObject*> strokes(int id) {
        return CommonUtil::FindChildrenByTag(thumbnail(id)->findChild("Paths"), "Path");
    }
    std::string text(const std::string& name) { return component<ui::Text>(name)->text(); }
    lumora::ScrollSlider* slider() { return lumora::ScrollSlider::instance.get(); }
    // Counts children whether active or not: the third page gives its 6 cells while they are still
    // switched off. The group must exist, since the result of `find` is used unchecked.
    int cellsIn(const std::string& group) { return find(group)->childCount(); }

    // Traced with the given stars; the next shape unlocked, as the tracing screen leaves it.
    void traced(int id, Stars stars) {
        // The store is written directly, so this has to run before the grid is built, from the
        // `progress` callback of `open`. For the last letter, id 29, it also unlocks id 30, which
        // has no cell.
        DataManager::SaveShapeStars(engine(), id, stars);
        DataManager::SaveShapeLockedStatus(engine(), id + 1, false);
    }
};

const Strings kNoStars{"star_off", "star_off", "star_off"};

}  // namespace

TEST(ShapesTable, AFreshLetterAlbumHasThreePagesOnlyTheFirstCellOpenAndOpensOnTheFirstPage) {
    Album a;
    ASSERT_TRUE(a.boot("PilihHuruf"));
    // `open` would run past the loading state, so this test boots by itself and splits the same
    // three frames into one and two, to look at the screen in between.
    a.frames(1);
    EXPECT_TRUE(a.find("loading")) << "shown until the grid is built";
    EXPECT_FALSE(a.find("Group-01"));
    a.frames(2);

    // Thirty letters at twelve to a page make 12 + 12 + 6 cells, and three possible stars for each
    // letter make the total of 90 checked below.
    EXPECT_EQ(a.cellsIn("Group-01"), 12);
    EXPECT_EQ(a.cellsIn("Group-02"), 12);
    EXPECT_EQ(a.cellsIn("Group-03"), 6);
    EXPECT_TRUE(a.find("Pointer-03"));
    EXPECT_FALSE(a.find("Pointer-04"));
    EXPECT_EQ(a.slider()->currentGroupIndex, 0);
    EXPECT_EQ(a.text("currentGroupText"), "1/3");
    EXPECT_EQ(a.text("collectedStarsText"), "0/90");
    EXPECT_TRUE(a.logged("New shapes have been created"));
    EXPECT_FALSE(a.find("loading"));

    EXPECT_TRUE(a.isOpen(0));
    EXPECT_EQ(a.stars(0), kNoStars);
    // `locked` goes through `anyCell`, so this covers the cells of the third page too, although
    // they are switched off here.
    for (int id = 1; id < 30; ++id) EXPECT_TRUE(a.locked(id)) << id;
    for (int id = 0; id < 30; ++id) {
        GameObject* c = a.anyCell(id);
        ASSERT_TRUE(c) << id;
        EXPECT_EQ(c->getComponent<lumora::TableShape>()->ID, id);
        EXPECT_EQ(a.thumbnail(id)->name(),
                  lumora::Root::letterNames()[static_cast<std::size_t>(id)]);
    }
    // The cells of the third page are switched off until it is a neighbour.
    EXPECT_FALSE(a.cell(24));
    EXPECT_TRUE(a.cell(12));
}

// A thumbnail is built from the same shape that is traced on the play screen, so whatever moves or
// guides there has to be off here: the shape's own component, its animators, the hand, the
// collider and the start marks of the strokes.
TEST(ShapesTable, ThumbnailsAreFrozenCopiesOfTheirShapes) {
    Album a;
    a.open("PilihHuruf");
    GameObject* t = a.thumbnail(0);
    EXPECT_FALSE(t->getComponent<lumora::Shape>()->enabled());
    // The argument true includes inactive children. An animator on a hidden part would otherwise
    // be missed here and could start to move once that part is shown.
    for (engine::Animator* anim : t->getComponentsInChildren<engine::Animator>(true))
        EXPECT_FALSE(anim->enabled()) << anim->gameObject().name();
    EXPECT_FALSE(t->findChild("TracingHand")->activeSelf());
    EXPECT_FALSE(t->findChild("Collider")->activeSelf());
    for (GameObject* s : a.strokes(0)) EXPECT_FALSE(s->findChild("Start")->activeSelf());
    // A second look after one second catches a hand that is shown by a delayed call rather than at
    // the start.
    a.wait(1);
    EXPECT_FALSE(t->findChild("TracingHand")->activeSelf()) << "no hint hand comes later either";
    // It fits its cell.
    const engine::Rect cell = ui::rectOf(a.cell(0))->worldRect();
    const engine::Rect shape = ui::rectOf(t)->worldRect();
    EXPECT_GE(shape.x, cell.x);
    EXPECT_LE(shape.x + shape.width, cell.x + cell.width);
    EXPECT_GE(shape.y, cell.y);
    EXPECT_LE(shape.y + shape.height, cell.y + cell.height);
}

// Eleven numbers fit on one page, and three stars each give 33. With a single page, everything
// that serves paging has to be gone, not merely unusable.
TEST(ShapesTable, TheNumberAlbumIsOnePageOfElevenWithNoWayToAnotherPage) {
    Album a;
    a.open("PilihAngka");
    EXPECT_EQ(a.cellsIn("Group-01"), 11);
    EXPECT_FALSE(a.find("Group-02"));
    EXPECT_EQ(a.text("collectedStarsText"), "0/33");
    // One page: no dots, no page label, no page buttons.
    for (const char* gone :
         {"nextButton", "previousButton", "currentGroupText", "PagePanel", "DotsPanel", "Pointer"})
        EXPECT_FALSE(a.find(gone)) << gone;
    EXPECT_EQ(a.thumbnail(10)->name(), "A'ASHARA");
    // Its last row of five stands in the middle, under the row of six.
    auto centreX = [&](int from, int to) {
        // Averages the screen centres of the cells `from` to `to`, both included, which is the
        // middle of a row whose cells are evenly spaced.
        float sum = 0;
        for (int id = from; id <= to; ++id) sum += ui::rectOf(a.cell(id))->screenCenter().x;
        return sum / static_cast<float>(to - from + 1);
    };
    const float rows =
        a.engine().find("Group-01")->getComponent<ui::GridLayoutGroup>()->constraintCount();
    // The ranges 0 to 5 and 6 to 10 below are rows only while the grid has six columns. With
    // another count the averages would mix rows and mean nothing, so the test stops here.
    ASSERT_EQ(rows, 6);
    EXPECT_NEAR(centreX(6, 10), centreX(0, 5), 1);
    // Compared with the page as well, because two rows could agree with each other and still both
    // stand off centre.
    EXPECT_NEAR(centreX(6, 10), ui::rectOf(a.find("Group-01"))->screenCenter().x, 1);
}

TEST(ShapesTable, TheLetterAlbumOfThreePagesKeepsItsDotsLabelAndPageButtons) {
    Album a;
    a.open("PilihHuruf");
    for (const char* shown : {"nextButton", "previousButton", "currentGroupText", "DotsPanel"})
        EXPECT_TRUE(a.find(shown)) << shown;
    EXPECT_EQ(a.text("currentGroupText"), "1/3");
}

// The next cell to trace carries a frame that breathes a few times, then rests; it moves on
// as shapes are traced.
TEST(ShapesTable, TheNextShapeToTraceIsFramedAndTheFrameBreathes) {
    struct Case {
        int traced;  // shapes 0 to traced - 1 traced
        int next;
    };
    // The framed cell is the first one not yet traced: with shapes 0 to 13 traced it is 14, on the
    // second page. With all thirty traced there is none, written as -1, which matches no id in the
    // loop below.
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{14, 14}, Case{30, -1}}) {
        SCOPED_TRACE(c.traced);
        Album a;
        a.open("PilihHuruf", [&](Album& al) {
            for (int id = 0; id < c.traced; ++id) al.traced(id, Stars::TWO);
        });
        // All thirty cells are checked, so a frame left behind on an earlier cell, or a second
        // frame on another page, fails too.
        for (int id = 0; id < 30; ++id) {
            GameObject* frame = a.anyCell(id)->findChild("Next");
            ASSERT_NE(frame, nullptr);
            EXPECT_EQ(frame->activeSelf(), id == c.next) << id;
        }
        if (c.next < 0) continue;
        GameObject* frame = a.anyCell(c.next)->findChild("Next");
        std::set<float> sizes;
        for (int f = 0; f < 90; ++f) {
            a.frames(1);
            // The scale is kept in rounded thousandths, so tiny float differences do not count as
            // separate sizes. A scale of 1.06 becomes 1060, the upper limit below, and more than
            // ten different values in 90 frames rule out a frame that merely jumps between two
            // sizes.
            sizes.insert(std::round(frame->transform().localScale().x * 1000));
        }
        EXPECT_GT(sizes.size(), 10u) << "it pulses";
        EXPECT_LE(*sizes.rbegin(), 1060) << "gently";
        // Then it rests, framed still, and the album can sleep.
        a.wait(9);
        // The scale has to come back to exactly 1, not just near it, and the frame stays visible:
        // the movement ends, not the hint.
        EXPECT_EQ(frame->transform().localScale(), (engine::Vec3{1, 1, 1}));
        EXPECT_TRUE(frame->activeInHierarchy());
    }
}
TEST(ShapesTable, AfterShapesZeroToThirteenTheAlbumOpensOnThePageOfShapeFourteen) {
    Album a;
    a.open("PilihHuruf", [](Album& al) {
        // Fourteen shapes at three stars make the 42 below, and the last call unlocks shape 14.
        // With twelve cells to a page, 14 lies on the second page, which is group index 1 and
        // reads 2/3.
        for (int id = 0; id <= 13; ++id) al.traced(id, Stars::THREE);
    });
    EXPECT_EQ(a.slider()->currentGroupIndex, 1);
    EXPECT_EQ(a.text("currentGroupText"), "2/3");
    EXPECT_EQ(ShapesManager::instance->lastSelectedGroup, 1);
    EXPECT_EQ(a.text("collectedStarsText"), "42/90");
    for (int id = 0; id <= 14; ++id) EXPECT_TRUE(a.isOpen(id)) << id;
    for (int id = 15; id < 30; ++id) EXPECT_TRUE(a.locked(id)) << id;
    EXPECT_EQ(a.stars(14), kNoStars);
    // Shown without a glide: the second page is in the view at once.
    const engine::Rect view = ui::rectOf(a.find("ScrollSlider"))->worldRect();
    const engine::Vec2 centre = ui::rectOf(a.find("Group-02"))->screenCenter();
    // `open` has run just three frames, too few for a glide from the first page to end, so a
    // centred second page shows that it was placed there directly.
    EXPECT_NEAR(centre.x, view.x + view.width / 2, 5);
}

TEST(ShapesTable, StarsShowAndCountOnlyWhatTheStoreHolds) {
    Album a;
    a.open("PilihHuruf", [](Album& al) {
        al.traced(0, Stars::ONE);
        al.traced(1, Stars::THREE);
        al.traced(2, Stars::TWO);
        // The 9 is written past the `SaveShapeStars` call, straight under the key of shape 20. The
        // total must stay at 1 + 3 + 2 = 6, so a value outside the star range adds nothing.
        al.prefs().setInt(DataManager::GetStarsStrKey(al.engine(), 20), 9);  // not a star count
    });
    EXPECT_EQ(a.text("collectedStarsText"), "6/90");
    EXPECT_EQ(a.stars(0), (Strings{"star_on", "star_off", "star_off"}));
    EXPECT_EQ(a.stars(1), (Strings{"star_on", "star_on", "star_on"}));
    EXPECT_EQ(a.stars(2), (Strings{"star_on", "star_on", "star_off"}));
    EXPECT_EQ(a.stars(3), kNoStars);
    // Tracing shape 2 unlocked shape 3, which is open without stars of its own, and nothing has
    // unlocked shape 4. The catalogue in `ShapesManager` must agree with what the cells show, as
    // the last checks confirm.
    EXPECT_TRUE(a.isOpen(3));
    EXPECT_TRUE(a.locked(4));
    EXPECT_EQ(ShapesManager::instance->shapes[1].starsNumber, Stars::THREE);
    EXPECT_FALSE(ShapesManager::instance->shapes[3].isLocked);
    EXPECT_TRUE(ShapesManager::instance->shapes[4].isLocked);
}

TEST(ShapesTable, ATracedStrokeShowsFullInItsColourWithItsMarkersHidden) {
    testing_support::TempDir dir;
    const std::string file = dir.file("prefs.db");
    std::string red, other;
    {
        // The first album serves to learn the stroke names of shape 2 and to leave that shape
        // unlocked in the file. The colour has to be in the store before a grid is built, so it
        // takes a second album to show it.
        Album a(file);
        a.open("PilihHuruf", [&](Album& al) {
            al.traced(0, Stars::TWO);
            al.traced(1, Stars::ONE);
        });
        const auto strokes = a.strokes(2);
        ASSERT_GE(strokes.size(), 2u);
        red = strokes[0]->name();
        other = strokes[1]->name();
    }
    // Built again with a red first stroke of shape 2 stored.
    Album b(file);
    b.open("PilihHuruf", [&](Album& al) {
        int from = 0, to = 0;
        // The two numbers in the stroke's name are the `from` and `to` of the stored colour. Shape
        // 2 has no stars, so the colour alone must be enough to show the stroke as traced.
        ASSERT_EQ(std::sscanf(red.c_str(), "Path-%d-%d", &from, &to), 2);
        DataManager::SaveShapePathColor(al.engine(), 2, from, to, {1, 0, 0, 1});
    });
    for (GameObject* s : b.strokes(2)) {
        SCOPED_TRACE(s->name());
        // The fill and the number markers are found by tag, and the check for empty markers below
        // keeps the loops over them from passing without having looked at anything.
        auto* fill = CommonUtil::FindChildByTag(s, "Fill")->getComponent<ui::Image>();
        const auto markers = CommonUtil::FindChildrenByTag(s->findChild("Numbers"), "Number");
        ASSERT_FALSE(markers.empty());
        if (s->name() == red) {
            EXPECT_FLOAT_EQ(fill->fillAmount(), 1);
            EXPECT_EQ(fill->color(), (engine::Color{1, 0, 0, 1}));
            for (GameObject* m : markers) EXPECT_FALSE(m->activeSelf());
        } else {
            EXPECT_FLOAT_EQ(fill->fillAmount(), 0) << "the template's look";
            for (GameObject* m : markers) EXPECT_TRUE(m->activeSelf());
        }
    }
    // With two different names, the loop above has met an untraced stroke besides the red one, so
    // both of its branches were tested.
    EXPECT_NE(red, other);
}

TEST(ShapesTable, ATapOnALockedCellDoesNothingATapOnAnOpenOneOpensItsShape) {
    Album a;
    a.open("PilihHuruf", [](Album& al) { al.traced(0, Stars::ONE); });
    // The selected id is static and outlives an album, so a value from an earlier test could still
    // be there. It is set to a known one before the taps.
    ShapesManager::Shape::selectedShapeID = 0;
    // Drops the sounds of the opening, such as the prompt, so that the list below holds what the
    // tap alone caused.
    a.clearRecord();
    GameObject* lock = a.cell(5)->findChild("Lock");
    const engine::Vec3 rest = lock->transform().localPosition();
    ASSERT_TRUE(a.tapObject("Shape-5"));
    a.frames(3);
    EXPECT_EQ(a.sceneName(), "PilihHuruf");
    EXPECT_EQ(ShapesManager::Shape::selectedShapeID, 0);
    // A locked cell says so: a soft "locked" and its lock shakes, then rests where it was.
    EXPECT_EQ(a.sounds(), Strings{"locked"});
    EXPECT_EQ(lock->getComponent<engine::Animator>()->currentState(), "Shake");
    // Keeps the largest sideways distance from the rest position over 30 frames. A single reading
    // could fall on a moment when the shaking lock passes through its middle.
    float furthest = 0;
    for (int f = 0; f < 30; ++f) {
        a.frames(1);
        furthest = std::max(furthest, std::fabs(lock->transform().localPosition().x - rest.x));
    }
    EXPECT_GT(furthest, 4);
    EXPECT_LT(furthest, 16) << "a small shake";
    EXPECT_EQ(lock->getComponent<engine::Animator>()->currentState(), "Still");
    EXPECT_EQ(lock->transform().localPosition(), rest);

    ASSERT_TRUE(a.tapObject("Shape-1"));
    // The id is already set when the tap returns, before the frames that follow, because the
    // tracing screen needs it when it starts.
    EXPECT_EQ(ShapesManager::Shape::selectedShapeID, 1);
    a.frames(2);
    EXPECT_EQ(a.sceneName(), "MenulisHuruf") << "at once, without a fade";
    EXPECT_TRUE(ShapesManager::instance) << "the catalogue goes on to the tracing screen";
}

TEST(ShapesTable, TheSecondTapOfADoubleTapOnACellDoesNotReachTheTracingScreen) {
    // On a 20:9 phone the first cell lies over a pencil of the tracing screen, the sixth over
    // its speaker.
    struct Case {
        int id;
        const char* below;
    };
    for (const Case& c : {Case{0, "Pencil1"}, Case{5, "SpeechClickEventButton"}}) {
        SCOPED_TRACE(c.id);
        Album a;
        tracing_screen::defineClips(a.engine());
        a.engine().setScreenSize({2340, 1080});
        a.open("PilihHuruf", [](Album& al) {
            // Shapes 0 to 4 traced leave shape 5 unlocked, so both cells of the cases can be
            // opened.
            for (int id = 0; id < 5; ++id) al.traced(id, Stars::ONE);
        });
        // The point is taken before the first tap, since the cell is gone once the tracing screen
        // has replaced the album. Both taps must land on the same pixel.
        const engine::Vec2 p = a.centreOf("Shape-" + std::to_string(c.id));
        a.tap(p);
        ASSERT_EQ(a.sceneName(), "MenulisHuruf") << "at once, without a fade";
        bool over = false;
        // The object hit may be a part of the button, so the search climbs through its parents.
        // Without this check the test would pass for no reason if the tracing screen's layout
        // moved and nothing lay under the finger.
        for (GameObject* g = a.engine().service<ui::EventSystem>().objectUnder(p); g;
             g = g->parent())
            over = over || g->name() == c.below;
        ASSERT_TRUE(over) << "the second tap would land on " << c.below;
        a.frames(2);  // the screen starts and says the shape's name
        // The name said at the start of the screen is cleared away, so any sound found at the end
        // comes from the second tap, which follows 0.12 seconds later.
        a.clearRecord();
        a.wait(0.12);
        a.tap(p);
        a.frames(3);
        const lumora::GameManager* gm = lumora::GameManager::instance.get();
        ASSERT_TRUE(gm && gm->currentPencil);
        // A tap that got through to Pencil1 would have made that the current pencil, and one on
        // the speaker would show up in the sounds checked next.
        EXPECT_EQ(gm->currentPencil->gameObject().name(), "Pencil0") << "the child's pencil";
        EXPECT_TRUE(a.sounds().empty()) << "no button sounded, no name said again";
    }
}

TEST(ShapesTable, APressThatWobblesLikeASmallFingerStillOpensTheCell) {
    struct Case {
        engine::Vec2 screen;
        engine::Vec2 wobble;  // window pixels between press and lift
    };
    // Measured in units of a 1280 by 720 screen, these wobbles are of similar size: (6, 5) is
    // about 7.8 long, and (8, -8) is 11.3 pixels on the larger screen, which at a scale of 1.5 is
    // about 7.5.
    for (const Case& c :
         {Case{{1280, 720}, {6, 5}}, Case{{2340, 1080}, {7, 0}}, Case{{2340, 1080}, {8, -8}}}) {
        SCOPED_TRACE(std::to_string(c.screen.x) + " by " + std::to_string(c.wobble.x));
        Album a;
        a.engine().setScreenSize(c.screen);
        a.open("PilihHuruf", [](Album& al) { al.traced(0, Stars::ONE); });
        ShapesManager::Shape::selectedShapeID = 0;
        const engine::Vec2 p = a.centreOf("Shape-1");
        a.press(p);
        a.frames(1);
        // The finger moves in two steps with a frame after each, so the scroll area sees real
        // movement during the press. It must not take this for a swipe, or the cell would lose its
        // tap.
        a.move(p + c.wobble * 0.5f);
        a.frames(1);
        a.move(p + c.wobble);
        a.frames(1);
        a.release();
        a.frames(2);
        EXPECT_EQ(ShapesManager::Shape::selectedShapeID, 1);
        EXPECT_EQ(a.sceneName(), "MenulisHuruf");
    }
}

TEST(ShapesTable, ATracedCellCarriesAPencilBadgeFilledOnceWrittenWithThoseStarsBesideIt) {
    Album a;
    a.open("PilihHuruf", [](Album& al) {
        al.traced(0, Stars::THREE);
        al.traced(1, Stars::ONE);
        al.traced(2, Stars::TWO);
        // Writing stars are stored apart from traced ones. Shape 0 has three traced and two
        // written, shape 1 one traced and three written, so a mix-up of the two would show in
        // either cell.
        DataManager::SaveShapeWriteStars(al.engine(), 0, Stars::TWO);
        DataManager::SaveShapeWriteStars(al.engine(), 1, Stars::THREE);
        // Written stars without traced ones (a store from elsewhere): no badge to show them.
        DataManager::SaveShapeWriteStars(al.engine(), 5, Stars::THREE);
    });
    auto badge = [&](int id) { return a.anyCell(id)->findChild("WriteBadge"); };
    auto written = [&](int id) { return a.anyCell(id)->findChild("WriteStars"); };
    auto writeStars = [&](int id) {
        Strings out;
        for (const char* n : {"WriteStar1", "WriteStar2", "WriteStar3"})
            out.push_back(written(id)->findChild(n)->getComponent<ui::Image>()->sprite());
        return out;
    };
    auto badgeSprite = [&](int id) {
        return badge(id)->findChild("Badge")->getComponent<ui::Image>()->sprite();
    };
    EXPECT_TRUE(badge(0)->activeSelf());
    EXPECT_EQ(badgeSprite(0), "write_badge_on");
    EXPECT_TRUE(written(0)->activeSelf());
    EXPECT_EQ(writeStars(0), (Strings{"star_on", "star_on", "star_off"}));
    EXPECT_EQ(writeStars(1), (Strings{"star_on", "star_on", "star_on"}));
    EXPECT_TRUE(badge(2)->activeSelf()) << "traced, not yet written";
    EXPECT_EQ(badgeSprite(2), "write_badge");
    EXPECT_FALSE(written(2)->activeSelf());
    EXPECT_FALSE(badge(3)->activeSelf()) << "open but not traced";
    EXPECT_FALSE(badge(5)->activeSelf()) << "locked";
    EXPECT_FALSE(written(5)->activeSelf());
    // The sum is 3 + 1 + 2 from tracing. The 2 + 3 written stars, and the 3 stored for locked
    // shape 5, stay out of it.
    EXPECT_EQ(a.text("collectedStarsText"), "6/90") << "the traced stars only";
    // A small picture with a tap area for a finger, as large as a cell's own: the page may
    // draw both a little smaller.
    const engine::Rect r = ui::rectOf(badge(0))->worldRect();
    const engine::Rect picture = ui::rectOf(badge(0)->findChild("Badge"))->worldRect();
    // `sizeDelta` is the size in the layout, before the page scales the cell, so the limit of 96
    // holds whatever the page does. The ratio below compares two world sizes that are scaled
    // alike.
    EXPECT_GE(ui::rectOf(badge(0))->sizeDelta().x, 96);
    EXPECT_GE(ui::rectOf(badge(0))->sizeDelta().y, 96);
    EXPECT_GT(r.width, 1.5f * picture.width);
}

TEST(ShapesTable, ThePencilBadgeOpensWritingFromMemoryWithTheCatalogue) {
    Album a;
    if (!a.engine().scenes().has("MenulisSendiri"))
        a.engine().scenes().define("MenulisSendiri",
                                   [](engine::Engine& en) { layouts::addPersistentObjects(en); });
    a.open("PilihHuruf", [](Album& al) {
        al.traced(0, Stars::ONE);
        al.traced(1, Stars::TWO);
    });
    ShapesManager::Shape::selectedShapeID = 0;
    GameObject* second = a.anyCell(1)->findChild("WriteBadge");
    ASSERT_TRUE(second->activeInHierarchy());
    // The badge belongs to the cell, which opens tracing on a tap. Reaching MenulisSendiri and not
    // MenulisHuruf shows that the badge took the tap for itself, and the selected id that it
    // passed on its own shape.
    a.tap(ui::rectOf(second)->worldRect().center());
    EXPECT_EQ(ShapesManager::Shape::selectedShapeID, 1);
    a.frames(2);
    EXPECT_EQ(a.sceneName(), "MenulisSendiri");
    EXPECT_TRUE(ShapesManager::instance) << "the catalogue goes on to the writing screen";
}

TEST(ShapesTable, ThePageDotsAndButtonsPageThroughTheAlbum) {
    Album a;
    a.open("PilihHuruf");
    // Each step is followed by a second of waiting, so that the glide has ended and the
    // neighbouring pages are switched on or off before the next check or tap.
    ASSERT_TRUE(a.tapObject("Pointer-03"));
    a.wait(1);
    EXPECT_EQ(a.text("currentGroupText"), "3/3");
    EXPECT_EQ(ShapesManager::instance->lastSelectedGroup, 2);
    EXPECT_TRUE(a.cell(29));
    EXPECT_FALSE(a.cell(0)) << "the first page is no neighbour of the third";
    ASSERT_TRUE(a.tapObject("previousButton"));
    a.wait(1);
    EXPECT_EQ(a.text("currentGroupText"), "2/3");
    // The right arrow key pages forward as the next button does, here from the second page to the
    // third.
    a.key(engine::Key::Right);
    a.wait(1);
    EXPECT_EQ(a.text("currentGroupText"), "3/3");
    ASSERT_TRUE(a.tapObject("nextButton"));  // not usable on the last page
    EXPECT_EQ(a.text("currentGroupText"), "3/3");
}

TEST(ShapesTable, AFastSwipePastEitherEndGoesRoundToTheOtherEnd) {
    Album a;
    a.open("PilihHuruf");
    // A quick finger across the pages, 600 px in four frames, then lifted.
    auto swipe = [&](float from, float to) {
        const float y = a.centreOf("ScrollSlider").y;
        a.press({from, y});
        a.frames(1);
        for (int i = 1; i <= 4; ++i) {
            a.move({from + (to - from) * static_cast<float>(i) / 4, y});
            a.frames(1);
        }
        a.release();
        a.frames(1);
        a.wait(1);
    };
    swipe(300, 900);  // to the right on the first page: the one before it is the last
    EXPECT_EQ(a.text("currentGroupText"), "3/3");
    EXPECT_TRUE(a.cell(29));
    swipe(900, 300);  // to the left on the last page: round to the first
    EXPECT_EQ(a.text("currentGroupText"), "1/3");
    EXPECT_TRUE(a.cell(0));
    // The same swipe to the left as before now starts on the first page and has to move by a
    // single page, so going round is limited to the ends.
    swipe(900, 300);  // and on, between two pages, as before
    EXPECT_EQ(a.text("currentGroupText"), "2/3");
}

TEST(ShapesTable, LettersAndNumbersKeepTheirOwnProgress) {
    testing_support::TempDir dir;
    const std::string file = dir.file("prefs.db");
    {
        // Each album lives in its own block and is gone before the next one opens the same file.
        Album a(file);
        a.open("PilihHuruf", [](Album& al) { al.traced(0, Stars::THREE); });
        EXPECT_EQ(a.text("collectedStarsText"), "3/90");
    }
    {
        Album b(file);
        b.open("PilihAngka", [](Album& al) { al.traced(4, Stars::TWO); });
        EXPECT_EQ(b.text("collectedStarsText"), "2/33");
        EXPECT_EQ(b.stars(0), kNoStars);
        // Tracing letter 0 unlocked letter 1, which must not open number 1. In the same way number
        // 5, unlocked here, must leave letter 5 locked in the last album.
        EXPECT_TRUE(b.locked(1));
        EXPECT_TRUE(b.isOpen(5));
    }
    Album c(file);
    c.open("PilihHuruf");
    EXPECT_EQ(c.text("collectedStarsText"), "3/90");
    EXPECT_TRUE(c.isOpen(1));
    EXPECT_TRUE(c.locked(5));
}

TEST(ShapesTable, TheBackKeyLeavesOnceTheAlbumShowsNotWhileItIsBuilt) {
    Album a;
    ASSERT_TRUE(a.boot("PilihHuruf"));
    // Pressed before the first frame, when the grid is not there yet. The key has to be dropped
    // and not kept for later, which the catalogue still being there after the build would
    // otherwise contradict.
    a.key(engine::Key::Back);  // meant for the screen before
    a.frames(1);
    EXPECT_TRUE(ShapesManager::instance);
    a.frames(2);
    ASSERT_FALSE(a.find("loading"));
    a.key(engine::Key::Back);
    a.frames(1);
    // Leaving has two stages: the catalogue goes within a frame of the key, while the scene
    // changes after the fade, which the 1.8 seconds cover.
    EXPECT_FALSE(ShapesManager::instance);
    a.wait(1.8);
    EXPECT_EQ(a.sceneName(), "PilihPermainan");
}

TEST(ShapesTable, AnEmptyCatalogueGivesNoCellsAndSaysSo) {
    Album a;
    ASSERT_TRUE(a.boot("PilihHuruf"));
    // Emptied between the boot and the first frame, so the build itself meets a catalogue without
    // shapes.
    ShapesManager::instance->shapes.clear();
    a.frames(3);
    EXPECT_EQ(a.text("collectedStarsText"), "0/0");
    EXPECT_TRUE(a.logged("There are no Shapes found"));
    EXPECT_TRUE(a.logged("No groups found"));
    EXPECT_FALSE(a.find("Group-01"));
    // With no groups there is no page to move to, and the key must pass without effect.
    a.key(engine::Key::Right);
    a.frames(2);
    EXPECT_EQ(a.sceneName(), "PilihHuruf");
}

TEST(ShapesTable, BackDropsTheCatalogueAtOnceAndTheNextAlbumBringsItsOwnKind) {
    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "back key" : "back button");
        Album a;
        a.open("PilihHuruf");
        a.clearRecord();
        if (byKey) {
            a.key(engine::Key::Back);
            // `key` needs a frame before its effect can be seen, whereas the checks below follow
            // directly on `tapObject` in the other branch.
            a.frames(1);
        } else {
            ASSERT_TRUE(a.tapObject("BackButton"));
        }
        EXPECT_FALSE(ShapesManager::instance);
        EXPECT_FALSE(lumora::Root::instance->shapeManager);
        EXPECT_EQ(a.sounds(), (Strings{"button", "music0"}));
        // The album still shows for the fade: its cells and keys do nothing now.
        a.tapObject("Shape-0");
        a.key(engine::Key::Back);
        a.frames(2);
        EXPECT_EQ(a.sceneName(), "PilihHuruf");
        EXPECT_EQ(a.sounds(), (Strings{"button", "music0"})) << "the key is heard once";
        a.wait(1.8);
        ASSERT_EQ(a.sceneName(), "PilihPermainan");
        EXPECT_EQ(a.scenesLoaded(), (Strings{"PilihPermainan"}));

        // Numbers after letters, then letters after numbers.
        ASSERT_TRUE(a.tapObject("Menulis2Button"));
        a.wait(1.8);
        ASSERT_EQ(a.sceneName(), "PilihAngka");
        a.frames(2);
        ASSERT_TRUE(ShapesManager::instance);
        EXPECT_EQ(ShapesManager::instance->shapes.size(), 11u);
        EXPECT_EQ(a.text("collectedStarsText"), "0/33");
        ASSERT_TRUE(a.tapObject("BackButton"));
        a.wait(1.8);
        ASSERT_TRUE(a.tapObject("Menulis1Button"));
        a.wait(1.8);
        ASSERT_EQ(a.sceneName(), "PilihHuruf");
        a.frames(2);
        EXPECT_EQ(ShapesManager::instance->shapes.size(), 30u);
        EXPECT_EQ(a.text("collectedStarsText"), "0/90");
    }
}

TEST(ShapesTable, ProgressComesBackOnTheNextLaunch) {
    testing_support::TempDir dir;
    const std::string file = dir.file("prefs.db");
    {
        Album a(file);
        a.open("PilihHuruf", [](Album& al) {
            al.traced(0, Stars::THREE);
            al.traced(1, Stars::ONE);
        });
    }
    // The first album has been destroyed, so the 3 + 1 stars and the unlocked shape 2 can come
    // from nowhere but the file.
    Album b(file);
    b.open("PilihHuruf");
    EXPECT_EQ(b.text("collectedStarsText"), "4/90");
    EXPECT_EQ(b.stars(0), (Strings{"star_on", "star_on", "star_on"}));
    EXPECT_TRUE(b.isOpen(2));
    EXPECT_TRUE(b.locked(3));
}

TEST(ShapesTable, EveryCellStaysInsideThePageAtEveryAspectAndAfterATurn) {
    struct Case {
        engine::Vec2 built, turned;
        int columns;
    };
    // The column count follows the screen on which the grid is built: six on the wide ones and
    // four at 1024 by 768. Twelve cells then make two rows of six or three rows of four.
    for (const Case& c : {Case{{1280, 720}, {1024, 768}, 6}, Case{{1024, 768}, {1280, 720}, 4},
                          Case{{2340, 1080}, {1024, 768}, 6}}) {
        SCOPED_TRACE(std::to_string(c.built.x) + " then " + std::to_string(c.turned.x));
        Album a;
        a.engine().setScreenSize(c.built);
        a.open("PilihHuruf");
        EXPECT_EQ(a.component<ui::GridLayoutGroup>("Group-01")->constraintCount(), c.columns);
        // The album is not opened again for the turned size, so the grid made for one aspect has
        // to fit into the other. The three frames give the layout time to settle.
        for (engine::Vec2 size : {c.built, c.turned}) {
            a.engine().setScreenSize(size);
            a.frames(3);
            const engine::Rect page = ui::rectOf(a.find("ScrollSlider"))->worldRect();
            for (int id = 0; id < 12; ++id) {
                SCOPED_TRACE(id);
                const engine::Rect r = ui::rectOf(a.cell(id))->worldRect();
                EXPECT_GE(r.x, page.x - 1);
                EXPECT_LE(r.x + r.width, page.x + page.width + 1);
                EXPECT_GE(r.y, page.y - 1);
                EXPECT_LE(r.y + r.height, page.y + page.height + 1);
                // The smaller ratio counts: 1024 by 768 gives min(0.8, 1.07) = 0.8, so a cell must
                // be at least 76.8 pixels wide, while 2340 by 1080 gives 1.5 and 144 pixels.
                const float scale = std::min(size.x / 1280, size.y / 720);  // pixels per unit
                EXPECT_GE(r.width, 96 * scale) << "big enough for a finger";
            }
        }
    }
}

TEST(ShapesTable, EachAlbumAsksInTheChildsLanguageAndSaysSoOnItsTitle) {
    struct Case {
        const char* scene;
        int bahasa;
        const char* prompt;
        const char* title;
    };
    for (const Case& c : {Case{"PilihHuruf", 1, "pilih huruf", "Pilih Huruf"},
                          Case{"PilihHuruf", 2, "pilih huruf2", "Choose a Letter"},
                          Case{"PilihAngka", 1, "pilih angka", "Pilih Angka"},
                          Case{"PilihAngka", 2, "pilih angka2", "Choose a Number"}}) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.prompt);
        Album a;
        // The language must be chosen before the album starts, and `Root` exists only after a
        // boot. A bare scene with the persistent objects brings `Root` first, and the album is
        // then loaded with the language already set.
        a.engine().scenes().define("Before",
                                   [](engine::Engine& en) { layouts::addPersistentObjects(en); });
        ASSERT_TRUE(a.boot("Before"));
        lumora::Root::instance->noBahasa = c.bahasa;
        a.engine().loadScene(c.scene);
        a.frames(4);
        ASSERT_EQ(a.sceneName(), c.scene);
        const Strings played = a.sounds();
        // The prompt is searched for in the whole list, since other sounds may have been played
        // during the change of scene.
        EXPECT_NE(std::find(played.begin(), played.end(), c.prompt), played.end());
        EXPECT_EQ(a.text("Title"), c.title);
    }
}
