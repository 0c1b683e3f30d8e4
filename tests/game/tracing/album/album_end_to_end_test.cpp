// From the hub to an album, a shape traced on the real tracing screen, back to the album, and
// a new launch on the same store, as a child would go; for the letters and for the numbers.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/recorder.h"
#include "engine/prefs/preferences.h"
#include "engine/ui/ui.h"
#include "game/core/root.h"
#include "game/tracing/play/game_manager.h"
#include "game/tracing/progress/common_util.h"
#include "game/tracing/progress/shapes_manager.h"
#include "layouts/common/assets.h"
#include "tests/game/tracing/play/tracing_screen_support.h"
#include "tests/support/scene_driver.h"

using engine::GameObject;
using engine::Vec2;
using lumora::CommonUtil;
using Strings = std::vector<std::string>;
namespace ui = engine::ui;

namespace {

// The kinds differ only in names and counts, so one walk through the game serves both. Three stars
// an entry makes 90 for 30 letters and 33 for 11 numbers.
struct Road {
    const char* hubButton;  // on the hub
    const char* album;
    const char* tracing;
    const char* prefix;  // the shape files
    int stars;           // of a fresh album: three times the entries
};
const Road kRoads[] = {
    {"Menulis1Button", "PilihHuruf", "MenulisHuruf", "huruf_", 90},
    {"Menulis2Button", "PilihAngka", "MenulisAngka", "angka_", 33},
};

// Stands for one launch of the game. Two of these built on the same preferences path, one after
// the other, make a first visit and a return.
class Child : public testing_support::SceneDriver {
  public:
    // The clips are defined in the constructor, so they are there before a test boots its first
    // scene.
    explicit Child(const std::string& prefs) : SceneDriver(true, prefs) {
        tracing_screen::defineClips(engine());
    }
    // A missing text comes back as a marker with its name, so the failed comparison tells which
    // object was not there instead of crashing on a null.
    std::string text(const std::string& name) {
        auto* t = component<ui::Text>(name);
        return t ? t->text() : "<no text " + name + ">";
    }
    // Null when the album has no cell for the id; the tests of missing shape files count on that.
    // `locked` and `stars` use the result unchecked, so a cell that may be absent has to be
    // asserted first.
    GameObject* cell(int id) { return find("Shape-" + std::to_string(id)); }
    bool locked(int id) { return cell(id)->findChild("Lock")->activeSelf(); }
    // The sprites come in the order first, second, third, so a result of one star reads star_on,
    // star_off, star_off.
    Strings stars(int id) {
        Strings out;
        for (const char* n : {"FirstStar", "SecondStar", "ThirdStar"})
            out.push_back(
                cell(id)->findChild("Stars")->findChild(n)->getComponent<ui::Image>()->sprite());
        return out;
    }
    // The fill colours and amounts of a cell's thumbnail strokes.
    std::vector<std::pair<engine::Color, float>> fills(int id) {
        std::vector<std::pair<engine::Color, float>> out;
        // The thumbnail is the first child of Content, whatever its name: the object is named
        // after the shape, TA for one, so it cannot be looked up by a fixed name.
        GameObject* thumb = cell(id)->findChild("Content")->child(0);
        GameObject* paths = thumb ? thumb->findChild("Paths") : nullptr;
        if (!paths) {
            // Marks the test as failed but still returns an empty list, so the caller must check
            // for emptiness before it takes the comparison of two lists as proof.
            ADD_FAILURE() << "cell " << id << " has no thumbnail strokes";
            return out;
        }
        for (GameObject* s : CommonUtil::FindChildrenByTag(paths, "Path")) {
            auto* f = CommonUtil::FindChildByTag(s, "Fill")->getComponent<ui::Image>();
            out.emplace_back(f->color(), f->fillAmount());
        }
        return out;
    }

    // Traces the shape on the tracing screen stroke by stroke along its centre line, quickly.
    void traceShape(const Road& road) {
        // Only valid once the tracing scene is up, hence the check of both the manager and its
        // shape. A fatal assertion leaves just this method; the calling test goes on.
        lumora::GameManager* gm = lumora::GameManager::instance.get();
        ASSERT_TRUE(gm && gm->shape);
        const auto defs = lumora::ShapeDefinition::LoadAll(tracing_screen::kShapeDir, road.prefix,
                                                           engine().log());
        // The selected id picks the definition, so the strokes drawn belong to the shape the game
        // has open now, whether it came from an album cell or from the next button.
        const auto& def =
            defs.at(static_cast<std::size_t>(lumora::ShapesManager::Shape::selectedShapeID));
        GameObject* root = &gm->shape->gameObject();
        // Stroke points are measured from the corner of the shape's box, while the shape's
        // transform has its origin in the middle. Taking off half the box size brings the box's
        // middle to (0, 0) before the transform places it on the screen.
        auto onScreen = [&](Vec2 box) {
            const float half = lumora::ShapeDefinition::kBoxSize / 2;
            return root->transform().transformPoint(box - Vec2{half, half});
        };
        for (const auto& s : def.strokes) {
            // Each press, move and release gets a frame of its own, so the game handles every
            // point in turn rather than only the last one.
            press(onScreen(s.Start()));
            frames(1);
            for (const Vec2& p : tracing_screen::centreLine(s)) {
                move(onScreen(p));
                frames(1);
            }
            release();
            frames(1);
        }
        ASSERT_TRUE(gm->shape->completed);
    }
};

}  // namespace

