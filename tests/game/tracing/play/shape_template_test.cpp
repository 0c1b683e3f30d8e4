// Every shape file of the game, built into its template: the template contract, and a finger
// that traces each stroke by the tracing screen's fill rules.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <regex>
#include <set>

#include "engine/anim/animator.h"
#include "engine/audio/clip_library.h"
#include "engine/core/engine.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/core/root.h"
#include "game/tracing/play/path.h"
#include "game/tracing/play/shape.h"
#include "game/tracing/play/shape_catalogue.h"
#include "game/tracing/play/shape_definition.h"
#include "game/tracing/play/shape_template.h"
#include "game/tracing/play/tracing_fill.h"
#include "game/tracing/progress/common_util.h"
#include "tests/game/tracing/play/tracing_test_util.h"
#include "tests/support/scene_driver.h"

using engine::GameObject;
using engine::Vec2;
using lumora::CommonUtil;
using lumora::Shape;
using lumora::ShapeDefinition;
using lumora::ShapeTemplate;
using lumora::StrokeDefinition;
using lumora::TracingFill;
using lumora::TracingPackage::Path;
using testing_support::SceneDriver;
using namespace tracing_testing;

namespace {

const std::string kShapeFolder = std::string(LUMORA_SOURCE_DIR) + "/assets/shapes";

// A new shape file joins the tests without being listed. The directory is walked in no fixed
// order, so the names are sorted to give the same test order on each machine.
std::vector<std::string> shapeFiles() {
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(kShapeFolder))
        if (e.path().extension() == ".json") files.push_back(e.path().filename().string());
    std::sort(files.begin(), files.end());
    return files;
}

// The check here can't stop the caller, so a failed load comes back as a default definition
// instead of reading an empty optional. Callers then assert on its strokes before using them.
ShapeDefinition load(SceneDriver& d, const std::string& file) {
    auto s = ShapeDefinition::Load(kShapeFolder + "/" + file, d.engine().log());
    EXPECT_TRUE(s.has_value()) << file;
    return s ? *s : ShapeDefinition{};
}

// Swaps the leading "Path" of a stroke name for the title: "ALIF" with "Path-1-2" gives
// "ALIF-1-2".
std::string hintOf(const std::string& title, const std::string& stroke) {
    return title + stroke.substr(4);
}

// Both the kind and the parameter must match on one transition; which states it joins is not
// looked at.
bool hasTransition(const engine::AnimatorController& c, engine::AnimTransition::When when,
                   const std::string& parameter) {
    return std::any_of(c.transitions.begin(), c.transitions.end(),
                       [&](const auto& t) { return t.when == when && t.parameter == parameter; });
}

// Asks the area's own colliders, so a start area at the same place can't stand in for a missing
// piece of trace area. One collider that holds the point is enough.
bool insideTraceArea(GameObject* root, Vec2 screen) {
    for (GameObject* area : CommonUtil::FindChildrenByTag(root->findChild("Collider"), "Collider"))
        for (auto* c : area->getComponents<engine::Collider2D>())
            if (c->overlapPoint(screen)) return true;
    return false;
}

// The centre line of a stroke from its start to its end, every few pixels, on the screen.
std::vector<Vec2> fingerPath(const StrokeDefinition& s) {
    // About one step for every 3 pixels: a length of 300 gives 100 steps and 101 points. The
    // minimum of one step avoids dividing by zero and means that even a dot yields two points.
    const int n = std::max(1, static_cast<int>(s.Length() / 3));
    std::vector<Vec2> out;
    for (int i = 0; i <= n; ++i) out.push_back(onScreen(s.PointAt(static_cast<float>(i) / n)));
    return out;
}

// The tracing screen's fill rules, from what the template carries.
struct Finger {
    Path* path;
    float fill = 0;
    // Handed to each radial step and replaced by the step's own answer, so it remembers how far
    // round the finger has come. A stroke therefore needs a fresh Finger.
    float targetQuarter = 90;

