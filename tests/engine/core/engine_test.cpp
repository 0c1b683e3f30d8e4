/*
 * Checks object lifecycle, lookups, scene loading and time by driving a real engine through a
 * SceneDriver. Tests describe their scenes as builder lambdas; most then boot one, step whole
 * frames, and compare object state or a journal of lifecycle calls with what is expected. Journals
 * write through a raw pointer into a vector owned by the test body, so that vector must outlive
 * the last component writing to it. The expected journals are exact sequences, so an extra,
 * missing or reordered call fails a test.
 */
#include "engine/core/engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/scene_driver.h"

using engine::Component;
using engine::Engine;
using engine::GameObject;
using engine::Ref;
using testing_support::SceneDriver;

namespace {

// Writes every lifecycle call into a shared journal.
struct Journal : Component {
    // While this is null nothing is recorded, so a Journal can also serve as a plain component to
    // look up.
    std::vector<std::string>* out = nullptr;
    std::string id;
    void note(const char* what) {
        if (out) out->push_back(id + "." + what);
    }
    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("late"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }
};

// The fields are set after addComponent returns, so the awake and enable entries reach the log
// only because callers run inside a scene builder or a BuildScope, which holds back waking until
// the build is over.
Journal* addJournal(GameObject* g, std::vector<std::string>& out, std::string id) {
    auto* j = g->addComponent<Journal>();
    j->out = &out;
    j->id = std::move(id);
    return j;
}

}  // namespace

TEST(Lifecycle, AwakeEnableStartUpdateInOrderAndDestroyCallsOnce) {
    std::vector<std::string> log;  // outlives the driver, whose teardown still writes to it
    SceneDriver d(false);
    d.engine().scenes().define("S", [&](Engine& e) { addJournal(e.createObject("a"), log, "a"); });
    ASSERT_TRUE(d.boot("S"));
    // Booting alone wakes and enables the component; start waits for the first frame.
    EXPECT_EQ(log, (std::vector<std::string>{"a.awake", "a.enable"}));
    d.frames(2);
    // Start comes once, ahead of the first update, so the second frame adds only an update and a
    // late entry.
    EXPECT_EQ(log, (std::vector<std::string>{"a.awake", "a.enable", "a.start", "a.update", "a.late",
                                             "a.update", "a.late"}));
    log.clear();
    GameObject* a = d.find("a");
    d.engine().destroy(a);
    d.engine().destroy(a);  // twice is harmless
    d.frames(1);
    // Disable precedes destroy, the second request adds no second pair, and the frame that follows
    // brings no further update.
    EXPECT_EQ(log, (std::vector<std::string>{"a.disable", "a.destroy"}));
}

// Awake copies field into seen, which tells the cases apart: 7 if it runs after the builder has
// set the field, 0 if it ran inside addComponent, and -1 if it never ran.
TEST(Lifecycle, FieldsSetInALayoutAreSeenByAwake) {
    SceneDriver d(false);
    struct Reads : Component {
        int field = 0, seen = -1;
        void awake() override { seen = field; }
    };
    Reads* r = nullptr;
    d.engine().scenes().define("S", [&](Engine& e) {
        r = e.createObject("r")->addComponent<Reads>();
        r->field = 7;
    });
    d.boot("S");
    EXPECT_EQ(r->seen, 7);
}

TEST(Lifecycle, ComponentAddedDuringUpdateStartsBeforeItsFirstUpdate) {
    std::vector<std::string> log;  // outlives the driver, whose teardown still writes to it
    SceneDriver d(false);
    struct Spawner : Component {
        // Has no initial value; the scene builder sets it before any update can read it.
        std::vector<std::string>* out;
        // Limits spawning to the first update; otherwise the second frame would add another
        // journal and its entries.
        bool done = false;
        void update() override {
            if (done) return;
            done = true;
            // Fields set before the component wakes, as a layout does.
            Engine::BuildScope scope(engine());
            addJournal(&gameObject(), *out, "late");
        }
    };
    d.engine().scenes().define(
        "S", [&](Engine& e) { e.createObject("s")->addComponent<Spawner>()->out = &log; });
    d.boot("S");
    d.frames(1);
    // In the frame that adds it, the new component wakes and is enabled but gets no start, update
    // or late update; those come with the next frame.
    EXPECT_EQ(log, (std::vector<std::string>{"late.awake", "late.enable"}));
    d.frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"late.awake", "late.enable", "late.start",
                                             "late.update", "late.late"}));
}

