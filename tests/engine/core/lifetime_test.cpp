// What outlives what: routine frames against their owners, failing routines, loads asked
// for inside a frame, and calls bound to components that have gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/bind.h"
#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/ui.h"
#include "tests/support/scene_driver.h"

using engine::Component;
using engine::Engine;
using engine::Routine;
using testing_support::SceneDriver;

namespace {

// Touches its component when the routine frame that holds it is destroyed: on a freed
// component the sanitizer build reports a heap-use-after-free.
struct Guard {
    // A raw pointer rather than a Ref, so that a frame outliving its component touches freed
    // memory instead of reading an empty reference.
    Component* owner;
    std::vector<std::string>* log;
    // Needs both the component and its object alive, as it reads the object's name.
    ~Guard() { log->push_back("guard " + owner->gameObject().name()); }
};

struct Host : Component {
    std::vector<std::string>* log = nullptr;
    // The failing path is the default; a test clears this to let the chain finish.
    bool childThrows = true;

    // The guard lives in the coroutine frame. No test runs for 100 seconds, so its destructor runs
    // only when the engine discards the suspended frame.
    Routine guarded() {
        Guard g{this, log};
        co_await engine::wait::seconds(100);
    }
    // Suspends for a frame before throwing, so the exception arises when the engine resumes the
    // routine, not inside startRoutine.
    Routine child() {
        co_await engine::wait::nextFrame();
        if (childThrows) throw std::runtime_error("the card is missing");
        log->push_back("child-end");
    }
    Routine parent() {
        log->push_back("parent-begin");
        co_await child();
        log->push_back("parent-after-child");
    }
    // Top of a chain three deep: this waits on parent, which waits on child. A failure in child
    // must skip the log lines after both co_awaits.
    Routine waitsOnParent() {
        co_await parent();
        log->push_back("grandparent-after");
    }
    void press() { log->push_back("press " + gameObject().name()); }
    void pressWith(Host* other) { log->push_back("press with " + other->gameObject().name()); }
};

struct LifetimeTest : ::testing::Test {
    std::vector<std::string> log;  // outlives the driver: guards write to it at teardown
    SceneDriver d{false};
    // Each scene's builder points this at its own host, so after B has loaded it refers to hostB.
    engine::Ref<Host> host;
    void SetUp() override {
        // The lambda takes name by value because the builder runs long after the loop variable is
        // gone.
        for (const char* name : {"A", "B"})
            d.engine().scenes().define(name, [this, name](Engine& e) {
                host = e.createObject(std::string("host") + name)->addComponent<Host>();
                host->log = &log;
            });
        d.boot("A");
    }
};

}  // namespace

TEST_F(LifetimeTest, RoutineFramesGoBeforeTheirOwnersOnALoadADestroyAndTheEnd) {
    host->startRoutine(host->guarded());
    d.engine().loadScene("B");
    d.frames(1);
    EXPECT_EQ(log, std::vector<std::string>{"guard hostA"});

    // The destroy follows with no frame between, so the entry expected below needs the body to
    // have reached its first co_await already; otherwise no guard would exist.
    host->startRoutine(host->guarded());
    d.engine().destroy(&host->gameObject());
    d.frames(1);
    // Only the last entry is compared, since the one from hostA is still in the log.
    EXPECT_EQ(log.back(), "guard hostB");

    // The engine's own teardown, with a routine on a persistent object too.
    log.clear();
    {
        // A second driver in its own block, so its engine is torn down at the closing brace while
        // the log is still there to be checked.
        SceneDriver other{false};
        other.engine().scenes().define("S", [this](Engine& e) {
            for (const char* name : {"kept", "hostS"}) {
                auto* h = e.createObject(name)->addComponent<Host>();
                h->log = &log;
                h->startRoutine(h->guarded());
            }
        });
        other.boot("S");
        other.engine().keepAcrossScenes(other.find("kept"));
        other.frames(1);
    }
    // Sorted because the order in which the two hosts go at teardown is not part of what is
    // checked.
    std::sort(log.begin(), log.end());
    EXPECT_EQ(log, (std::vector<std::string>{"guard hostS", "guard kept"}));
}