    // Returns false when the step is ignored (radial fill out of its quarter).
    bool at(Vec2 p) {
        auto* image = path->FillImage();
        const engine::Vec3 pos = path->transform().position();
        switch (path->fillMethod) {
            case Path::FillMethod::Radial: {
                // The angle is taken from the finger's offset to the path object's position, and
                // depends on where the image's fill begins and which way it runs.
                const float angle =
                    TracingFill::RadialAngle(p - pos.xy(), image->fillOrigin(),
                                             image->fillClockwise(), path->radialAngleOffset);
                const auto step =
                    TracingFill::Radial(angle, path->quarterRestriction, targetQuarter);
                // A refused step changes neither the fill nor the quarter, so the finger can carry
                // on from its last good place.
                if (!step.accepted) return false;
                fill = step.fillAmount;
                targetQuarter = step.targetQuarter;
                return true;
            }
            case Path::FillMethod::Linear: {
                const auto* rect = engine::ui::rectOf(&path->gameObject());
                // The two ends of the stroke are worked out from the object's rectangle on the
                // screen together with its rotation, offset and flip, so they follow the placed
                // object rather than the definition.
                const auto ends = TracingFill::LinearStroke(
                    pos, path->transform().rotation(), path->offset, path->type,
                    CommonUtil::RectTransformToScreenSpace(rect).size(), path->flip);
                fill = TracingFill::Linear({p, pos.z}, ends);
                return true;
            }
            case Path::FillMethod::Point:
                break;
        }
        // Only point strokes get here, since the other two return inside the switch; where the
        // finger is makes no difference to them.
        fill = TracingFill::Point();
        return true;
    }
    bool complete() const { return fill >= path->completeOffset; }
};

// The stroke that a press at `p` begins: the current stroke whose start area is hit, if any.
Path* pressAt(SceneDriver& d, Shape* shape, Vec2 p) {
    // The tag is read from the one hit the raycast returns, so where a trace area is returned
    // instead of the start area, the press begins nothing.
    const auto hit = engine::Physics2D::raycast(d.engine(), p);
    if (!hit || hit.tag != "Start") return nullptr;
    // The start area is a child of its stroke, so the path is found by climbing. A finished
    // stroke, or one whose turn has not come, is refused even when its start area is hit.
    Path* path = hit.gameObject->getComponentInParent<Path>();
    return path && !path->completed && shape->IsCurrentPath(path) ? path : nullptr;
}

// The ring drawn round the first stroke's circle by the radial strokes on that circle: every
// point of it, across its width, lies on one of their bands. Round caps that only touch at the
// centre line leave a notch on either edge. Other strokes, such as a tail laid over the ring,
// do not close it.
void expectClosedRing(const ShapeDefinition& def) {
    // A fatal check leaves only this helper; the calling test goes on after it.
    ASSERT_FALSE(def.strokes.empty());
    const StrokeDefinition& first = def.strokes.front();
    ASSERT_EQ(first.fill, StrokeDefinition::FillMethod::Radial);
    // A stroke counts as part of the ring when its centre and radius both agree with the first
    // stroke's to within half a pixel.
    std::vector<const StrokeDefinition*> ring;
    for (const StrokeDefinition& s : def.strokes)
        if (s.fill == StrokeDefinition::FillMethod::Radial &&
            (s.centre - first.centre).length() < 0.5f && std::fabs(s.radius - first.radius) < 0.5f)
            ring.push_back(&s);
    int open = 0;
    for (int i = 0; i < 360; ++i) {
        const float a = i * 3.14159265f / 180;
        // The samples run almost to both edges, where a notch between round caps shows first. They
        // stop at 0.97 because the bands are themselves sampled, and a point right on the edge
        // could fail through rounding.
        for (float across : {-0.97f, -0.5f, 0.0f, 0.5f, 0.97f}) {
            const float r = first.radius + across * first.HalfWidth();
            const Vec2 p = first.centre + Vec2{std::cos(a), std::sin(a)} * r;
            // The smallest distance to a band's edge, zero or less when the point is covered. With
            // a half width of 32, a point 30 from the nearest centre-line sample gives -2 and one
            // 35 away gives 3.
            float outside = 1e9f;
            for (const StrokeDefinition* s : ring)
                for (int j = 0; j <= 400; ++j)
                    outside =
                        std::min(outside, (s->PointAt(j / 400.0f) - p).length() - s->HalfWidth());
            // The count goes up for each open point, but only the first five are reported, so a
            // wide gap does not flood the output with up to 1800 failures.
            if (outside > 0 && ++open <= 5)
                ADD_FAILURE() << "the ring is open at " << i << " degrees, " << across << " across";
        }
    }
    EXPECT_EQ(open, 0) << "points of the ring on no band, of " << ring.size() << " ring strokes";
}

