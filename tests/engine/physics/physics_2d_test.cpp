#include "engine/physics/physics_2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/polygon_collider_2d.h"
#include "tests/support/scene_driver.h"

using engine::BoxCollider2D;
using engine::CircleCollider2D;
using engine::Component;
using engine::Engine;
using engine::GameObject;
using engine::Physics2D;
using engine::PolygonCollider2D;
using engine::Vec2;
using testing_support::SceneDriver;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

GameObject* place(Engine& e, const char* name, Vec2 pos, float rot = 0, Vec2 scale = {1, 1},
                  GameObject* parent = nullptr) {
    GameObject* g = e.createObject(name, parent);
    g->transform().setLocalPosition({pos.x, pos.y, 0});
    g->transform().setLocalRotation(rot);
    g->transform().setLocalScale({scale.x, scale.y, 1});
    return g;
}

std::string hitName(Engine& e, Vec2 p) {
    auto hit = Physics2D::raycast(e, p);
    return hit ? hit.gameObject->name() : "";
}

struct PointCase {
    Vec2 point;
    bool inside;
};

}  // namespace

TEST(PointCast, BoxFollowsRotationAndScaleOfItsObjectAndParents) {
    SceneDriver d(false);
    Engine& e = d.engine();
    // A long thin bar: 100 x 20 with an offset of 10 along its length, turned upright by a
    // parent rotated 90 degrees and stretched 2x along the bar.
    GameObject* parent = place(e, "parent", {300, 200}, 90);
    GameObject* bar = place(e, "bar", {0, 0}, 0, {2, 1}, parent);
    auto* box = bar->addComponent<BoxCollider2D>();
    box->size = {100, 20};
    box->offset = {10, 0};
    // In world space the bar spans y 120..320 (centre 220) and x 290..310.
    const std::vector<PointCase> cases = {
        {{300, 220}, true},  {{300, 318}, true},  {{300, 122}, true},  {{309, 220}, true},
        {{300, 325}, false}, {{300, 115}, false}, {{312, 220}, false}, {{380, 200}, false},
        {{220, 200}, false},  // where the unrotated bar would be
    };
    for (const auto& c : cases)
        EXPECT_EQ(hitName(e, c.point) == "bar", c.inside) << c.point.x << "," << c.point.y;

    // A 45 degree diamond: the corners of the axis-aligned square are outside.
    GameObject* diamond = place(e, "diamond", {600, 600}, 45);
    diamond->addComponent<BoxCollider2D>()->size = {100, 100};
    EXPECT_EQ(hitName(e, {600, 600 + 69}), "diamond");
    EXPECT_EQ(hitName(e, {600 + 45, 600 + 45}), "");  // corner of the unrotated square
    EXPECT_EQ(hitName(e, {600 + 30, 600 + 30}), "diamond");
}

TEST(PointCast, CircleKeepsItsOffsetInLocalUnitsAndGrowsWithTheLargerScale) {
    SceneDriver d(false);
    Engine& e = d.engine();
    GameObject* g = place(e, "ball", {100, 100}, 90, {3, 1});
    auto* c = g->addComponent<CircleCollider2D>();
    c->radius = 10;
    c->offset = {10, 0};  // rotated 90 and scaled 3: the centre is at (100, 130), radius 30
    const std::vector<PointCase> cases = {
        {{100, 130}, true},  {{129, 130}, true},  {{100, 159}, true},  {{100, 101}, true},
        {{131, 130}, false}, {{100, 161}, false}, {{110, 100}, false}, {{125, 155}, false},
    };
    for (const auto& pc : cases)
        EXPECT_EQ(hitName(e, pc.point) == "ball", pc.inside) << pc.point.x << "," << pc.point.y;
}

