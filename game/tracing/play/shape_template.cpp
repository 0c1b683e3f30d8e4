/*
 * Turns a shape definition into a template whose instantiation builds the object tree for tracing,
 * together with the animator controllers that move it. Make creates the controllers first and
 * captures them with a copy of the shape; build then lays out tracks, colliders, strokes and
 * markers, and the hand last. The outline and the strokes take their sprite names, sizes and turns
 * from the same static helpers, which keeps them aligned. Animation tracks find their objects by
 * name, so the names "TracingHand", "Outline" and "Paths" must match between build and the
 * controllers.
 */
#include "game/tracing/play/shape_template.h"

#include <cmath>
#include <memory>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/polygon_collider_2d.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite_catalog.h"
#include "engine/ui/ui.h"
#include "game/tracing/play/path.h"
#include "game/tracing/play/shape.h"

namespace lumora {

namespace {

using engine::AnimProperty;
using engine::AnimTrack;
using engine::AnimTransition;
using engine::Vec2;
using Fill = StrokeDefinition::FillMethod;
using TracingPackage::Path;

constexpr float kHalfTurn = 3.14159265358979f;
constexpr float kHalfBox = ShapeDefinition::kBoxSize / 2;
// The fingertip of the hint hand's picture, as a fraction of its 128 x 128 square.
constexpr Vec2 kHandTip{0.434f, 0.753f};
constexpr float kHandSize = 128;
// Most degrees between two corners of a trace area's arc.
constexpr float kArcStep = 8;
constexpr engine::Color kTrackRim{0x1f / 255.0f, 0x2a / 255.0f, 0x56 / 255.0f, 1};
constexpr engine::Color kTrackInside{0.91f, 0.93f, 0.96f, 1};

float degrees(float rad) {
    return rad * 180 / kHalfTurn;
}

// The turn that points an object's local "down" along `d`.
float downAlong(Vec2 d) {
    // Counter-clockwise degrees from straight down: d = (0, -1) gives 0 and d = (1, 0) gives 90.
    return degrees(std::atan2(d.x, -d.y));
}

// Box coordinates start at the bottom left corner, while children are placed from the root's
// middle: in the 600 box, (300, 300) becomes (0, 0) and (0, 0) becomes (-300, -300).
Vec2 local(Vec2 box) {
    return box - Vec2{kHalfBox, kHalfBox};
}

// Where a stroke's object stands: the middle of a band, the centre of an arc, the dot.
Vec2 strokeCentre(const StrokeDefinition& s) {
    switch (s.fill) {
        case Fill::Linear:
            return (s.from + s.to) / 2;
        case Fill::Radial:
            return s.centre;
        case Fill::Point:
            break;
    }
    return s.at;
}

// The part of the sprite names that tells shapes apart: "a.json" gives "a", and a shape without a
// file falls back to its title.
std::string stem(const ShapeDefinition& shape) {
    const std::string& f = shape.file;
    if (f.empty()) return shape.title;
    return f.ends_with(".json") ? f.substr(0, f.size() - 5) : f;
}

// The hint state's name: the stroke's name with "Path" replaced by the title.
std::string hintName(const std::string& title, const std::string& strokeName) {
    // The first four characters are dropped without being compared, so a stroke name must have at
    // least four; with title "A", "Path-1-2" becomes "A-1-2".
    return title + strokeName.substr(4);
}

// Position is relative to the parent's middle and rotation is in degrees. Later siblings are drawn
// in front, so the order of calls under one parent matters.
engine::ui::RectTransform* uiChild(engine::Engine& e, const std::string& name,
                                   engine::GameObject* parent, Vec2 position, Vec2 size,
                                   float rotation = 0) {
    engine::GameObject* g = engine::ui::createUiObject(e, name, parent);
    auto* rt = engine::ui::rectOf(g);
    rt->setAnchoredPosition(position);
    rt->setSizeDelta(size);
    rt->setLocalRotation(rotation);
    return rt;
}

// The pictures are kept out of ray casts; touches are meant for the colliders.
engine::ui::Image* addImage(engine::GameObject* g, const std::string& sprite) {
    auto* image = g->addComponent<engine::ui::Image>();
    image->setSprite(sprite);
    image->setRaycastTarget(false);
    return image;
}

void registerSprite(engine::Engine& e, const std::string& name, Vec2 size) {
    auto& catalog = e.service<engine::ui::SpriteCatalog>();
    // The first size given for a name stays. This lets every instance, and every shape that shares
    // a marker or arrow sprite, register it again without harm.
    if (!catalog.has(name)) catalog.add(name, size);
}

// The trace area of one stroke, in the root's coordinates: the band widened by `margin` on
// every side, round at its ends.
void addTraceArea(engine::GameObject* area, const StrokeDefinition& s, float margin) {
    // The band and its round ends use one half width, so they join without a step.
    const float half = s.HalfWidth() + margin;
    auto circle = [area, half](Vec2 at) {
        auto* c = area->addComponent<engine::CircleCollider2D>();
        c->offset = local(at);
        c->radius = half;
    };
    switch (s.fill) {
        // A dot has no direction and no separate ends, so one circle is its whole area.
        case Fill::Point:
            circle(s.at);
            return;
        case Fill::Linear: {
            // A unit vector along the stroke; the division relies on the two ends being apart.
            const Vec2 d = (s.to - s.from) / s.Length();
            const Vec2 n = Vec2{-d.y, d.x} * half;
            auto* band = area->addComponent<engine::PolygonCollider2D>();
            // The corners run up the left side and back down the right, so the outline never
            // crosses itself.
            band->points = {local(s.from + n), local(s.to + n), local(s.to - n), local(s.from - n)};
            break;
        }
        case Fill::Radial: {
            // A sweep of 90 gives ceil(90 / 8) = 12 steps, so 13 corners on each arc. Rounding up
            // keeps a step at 8 degrees or less, which the widening of the outer arc below depends
            // on.
            const int steps = std::max(2, static_cast<int>(std::ceil(s.sweep / kArcStep)));
            // A band wider than its radius would reach past the centre; with radius 40 and half
            // width 50 the inner arc shrinks to the centre point instead of turning inside out.
            const float inner = std::max(0.0f, s.radius - half);
            auto* ring = area->addComponent<engine::PolygonCollider2D>();
            std::vector<Vec2> outerArc, innerArc;
            for (int i = 0; i <= steps; ++i) {
                // The corners follow the stroke's own direction through PointAt, so clockwise and
                // counter-clockwise arcs need no separate case. The radius must not be zero, since
                // the offset is divided by its length.
                const Vec2 on = s.PointAt(static_cast<float>(i) / steps) - s.centre;
                const Vec2 dir = on / on.length();
                // The outer corners lie a little further out, so the chords stay outside the arc.
                const float outer = (s.radius + half) / std::cos(kArcStep * kHalfTurn / 360);
                // The divisor above is the cosine of half a step, 4 degrees: a reach of 200 grows
                // to about 200.5, and the middle of an 8 degree chord then lies at 200.
                outerArc.push_back(local(s.centre + dir * outer));
                innerArc.push_back(local(s.centre + dir * inner));
            }
            // Out along the outer arc and back along the reversed inner one makes a single closed
            // loop; without the reversal the sides would cross.
            ring->points = outerArc;
            ring->points.insert(ring->points.end(), innerArc.rbegin(), innerArc.rend());
            break;
        }
    }
    // Bands and arcs end flat, so a circle is added at each end to round them off.
    circle(s.Start());
    circle(s.End());
}

// Adds one marker, either the order number or the arrow. Both get the tag "Number" and the same
// controller, so code that looks markers up by tag meets the two together.
void addMarker(engine::Engine& e, engine::GameObject* numbers, const std::string& name,
               const std::string& sprite, Vec2 position, float size, float rotation,
               const engine::AnimatorControllerPtr& controller) {
    auto* rt = uiChild(e, name, numbers, position, {size, size}, rotation);
    engine::GameObject* g = &rt->gameObject();
    g->setTag("Number");
    addImage(g, sprite);
    g->addComponent<engine::Animator>()->controller = controller;
}

// Builds one instance under `parent` and returns its root. The shape needs at least one stroke,
// because the hand is placed at the first one, and StrokeNames must give a name for every stroke,
// because both lists are read with the same index.
engine::GameObject* build(engine::Engine& e, engine::GameObject* parent,
                          const ShapeDefinition& shape, const engine::AnimatorControllerPtr& hint,
                          const engine::AnimatorControllerPtr& marker) {
    const std::vector<std::string> names = shape.StrokeNames();
    auto* rootRect = uiChild(e, shape.title, parent, {0, 0},
                             {ShapeDefinition::kBoxSize, ShapeDefinition::kBoxSize});
    engine::GameObject* root = &rootRect->gameObject();
    auto* shapeComponent = root->addComponent<Shape>();
    root->addComponent<engine::Animator>()->controller = hint;

    const Vec2 box{ShapeDefinition::kBoxSize, ShapeDefinition::kBoxSize};
    // Created from back to front: the outline lies behind the paths, so a growing fill covers the
    // light track.
    engine::GameObject* outline = &uiChild(e, "Outline", root, {0, 0}, box)->gameObject();
    engine::GameObject* area = &uiChild(e, "Collider", root, {0, 0}, box)->gameObject();
    engine::GameObject* paths = &uiChild(e, "Paths", root, {0, 0}, box)->gameObject();

    for (std::size_t k = 0; k < shape.strokes.size(); ++k) {
        const StrokeDefinition& s = shape.strokes[k];
        const Vec2 size = ShapeTemplate::StrokeSize(s);
        const float turn = ShapeTemplate::StrokeRotation(s);
        const float fillTurn = ShapeTemplate::FillRotation(s);
        const Vec2 at = local(strokeCentre(s));
        const std::string fillSprite = ShapeTemplate::FillSprite(shape, k);
        const std::string trackSprite = ShapeTemplate::TrackSprite(shape, k);
        const std::string markerSprite = ShapeTemplate::MarkerSprite(static_cast<int>(k) + 1);
        registerSprite(e, fillSprite, size);
        const Vec2 trackSize = ShapeTemplate::TrackSize(s);
        // Strokes and fills use the plain stroke size, but the rim's picture is registered at the
        // track size because a linear rim is drawn already slanted and gets no turn.
        registerSprite(e, trackSprite, trackSize);
        registerSprite(e, markerSprite, {ShapeTemplate::kMarkerSize, ShapeTemplate::kMarkerSize});

        // The track: a navy rim under a light inside.
        auto* rim = uiChild(e, "Rim" + std::to_string(k + 1), outline, at, trackSize);
        addImage(&rim->gameObject(), trackSprite)->setColor(kTrackRim);

        // The trace area, and the stroke's own band, narrower, where its fill follows the
        // finger. The band is only measured against, never hit by a ray cast.
        auto* bandRect = uiChild(e, "Band" + std::to_string(k + 1), area, {0, 0}, box);
        addTraceArea(&bandRect->gameObject(), s, ShapeDefinition::kBandMargin);
        for (auto* c : bandRect->gameObject().getComponents<engine::Collider2D>())
            c->setEnabled(false);
        auto* areaRect = uiChild(e, "Area" + std::to_string(k + 1), area, {0, 0}, box);
        // Only the wide area carries this tag; the band above stays untagged and is handed to the
        // Path instead.
        areaRect->gameObject().setTag("Collider");
        addTraceArea(&areaRect->gameObject(), s, ShapeDefinition::kTraceMargin);

        // The stroke.
        auto* strokeRect = uiChild(e, names[k], paths, at, size, turn);
        engine::GameObject* stroke = &strokeRect->gameObject();
        stroke->setTag("Path");
        auto* path = stroke->addComponent<Path>();
        path->fillMethod = s.fill;
        path->type = Path::ShapeType::Vertical;
        path->offset = 90;
        path->flip = false;
        path->quarterRestriction = true;
        path->completeOffset = s.CompleteOffset();
        // Only an arc has a starting angle to account for; the other kinds pass 0.
        path->radialAngleOffset = s.fill == Fill::Radial ? s.Radial().alpha : 0;
        path->traceArea = &bandRect->gameObject();
        // Every few pixels along the centre line, so that a finger from outside can follow it.
        const int steps = std::max(1, static_cast<int>(std::ceil(s.Length() / 24.0f)));
        // A stroke 100 long gets ceil(100 / 24) = 5 steps, thus six points 20 apart, both ends
        // included. The minimum of one step keeps the division below valid for very short strokes.
        if (s.fill == Fill::Point) {
            path->centreLine = {local(s.at)};
        } else {
            for (int i = 0; i <= steps; ++i)
                path->centreLine.push_back(local(s.PointAt(static_cast<float>(i) / steps)));
        }
        // Kept in stroke order, the same order the marker numbers count in.
        shapeComponent->paths.emplace_back(path);

        // The fill inherits the stroke's turn and adds its own. Linear strokes use only the first
        // and arcs only the second, so the Path object of an arc stays upright.
        auto* fillRect = uiChild(e, "Fill", stroke, {0, 0}, size, fillTurn);
        fillRect->gameObject().setTag("Fill");
        auto* fill = addImage(&fillRect->gameObject(), fillSprite);
        fill->setType(engine::ui::ImageType::Filled);
        // Starts empty, so only the track shows until the stroke is traced.
        fill->setFillAmount(0);
        switch (s.fill) {
            case Fill::Linear:
                fill->setFillMethod(engine::ui::FillMethod::Vertical);
                fill->setFillOrigin(1);  // the top, where the stroke starts
                break;
            case Fill::Radial:
                fill->setFillMethod(engine::ui::FillMethod::Radial360);
                fill->setFillOrigin(s.Radial().fillOrigin);
                fill->setFillClockwise(s.clockwise);
                break;
            case Fill::Point:
                fill->setFillMethod(engine::ui::FillMethod::Radial360);
                fill->setFillOrigin(2);
                fill->setFillClockwise(true);
                break;
        }

        // Where the stroke begins, in the stroke's own (possibly turned) frame.
        const Vec2 startLocal = s.fill == Fill::Linear   ? Vec2{0, s.Length() / 2}
                                : s.fill == Fill::Radial ? s.Start() - s.centre
                                                         : Vec2{0, 0};
        // A dot is touched anywhere on it, however large it is drawn; a wide band's start
        // anywhere across the band.
        const float startRadius = std::max(ShapeTemplate::kStartRadius, s.HalfWidth() + 4);
        // The stroke's object stands at the middle of a linear band with local "down" along it, so
        // the start of a stroke 200 long is at (0, 100). Arcs are not turned, which is why a plain
        // offset from the centre serves them.
        auto* start = uiChild(e, "Start", stroke, startLocal, {2 * startRadius, 2 * startRadius});
        start->gameObject().setTag("Start");
        start->gameObject().addComponent<engine::CircleCollider2D>()->radius = startRadius;

        // The markers stand upright whatever the stroke's turn.
        auto* numbers = uiChild(e, "Numbers", stroke, {0, 0}, size, -turn);
        // The opposite turn on "Numbers" cancels the stroke's, so offsets here are plain
        // differences of root coordinates, even inside a slanted stroke.
        const Vec2 centre = local(s.fill == Fill::Point ? s.at : s.Start()) - at;
        addMarker(e, &numbers->gameObject(), "Number", markerSprite, centre,
                  ShapeTemplate::kMarkerSize, 0, marker);
        if (s.fill != Fill::Point) {
            // The arrow sits 80 from the start but never past the middle: a stroke 400 long gives
            // t = 0.2, one 100 long would give 0.8 and is held at 0.5.
            const float t = std::min(0.5f, ShapeTemplate::kArrowDistance / s.Length());
            registerSprite(e, ShapeTemplate::kArrowSprite,
                           {ShapeTemplate::kArrowSize, ShapeTemplate::kArrowSize});
            addMarker(e, &numbers->gameObject(), "Arrow", ShapeTemplate::kArrowSprite,
                      local(s.PointAt(t)) - at, ShapeTemplate::kArrowSize,
                      downAlong(s.TangentAt(t)), marker);
        }
    }

    // The light insides go over every rim.
    for (std::size_t k = 0; k < shape.strokes.size(); ++k) {
        const StrokeDefinition& s = shape.strokes[k];
        const Vec2 at = local(strokeCentre(s));
        // Reuses the fill's sprite and size so the light inside matches the fill exactly. There is
        // no turned stroke object above it, so both turns are added here.
        auto* inside =
            uiChild(e, "Track" + std::to_string(k + 1), outline, at, ShapeTemplate::StrokeSize(s),
                    ShapeTemplate::StrokeRotation(s) + ShapeTemplate::FillRotation(s));
        addImage(&inside->gameObject(), ShapeTemplate::FillSprite(shape, k))
            ->setColor(kTrackInside);
    }

    // The hint hand, in front of everything; its pivot is the fingertip.
    registerSprite(e, ShapeTemplate::kHandSprite, {kHandSize, kHandSize});
    auto* hand = uiChild(e, "TracingHand", root, local(shape.strokes.front().Start()),
                         {kHandSize, kHandSize});
    hand->setPivot(kHandTip);
    addImage(&hand->gameObject(), ShapeTemplate::kHandSprite);
    // Stays hidden until a hint state switches it on.
    hand->gameObject().setActive(false);
    return root;
}

// The hint of one stroke: the hand appears at the start, follows the stroke at an even pace,
// rests at the end and fades; a dot is tapped twice.
engine::AnimState hintState(const std::string& name, const StrokeDefinition& s) {
    engine::AnimState state;
    state.name = name;
    state.loop = true;
    state.tracks.push_back(AnimTrack::setActive(true, 0, "TracingHand"));
    // Seconds. The hand is fully visible at 0.25 and moves only from 0.35; after arriving it
    // lingers, fades, and stays invisible for the pause before the loop begins again.
    constexpr float appear = 0.25f, rest = 0.35f, linger = 0.45f, fade = 0.25f, pause = 0.5f;
    AnimTrack position;
    position.target = "TracingHand";
    position.property = AnimProperty::LocalPosition;
    position.ease = engine::Ease::Linear;
    float end;
    if (s.fill == Fill::Point) {
        const Vec2 at = local(s.at);
        // The hand does not travel over a dot, so one key is enough.
        position.keys = {{0, engine::Vec3{at, 0}}};
        AnimTrack press;
        press.target = "TracingHand";
        press.property = AnimProperty::LocalScale;
        press.ease = engine::Ease::EaseInOut;
        const engine::Vec3 up{1, 1, 1}, down{0.8f, 0.8f, 1};
        // Two presses, lowest at 0.55 and 0.95 seconds, with the hand back at full size at 1.15,
        // which is taken as the end of the movement.
        press.keys = {{rest, up},
                      {rest + 0.2f, down},
                      {rest + 0.4f, up},
                      {rest + 0.6f, down},
                      {rest + 0.8f, up}};
        state.tracks.push_back(press);
        end = rest + 0.8f;
    } else {
        const float travel = s.Length() / ShapeTemplate::kHandSpeed;
        // Keys lie at most 20 px apart, so straight moves between them stay close to a curve: a
        // length of 50 gives 3 steps.
        const int steps = std::max(1, static_cast<int>(std::ceil(s.Length() / 20)));
        // The loop's first key repeats this position at `rest`, which holds the hand still while
        // it appears.
        position.keys.push_back({0, engine::Vec3{local(s.Start()), 0}});
        for (int i = 0; i <= steps; ++i) {
            const float u = static_cast<float>(i) / steps;
            position.keys.push_back({rest + travel * u, engine::Vec3{local(s.PointAt(u)), 0}});
        }
        end = rest + travel;
    }
    state.tracks.push_back(position);
    AnimTrack alpha;
    alpha.target = "TracingHand";
    alpha.property = AnimProperty::Alpha;
    alpha.ease = engine::Ease::Linear;
    // For a stroke 520 long the travel takes 520 / 260 = 2 seconds, so end is 2.35: the hand stays
    // visible until 2.8, is gone at 3.05, and the state lasts 3.55.
    alpha.keys = {{0, 0.0f}, {appear, 1.0f}, {end + linger, 1.0f}, {end + linger + fade, 0.0f}};
    state.tracks.push_back(alpha);
    state.duration = end + linger + fade + pause;
    return state;
}

}  // namespace

// k counts from 0 but the name counts from 1: file "a.json" with k = 0 gives "tracing_a_1".
std::string ShapeTemplate::FillSprite(const ShapeDefinition& shape, std::size_t k) {
    return "tracing_" + stem(shape) + "_" + std::to_string(k + 1);
}

std::string ShapeTemplate::TrackSprite(const ShapeDefinition& shape, std::size_t k) {
    return FillSprite(shape, k) + "_track";
}

// Holds no part of the shape, so all shapes share the picture of a given number.
std::string ShapeTemplate::MarkerSprite(int n) {
    return "tracing_marker_" + std::to_string(n);
}

Vec2 ShapeTemplate::StrokeSize(const StrokeDefinition& s) {
    switch (s.fill) {
        case Fill::Linear:
            // Half a width is added beyond each end for the round caps: length 200 and width 60
            // give 60 x 260.
            return {s.width, s.Length() + s.width};
        case Fill::Radial: {
            // The square around the whole circle, even for a short arc: radius 100 and width 40
            // give a side of 240. The circle's centre is then the picture's centre, as a radial
            // fill needs.
            const float side = 2 * (s.radius + s.width / 2);
            return {side, side};
        }
        case Fill::Point:
            break;
    }
    return {2 * s.dotRadius, 2 * s.dotRadius};
}

Vec2 ShapeTemplate::TrackSize(const StrokeDefinition& s) {
    if (s.fill != Fill::Linear) return StrokeSize(s);
    // From (100, 100) to (300, 400) with width 50 this gives 250 x 350.
    return {std::fabs(s.to.x - s.from.x) + s.width, std::fabs(s.to.y - s.from.y) + s.width};
}

float ShapeTemplate::StrokeRotation(const StrokeDefinition& s) {
    return s.fill == Fill::Linear ? downAlong(s.to - s.from) : 0;
}

float ShapeTemplate::FillRotation(const StrokeDefinition& s) {
    return s.fill == Fill::Radial ? s.Radial().imageRotation : 0;
}

// One name serves as a hint's state, trigger and bool, so whoever starts a hint builds it the same
// way as hintName does.
engine::AnimatorControllerPtr ShapeTemplate::HintController(const ShapeDefinition& shape) {
    auto c = std::make_shared<engine::AnimatorController>();
    const std::vector<std::string> names = shape.StrokeNames();

    engine::AnimState idle;
    idle.name = "Idle";
    idle.tracks.push_back(AnimTrack::setActive(false, 0, "TracingHand"));
    c->states.push_back(idle);
    for (std::size_t k = 0; k < names.size(); ++k)
        c->states.push_back(hintState(hintName(shape.title, names[k]), shape.strokes[k]));

    // A short bounce of the whole letter.
    engine::AnimState done;
    done.name = "Completed";
    done.tracks.push_back(AnimTrack::setActive(false, 0, "TracingHand"));
    // The two parts are scaled rather than the root, so the colliders under "Collider" keep their
    // size during the bounce.
    for (const char* part : {"Outline", "Paths"}) {
        AnimTrack bounce;
        bounce.target = part;
        bounce.property = AnimProperty::LocalScale;
        bounce.ease = engine::Ease::EaseInOut;
        bounce.keys = {{0, engine::Vec3{1, 1, 1}},
                       {0.15f, engine::Vec3{1.12f, 1.12f, 1}},
                       {0.4f, engine::Vec3{1, 1, 1}}};
        done.tracks.push_back(bounce);
    }
    c->states.push_back(done);

    c->transitions.push_back(AnimTransition::onTrigger("Completed", "Completed"));
    // Every new hint starts from a hidden hand.
    c->transitions.push_back(AnimTransition::onTrigger(shape.title, "Idle"));
    for (const std::string& n : names) {
        const std::string hint = hintName(shape.title, n);
        c->transitions.push_back(AnimTransition::onTrigger(hint, hint));
        // Clearing a hint's bool sends its state back to Idle, so the bool has to be held true for
        // as long as the hint should play.
        c->transitions.push_back(AnimTransition::onBool(hint, false, "Idle", hint));
    }
    // The completion state does not loop; at its end the animator returns to Idle, ready for the
    // next hint.
    c->transitions.push_back(AnimTransition::onEnd("Completed", "Idle"));
    return c;
}

engine::AnimatorControllerPtr ShapeTemplate::MarkerController() {
    // Built on the first call and then shared by the markers of all shapes, so it must not be
    // altered for one shape alone.
    static const engine::AnimatorControllerPtr controller = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        engine::AnimState off;
        off.name = "Off";
        // Keys the scale at 1 from start to end, so a marker deselected in the middle of a pulse
        // goes back to its normal size.
        off.tracks.push_back(AnimTrack::tween(AnimProperty::LocalScale, engine::Vec3{1, 1, 1},
                                              engine::Vec3{1, 1, 1}, 0.2f));
        engine::AnimState on;
        on.name = "On";
        on.loop = true;
        AnimTrack pulse;
        pulse.property = AnimProperty::LocalScale;
        pulse.ease = engine::Ease::EaseInOut;
        pulse.keys = {{0, engine::Vec3{1, 1, 1}},
                      {0.45f, engine::Vec3{1.18f, 1.18f, 1}},
                      {0.9f, engine::Vec3{1, 1, 1}}};
        on.tracks.push_back(pulse);
        c->states = {off, on};
        c->transitions = {AnimTransition::onBool("Select", true, "On"),
                          AnimTransition::onBool("Select", false, "Off")};
        return engine::AnimatorControllerPtr(c);
    }();
    return controller;
}

engine::Template ShapeTemplate::Make(const ShapeDefinition& shape) {
    auto hint = HintController(shape);
    auto marker = MarkerController();
    // Captured by value: the template can outlive the caller's shape, and every instance made from
    // it shares the one hint controller.
    return {shape.title, [shape, hint, marker](engine::Engine& e, engine::GameObject* parent) {
                return build(e, parent, shape, hint, marker);
            }};
}

}  // namespace lumora
