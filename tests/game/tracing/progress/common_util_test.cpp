/*
 * Exercises the stateless helpers behind the tracing game: conversions, lookups by tag, one-shot
 * sounds, rectangle and point arithmetic, and the named colours. Plain conversions run on tables
 * of inputs and need no scene. Helpers that work on objects get a SceneDriver of their own, and
 * each test builds the few objects it needs in that engine, so nothing carries over between tests.
 * Much of the weight lies on odd input, where a helper is expected to return a fixed fallback or
 * do nothing.
 */
#include "game/tracing/progress/common_util.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui.h"
#include "game/tracing/play/colors.h"
#include "tests/support/scene_driver.h"

using engine::Color;
using engine::GameObject;
using lumora::CommonUtil;
using Stars = lumora::ShapesManager::Shape::StarsNumber;
using testing_support::SceneDriver;

// Only 1 reads as true, so 2, -1 and 123 are false like 0. The star conversions fall back
// differently by direction: an unknown number becomes ZERO, while an unknown enum value becomes
// -1, which cannot be mistaken for a real count.
TEST(CommonUtil, BoolAndStarConversions) {
    EXPECT_EQ(CommonUtil::TrueFalseBoolToZeroOne(true), 1);
    EXPECT_EQ(CommonUtil::TrueFalseBoolToZeroOne(false), 0);
    for (int v : {0, 2, -1, 123}) EXPECT_FALSE(CommonUtil::ZeroOneToTrueFalseBool(v)) << v;
    EXPECT_TRUE(CommonUtil::ZeroOneToTrueFalseBool(1));

    const std::pair<int, Stars> round[] = {
        {0, Stars::ZERO}, {1, Stars::ONE}, {2, Stars::TWO}, {3, Stars::THREE}};
    for (auto [n, s] : round) {
        EXPECT_EQ(CommonUtil::ShapeStarsNumberEnumToIntNumber(s), n);
        EXPECT_EQ(CommonUtil::IntNumberToShapeStarsNumberEnum(n), s);
    }
    for (int v : {4, -1, 99})
        EXPECT_EQ(CommonUtil::IntNumberToShapeStarsNumberEnum(v), Stars::ZERO);
    EXPECT_EQ(CommonUtil::ShapeStarsNumberEnumToIntNumber(static_cast<Stars>(7)), -1);
}

TEST(CommonUtil, IntToStringPadsNineAndLess) {
    // The test is for values below ten, not for one digit: a 0 goes in front of the usual text, so
    // 7 gives "07" and -5 gives "0-5".
    const std::pair<int, const char*> cases[] = {{0, "00"},  {7, "07"},  {9, "09"},
                                                 {10, "10"}, {12, "12"}, {-5, "0-5"}};
    for (auto [v, text] : cases) EXPECT_EQ(CommonUtil::IntToString(v), text) << v;
}

TEST(CommonUtil, ColourTextIsTakenWholeOrNotAtAll) {
    engine::Recorder recorder;
    engine::Log log(recorder);
    struct Case {
        const char* text;
        Color colour;
        bool logged;
    };
    // The first four numbers count and a fifth is ignored. Empty text means no colour and stays
    // quiet, while a missing, blank or partly numeric component gives the clear colour and one log
    // entry. In "1,0,5;0,1" the third component is "5;0", which is not a number as a whole.
    const Case cases[] = {
        {"1,0,0.5,1", {1, 0, 0.5f, 1}, false},
        {"1,1,1,1,7", {1, 1, 1, 1}, false},
        {"0.25,0.5,0.75,0.125", {0.25f, 0.5f, 0.75f, 0.125f}, false},
        {"", Color::clear(), false},
        {"1,0,0", Color::clear(), true},
        {"1,0,0,", Color::clear(), true},
        {"1,x,0,1", Color::clear(), true},
        {"1,0.5.5,0,1", Color::clear(), true},
        {"1,0,5;0,1", Color::clear(), true},
    };
    for (const auto& c : cases) {
        // Cleared for each row, so the entry count belongs to this text alone.
        recorder.clear();
        EXPECT_EQ(CommonUtil::StringRGBAToColor(c.text, log), c.colour) << "'" << c.text << "'";
        EXPECT_EQ(recorder.ofType("log").size(), c.logged ? 1u : 0u) << "'" << c.text << "'";
    }
}