TEST(PointCast, ConcavePolygonExcludesItsNotchAndTurnsWithItsObject) {
    SceneDriver d(false);
    Engine& e = d.engine();
    // A U shape 90 wide and 90 tall with a notch 30 wide and 60 deep from the top.
    GameObject* g = place(e, "cup", {500, 500});
    auto* poly = g->addComponent<PolygonCollider2D>();
    poly->points = {{0, 0}, {90, 0}, {90, 90}, {60, 90}, {60, 30}, {30, 30}, {30, 90}, {0, 90}};
    poly->offset = {-45, -45};
    const std::vector<PointCase> upright = {
        {{500, 470}, true},   // the bottom bar
        {{470, 530}, true},   // the left arm
        {{530, 530}, true},   // the right arm
        {{500, 530}, false},  // the notch
        {{500, 540}, false}, {{560, 500}, false}, {{500, 440}, false},
    };
    for (const auto& pc : upright)
        EXPECT_EQ(hitName(e, pc.point) == "cup", pc.inside) << pc.point.x << "," << pc.point.y;

    // Upside down, the notch opens downwards.
    g->transform().setLocalRotation(180);
    EXPECT_EQ(hitName(e, {500, 470}), "");
    EXPECT_EQ(hitName(e, {500, 530}), "cup");
}

TEST(PointCast, DisabledInactiveAndDestroyedCollidersAreSeeThrough) {
    SceneDriver d(false);
    Engine& e = d.engine();
    GameObject* back = place(e, "back", {100, 100});
    back->addComponent<BoxCollider2D>()->size = {50, 50};
    GameObject* front = place(e, "front", {100, 100});
    auto* frontBox = front->addComponent<BoxCollider2D>();
    frontBox->size = {50, 50};
    ASSERT_EQ(hitName(e, {100, 100}), "front");

    frontBox->setEnabled(false);
    EXPECT_EQ(hitName(e, {100, 100}), "back");
    frontBox->setEnabled(true);
    EXPECT_EQ(hitName(e, {100, 100}), "front");

    front->setActive(false);
    EXPECT_EQ(hitName(e, {100, 100}), "back");
    front->setActive(true);

    GameObject* holder = place(e, "holder", {0, 0});
    GameObject* inner = place(e, "inner", {100, 100}, 0, {1, 1}, holder);
    inner->addComponent<CircleCollider2D>()->radius = 10;
    EXPECT_EQ(hitName(e, {100, 100}), "inner");
    holder->setActive(false);  // an inactive parent hides its children's colliders
    EXPECT_EQ(hitName(e, {100, 100}), "front");

    e.destroy(frontBox);
    EXPECT_EQ(hitName(e, {100, 100}), "back");
    auto keptHit = Physics2D::raycast(e, {100, 100});
    e.destroy(back);
    EXPECT_EQ(hitName(e, {100, 100}), "");
    EXPECT_FALSE(keptHit);  // a hit kept from before reads empty once its target is gone
    d.frames(1);
    EXPECT_EQ(e.service<Physics2D>().colliderCount(), 1u);  // only "inner" is left
}