TEST(Lifecycle, InactiveObjectWakesWhenActivatedAndDisabledComponentIsSkipped) {
    std::vector<std::string> log;  // outlives the driver, whose teardown still writes to it
    SceneDriver d(false);
    Journal* j = nullptr;
    d.engine().scenes().define("S", [&](Engine& e) {
        GameObject* g = e.createObject("g");
        j = addJournal(g, log, "g");
        // Switched off before the build ends, so the component has not woken yet and a whole frame
        // leaves the log empty.
        g->setActive(false);
    });
    d.boot("S");
    d.frames(1);
    EXPECT_TRUE(log.empty());
    // Goes through the scene's roots because a lookup by name finds only active objects.
    // Activation wakes and enables the component at once, without a frame.
    d.engine().activeScene().roots()[0]->setActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"g.awake", "g.enable"}));
    // Disabled before its first start, so the next frame must add nothing after the disable entry.
    j->setEnabled(false);
    d.frames(1);
    EXPECT_EQ(log.back(), "g.disable");
    j->setEnabled(true);
    d.frames(1);
    // Start was still owed and comes in the first frame the component is enabled for. Enabling it
    // again does not repeat awake.
    EXPECT_EQ(log, (std::vector<std::string>{"g.awake", "g.enable", "g.disable", "g.enable",
                                             "g.start", "g.update", "g.late"}));
}

TEST(Objects, RefReadsEmptyAtOnceAfterDestroyAndObjectIsFreedAtFrameEnd) {
    SceneDriver d(false);
    d.engine().scenes().define("S", [](Engine& e) {
        GameObject* p = e.createObject("parent");
        e.createObject("child", p)->addComponent<Journal>();
    });
    d.boot("S");
    GameObject* child = d.engine().activeScene().roots()[0]->child(0);
    Ref<GameObject> parentRef(child->parent());
    Ref<Journal> compRef(child->getComponent<Journal>());
    // May be declared after the driver here, because the journal's component is destroyed within
    // the test and writes nothing at teardown.
    std::vector<std::string> log;
    compRef->out = &log;
    compRef->id = "c";
    // Only the parent is destroyed. References to it and to the child's component read empty
    // before any frame runs, and the child's disable and destroy calls have already been made.
    d.engine().destroy(child->parent());
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(compRef);  // destroying a parent destroys its children
    EXPECT_EQ(d.find("parent"), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"c.disable", "c.destroy"}));
    d.frames(1);
    EXPECT_TRUE(d.engine().activeScene().roots().empty());
    // Checked besides roots(), so an entry left behind in the slot list would also fail.
    EXPECT_TRUE(d.engine().activeScene().rootSlots().empty());
}

// The tree is root with children a and hidden, and b below a. Both a and hidden carry the tag, but
// hidden is inactive; the only Journal sits on b.
TEST(Objects, LookupsByNameTagAndComponent) {
    SceneDriver d(false);
    d.engine().scenes().define("S", [](Engine& e) {
        GameObject* root = e.createObject("root");
        GameObject* a = e.createObject("a", root);
        a->setTag("Path");
        GameObject* b = e.createObject("b", a);
        b->addComponent<Journal>();
        GameObject* hidden = e.createObject("hidden", root);
        hidden->setTag("Path");
        hidden->setActive(false);
    });
    d.boot("S");
    GameObject* root = d.find("root");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(d.find("hidden"), nullptr);  // only active objects are found by name
    // Unlike a lookup by name across the scene, findChild also reaches an inactive child.
    EXPECT_EQ(root->findChild("hidden")->name(), "hidden");
    // A slash descends one level, so this finds b below a.
    EXPECT_EQ(root->findChild("a/b")->name(), "b");
    // Two objects carry the tag, but the inactive one is not counted.
    EXPECT_EQ(d.engine().findAllWithTag("Path").size(), 1u);
    // The Journal is two levels down, so the search has to go past direct children.
    EXPECT_NE(root->getComponentInChildren<Journal>(), nullptr);
    // The upward search starts at the object itself: b yields its own Transform, not that of a.
    EXPECT_EQ(d.find("b")->getComponentInParent<engine::Transform>(), &d.find("b")->transform());
    // The Journal is on b, below a, and an upward search must not find it.
    EXPECT_EQ(d.find("a")->getComponentInParent<Journal>(), nullptr);
    // Root has two children, so 5 is past the end; an index out of range on either side gives
    // null.
    EXPECT_EQ(root->child(5), nullptr);
    EXPECT_EQ(root->child(-1), nullptr);
}

TEST(Objects, SiblingOrderAndReparentingKeepWorldPosition) {
    SceneDriver d(false);
    d.engine().scenes().define("S", [](Engine& e) {
        GameObject* root = e.createObject("root");
        for (const char* n : {"x", "y", "z"}) e.createObject(n, root);
        GameObject* moved = e.createObject("moved");
        // Created without a parent, so its local position is also its world position.
        moved->transform().setLocalPosition({100, 50, 0});
        root->transform().setLocalPosition({10, 10, 0});
        root->transform().setLocalRotation(90);
    });
    d.boot("S");
    GameObject* root = d.find("root");
    // The order x, y, z becomes y, z, x, which puts x at index 2.
    d.find("x")->setAsLastSibling();
    EXPECT_EQ(root->child(0)->name(), "y");
    EXPECT_EQ(root->child(2)->name(), "x");
    EXPECT_EQ(d.find("x")->siblingIndex(), 2);
    GameObject* moved = d.find("moved");
    // With true the world position is kept, so the local one must be worked out again against a
    // parent that is both shifted and rotated. Carrying over 100, 50 as local values would move
    // the object.
    moved->setParent(root, true);
    EXPECT_NEAR(moved->transform().position().x, 100, 1e-3);
    EXPECT_NEAR(moved->transform().position().y, 50, 1e-3);
    // Root is already the parent of moved, so it stays parentless and a warning is logged.
    root->setParent(moved);  // a cycle is refused
    EXPECT_EQ(root->parent(), nullptr);
    EXPECT_FALSE(d.warnings().empty());
}

