/*
 * These tests cover two ways in which objects outlive or refill a screen. A ShapesManager holds
 * the shape catalogue: the first one survives scene loads, later ones give way to it, and the
 * current shape is looked up through a static index shared by the whole process. A
 * SingletonManager creates named objects from templates, but only those that cannot be found yet.
 * Scenes are defined as builder functions that run anew on each load, so loading one again offers
 * duplicates that must be turned away.
 */
#include "game/tracing/progress/shapes_manager.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "game/core/root.h"
#include "game/tracing/play/singleton_manager.h"
#include "tests/support/scene_driver.h"

using engine::Engine;
using engine::GameObject;
using lumora::Root;
using lumora::ShapesManager;
using lumora::SingletonManager;
using testing_support::SceneDriver;

namespace {

// The creator captures the name by value because it is called after this function has returned.
engine::Template named(const std::string& name) {
    return {name, [name](Engine& e, GameObject* parent) { return e.createObject(name, parent); }};
}

// An album screen: the game state and a catalogue of `count` shapes.
void albumScene(SceneDriver& d, const std::string& scene, int count) {
    // The builder runs at each load of the scene, long after this call, so the count is captured
    // by value.
    d.engine().scenes().define(scene, [count](Engine& e) {
        GameObject* root = e.createObject("Root");
        root->addComponent<engine::AudioSource>();  // its music player
        root->addComponent<Root>();
        auto* m = e.createObject("ShapesManager")->addComponent<ShapesManager>();
        for (int i = 0; i < count; ++i) {
            ShapesManager::Shape s;
            s.gamePrefab = named("S" + std::to_string(i));
            m->shapes.push_back(s);
        }
        // A non-zero value, so that the 0 expected after boot shows a reset and not just an
        // untouched default.
        m->lastSelectedGroup = 5;
    });
}

}  // namespace

TEST(ShapesManager, TheFirstCatalogueStaysAcrossScreensAndALaterOneRemovesItself) {
    SceneDriver d(false);
    albumScene(d, "Album", 3);
    albumScene(d, "Other", 7);
    d.boot("Album");
    ShapesManager* first = ShapesManager::instance.get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->lastSelectedGroup, 0);
    EXPECT_EQ(Root::instance->shapeManager.get(), &first->gameObject());

    d.engine().loadScene("Other");
    d.frames(2);
    EXPECT_EQ(ShapesManager::instance.get(), first);
    // The catalogue sizes tell the two apart: 3 means the first one stayed, while 7 would mean the
    // later one replaced it.
    EXPECT_EQ(first->shapes.size(), 3u);
    EXPECT_EQ(d.engine().findObjectsOfType<ShapesManager>().size(), 1u);
    EXPECT_EQ(Root::instance->shapeManager.get(), &first->gameObject())
        << "Root keeps the catalogue that stays";

    // The menus destroy it; the next album brings a new one.
    d.engine().destroy(Root::instance->shapeManager.get());
    // After this frame the instance reads as empty, which leaves room for the next catalogue of 7.
    d.frames(1);
    EXPECT_FALSE(ShapesManager::instance);
    d.engine().loadScene("Other");
    d.frames(1);
    ASSERT_TRUE(ShapesManager::instance);
    EXPECT_EQ(ShapesManager::instance->shapes.size(), 7u);
}

TEST(ShapesManager, TheCurrentShapeIsTheSelectedOne) {
    SceneDriver d(false);
    albumScene(d, "Album", 3);
    d.boot("Album");
    ShapesManager::Shape::selectedShapeID = 2;
    ASSERT_NE(ShapesManager::instance->GetCurrentShape(), nullptr);
    EXPECT_EQ(ShapesManager::instance->GetCurrentShape()->gamePrefab.name, "S2");
    EXPECT_TRUE(d.warnings().empty());
    // With three shapes the valid indices are 0 to 2, so 3 is just past the end and -1 just before
    // the start. Each gives null and one warning.
    for (int id : {3, -1}) {
        ShapesManager::Shape::selectedShapeID = id;
        EXPECT_EQ(ShapesManager::instance->GetCurrentShape(), nullptr);
    }
    EXPECT_EQ(d.warnings().size(), 2u);
    // The index is static and would otherwise carry -1 into later tests.
    ShapesManager::Shape::selectedShapeID = 0;
}

TEST(ShapesManager, ANewEntryStartsLockedWithoutStars) {
    const ShapesManager::Shape s;
    EXPECT_TRUE(s.isLocked);
    EXPECT_EQ(s.starsNumber, ShapesManager::Shape::StarsNumber::ZERO);
    EXPECT_EQ(s.starsTimePeriod, 15);
    EXPECT_EQ(sizeof(ShapesManager::Shape::StarsNumber), 4u);
}

TEST(SingletonManager, CreatesEachMissingObjectOnceUnderItsExactName) {
    SceneDriver d(false);
    d.engine().scenes().define("Screen", [](Engine& e) {
        auto* s = e.createObject("Managers")->addComponent<SingletonManager>();
        s->values = {named("AudioSources"), named("Keeper")};
    });
    d.boot("Screen");
    GameObject* audio = d.find("AudioSources");
    ASSERT_NE(audio, nullptr);
    // Only this object is carried into the next load, where the manager must find it by name and
    // not create another.
    d.engine().keepAcrossScenes(audio);
    ASSERT_NE(d.find("Keeper"), nullptr);
    EXPECT_EQ(audio->transform().position(), (engine::Vec3{0, 0, 0}));

    d.engine().loadScene("Screen");
    d.frames(2);
    int copies = 0;
    for (GameObject* r : d.engine().allRoots())
        if (r->name() == "AudioSources") ++copies;
    EXPECT_EQ(copies, 1) << "a later screen finds it by name";
}
