/*
 * Drives a shape of three strokes through a simulated scene and checks how its strokes, markers,
 * start areas, fills and hint animation change together. The fixture places the shape and runs one
 * frame, so a test body begins with the shape started but its delayed hint not yet fired. Tests
 * then call the shape or a stroke directly, advance frames or time, and read the result from the
 * components or from the recorded animation calls. The last test builds its own scene, because the
 * fixture's shape comes with strokes.
 */
#include "game/tracing/play/shape.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/physics/collider_2d.h"
#include "engine/ui/graphic.h"
#include "game/tracing/play/path.h"
#include "game/tracing/progress/common_util.h"
#include "tests/game/tracing/play/tracing_test_util.h"
#include "tests/support/scene_driver.h"

using engine::GameObject;
using lumora::CommonUtil;
using lumora::Shape;
using lumora::ShapeTemplate;
using lumora::TracingPackage::Path;
using testing_support::SceneDriver;
using namespace tracing_testing;

namespace {

std::vector<GameObject*> markers(Path* p) {
    return CommonUtil::FindChildrenByTag(p->gameObject().findChild("Numbers"), "Number");
}

// The stroke needs a "Start" child with a collider; neither lookup is checked before use.
bool startEnabled(Path* p) {
    return p->gameObject().findChild("Start")->getComponent<engine::Collider2D>()->enabled();
}

float fillOf(Path* p) {
    return p->FillImage()->fillAmount();
}

struct ShapeTest : ::testing::Test {
    SceneDriver d{false};
    // Both pointers refer into the scene held by `d`; SetUp fills them in and the fixture never
    // frees them.
    GameObject* root = nullptr;
    Shape* shape = nullptr;

    void SetUp() override {
        root = placeShape(d.engine(), ShapeTemplate::Make(shapeFrom(kThreeStrokes)));
        shape = root->getComponent<Shape>();
        d.frames(1);
    }
    Path* stroke(std::size_t k) { return strokeOf(root, k); }
    // Flattens the recorded calls of one object into strings, in recorded order: action "bool",
    // name "TEST-1-2" and value true become "bool TEST-1-2 true", while a trigger, having no
    // value, ends after its name. The contains() check must come first, since reading a missing
    // key from a const json object is undefined. After a rename, pass the new object name.
    std::vector<std::string> animCalls(const std::string& object = "TEST") {
        std::vector<std::string> out;
        for (const auto& e : d.engine().recorder().ofType("anim"))
            if (e.str("object") == object)
                out.push_back(e.str("action") + " " + e.str("name") +
                              (e.fields.contains("value")
                                   ? (e.fields["value"].get<bool>() ? " true" : " false")
                                   : ""));
        return out;
    }
};

}  // namespace

TEST_F(ShapeTest, StartLightsTheFirstStrokeAndShowsTheHintAfterAFifthOfASecond) {
    for (GameObject* m : markers(stroke(0))) {
        EXPECT_TRUE(m->getComponent<engine::Animator>()->getBool("Select"));
        EXPECT_EQ(m->getComponent<engine::ui::Image>()->color().a, 1.0f);
    }
    for (std::size_t k : {1u, 2u}) {
        EXPECT_FALSE(startEnabled(stroke(k)));
        for (GameObject* m : markers(stroke(k))) {
            EXPECT_FALSE(m->getComponent<engine::Animator>()->getBool("Select"));
            EXPECT_FLOAT_EQ(m->getComponent<engine::ui::Image>()->color().a, 0.3f);
        }
    }
    EXPECT_TRUE(startEnabled(stroke(0)));

    EXPECT_TRUE(animCalls().empty());
    // The two waits bracket the delay of 0.2 s: 0.1 s falls short of it, 0.25 s in total is past
    // it.
    d.wait(0.1);
    EXPECT_TRUE(animCalls().empty());
    d.wait(0.15);
    EXPECT_EQ(animCalls(),
              (std::vector<std::string>{"trigger TEST", "trigger TEST-1-2", "bool TEST-1-2 true"}));
    // The hand follows the first stroke down from its start.
    GameObject* hand = root->findChild("TracingHand");
    d.frames(3);
    EXPECT_EQ(root->getComponent<engine::Animator>()->currentState(), "TEST-1-2");
    EXPECT_TRUE(hand->activeSelf());
    // Sampled only once the clip is playing, so the drop measured below comes from the animation;
    // y grows upwards, so down means smaller.
    const float y0 = hand->transform().position().y;
    d.wait(0.6);
    EXPECT_LT(hand->transform().position().y, y0 - 40);

    // A press on the stroke hides it; the next hint starts it again.
    shape->DisableTracingHand();
    d.frames(2);
    EXPECT_EQ(root->getComponent<engine::Animator>()->currentState(), "Idle");
    EXPECT_FALSE(hand->activeSelf());
    shape->EnableTracingHand();
    d.frames(3);
    EXPECT_EQ(root->getComponent<engine::Animator>()->currentState(), "TEST-1-2");
    EXPECT_TRUE(hand->activeSelf());
}