// Each test gets its own driver and its own built shape, so strokes marked as completed in one
// test are open again in the next.
struct ShapeFileTest : ::testing::TestWithParam<std::string> {
    SceneDriver d{false};
    ShapeDefinition def;
    GameObject* root = nullptr;
    Shape* shape = nullptr;

    void SetUp() override {
        def = load(d, GetParam());
        // A fatal failure in SetUp makes the framework skip the test body, so the tests can rely
        // on at least one stroke.
        ASSERT_FALSE(def.strokes.empty());
        root = placeShape(d.engine(), ShapeTemplate::Make(def));
        shape = root->getComponent<Shape>();
        d.frames(1);
    }
    // Called after a stroke is marked as completed: the index is asked for anew and the numbers
    // move on to the next open stroke. After the last stroke the index passed is -1.
    void showCurrent() { shape->ShowPathNumbers(shape->GetCurrentPathIndex()); }
};

}  // namespace

TEST(ShapeCatalogue, LettersAndNumeralsInAlbumOrderWithTheirNames) {
    SceneDriver d(false);
    auto& clips = d.engine().service<engine::ClipLibrary>();
    // The clips are defined before the catalogue is loaded, because each shape is expected to come
    // back with the clip of its own name.
    for (const char* n : lumora::Root::letterNames()) clips.define(n, "", 1);
    for (const char* n : lumora::Root::numberNames()) clips.define(n, "", 1);

    // Letters count from 1 and numerals from 0, so index 0 is letter 1 but numeral 0, and the 11
    // numerals run from 0 to 10.
    const auto letters = lumora::ShapeCatalogue::Load(d.engine(), kShapeFolder, "huruf_", 1, 30);
    const auto numerals = lumora::ShapeCatalogue::Load(d.engine(), kShapeFolder, "angka_", 0, 11);
    ASSERT_EQ(letters.size(), 30u);
    ASSERT_EQ(numerals.size(), 11u);
    for (std::size_t i = 0; i < 30; ++i) {
        EXPECT_EQ(letters[i].gamePrefab.name, lumora::Root::letterNames()[i]);
        ASSERT_TRUE(letters[i].clip);
        EXPECT_EQ(letters[i].clip->name, lumora::Root::letterNames()[i]);
    }
    for (std::size_t i = 0; i < 11; ++i) {
        EXPECT_EQ(numerals[i].gamePrefab.name, lumora::Root::numberNames()[i]);
        EXPECT_EQ(numerals[i].clip->name, lumora::Root::numberNames()[i]);
    }
    for (const auto* list : {&letters, &numerals})
        for (const auto& s : *list) {
            EXPECT_GE(s.starsTimePeriod, 15);
            EXPECT_TRUE(s.isLocked);
        }
    EXPECT_EQ(letters[0].starsTimePeriod, 15);
    EXPECT_TRUE(d.warnings().empty()) << d.warnings().front();
}