namespace {

// A null parent makes a root object, which the sorting test below relies on.
GameObject* child(engine::Engine& e, GameObject* parent, const char* name, const char* tag) {
    GameObject* g = e.createObject(name, parent);
    g->setTag(tag);
    return g;
}

}  // namespace

// The "Fill" tag sits only on a grandchild, so finding it would mean the search went too deep. A
// null parent or an empty tag gives null or an empty list.
TEST(CommonUtil, TagLookupsSeeDirectChildrenOnly) {
    SceneDriver d(false);
    auto& e = d.engine();
    GameObject* parent = e.createObject("Parent");
    GameObject* plain = child(e, parent, "Plain", "Untagged");
    child(e, plain, "Grandchild", "Fill");
    GameObject* first = child(e, parent, "First", "Number");
    child(e, parent, "Second", "Number");

    EXPECT_EQ(CommonUtil::FindChildByTag(parent, "Fill"), nullptr) << "a grandchild";
    EXPECT_EQ(CommonUtil::FindChildByTag(parent, "Number"), first);
    EXPECT_EQ(CommonUtil::FindChildByTag(parent, ""), nullptr);
    EXPECT_EQ(CommonUtil::FindChildByTag(nullptr, "Number"), nullptr);
    first->setActive(false);  // inactive children are still children
    const auto numbers = CommonUtil::FindChildrenByTag(parent, "Number");
    ASSERT_EQ(numbers.size(), 2u);
    EXPECT_EQ(numbers[0]->name(), "First");
    EXPECT_EQ(numbers[1]->name(), "Second");
    EXPECT_TRUE(CommonUtil::FindChildrenByTag(parent, "Fill").empty());
    EXPECT_TRUE(CommonUtil::FindChildrenByTag(nullptr, "Number").empty());
    EXPECT_TRUE(CommonUtil::FindChildrenByTag(parent, "").empty());

    // Both calls set every direct child without remembering its earlier state: "First" was already
    // inactive, yet enabling turns it on with the others.
    CommonUtil::DisableChildern(parent);
    for (GameObject* c : parent->children()) EXPECT_FALSE(c->activeSelf());
    CommonUtil::EnableChildern(parent);
    for (GameObject* c : parent->children()) EXPECT_TRUE(c->activeSelf());
    CommonUtil::EnableChildern(nullptr);
    CommonUtil::DisableChildern(nullptr);
}

TEST(CommonUtil, TaggedObjectsAreActiveOnesSortedByName) {
    SceneDriver d(false);
    auto& e = d.engine();
    // Created out of order on purpose, so that creation order cannot pass for sorting by name.
    for (const char* name : {"Group-02", "Group-00", "Group-01"}) child(e, nullptr, name, "Group");
    GameObject* hidden = child(e, nullptr, "Group-hidden", "Group");
    hidden->setActive(false);
    const auto groups = CommonUtil::FindGameObjectsOfTag(e, "Group");
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0]->name(), "Group-00");
    EXPECT_EQ(groups[2]->name(), "Group-02");
    EXPECT_LT(CommonUtil::CompareGameObjects(groups[0], groups[1]), 0);
    EXPECT_EQ(CommonUtil::CompareGameObjects(groups[1], groups[1]), 0);
}

TEST(CommonUtil, OneShotSoundsMakeTheirOwnObjectUnlessSilent) {
    SceneDriver d(false);
    auto& e = d.engine();
    const auto clip = engine::makeClip("correct", 0.5);
    CommonUtil::PlayOneShotClipAt(e, clip, {0, 0, 0}, 0);
    CommonUtil::PlayOneShotClipAt(e, nullptr, {0, 0, 0}, 1);
    EXPECT_EQ(d.find("one shot audio"), nullptr);
    EXPECT_TRUE(d.sounds().empty());

    CommonUtil::PlayOneShotClipAt(e, clip, {0, 0, 0}, 0.7f);
    CommonUtil::PlayOneShotClipAt(e, clip, {0, 0, 0}, 0.7f);
    GameObject* shot = d.find("one shot audio");
    ASSERT_NE(shot, nullptr);
    EXPECT_FLOAT_EQ(shot->getComponent<engine::AudioSource>()->volume, 0.7f);
    EXPECT_EQ(d.sounds(), (std::vector<std::string>{"correct", "correct"})) << "they overlap";
    d.wait(0.6);
    EXPECT_EQ(d.find("one shot audio"), nullptr) << "gone once the clip has played";
}