TEST_F(ShapeTest, CurrentStrokeAndAllStrokesCompleted) {
    EXPECT_EQ(shape->GetCurrentPathIndex(), 0);
    // The index is that of the first stroke not completed, so setting the flag by hand is enough
    // to move it on, and -1 means none is left.
    stroke(0)->completed = true;
    EXPECT_EQ(shape->GetCurrentPathIndex(), 1);
    stroke(1)->completed = true;
    stroke(2)->completed = true;
    EXPECT_EQ(shape->GetCurrentPathIndex(), -1);

    // -1 matches no stroke, so all three are dimmed and lose their start area.
    shape->ShowPathNumbers(-1);
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_FALSE(startEnabled(stroke(k)));
        for (GameObject* m : markers(stroke(k)))
            EXPECT_FLOAT_EQ(m->getComponent<engine::ui::Image>()->color().a, 0.3f);
    }
    d.clearRecord();
    shape->EnableTracingHand();
    shape->DisableTracingHand();
    EXPECT_TRUE(animCalls().empty());
}

TEST_F(ShapeTest, IsCurrentPathLooksOnlyAtTheStrokesBefore) {
    // With only the first stroke completed, the second has nothing unfinished before it, but the
    // third has the second.
    stroke(0)->completed = true;
    EXPECT_TRUE(shape->IsCurrentPath(stroke(0))) << "its own completed flag does not matter";
    EXPECT_TRUE(shape->IsCurrentPath(stroke(1)));
    EXPECT_FALSE(shape->IsCurrentPath(stroke(2))) << "the second is not completed";
    EXPECT_FALSE(shape->IsCurrentPath(nullptr));

    // True even though two listed strokes are unfinished, so a true result does not prove that the
    // stroke belongs to the shape.
    auto* stray = d.engine().createObject("Path-9-9")->addComponent<Path>();
    EXPECT_TRUE(shape->IsCurrentPath(stray)) << "a stroke not in the list";
}

TEST_F(ShapeTest, TheTitleEndsAtTheFirstDash) {
    EXPECT_EQ(shape->GetTitle(), "TEST");
    root->setName("TEST-copy-2");
    EXPECT_EQ(shape->GetTitle(), "TEST");
    d.clearRecord();
    shape->EnableTracingHand();
    // The root's own name, then the stroke's name with "Path" replaced by the title.
    EXPECT_EQ(animCalls("TEST-copy-2"),
              (std::vector<std::string>{"trigger TEST-copy-2", "trigger TEST-1-2",
                                        "bool TEST-1-2 true"}));
    // Without a dash the whole name is the title, space included.
    root->setName("LAM ALIF");
    EXPECT_EQ(shape->GetTitle(), "LAM ALIF");
}