TEST_P(ShapeFileTest, MeetsTheTemplateContract) {
    const auto names = def.StrokeNames();
    EXPECT_EQ(root->name(), def.title);
    // Hint names join the title and the point numbers with dashes, so a dash in the title would
    // blur where the title ends.
    EXPECT_EQ(def.title.find('-'), std::string::npos);
    EXPECT_EQ(shape->GetTitle(), def.title);
    ASSERT_NE(engine::ui::rectOf(root), nullptr);
    // Fatal, because the loop below uses one index for the paths, the names and the definitions.
    ASSERT_EQ(shape->paths.size(), def.strokes.size());
    for (const char* child : {"TracingHand", "Collider", "Paths"})
        EXPECT_NE(root->findChild(child), nullptr) << child;
    ASSERT_FALSE(CommonUtil::FindChildrenByTag(root->findChild("Collider"), "Collider").empty());
    for (GameObject* area : CommonUtil::FindChildrenByTag(root->findChild("Collider"), "Collider"))
        EXPECT_FALSE(area->getComponents<engine::Collider2D>().empty());

    const auto strokes = CommonUtil::FindChildrenByTag(root->findChild("Paths"), "Path");
    ASSERT_EQ(strokes.size(), def.strokes.size());
    std::set<std::string> seen;
    const std::regex pattern("Path-([0-9]+)-([0-9]+)");
    for (std::size_t k = 0; k < strokes.size(); ++k) {
        GameObject* s = strokes[k];
        SCOPED_TRACE(s->name());
        EXPECT_EQ(s->name(), names[k]);
        EXPECT_TRUE(std::regex_match(s->name(), pattern));
        EXPECT_TRUE(seen.insert(s->name()).second) << "stroke names are unique";
        Path* path = s->getComponent<Path>();
        ASSERT_NE(path, nullptr);
        // Same object, not just an equal one: the shape's list and the tagged children must agree
        // in order, since the list decides whose turn it is.
        EXPECT_EQ(shape->paths[k].get(), path) << "paths are in tracing order";
        EXPECT_EQ(path->fillMethod, def.strokes[k].fill);
        // A stroke is complete once its fill reaches this value. At 0 it would be complete before
        // it was touched, and at 1 the finger would have to reach the very end.
        EXPECT_GT(path->completeOffset, 0.0f);
        EXPECT_LT(path->completeOffset, 1.0f);

        GameObject* start = s->findChild("Start");
        ASSERT_NE(start, nullptr);
        EXPECT_EQ(start->tag(), "Start");
        ASSERT_NE(start->getComponent<engine::Collider2D>(), nullptr);
        const Vec2 startAt = start->transform().position().xy();
        const Vec2 expected = onScreen(def.strokes[k].Start());
        EXPECT_LT((startAt - expected).length(), 0.5f) << "the start area is at the start";
        // Leaving the trace area releases the stroke, so a start outside it could not be traced
        // from.
        EXPECT_TRUE(insideTraceArea(root, startAt)) << "the start lies inside the trace area";

        GameObject* fill = CommonUtil::FindChildByTag(s, "Fill");
        ASSERT_NE(fill, nullptr);
        auto* image = fill->getComponent<engine::ui::Image>();
        ASSERT_NE(image, nullptr);
        EXPECT_TRUE(image->filled());
        EXPECT_EQ(image->fillAmount(), 0.0f);
        if (path->fillMethod == Path::FillMethod::Radial) {
            EXPECT_EQ(image->fillMethod(), engine::ui::FillMethod::Radial360);
            EXPECT_GE(image->fillOrigin(), 0);
            EXPECT_LE(image->fillOrigin(), 3);
            // The radial angle is measured by the image's own direction, so a mismatch would fill
            // the stroke against the finger.
            EXPECT_EQ(image->fillClockwise(), def.strokes[k].clockwise);
        }
        // Linear strokes fill vertically whatever their slant; their direction on the screen comes
        // from the object's rotation.
        if (path->fillMethod == Path::FillMethod::Linear) {
            EXPECT_EQ(image->fillMethod(), engine::ui::FillMethod::Vertical);
        }

        const auto markers = CommonUtil::FindChildrenByTag(s->findChild("Numbers"), "Number");
        EXPECT_FALSE(markers.empty());
        for (GameObject* m : markers) {
            EXPECT_NE(m->getComponent<engine::ui::Image>(), nullptr);
            auto* a = m->getComponent<engine::Animator>();
            ASSERT_NE(a, nullptr);
            ASSERT_TRUE(a->controller);
            // Each marker can be highlighted through a bool of its own controller, which needs
            // this exact name.
            EXPECT_TRUE(
                hasTransition(*a->controller, engine::AnimTransition::When::Bool, "Select"));
        }
    }

    // The trace area covers every band with the margin a finger needs, on both sides.
    for (const StrokeDefinition& st : def.strokes) {
        // Nine tenths of the margin, so a sample does not sit right on the collider's edge, where
        // rounding would decide.
        const float reach = st.HalfWidth() + 0.9f * ShapeDefinition::kTraceMargin;
        for (int i = 0; i <= 64; ++i) {
            const float t = i / 64.0f;
            // The normal is the tangent turned by a quarter: (1, 0) gives (0, 1). Its two signs
            // test both sides of the stroke. The name d hides the fixture's driver inside this
            // loop.
            const Vec2 d = st.TangentAt(t), n{-d.y, d.x};
            for (float side : {-1.0f, 1.0f}) {
                // A point has no sides, so its samples go once round a circle instead, t from 0 to
                // 1 covering the full turn.
                const Vec2 p =
                    st.fill == StrokeDefinition::FillMethod::Point
                        ? st.at + Vec2{std::cos(t * 6.2832f), std::sin(t * 6.2832f)} * reach
                        : st.PointAt(t) + n * (side * reach);
                EXPECT_TRUE(insideTraceArea(root, onScreen(p)))
                    << "uncovered near " << p.x << ", " << p.y;
            }
        }
    }

    // The root's controller: a trigger named as the root, a hint per stroke started by its
    // trigger and ended by its bool, the completion.
    auto* animator = root->getComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    ASSERT_TRUE(animator->controller);
    const auto& c = *animator->controller;
    using When = engine::AnimTransition::When;
    EXPECT_TRUE(hasTransition(c, When::Trigger, def.title));
    EXPECT_TRUE(hasTransition(c, When::Trigger, "Completed"));
    ASSERT_NE(c.find("Completed"), nullptr);
    for (std::size_t k = 0; k < names.size(); ++k) {
        // The trigger, the bool and the state all carry this one name, so a changed naming rule
        // breaks all three lookups.
        const std::string hint = hintOf(def.title, names[k]);
        EXPECT_TRUE(hasTransition(c, When::Trigger, hint)) << hint;
        EXPECT_TRUE(hasTransition(c, When::Bool, hint)) << hint;
        const auto* state = c.find(hint);
        ASSERT_NE(state, nullptr) << hint;
        // The hand's path is the stroke's.
        for (const auto& t : state->tracks)
            if (t.property == engine::AnimProperty::LocalPosition) {
                // The hand's keys are measured from the middle of the screen, so (640, 360) is
                // added to compare them with screen points: a key at (-40, 100) stands at (600,
                // 460).
                const Vec2 first = t.keys.front().value.vec3().xy() + Vec2{640, 360};
                const Vec2 last = t.keys.back().value.vec3().xy() + Vec2{640, 360};
                EXPECT_LT((first - onScreen(def.strokes[k].Start())).length(), 0.5f) << hint;
                // For a point stroke the hand must finish on the dot itself, so its own position
                // is used rather than an end.
                const Vec2 end = onScreen(def.strokes[k].fill == StrokeDefinition::FillMethod::Point
                                              ? def.strokes[k].at
                                              : def.strokes[k].End());
                EXPECT_LT((last - end).length(), 0.5f) << hint;
            }
    }
    EXPECT_TRUE(d.warnings().empty()) << d.warnings().front();
}