// Covers the whole round for both kinds: a fresh album, one traced shape, the album after it, then
// a second launch that must show the same.
TEST(AlbumEndToEnd, TraceTheFirstShapeComeBackAndFindItAgainOnTheNextLaunch) {
    testing_support::TempDir dir;
    const std::string prefs = dir.file("prefs.db");
    // The numbers go second, on the store the letters left: their album starts fresh.
    for (const Road& road : kRoads) {
        SCOPED_TRACE(road.album);
        std::vector<std::pair<engine::Color, float>> traced;
        {
            // The braces end the first launch before the second begins, so what the second one
            // shows has to come from the store and not from objects still in memory.
            Child c(prefs);
            ASSERT_TRUE(c.boot("PilihPermainan"));
            c.wait(1);
            ASSERT_TRUE(c.tapObject(road.hubButton));
            c.wait(2);
            ASSERT_EQ(c.sceneName(), road.album);
            EXPECT_EQ(c.text("collectedStarsText"), "0/" + std::to_string(road.stars));
            EXPECT_TRUE(c.locked(1));
            ASSERT_TRUE(c.tapObject("Shape-0"));
            c.frames(3);
            ASSERT_EQ(c.sceneName(), road.tracing);
            c.wait(0.5);
            c.traceShape(road);
            c.wait(3);  // the win dialog comes up
            ASSERT_TRUE(c.tapObject("WinAlbumButton"));
            c.frames(4);
            ASSERT_EQ(c.sceneName(), road.album);
            // The loading object must be gone by now, otherwise the cells read below could belong
            // to an album still being built.
            ASSERT_FALSE(c.find("loading"));
            EXPECT_NE(c.stars(0), (Strings{"star_off", "star_off", "star_off"}));
            EXPECT_EQ(c.stars(0)[0], "star_on");
            EXPECT_FALSE(c.locked(1)) << "the second cell is open";
            // One traced shape opens exactly the next cell, not the one after it.
            EXPECT_TRUE(c.locked(2));
            traced = c.fills(0);
            ASSERT_FALSE(traced.empty()) << "the traced shape's strokes, to compare";
            // A full fill alone would not show that the colour was kept. White is ruled out as
            // well, since an uncoloured stroke would pass the comparison between launches.
            for (const auto& [colour, amount] : traced) {
                EXPECT_FLOAT_EQ(amount, 1);
                EXPECT_NE(colour, (engine::Color{1, 1, 1, 1})) << "the pencil's colour";
            }
            EXPECT_EQ(lumora::ShapesManager::instance->shapes.size(), road.stars == 90 ? 30u : 11u);
        }
        // The next launch, on the same store.
        Child again(prefs);
        ASSERT_TRUE(again.boot("PilihPermainan"));
        again.wait(1);
        ASSERT_TRUE(again.tapObject(road.hubButton));
        again.wait(2);
        ASSERT_EQ(again.sceneName(), road.album);
        EXPECT_EQ(again.stars(0)[0], "star_on");
        EXPECT_FALSE(again.locked(1));
        EXPECT_TRUE(again.locked(2));
        // Compares colour and amount of every stroke in order, so a lost, swapped or rounded
        // colour in the store shows up here.
        EXPECT_EQ(again.fills(0), traced);
        EXPECT_NE(again.text("collectedStarsText"), "0/" + std::to_string(road.stars));
    }
}

namespace {

// The game's assets as they are, but for one shape file: `$LUMORA_ASSETS` points at a folder
// of links to them for as long as the object lives.
class AssetsWithout {
  public:
    explicit AssetsWithout(const std::string& missing) {
        namespace fs = std::filesystem;
        // Read before the variable is set below, so the links point at the real assets and not
        // back into this folder.
        const fs::path from = layouts::assetDir();
        for (const auto& entry : fs::directory_iterator(from))
            if (entry.path().filename() != "shapes")
                fs::create_symlink(entry.path(), dir_.path() / entry.path().filename());
        // The shapes folder is made anew and linked file by file. A link to the whole folder would
        // bring the left-out file back.
        fs::create_directories(dir_.path() / "shapes");
        for (const auto& entry : fs::directory_iterator(from / "shapes"))
            if (entry.path().filename() != missing)
                fs::create_symlink(entry.path(), dir_.path() / "shapes" / entry.path().filename());
        ::setenv("LUMORA_ASSETS", dir_.path().c_str(), 1);
    }
    ~AssetsWithout() { ::unsetenv("LUMORA_ASSETS"); }

  private:
    // Destroyed after the destructor's body, so the variable is already cleared when this member
    // goes.
    testing_support::TempDir dir_;
};

}  // namespace