TEST(PointCast, FrontMostIsLastInDrawOrder) {
    SceneDriver d(false);
    Engine& e = d.engine();
    e.scenes().define("S", [](Engine& eng) {
        GameObject* shape = place(eng, "Shape", {200, 200});
        GameObject* area = place(eng, "Collider", {0, 0}, 0, {1, 1}, shape);
        area->setTag("Collider");
        area->addComponent<BoxCollider2D>()->size = {300, 300};
        GameObject* paths = place(eng, "Paths", {0, 0}, 0, {1, 1}, shape);
        GameObject* path = place(eng, "Path-1-2", {0, 0}, 0, {1, 1}, paths);
        GameObject* start = place(eng, "Start", {-50, 0}, 0, {1, 1}, path);
        start->setTag("Start");
        start->addComponent<CircleCollider2D>()->radius = 20;
        // Two colliders on one object: the one added later is in front.
        GameObject* pair = place(eng, "Pair", {600, 600});
        pair->addComponent<BoxCollider2D>()->size = {10, 10};
        pair->addComponent<CircleCollider2D>()->radius = 10;
    });
    ASSERT_TRUE(d.boot("S"));
    // Behind everything: a persistent object.
    GameObject* persistent = place(e, "Persistent", {200, 200});
    persistent->addComponent<BoxCollider2D>()->size = {1000, 1000};
    e.keepAcrossScenes(persistent);

    auto hit = Physics2D::raycast(e, {150, 200});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.tag, "Start");
    EXPECT_EQ(hit.gameObject->name(), "Start");
    EXPECT_EQ(hitName(e, {250, 250}), "Collider");
    EXPECT_EQ(hitName(e, {20, 20}), "Persistent");
    EXPECT_TRUE(dynamic_cast<CircleCollider2D*>(Physics2D::raycast(e, {600, 600}).collider.get()));

    auto all = Physics2D::overlapPointAll(e, {150, 200});
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].gameObject->name(), "Start");
    EXPECT_EQ(all[1].gameObject->name(), "Collider");
    EXPECT_EQ(all[2].gameObject->name(), "Persistent");

    // Moving the trace area to the end of its siblings puts it in front of the strokes.
    e.find("Collider")->setAsLastSibling();
    EXPECT_EQ(hitName(e, {150, 200}), "Collider");
}

TEST(PointCast, ValuesWithoutAreaAreNeverHitAndNeverCrash) {
    SceneDriver d(false);
    Engine& e = d.engine();
    place(e, "nanBox", {100, 100})->addComponent<BoxCollider2D>()->size = {kNaN, 50};
    place(e, "nanCircle", {100, 100})->addComponent<CircleCollider2D>()->radius = kNaN;
    place(e, "emptyPolygon", {100, 100})->addComponent<PolygonCollider2D>();
    auto* line = place(e, "twoPoints", {100, 100})->addComponent<PolygonCollider2D>();
    line->points = {{-50, -50}, {50, 50}};
    auto* nanPoly = place(e, "nanPolygon", {100, 100})->addComponent<PolygonCollider2D>();
    nanPoly->points = {{-50, -50}, {kNaN, -50}, {50, 50}, {-50, 50}};
    place(e, "flat", {100, 100}, 0, {0, 1})->addComponent<BoxCollider2D>()->size = {50, 50};
    place(e, "nanPos", {kNaN, 100})->addComponent<CircleCollider2D>()->radius = 50;

    EXPECT_EQ(hitName(e, {100, 100}), "");
    EXPECT_EQ(hitName(e, {kNaN, kNaN}), "");
    EXPECT_EQ(hitName(e, {std::numeric_limits<float>::infinity(), 100}), "");

    // A negative size counts by its magnitude.
    place(e, "mirrored", {100, 100}, 0, {-1, 1})->addComponent<BoxCollider2D>()->size = {-20, 20};
    EXPECT_EQ(hitName(e, {108, 100}), "mirrored");
}

namespace {

// Casts at the pointer when it goes down, as the tracing screen does.
struct PressProbe : Component {
    std::vector<std::string> tags;
    void update() override {
        auto& in = engine().service<engine::Input>();
        if (!in.pointerDown()) return;
        auto hit = Physics2D::raycast(engine(), in.pointerPosition());
        tags.push_back(hit ? hit.tag : "none");
    }
};

}  // namespace

TEST(PointCast, PressThroughTheFrameLoopHitsTheColliderUnderThePointer) {
    SceneDriver d(false);
    Engine& e = d.engine();
    GameObject* start = place(e, "Start", {640, 360}, 30);
    start->setTag("Start");
    start->addComponent<BoxCollider2D>()->size = {80, 80};
    auto* probe = e.createObject("probe")->addComponent<PressProbe>();
    d.tap({640, 360});
    d.tap({640 + 50, 360});       // outside, turned or not
    d.tap({640 + 13, 360 + 48});  // towards a turned corner: inside only because it is turned
    EXPECT_EQ(probe->tags, (std::vector<std::string>{"Start", "none", "Start"}));
}