// The outline is never a turned picture (which a renderer samples with jagged edges): each
// stroke's rim stands upright and its rectangle holds the whole band, ends and all.
TEST_P(ShapeFileTest, EveryRimStandsUprightAroundItsWholeBand) {
    GameObject* outline = root->findChild("Outline");
    ASSERT_NE(outline, nullptr);
    for (std::size_t k = 0; k < def.strokes.size(); ++k) {
        SCOPED_TRACE("stroke " + std::to_string(k + 1));
        const StrokeDefinition& s = def.strokes[k];
        // Rims are numbered from 1 while strokes are indexed from 0.
        GameObject* rim = outline->findChild("Rim" + std::to_string(k + 1));
        ASSERT_NE(rim, nullptr);
        // Only with no rotation do the x and y comparisons below hold along the rectangle's sides.
        EXPECT_EQ(rim->transform().localRotation(), 0);
        const auto* rt = engine::ui::rectOf(rim);
        const Vec2 half = rt->sizeDelta() / 2;
        const Vec2 at = rt->anchoredPosition() + Vec2{300, 300};  // back to the box
        for (int j = 0; j <= 100; ++j) {
            const Vec2 p = s.PointAt(j / 100.0f) - at;
            // Each centre-line point needs room for half the band in every direction. With a half
            // width of 32, a point 50 to the side needs a rectangle reaching at least 81.5 from
            // its middle, half a pixel being allowed.
            EXPECT_LE(std::fabs(p.x) + s.HalfWidth(), half.x + 0.5f) << j;
            EXPECT_LE(std::fabs(p.y) + s.HalfWidth(), half.y + 0.5f) << j;
        }
    }
}