// An off-centre pivot and unequal scales keep a mix-up of axes or corners from passing unnoticed.
TEST(CommonUtil, RectangleArithmetic) {
    SceneDriver d(false);
    auto& e = d.engine();
    GameObject* g = engine::ui::createUiObject(e, "Box");
    auto* rt = engine::ui::rectOf(g);
    rt->setSizeDelta({100, 50});
    rt->setPivot({0.25f, 0.5f});
    rt->setAnchoredPosition({300, 200});
    rt->setLocalScale({2, 3, 1});

    // The pivot point stays where it is.
    const engine::Vec3 before = rt->position();
    CommonUtil::SetSize(rt, {200, 70});
    EXPECT_EQ(rt->size(), (engine::Vec2{200, 70}));
    EXPECT_NEAR(rt->position().x, before.x, 1e-3);
    EXPECT_NEAR(rt->position().y, before.y, 1e-3);

    // The size is multiplied by the scale: 200 × 2 = 400 and 70 × 3 = 210. The rectangle's x and y
    // are the pivot's position and not a corner, with y counted down from the top of the 720 high
    // screen.
    const engine::Rect screen = CommonUtil::RectTransformToScreenSpace(rt);
    EXPECT_NEAR(screen.x, rt->position().x, 1e-3);
    EXPECT_NEAR(screen.y, 720 - rt->position().y, 1e-3);
    EXPECT_NEAR(screen.width, 400, 1e-3);
    EXPECT_NEAR(screen.height, 210, 1e-3);

    auto* other = engine::ui::rectOf(engine::ui::createUiObject(e, "Other"));
    // Anchors are changed just before copying, so the values found on the other rectangle must
    // have come from this one.
    rt->setAnchors({0.1f, 0.2f}, {0.3f, 0.4f});
    CommonUtil::CopyRectTransform(rt, other);
    EXPECT_EQ(other->anchoredPosition(), rt->anchoredPosition());
    EXPECT_EQ(other->anchorMin(), (engine::Vec2{0.1f, 0.2f}));
    EXPECT_EQ(other->anchorMax(), (engine::Vec2{0.3f, 0.4f}));
    EXPECT_EQ(other->pivot(), rt->pivot());
    CommonUtil::CopyRectTransform(nullptr, other);
}

TEST(CommonUtil, CentroidAndRandomColours) {
    // The x values give (0 + 4 + 2) / 3 = 2 and the y values (0 + 2 + 4) / 3 = 2. An empty list
    // yields NaN, so a caller that may have no points must check first.
    const auto c = CommonUtil::GetCentroid({{0, 0, 5}, {4, 2, 9}, {2, 4, 1}});
    EXPECT_FLOAT_EQ(c.x, 2);
    EXPECT_FLOAT_EQ(c.y, 2);
    EXPECT_TRUE(std::isnan(CommonUtil::GetCentroid({}).x));

    SceneDriver d(false);
    for (int i = 0; i < 200; ++i) {
        const Color r = CommonUtil::GetRandomColor(d.engine());
        for (float v : {r.r, r.g, r.b}) {
            EXPECT_GE(v, 0.0f);
            EXPECT_LE(v, 254.0f / 255.0f);
            // Each channel is a whole number of 255ths, at most 254, so full brightness is not
            // expected; alpha is always 1.
            EXPECT_FLOAT_EQ(std::round(v * 255), v * 255);
        }
        EXPECT_EQ(r.a, 1.0f);
    }
}

TEST(Colors, NamedColours) {
    EXPECT_EQ(lumora::Colors::greenColor, (Color{0, 1, 0, 1}));
    // Yellow is softer than pure yellow: its green is 235/255 and its blue 4/255. Those fractions
    // need a tolerance, whereas the colours made of 0 and 1 compare exactly.
    EXPECT_NEAR(lumora::Colors::yellowColor.g, 0.92156863f, 1e-6);
    EXPECT_NEAR(lumora::Colors::yellowColor.b, 0.015686275f, 1e-6);
    EXPECT_EQ(lumora::Colors::redColor, (Color{1, 0, 0, 1}));
    EXPECT_EQ(lumora::Colors::cyanColor, (Color{0, 1, 1, 1}));
}