TEST_F(ShapeTest, ResetDrainsToExactlyZeroAndAutoFillRisesToExactlyOne) {
    Path* p = stroke(0);
    auto* image = p->FillImage();
    image->setFillAmount(1);
    p->completed = true;
    p->SetNumbersVisibility(false);
    for (GameObject* m : markers(p)) EXPECT_FALSE(m->activeSelf());

    p->Reset();
    EXPECT_FALSE(p->completed);
    for (GameObject* m : markers(p)) EXPECT_TRUE(m->activeSelf());
    float last = image->fillAmount();
    EXPECT_NEAR(last, 0.98f, 1e-5) << "the first step at once";
    int frames = 0;
    // The cap of 100 frames ends the loop if the fill never reaches 0.
    while (image->fillAmount() > 0 && frames < 100) {
        d.frames(1);
        ++frames;
        // The last step may be shorter than 0.02, because the fill stops at 0 and does not go
        // below it.
        EXPECT_NEAR(last - image->fillAmount(), std::min(0.02f, last), 1e-5);
        last = image->fillAmount();
    }
    EXPECT_EQ(image->fillAmount(), 0.0f);
    EXPECT_LE(frames, 50);
    d.frames(1);  // the release sees its 0 and ends
    EXPECT_EQ(d.engine().routines().count(), 0u);

    // The call itself steps to 0.88, about six frames more reach 1, and the remaining ones show
    // that the fill stays there.
    image->setFillAmount(0.86f);
    p->AutoFill();
    std::vector<float> seen{image->fillAmount()};
    for (int i = 0; i < 10; ++i) {
        d.frames(1);
        seen.push_back(image->fillAmount());
    }
    EXPECT_NEAR(seen[0], 0.88f, 1e-5);
    for (std::size_t i = 1; i < seen.size(); ++i) {
        EXPECT_LE(seen[i], 1.0f);
        EXPECT_NEAR(seen[i], std::min(1.0f, seen[i - 1] + 0.02f), 1e-5);
    }
    EXPECT_EQ(seen.back(), 1.0f);
}

TEST_F(ShapeTest, StoppingAStrokesRoutinesStopsARelease) {
    Path* p = stroke(1);
    p->FillImage()->setFillAmount(0.5f);
    p->Reset();
    d.frames(3);
    p->stopAllRoutines();
    const float held = fillOf(p);
    d.frames(5);
    EXPECT_EQ(fillOf(p), held);
    // Proves the release was cut off midway; had it already drained to 0, the equality above would
    // hold without any stop.
    EXPECT_GT(held, 0.0f);
}

TEST_F(ShapeTest, AStrokeWithoutMarkersKeepsItsStartAreaAsItIs) {
    Path* p = stroke(1);
    // The loop walks the vector returned by markers(), so destroying the objects does not disturb
    // the iteration.
    for (GameObject* m : markers(p)) d.engine().destroy(m);
    // Each status passed is the opposite of the collider state just set, so a change made by
    // SetNumbersStatus would show.
    p->EnableStartCollider();
    p->SetNumbersStatus(false);
    EXPECT_TRUE(startEnabled(p));
    p->DisableStartCollider();
    p->SetNumbersStatus(true);
    EXPECT_FALSE(startEnabled(p));
}

TEST(ShapeWithoutStrokes, DoesNothing) {
    SceneDriver d(false);
    GameObject* g = d.engine().createObject("EMPTY");
    auto* s = g->addComponent<Shape>();
    g->addComponent<engine::Animator>();
    d.frames(1);
    EXPECT_FALSE(s->hasPendingCall());
    EXPECT_EQ(s->GetCurrentPathIndex(), -1);
    s->EnableTracingHand();
    // Index 0 is already out of range here, as there are no strokes.
    s->ShowPathNumbers(0);
    // Well past the 0.2 s hint delay, so a hint scheduled by mistake would have been recorded.
    d.wait(0.5);
    EXPECT_TRUE(d.engine().recorder().ofType("anim").empty());
    EXPECT_TRUE(d.warnings().empty());
}