TEST_P(ShapeFileTest, AFingerAlongEachStrokeCompletesItInsideTheTraceArea) {
    for (std::size_t k = 0; k < def.strokes.size(); ++k) {
        const StrokeDefinition& s = def.strokes[k];
        SCOPED_TRACE("stroke " + std::to_string(k + 1));
        const auto points = fingerPath(s);
        // The strokes are taken in order and each is marked as completed before the next press,
        // because a press on a later stroke's start is refused.
        Path* path = pressAt(d, shape, points.front());
        ASSERT_EQ(path, strokeOf(root, k)) << "a press at its start begins the stroke";

        Finger finger{path};
        float before = 0;
        // One past the last index stands for "not completed" and is what the check after the loop
        // looks for.
        std::size_t doneAt = points.size();
        for (std::size_t i = 0; i < points.size(); ++i) {
            // Any collider counts as inside here, a start area as well as the trace area.
            ASSERT_TRUE(engine::Physics2D::raycast(d.engine(), points[i]))
                << "left the trace area at " << points[i].x << ", " << points[i].y;
            // A refused step leaves the old fill in place, so there is nothing to compare.
            // Accepted steps may fall back by rounding only.
            if (!finger.at(points[i])) continue;
            EXPECT_GE(finger.fill, before - 1e-4f) << "the fill follows the finger";
            before = finger.fill;
            if (finger.complete()) {
                doneAt = i;
                break;
            }
        }
        ASSERT_LT(doneAt, points.size())
            << "never reached " << path->completeOffset << ", only " << finger.fill;
        // Not long before its end.
        const float left = s.Length() * (1 - static_cast<float>(doneAt) / (points.size() - 1));
        // What is left may be 15 percent of the stroke but at most 40 pixels, plus 4 for the
        // spacing of the points. For a length of 300 the limit is 44 pixels, and for 100 it is 19.
        EXPECT_LE(left, std::min(0.15f * s.Length(), 40.0f) + 4) << "completed too early";

        // The Finger only computes the fill, so the test sets the flag itself to let the next
        // stroke become current.
        path->completed = true;
        showCurrent();
    }
    // No stroke is left to trace.
    EXPECT_EQ(shape->GetCurrentPathIndex(), -1);
}