// BA is id 1 and TA id 2. The ids must not close up over the gap, or TA would take over BA's
// stored stars and colours.
TEST(AlbumEndToEnd, AMissingShapeFileLeavesAGapAndEveryOtherShapeKeepsItsOwnProgress) {
    testing_support::TempDir dir;
    const std::string prefs = dir.file("prefs.db");
    {
        // Before the file went missing: alif opened BA, BA and TA were traced.
        engine::Recorder rec;
        engine::Log log(rec);
        auto store = engine::Preferences::open(prefs, log);
        store->setInt("Shape-huruf1-isLocked", 0);
        store->setInt("Shape-huruf1-Stars", 1);
        store->setInt("Shape-huruf2-Stars", 2);
    }
    // Made before the child and so destroyed after it: the variable holds through the whole
    // launch.
    const AssetsWithout noBa("huruf_02_ba.json");
    Child c(prefs);
    ASSERT_TRUE(c.boot("PilihPermainan"));
    c.wait(1);
    ASSERT_TRUE(c.tapObject("Menulis1Button"));
    c.wait(2);
    ASSERT_EQ(c.sceneName(), "PilihHuruf");

    int saidSo = 0;
    for (const std::string& w : c.warnings())
        if (w.find("huruf_02") != std::string::npos) ++saidSo;
    EXPECT_EQ(saidSo, 1) << "one warning names the missing file";
    // The list keeps its 30 places although one file is gone, which is what lets an id serve as an
    // index.
    EXPECT_EQ(lumora::ShapesManager::instance->shapes.size(), 30u);
    EXPECT_FALSE(c.cell(1)) << "BA has no cell";
    ASSERT_TRUE(c.cell(2));
    EXPECT_EQ(c.cell(2)->findChild("Content")->child(0)->name(), "TA");
    EXPECT_EQ(c.stars(2), (Strings{"star_on", "star_on", "star_off"})) << "TA's own stars";
    EXPECT_FALSE(c.locked(2)) << "BA's unlock passes on to TA";
    EXPECT_TRUE(c.locked(3));
    // Only the 29 shapes present count: 29 times 3 is 87. The 2 are TA's stars; BA's stored star
    // is left out.
    EXPECT_EQ(c.text("collectedStarsText"), "2/87");

    // Alif traced: the letter after the gap opens.
    ASSERT_TRUE(c.tapObject("Shape-0"));
    c.frames(3);
    ASSERT_EQ(c.sceneName(), "MenulisHuruf");
    c.wait(0.5);
    c.traceShape(kRoads[0]);
    // The default of 1 means locked, so a 0 can only come from an entry that was written.
    EXPECT_EQ(c.prefs().getInt("Shape-huruf2-isLocked", 1), 0);
    c.wait(3);
    ASSERT_TRUE(c.tapObject("WinNextButton"));
    c.frames(3);
    ASSERT_EQ(lumora::ShapesManager::Shape::selectedShapeID, 2) << "next passes over the gap";
    c.wait(0.5);
    c.traceShape(kRoads[0]);
    // The store held 2 for TA before this run, so a 3 proves that the new result was written.
    EXPECT_EQ(c.prefs().getInt("Shape-huruf2-Stars"), 3) << "TA's result under TA's keys";
    EXPECT_TRUE(c.prefs().hasKey("Shape-huruf2-Path-1-2"));
    EXPECT_EQ(c.prefs().getInt("Shape-huruf1-Stars"), 1) << "BA's progress untouched";
    EXPECT_EQ(c.prefs().getInt("Shape-huruf3-isLocked", 1), 0);
    // Called directly, without a button: from id 2 it has to land on 0, as id 1 has no shape.
    lumora::GameManager::instance->PreviousShape();
    c.frames(2);
    EXPECT_EQ(lumora::ShapesManager::Shape::selectedShapeID, 0) << "previous passes over it too";
}

// Here the store is empty and id 0 is missing, so no earlier shape can open BA; the album itself
// must leave its first existing cell open.
TEST(AlbumEndToEnd, WithoutTheFirstShapesFileTheFirstShapeThereIsOpens) {
    testing_support::TempDir dir;
    const AssetsWithout noAlif("huruf_01_alif.json");
    Child c(dir.file("prefs.db"));
    ASSERT_TRUE(c.boot("PilihPermainan"));
    c.wait(1);
    ASSERT_TRUE(c.tapObject("Menulis1Button"));
    c.wait(2);
    ASSERT_EQ(c.sceneName(), "PilihHuruf");
    EXPECT_FALSE(c.cell(0));
    ASSERT_TRUE(c.cell(1));
    EXPECT_FALSE(c.locked(1)) << "BA is where the child begins";
    EXPECT_TRUE(c.locked(2));
    EXPECT_EQ(c.text("collectedStarsText"), "0/87");
    ASSERT_TRUE(c.tapObject("Shape-1"));
    c.frames(3);
    EXPECT_EQ(c.sceneName(), "MenulisHuruf");
    // The id is still BA's own 1, although its cell is the first on the page.
    EXPECT_EQ(lumora::ShapesManager::Shape::selectedShapeID, 1);
}