TEST_F(LifetimeTest, AnExceptionEndsTheRoutineAndEveryRoutineWaitingOnItWithAWarning) {
    host->startRoutine(host->waitsOnParent());
    d.frames(3);
    EXPECT_EQ(log, std::vector<std::string>{"parent-begin"});
    // Three routines end but only one warning appears, carrying the text of the exception.
    EXPECT_EQ(d.warnings(),
              std::vector<std::string>{
                  "A routine of 'hostA' ended with an exception: the card is missing"});
    // Neither waiting routine may stay behind suspended on a child that will never finish.
    EXPECT_EQ(d.engine().routines().count(), 0u);

    // The same routine without the fault runs through, and the host still works.
    log.clear();
    host->childThrows = false;
    host->startRoutine(host->waitsOnParent());
    d.frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"parent-begin", "child-end", "parent-after-child",
                                             "grandparent-after"}));
}

TEST_F(LifetimeTest, BootingASceneInsideAFrameWaitsForTheFramesEnd) {
    struct Booter : Component {
        std::string seen;
        // The lines after bootScene still use the engine and this component's own object, which
        // would be gone if the boot replaced the scene at once.
        void update() override {
            engine().bootScene("B");
            seen = engine().activeScene().name();  // still the scene being walked
            gameObject().setName("booter-done");
        }
    };
    auto* b = d.engine().createObject("booter")->addComponent<Booter>();
    // Taken before the frame, because the raw pointer dangles once scene A is freed.
    engine::Ref<Booter> ref(b);
    d.frames(1);
    EXPECT_FALSE(ref);  // freed with scene A at the end of the frame
    EXPECT_EQ(d.sceneName(), "B");
    EXPECT_EQ(d.scenesLoaded(), (std::vector<std::string>{"A", "B"}));
}

TEST_F(LifetimeTest, ABoundCallDoesNothingOnceItsTargetOrArgumentIsGone) {
    auto* other = d.engine().createObject("other")->addComponent<Host>();
    auto call = engine::bind(host.get(), &Host::press);
    auto callWith = engine::bind(host.get(), &Host::pressWith, other);
    call();
    callWith();
    // Destroyed but not yet freed: the bound call must already be silent here, and again after the
    // frame below has released the memory.
    d.engine().destroy(&other->gameObject());
    callWith();  // its argument is gone
    d.engine().destroy(&host->gameObject());
    call();
    callWith();
    d.frames(1);  // freed now
    call();
    // Only the first two calls leave entries; the five made after a target or argument was
    // destroyed add nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"press hostA", "press with other"}));
}

TEST_F(LifetimeTest, AButtonWhoseControllerIsGoneDoesNothingWhenClicked) {
    engine::ui::installUi(d.engine());
    auto* canvasObj = d.engine().createObject("Canvas");
    canvasObj->addComponent<engine::ui::Canvas>();
    auto* buttonObj = engine::ui::createUiObject(d.engine(), "PressButton", canvasObj);
    buttonObj->addComponent<engine::ui::Image>();
    auto* button = buttonObj->addComponent<engine::ui::Button>();
    // The listener belongs to the host, a separate object, so the button outlives its controller.
    button->addListener(engine::bind(host.get(), &Host::press));
    d.frames(1);
    EXPECT_TRUE(button->click());
    d.engine().destroy(&host->gameObject());
    d.frames(1);
    // Tries the route through input as well as the direct click below.
    d.tapObject("PressButton");
    // The click is still accepted and returns true; only the bound listener does nothing, so the
    // log keeps its single entry.
    EXPECT_TRUE(button->click());
    EXPECT_EQ(log, std::vector<std::string>{"press hostA"});
}