TEST_P(ShapeFileTest, AFingerGoingBackwardsDoesNotComplete) {
    for (std::size_t k = 0; k < def.strokes.size(); ++k) {
        const StrokeDefinition& s = def.strokes[k];
        SCOPED_TRACE("stroke " + std::to_string(k + 1));
        // A dot starts and ends in the same place, so it has no backwards.
        if (s.fill != StrokeDefinition::FillMethod::Point) {
            const Vec2 end = onScreen(s.End());
            EXPECT_EQ(pressAt(d, shape, end), nullptr)
                << "a press at its end (" << end.x << ", " << end.y << ") begins the stroke";
        }
        if (s.fill == StrokeDefinition::FillMethod::Radial) {
            // From the real start the wrong way round, one whole turn of the stroke's circle,
            // for as long as the finger stays inside the trace area (leaving it releases the
            // stroke).
            Path* path = pressAt(d, shape, onScreen(s.Start()));
            ASSERT_EQ(path, strokeOf(root, k)) << "a press at its start begins the stroke";
            Finger finger{path};
            // Angles grow counter-clockwise, so going against a clockwise stroke means adding to
            // the angle: from 90 degrees the finger moves towards 180.
            const float back = s.clockwise ? 1.0f : -1.0f;
            // Steps of about 3 pixels round the whole circle, as on the forward path: a radius of
            // 100 gives 209. Very small circles still get 8.
            const int steps = std::max(8, static_cast<int>(2 * 3.14159f * s.radius / 3));
            int inside = 0;
            for (int i = 0; i <= steps; ++i) {
                const float a = (s.startAngle + back * 360.0f * i / steps) * 3.14159265f / 180;
                const Vec2 p = onScreen(s.centre + Vec2{std::cos(a), std::sin(a)} * s.radius);
                if (!engine::Physics2D::raycast(d.engine(), p)) break;
                ++inside;
                // The answer is ignored, because a refused step is as good as an accepted one
                // here; what matters is that the fill never completes.
                finger.at(p);
                ASSERT_FALSE(finger.complete())
                    << "completed the wrong way round at " << p.x << ", " << p.y;
            }
            // Without this the test would pass with no step tried if the very first point lay
            // outside.
            EXPECT_GT(inside, 0);
        }
        // Marked by hand although nothing was traced, since the next stroke's start can be pressed
        // only when its turn comes.
        strokeOf(root, k)->completed = true;
        showCurrent();
    }
}

// Forms that were once drawn wrongly: ن as a three-quarter ring begun over its top, ٥ as a ring
// left open by the round caps of a single turn.
TEST(ShapeForms, NunIsABowlFromTheTopOfItsRightArmWithItsDotAbove) {
    SceneDriver d(false);
    const ShapeDefinition nun = load(d, "huruf_25_nun.json");
    ASSERT_EQ(nun.strokes.size(), 2u);
    const StrokeDefinition& bowl = nun.strokes[0];
    const StrokeDefinition& dot = nun.strokes[1];
    ASSERT_EQ(bowl.fill, StrokeDefinition::FillMethod::Radial);
    ASSERT_EQ(dot.fill, StrokeDefinition::FillMethod::Point);
    // Down the right arm first, round the bottom and up to the left: about half a circle, open
    // at the top.
    EXPECT_TRUE(bowl.clockwise);
    EXPECT_GT(bowl.Start().x, bowl.centre.x);
    EXPECT_GT(bowl.Start().y, bowl.centre.y) << "the right arm rises above the bowl's middle";
    EXPECT_LT(bowl.End().x, bowl.centre.x);
    // The left arm may end a little below the middle of the bowl, by a tenth of the radius.
    EXPECT_GE(bowl.End().y, bowl.centre.y - 0.1f * bowl.radius);
    EXPECT_GE(bowl.sweep, 180.0f);
    EXPECT_LE(bowl.sweep, 240.0f);
    // The highest point of the full circle. With a radius of 100, the whole centre line must stay
    // more than 30 below it, which a ring closed over the top would not.
    const float top = bowl.centre.y + bowl.radius;
    for (int i = 0; i <= 32; ++i)
        EXPECT_LT(bowl.PointAt(i / 32.0f).y, top - 0.3f * bowl.radius) << "the top is open";
    // The dot is centred over the bowl, above both arms.
    EXPECT_LT(std::fabs(dot.at.x - bowl.centre.x), 0.15f * bowl.radius);
    // The dot's lower edge is compared with the higher of the two arm ends.
    EXPECT_GT(dot.at.y - dot.HalfWidth(), std::max(bowl.Start().y, bowl.End().y));
}