TEST(Objects, MessagesByNameReachHandlersAndMissingReceiverIsNoError) {
    SceneDriver d(false);
    struct Receiver : Component {
        int got = 0;
        void awake() override {
            // Registered in awake, so the handler is in place once boot returns. std::get throws
            // unless the message carries an int.
            onMessage("OnChangeGroup",
                      [this](const engine::MessageArg& a) { got = std::get<int>(a); });
        }
    };
    Receiver* r = nullptr;
    d.engine().scenes().define(
        "S", [&](Engine& e) { r = e.createObject("r")->addComponent<Receiver>(); });
    d.boot("S");
    d.find("r")->sendMessage("OnChangeGroup", 2);
    // No handler has this name; the call must pass quietly and leave the received value at 2.
    d.find("r")->sendMessage("NobodyListens");
    EXPECT_EQ(r->got, 2);
}

TEST(Scenes, LoadHappensAtFrameEndAndPersistentObjectsSurvive) {
    std::vector<std::string> log;  // outlives the driver, whose teardown still writes to it
    SceneDriver d(false);
    struct Loader : Component {
        // The loader is not kept across scenes and B has none, so the request ends with scene A.
        void update() override { engine().loadScene("B"); }
    };
    d.engine().scenes().define("A", [&](Engine& e) {
        GameObject* keep = e.createObject("keep");
        addJournal(keep, log, "keep");
        e.keepAcrossScenes(keep);
        addJournal(e.createObject("old"), log, "old");
        e.createObject("loader")->addComponent<Loader>();
    });
    d.engine().scenes().define("B",
                               [&](Engine& e) { addJournal(e.createObject("new"), log, "new"); });
    d.boot("A");
    // Drops the awake and enable entries from booting A.
    log.clear();
    d.frames(1);
    // The old scene still ran its whole frame before it was torn down.
    EXPECT_EQ(log, (std::vector<std::string>{"keep.start", "old.start", "keep.update", "old.update",
                                             "keep.late", "old.late", "old.disable", "old.destroy",
                                             "new.awake", "new.enable"}));
    EXPECT_EQ(d.sceneName(), "B");
    EXPECT_NE(d.find("keep"), nullptr);
    EXPECT_EQ(d.find("old"), nullptr);
    // Each scene is listed once.
    EXPECT_EQ(d.scenesLoaded(), (std::vector<std::string>{"A", "B"}));
}

TEST(Scenes, UnknownNameWarnsAndChangesNothing) {
    SceneDriver d(false);
    d.engine().scenes().define("A", [](Engine& e) { e.createObject("here"); });
    d.boot("A");
    // Refused at once with false; the frame afterwards shows that no load was left pending.
    EXPECT_FALSE(d.engine().loadScene("Nowhere"));
    d.frames(1);
    EXPECT_EQ(d.sceneName(), "A");
    EXPECT_NE(d.find("here"), nullptr);
    // Has to be an ASSERT, since the next line indexes the first warning.
    ASSERT_EQ(d.warnings().size(), 1u);
    EXPECT_NE(d.warnings()[0].find("Nowhere"), std::string::npos);
}

TEST(Scenes, TemplatesBuildFreshCopies) {
    SceneDriver d(false);
    // The builder receives the parent and returns the top object of the copy it made.
    engine::Template t{"Cell", [](Engine& e, GameObject* parent) {
                           GameObject* g = e.createObject("Cell", parent);
                           e.createObject("Stars", g);
                           return g;
                       }};
    d.engine().scenes().define("A", [](Engine& e) { e.createObject("grid"); });
    d.boot("A");
    GameObject* a = d.engine().instantiate(t, d.find("grid"));
    GameObject* b = d.engine().instantiate(t, d.find("grid"));
    EXPECT_NE(a, b);
    EXPECT_EQ(d.find("grid")->childCount(), 2);
    // The second copy has its own Stars child, so the builder ran again for it.
    EXPECT_NE(b->findChild("Stars"), nullptr);
}

TEST(Time, ScaledTimeStopsAtZeroScaleWhileRealTimeRuns) {
    SceneDriver d(false);
    d.frames(30);
    d.engine().setTimeScale(0);
    d.frames(30);
    // Each frame lasts 1/60 s: 30 frames at normal scale give 0.5 s, and the 30 at scale zero add
    // only to real time, which reaches 1.0 s.
    EXPECT_NEAR(d.engine().time().time, 0.5, 1e-9);
    EXPECT_NEAR(d.engine().time().realSeconds, 1.0, 1e-9);
    EXPECT_FLOAT_EQ(d.engine().time().deltaTime, 0.f);
    EXPECT_NEAR(d.engine().time().unscaledDeltaTime, 1.0 / 60, 1e-6);
    d.engine().setTimeScale(-3);  // a negative scale would run time backwards
    EXPECT_EQ(d.engine().time().timeScale, 0.f);
}