TEST(ShapeForms, KhamsaIsAClosedRing) {
    SceneDriver d(false);
    expectClosedRing(load(d, "angka_05.json"));
}

// ٩ was once a single turn whose caps left the loop open before the tail.
TEST(ShapeForms, TisaaIsAClosedLoopFromItsRightThenItsTailDown) {
    SceneDriver d(false);
    const ShapeDefinition nine = load(d, "angka_09.json");
    ASSERT_EQ(nine.strokes.size(), 3u);
    const StrokeDefinition& loop = nine.strokes[0];
    const StrokeDefinition& tail = nine.strokes[2];
    for (const StrokeDefinition* half : {&nine.strokes[0], &nine.strokes[1]}) {
        ASSERT_EQ(half->fill, StrokeDefinition::FillMethod::Radial);
        EXPECT_FALSE(half->clockwise);
        EXPECT_LT((half->centre - loop.centre).length(), 0.5f) << "both halves on one circle";
        EXPECT_NEAR(half->radius, loop.radius, 0.5f);
    }
    // Uses the first stroke's circle, so both halves count and the straight tail is left out.
    expectClosedRing(nine);
    // The loop begins on its right, and its second half goes on from where the first ended.
    EXPECT_GT(loop.Start().x, loop.centre.x + 0.7f * loop.radius);
    // The halves join within a pixel, so one finger can run through both.
    EXPECT_LT((nine.strokes[1].Start() - loop.End()).length(), 1.0f);
    // Then the tail, from the loop's band on its right below the loop's start, well down.
    ASSERT_EQ(tail.fill, StrokeDefinition::FillMethod::Linear);
    EXPECT_GT(tail.from.x, loop.centre.x);
    // The tail starts on the loop's band: its distance from the circle, inside or outside, is less
    // than a quarter of the band's width.
    EXPECT_LT(std::fabs((tail.from - loop.centre).length() - loop.radius), loop.HalfWidth() / 2);
    EXPECT_LT(tail.from.y, loop.Start().y);
    // The circle's lowest point is one radius below its centre, so the tail must reach at least
    // another radius below that.
    EXPECT_LT(tail.to.y, loop.centre.y - 2 * loop.radius);
    EXPECT_GE((tail.from - loop.Start()).length(), ShapeTemplate::kMarkerSize)
        << "the tail's number would cover the loop's";

    // A finger that closes the loop is on the tail's start when the loop completes, so the
    // tail begins at once, without a lift.
    GameObject* root = placeShape(d.engine(), ShapeTemplate::Make(nine));
    Shape* shape = root->getComponent<Shape>();
    d.frames(1);
    // The first half is only marked as done; the finger then traces the second half alone,
    // starting with a fresh fill.
    strokeOf(root, 0)->completed = true;
    shape->ShowPathNumbers(shape->GetCurrentPathIndex());
    Finger finger{strokeOf(root, 1)};
    Vec2 at;
    for (const Vec2& p : fingerPath(nine.strokes[1])) {
        // Kept outside the loop so that it still holds the finger's place at the moment of
        // completion, which may come before the end of the stroke.
        at = p;
        if (finger.at(p) && finger.complete()) break;
    }
    ASSERT_TRUE(finger.complete());
    strokeOf(root, 1)->completed = true;
    // The tail has to be the current stroke before the press is tried, or it would be refused for
    // its turn and not for its place.
    shape->ShowPathNumbers(shape->GetCurrentPathIndex());
    EXPECT_EQ(pressAt(d, shape, at), strokeOf(root, 2))
        << "the loop completes at " << at.x << ", " << at.y << ", off the tail's start";
}

INSTANTIATE_TEST_SUITE_P(AllShapes, ShapeFileTest, ::testing::ValuesIn(shapeFiles()),
                         [](const auto& info) {
                             // Cuts the five characters of ".json", so "angka_05.json" runs as
                             // "angka_05". Test names may hold only letters, digits and
                             // underscores, so a shape file's name has to keep to these too.
                             std::string n = info.param.substr(0, info.param.size() - 5);
                             return n;
                         });
