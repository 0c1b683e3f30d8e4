// Writing a shape from memory on the real "MenulisSendiri" screen, with a simulated finger:
// for every one of the game's shapes, what a child who knows the shape writes passes, and
// what a child who does not (wrong order, wrong way, another shape, a scribble) fails.
#include "game/tracing/write/write_from_memory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/anim/animator.h"
#include "engine/audio/clip_library.h"
#include "engine/ui/event_system.h"
#include "game/menus/menulis_huruf_menu.h"
#include "game/tracing/play/game_manager.h"
#include "game/tracing/progress/ui_events.h"
#include "game/tracing/write/ink_stroke.h"
#include "tests/game/tracing/play/tracing_screen_support.h"

using namespace tracing_screen;
using lumora::StrokeJudge;
using lumora::WriteFromMemory;
using Stars = ShapesManager::Shape::StarsNumber;
using Fill = StrokeDefinition::FillMethod;

namespace {

constexpr float kTwoPi = 6.2831853f;

// One point a frame, about a fifth of a band width apart, pushed `side(t)` band widths to the
// left of the writing direction; a dot is one touch.
template <class Side>
std::vector<Vec2> written(const StrokeDefinition& s, Side side) {
    // A dot has no length or direction, so `side` is ignored and the result is the single point
    // `at`.
    if (s.fill == Fill::Point) return {s.at};
    // Steps of a fifth of a band width: a stroke 300 long with a width of 60 gives ceil(300 / 12)
    // = 25 steps, so 26 points, both ends included. The minimum of 2 keeps a middle point in a
    // very short stroke.
    const int n = std::max(2, static_cast<int>(std::ceil(s.Length() / (0.2f * s.width))));
    std::vector<Vec2> out;
    for (int i = 0; i <= n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n);
        // {-d.y, d.x} is the tangent turned a quarter turn: writing along (1, 0) pushes towards
        // (0, 1). With a width of 60, a side of 0.25 moves the point 15 units, provided the
        // tangent has length 1.
        const Vec2 d = s.TangentAt(t);
        out.push_back(s.PointAt(t) + Vec2{-d.y, d.x} * (side(t) * s.width));
    }
    return out;
}
// A plain function rather than a lambda, so that it can be handed to writeAll as a function
// pointer, as wobbly can.
std::vector<Vec2> centre(const StrokeDefinition& s) {
    return written(s, [](float) { return 0.0f; });
}
// A wobble of a quarter band width either side, a wave every band width and a half.
std::vector<Vec2> wobbly(const StrokeDefinition& s) {
    // A stroke 360 long with a width of 60 gets 360 / 90 = 4 waves. The minimum of one gives a
    // short stroke a full swing to both sides as well.
    const float waves = std::max(1.0f, s.Length() / (1.5f * s.width));
    return written(s, [waves](float t) { return 0.25f * std::sin(kTwoPi * waves * t); });
}
// Taken by value and copied back to front. A one-point dot comes out unchanged, so reversing makes
// a wrong stroke only where there is a way round.
std::vector<Vec2> reversed(std::vector<Vec2> v) {
    return {v.rbegin(), v.rend()};
}

// The mean distance between two strokes' centre lines, compared at the same fractions.
float apart(const StrokeDefinition& a, const StrokeDefinition& b) {
    // Eleven samples, at 0, 0.1 and so on up to 1, hence the division by 11. Start is compared
    // with start and end with end, so the same line written the other way counts as far apart.
    float d = 0;
    for (int i = 0; i <= 10; ++i) d += (a.PointAt(i / 10.0f) - b.PointAt(i / 10.0f)).length();
    return d / 11;
}

// How unlike two shapes are, stroke by stroke, a stroke one has and the other has not counting
// as a band width apart.
float unlike(const ShapeDefinition& a, const ShapeDefinition& b) {
    // Runs to the larger stroke count so that a surplus stroke costs something on either side.
    // Four equal strokes against the same four and one more score kDefaultWidth / 5.
    const std::size_t n = std::max(a.strokes.size(), b.strokes.size());
    float sum = 0;
    for (std::size_t k = 0; k < n; ++k)
        sum += k < a.strokes.size() && k < b.strokes.size() ? apart(a.strokes[k], b.strokes[k])
                                                            : ShapeDefinition::kDefaultWidth;
    return sum / static_cast<float>(n);
}

// Whether `b` begins with every stroke of `a`, each within a band width: the child who writes
// b has written a on the way, a little larger or smaller (د in ذ, ت in ث).
bool beginsWith(const ShapeDefinition& b, const ShapeDefinition& a) {
    // A shape with fewer strokes cannot contain all of `a`; leaving here also keeps the index into
    // b.strokes in range below.
    if (b.strokes.size() < a.strokes.size()) return false;
    for (std::size_t k = 0; k < a.strokes.size(); ++k)
        if (apart(a.strokes[k], b.strokes[k]) > a.strokes[k].width) return false;
    return true;
}

// The shape most like `a` among `all` by its strokes' paths, leaving out those that begin with
// it.
std::size_t mostLike(const std::vector<ShapeDefinition>& all, std::size_t a) {
    // Starting at `a` itself means the result is `a` when no other shape qualifies, so the index
    // is valid for any valid `a`.
    std::size_t best = a;
    float bestScore = std::numeric_limits<float>::max();
    for (std::size_t b = 0; b < all.size(); ++b) {
        // Writing a shape that begins with `a` would finish `a` on the way, so it cannot serve as
        // an example that must fail.
        if (b == a || beginsWith(all[b], all[a])) continue;
        const float score = unlike(all[a], all[b]);
        // Strictly less, so of two equally like shapes the one with the lower index is kept and
        // the choice is the same on each run.
        if (score < bestScore) {
            bestScore = score;
            best = b;
        }
    }
    return best;
}

// A simulated device with the writing screen on it. open() has to run first: w(), def(),
// writeKey() and write() depend on the live screen and on the selected shape it sets. Strokes are
// given in the shape's own box units and turned into screen points only in write(), so the tests
// do not depend on the window size.
struct WriteScreen {
    testing_support::SceneDriver d;
    Kind kind = kLetters;

    WriteScreen() {
        defineClips(d.engine());
        // The soft miss and the praise play whether or not the build generated them.
        auto& clips = d.engine().service<engine::ClipLibrary>();
        // Nine names: hapus, pujian1 to pujian4 and pujianE1 to pujianE4. Only those the library
        // lacks are defined, so a clip that is already there keeps its own definition.
        std::vector<std::string> names = {"hapus"};
        for (int k = 1; k <= 4; ++k) {
            names.push_back("pujian" + std::to_string(k));
            names.push_back("pujianE" + std::to_string(k));
        }
        for (const std::string& n : names)
            if (!clips.has(n)) clips.define(n, {}, 0.4);
    }
    // Goes through an album scene first, then loads the writing screen with the language, kind and
    // shape already chosen. The ASSERTs in here end only this helper, not the test that called it.
    // `noBahasa` is 1 for Indonesian and 2 for English.
    void open(const Kind& k, int id, int noBahasa = 1) {
        kind = k;
        // The scene has to be defined before boot, which starts in it.
        defineAlbumStandIn(d.engine(), k);
        ASSERT_TRUE(d.boot(kAlbumStandIn));
        // Root::instance is used only after boot, and the choices are set before MenulisSendiri is
        // loaded, so that the screen finds them when it is built.
        lumora::Root::instance->noBahasa = noBahasa;
        lumora::Root::instance->jenisMenulis = k.jenis;
        ShapesManager::Shape::selectedShapeID = id;
        d.frames(1);
        d.engine().loadScene("MenulisSendiri");
        d.frames(2);
        ASSERT_EQ(d.sceneName(), "MenulisSendiri");
        ASSERT_NE(w(), nullptr);
        ASSERT_NE(w()->liveShape(), nullptr);
    }
    // Asked anew on each call instead of being kept, because the instance is empty once the screen
    // has been left.
    WriteFromMemory* w() { return WriteFromMemory::instance.get(); }
    // Looks the shape up by the same selectedShapeID the screen was opened with. The result is a
    // copy, so callers keep it in a variable of their own; at() throws if the id is outside the
    // list.
    ShapeDefinition def() {
        return definitions(kind, d.engine().log())
            .at(static_cast<std::size_t>(ShapesManager::Shape::selectedShapeID));
    }
    // For the letter with id 1 this is "Shape-huruf1-WriteStars", apart from the traced stars
    // under "Shape-huruf1-Stars".
    std::string writeKey() {
        return std::string("Shape-") + kind.jenis +
               std::to_string(ShapesManager::Shape::selectedShapeID) + "-WriteStars";
    }
    // The finger writes one stroke: pressed at its first point, moved through the rest a frame
    // each, lifted.
    void write(const std::vector<Vec2>& box) {
        // Needs at least one point. A dot has exactly one, so the loop below does nothing and the
        // stroke is a press and a lift.
        d.press(w()->BoxToScreen(box.front()));
        d.frames(1);
        for (std::size_t i = 1; i < box.size(); ++i) {
            d.move(w()->BoxToScreen(box[i]));
            d.frames(1);
        }
        // The stroke is judged on the lift; the frame after it lets the verdict be in place before
        // a test reads lastVerdict().
        d.release();
        d.frames(1);
    }
    // Writes the strokes in their defined order and does not stop at a miss, so after a miss the
    // remaining strokes are still tried against the one the screen is waiting for.
    void writeAll(const ShapeDefinition& s, std::vector<Vec2> (*way)(const StrokeDefinition&)) {
        for (const StrokeDefinition& stroke : s.strokes) write(way(stroke));
    }
    int loads(const std::string& scene) {
        const auto s = d.scenesLoaded();
        return static_cast<int>(std::count(s.begin(), s.end(), scene));
    }
    int played(const std::string& clip) {
        const auto s = d.sounds();
        return static_cast<int>(std::count(s.begin(), s.end(), clip));
    }
    // A missing animator gives a text no expected state equals, so the comparison fails readably
    // instead of following a null pointer.
    std::string state(const std::string& name) {
        auto* a = d.component<engine::Animator>(name);
        return a ? a->currentState() : "<none>";
    }
};

// Holds a pointer to kLetters or kNumbers, not a copy; the cases outlive allShapes(), which is
// fine because those kinds are not local to it.
struct Case {
    const Kind* kind;
    int id;
};

std::vector<Case> allShapes() {
    std::vector<Case> out;
    // 30 letters and 11 numbers, ids from 0, make 41 cases. A shape added to the game needs its id
    // within these bounds to be tested.
    for (int id = 0; id < 30; ++id) out.push_back({&kLetters, id});
    for (int id = 0; id < 11; ++id) out.push_back({&kNumbers, id});
    return out;
}

// Gives names such as huruf14. gtest needs them unique and made of letters, digits and
// underscores.
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    return std::string(info.param.kind->jenis) + std::to_string(info.param.id);
}

struct EveryShape : ::testing::TestWithParam<Case> {};

}  // namespace

// One screen serves all the attempts for a shape. AgainPress empties the box before each attempt
// after the first, so the strokes of one do not count in the next. The block that leaves the
// screen has to stay last.
TEST_P(EveryShape, WrittenRightItPassesWrittenWrongItFails) {
    const Case& c = GetParam();
    WriteScreen s;
    s.open(*c.kind, c.id);
    const ShapeDefinition def = s.def();
    const std::size_t n = def.strokes.size();
    // Later steps index the definition's strokes by the screen's current stroke, so the two counts
    // must agree before going on.
    ASSERT_EQ(s.w()->strokeCount(), static_cast<int>(n));

    {
        SCOPED_TRACE("along the centre lines");
        s.writeAll(def, centre);
        EXPECT_TRUE(s.w()->finished());
        EXPECT_EQ(s.w()->earned(), Stars::THREE);
        EXPECT_EQ(s.d.prefs().getInt(s.writeKey()), 3);
        for (const auto& p : s.w()->liveShape()->paths) EXPECT_TRUE(p->completed);
    }
    {
        SCOPED_TRACE("with a wobble of a quarter band width");
        s.w()->AgainPress();
        s.writeAll(def, wobbly);
        EXPECT_TRUE(s.w()->finished());
        EXPECT_EQ(s.w()->earned(), Stars::THREE);
    }
    // With a single stroke the reverse order is the right order, so there is nothing to fail.
    if (n > 1) {
        SCOPED_TRACE("the strokes in reverse order");
        s.w()->AgainPress();
        s.write(centre(def.strokes.back()));
        EXPECT_FALSE(s.w()->lastVerdict().fits) << "the last stroke first";
        // The last stroke has been tried, so this goes from n - 2 down to 0: for four strokes, 2,
        // 1, 0. Testing before the decrement keeps the unsigned index from wrapping. Stroke 0 may
        // well fit when its turn comes, so only the unfinished shape is checked.
        for (std::size_t k = n - 1; k-- > 0;) s.write(centre(def.strokes[k]));
        EXPECT_FALSE(s.w()->finished());
    }
    for (std::size_t k = 0; k < n; ++k) {
        if (def.strokes[k].fill == Fill::Point) continue;  // a dot has no way round
        SCOPED_TRACE("stroke " + std::to_string(k + 1) + " reversed");
        s.w()->AgainPress();
        // The strokes before k are written rightly to bring the screen to stroke k; the ASSERT
        // makes sure that the miss below is about that one.
        for (std::size_t j = 0; j < k; ++j) s.write(centre(def.strokes[j]));
        ASSERT_EQ(s.w()->currentStroke(), static_cast<int>(k));
        s.write(reversed(centre(def.strokes[k])));
        EXPECT_FALSE(s.w()->lastVerdict().fits);
        // A miss leaves the same stroke to be tried again.
        EXPECT_EQ(s.w()->currentStroke(), static_cast<int>(k));
    }
    {
        const auto all = definitions(*c.kind, s.d.engine().log());
        // Taken from the same kind, so a letter is confused with a letter and a number with a
        // number.
        const ShapeDefinition& other = all[mostLike(all, static_cast<std::size_t>(c.id))];
        SCOPED_TRACE("the strokes of " + other.title);
        s.w()->AgainPress();
        s.writeAll(other, centre);
        // Single verdicts are not checked, because the first strokes of a similar shape may
        // rightly fit.
        EXPECT_FALSE(s.w()->finished());
    }
    {
        SCOPED_TRACE("a scribble");
        s.w()->AgainPress();
        // Starts exactly where the first stroke starts, so the miss has to come from the path and
        // not from a wrong starting place.
        std::vector<Vec2> scribble{def.strokes.front().fill == Fill::Point
                                       ? def.strokes.front().at
                                       : def.strokes.front().Start()};
        // Zigzags between x = 510 and x = 90 while going down 18 a step: (510, 502), (90, 484) and
        // so on to (510, 106).
        for (int i = 1; i < 24; ++i)
            scribble.push_back({i % 2 == 0 ? 90.f : 510.f, 520.f - 18.f * static_cast<float>(i)});
        s.write(scribble);
        EXPECT_FALSE(s.w()->lastVerdict().fits);
        EXPECT_EQ(s.w()->currentStroke(), 0);
    }
    {
        SCOPED_TRACE("left in the middle of the last stroke");
        s.w()->AgainPress();
        for (std::size_t k = 0; k + 1 < n; ++k) s.write(centre(def.strokes[k]));
        // The finger goes right to the last point and stays down, so the lift is all that is
        // lacking for the shape to be finished.
        const std::vector<Vec2> last = centre(def.strokes.back());
        s.d.press(s.w()->BoxToScreen(last.front()));
        s.d.frames(1);
        for (std::size_t i = 1; i < last.size(); ++i) {
            s.d.move(s.w()->BoxToScreen(last[i]));
            s.d.frames(1);
        }
        // The attempts above have saved their stars under this key. Without removing it, hasKey
        // below could not tell an old result from one filed by the late lift.
        s.d.prefs().deleteKey(s.writeKey());
        s.d.key(engine::Key::Back);
        s.d.frames(1);
        s.d.release();
        s.d.frames(3);
        EXPECT_EQ(s.d.sceneName(), c.kind->album);
        EXPECT_EQ(s.loads(c.kind->album), 1);
        EXPECT_FALSE(s.d.prefs().hasKey(s.writeKey())) << "the lift came too late to finish it";
    }
}

// Makes a separate test of each case, named by caseName, so a failure tells which shape it was.
INSTANTIATE_TEST_SUITE_P(AllShapes, EveryShape, ::testing::ValuesIn(allShapes()), caseName);

TEST(WriteFromMemory, BaOnTasChallengeFailsOnTheDots) {
    // A child who writes ب for ت: the same body, where ت's body is, then ب's dot under it.
    WriteScreen s;
    s.open(kLetters, 2);  // TA
    const auto all = definitions(kLetters, s.d.engine().log());
    const ShapeDefinition& ba = all[1];
    const ShapeDefinition& ta = all[2];
    // One shift for the whole letter, taken from where the two first strokes start. It lays ba's
    // body on ta's and keeps ba's dot in its place relative to that body.
    const Vec2 shift = ta.strokes[0].Start() - ba.strokes[0].Start();
    auto moved = [&](std::vector<Vec2> v) {
        for (Vec2& p : v) p += shift;
        return v;
    };
    for (std::size_t k = 0; k < 3; ++k) {
        s.write(moved(centre(ba.strokes[k])));
        EXPECT_TRUE(s.w()->lastVerdict().fits) << "the body is the same";
    }
    s.write(moved(centre(ba.strokes[3])));
    EXPECT_FALSE(s.w()->lastVerdict().fits) << "ba's dot is below";
    // The kind of miss matters too: the stroke is refused as a dot, and the screen goes on waiting
    // for ta's first dot, index 3.
    EXPECT_EQ(s.w()->lastVerdict().miss, StrokeJudge::Miss::Dot);
    EXPECT_EQ(s.w()->currentStroke(), 3);
    EXPECT_FALSE(s.w()->finished());
}

TEST(WriteFromMemory, AFitTurnsIntoTheCleanStrokeAMissFadesAndTheHandShowsIt) {
    WriteScreen s;
    s.open(kLetters, 2);  // TA: tooth, bowl, upturn, two dots
    const ShapeDefinition def = s.def();
    // The pencil is chosen before writing, and its colour is remembered to compare with the clean
    // stroke's fill later.
    s.w()->PencilPress(1);
    const engine::Color blue = s.w()->inkColor();
    s.write(centre(def.strokes[0]));
    Path* first = s.w()->liveShape()->paths[0].get();
    EXPECT_TRUE(first->completed);
    // The path counts as completed at once, but its fill is read only after a second, when it must
    // have reached the full amount.
    s.d.wait(1.0);
    EXPECT_FLOAT_EQ(first->FillImage()->fillAmount(), 1.0f);
    EXPECT_EQ(first->FillImage()->color(), blue);
    EXPECT_EQ(s.played("correct"), 1);
    EXPECT_EQ(s.d.find("Stroke1"), nullptr) << "the ink has made way for the clean stroke";

    // The bowl written the wrong way.
    s.write(reversed(centre(def.strokes[1])));
    EXPECT_EQ(s.played("hapus"), 1);
    EXPECT_EQ(s.played("salah"), 0) << "a soft sound, never the buzzer";
    EXPECT_NE(s.d.find("Stroke2"), nullptr) << "the ink is still fading";
    EXPECT_FLOAT_EQ(s.w()->liveShape()->paths[1]->FillImage()->fillAmount(), 0.0f);
    // The ink is still there just after the miss and must be gone 0.7 seconds later, when the hand
    // is already showing the stroke.
    s.d.wait(0.7);
    EXPECT_EQ(s.d.find("Stroke2"), nullptr);
    EXPECT_EQ(s.state(def.title), "TA-2-3") << "the hand shows the bowl";
    s.d.wait(8);
    EXPECT_EQ(s.state(def.title), "Idle") << "once";
}

TEST(WriteFromMemory, StarsCountTheStrokesThatNeededASecondTryAndTheBestIsKept) {
    WriteScreen s;
    s.open(kLetters, 1);  // BA: four strokes
    const ShapeDefinition def = s.def();
    // Reversing is a miss only for a stroke with a way round, so this must not be used for ba's
    // fourth stroke, the dot.
    auto miss = [&](std::size_t k) { s.write(reversed(centre(def.strokes[k]))); };
    auto fit = [&](std::size_t k) { s.write(centre(def.strokes[k])); };

    // The same stroke missed twice is one stroke that needed another try.
    fit(0), miss(1), miss(1), fit(1), fit(2), fit(3);
    EXPECT_EQ(s.w()->earned(), Stars::TWO);
    EXPECT_EQ(s.d.prefs().getInt(s.writeKey()), 2);
    s.w()->AgainPress();
    // Strokes 0 and 2 each needed a second try, which leaves one star; the saved 2 must not be
    // overwritten by it.
    miss(0), fit(0), fit(1), miss(2), fit(2), fit(3);
    EXPECT_EQ(s.w()->earned(), Stars::ONE);
    EXPECT_EQ(s.d.prefs().getInt(s.writeKey()), 2) << "the best is kept";
    s.w()->AgainPress();
    for (std::size_t k = 0; k < 4; ++k) fit(k);
    EXPECT_EQ(s.d.prefs().getInt(s.writeKey()), 3);
    EXPECT_FALSE(s.d.prefs().hasKey("Shape-huruf1-Stars")) << "the traced stars are their own";
}

TEST(WriteFromMemory, TheResultSpeaksPraisesAndShowsTheStarsOneByOne) {
    for (int bahasa : {1, 2}) {
        WriteScreen s;
        s.open(kNumbers, 3, bahasa);  // TSALATSA
        const ShapeDefinition def = s.def();
        EXPECT_EQ(s.d.component<engine::ui::Text>("writeText")->text(),
                  bahasa == 1 ? "Tulis angka " + def.title + " sendiri"
                              : "Write the number " + def.title + " yourself");
        // Clears what was recorded while the screen opened, so the counts below belong to the
        // finished shape alone.
        s.d.clearRecord();
        s.writeAll(def, centre);
        EXPECT_EQ(s.played("completed"), 1);
        s.d.wait(0.5);
        EXPECT_EQ(s.played(def.clip), 1) << "the name";
        // Now 1.5 seconds after the last lift. Whichever of the four praises is picked, the sum
        // over them must be exactly one, in the chosen language.
        s.d.wait(1.0);
        const std::string praise = bahasa == 1 ? "pujian" : "pujianE";
        int praised = 0;
        for (int k = 1; k <= 4; ++k) praised += s.played(praise + std::to_string(k));
        EXPECT_EQ(praised, 1);
        // 3.5 seconds in all: by then the dialog is open and each of the three stars has faded in
        // with its own sound.
        s.d.wait(2.0);
        EXPECT_EQ(s.state("ResultDialog"), "Shown");
        EXPECT_EQ(s.played("bintang"), 3);
        for (const char* star : {"FirstStarFading", "SecondStarFading", "ThirdStarFading"})
            EXPECT_EQ(s.state(star), "FadeIn");
        EXPECT_EQ(s.d.component<engine::ui::Text>("Header")->text(),
                  bahasa == 1 ? "Hebat!" : "Well done!");
        // Again: a fresh box.
        ASSERT_TRUE(s.d.tapObject("AgainButton"));
        s.d.frames(2);
        EXPECT_FALSE(s.w()->finished());
        EXPECT_EQ(s.state("ResultDialog"), "Hidden");
        EXPECT_EQ(s.w()->currentStroke(), 0);
    }
}

TEST(WriteFromMemory, APhoneAndATabletJudgeAlike) {
    // The same strokes in the shape's own units, on a 20:9 phone and a 4:3 tablet: the box is
    // drawn at different sizes, the verdicts are the same.
    std::vector<std::vector<float>> seen;
    for (Vec2 size : {Vec2{2340, 1080}, Vec2{1024, 768}, Vec2{1280, 720}}) {
        WriteScreen s;
        // Set before the screen is opened, so the box is laid out for this window from the start.
        s.d.engine().setScreenSize(size);
        s.open(kLetters, 14);  // SHAD
        const ShapeDefinition def = s.def();
        std::vector<float> verdicts;
        for (float off : {0.0f, 0.3f, 0.55f, 0.7f, 1.2f}) {
            s.w()->AgainPress();
            // The whole stroke is shifted sideways by a fixed part of the band width, which keeps
            // its form and direction right.
            s.write(written(def.strokes[0], [off](float) { return off; }));
            verdicts.push_back(s.w()->lastVerdict().fits ? 1.0f : 0.0f);
            // Rounded to hundredths, since going through screen points of different scale may
            // change the last digits of a float.
            verdicts.push_back(std::round(s.w()->lastVerdict().meanDistance * 100));
        }
        seen.push_back(verdicts);
    }
    // Each shift adds a verdict and a distance, so index 0 is the verdict for no shift and index 8
    // the one for 1.2. The shifts between are only required to agree across windows.
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(seen[0], seen[2]);
    EXPECT_EQ(seen[0][0], 1.0f);
    EXPECT_EQ(seen[0][8], 0.0f) << "1.2 band widths off misses everywhere";
}

TEST(WriteFromMemory, InkTakesThePencilAndStaysWhereDrawnUntilTheRelease) {
    WriteScreen s;
    s.open(kLetters, 0);  // ALIF
    const ShapeDefinition def = s.def();
    ASSERT_TRUE(s.d.tapObject("Pencil3"));
    s.d.frames(1);
    const std::vector<Vec2> line = centre(def.strokes[0]);
    s.d.press(s.w()->BoxToScreen(line.front()));
    s.d.frames(1);
    // Only the first half is written here; the loop after the pause takes up at the next point, so
    // together they make the full stroke.
    for (std::size_t i = 1; i < line.size() / 2; ++i) {
        s.d.move(s.w()->BoxToScreen(line[i]));
        s.d.frames(1);
    }
    ASSERT_TRUE(s.w()->writing());
    auto* ink = s.d.component<lumora::InkStroke>("Stroke1");
    ASSERT_NE(ink, nullptr);
    EXPECT_EQ(ink->color, (engine::Color{0.58f, 0.40f, 0.86f, 1})) << "the violet pencil";
    EXPECT_GT(ink->dotCount(), 5u);
    s.d.wait(1.0);  // the finger rests: the ink stays
    EXPECT_NE(s.d.find("Stroke1"), nullptr);
    EXPECT_FALSE(s.w()->liveShape()->paths[0]->completed) << "nothing is judged before the lift";
    for (std::size_t i = line.size() / 2; i < line.size(); ++i) {
        s.d.move(s.w()->BoxToScreen(line[i]));
        s.d.frames(1);
    }
    s.d.release();
    s.d.frames(1);
    EXPECT_TRUE(s.w()->finished());
}

TEST(WriteFromMemory, APressOutsideTheBoxWritesNothing) {
    WriteScreen s;
    s.open(kLetters, 0);
    // x = -200 lies left of the box. `writing` is read while the finger is still down, and after
    // the lift no miss sound may follow.
    s.d.press(s.w()->BoxToScreen({-200, 300}));
    s.d.frames(1);
    s.d.move(s.w()->BoxToScreen({-200, 100}));
    s.d.frames(1);
    EXPECT_FALSE(s.w()->writing());
    s.d.release();
    s.d.frames(1);
    EXPECT_EQ(s.played("hapus"), 0);
}

TEST(WriteFromMemoryLeaving, LeavingMidStrokeStaysLeftAndFilesNothing) {
    for (const char* way : {"back key", "home"}) {
        SCOPED_TRACE(way);
        WriteScreen s;
        s.open(kLetters, 0);  // ALIF: one stroke, which the lift would finish
        // centre returns points of its own, so `line` stays valid after the temporary definition
        // is gone.
        const std::vector<Vec2> line = centre(s.def().strokes[0]);
        s.d.press(s.w()->BoxToScreen(line.front()));
        s.d.frames(1);
        for (std::size_t i = 1; i < line.size(); ++i) {
            s.d.move(s.w()->BoxToScreen(line[i]));
            s.d.frames(1);
        }
        ASSERT_TRUE(s.w()->writing());
        if (std::string(way) == "back key") {
            s.d.key(engine::Key::Back);
            s.d.frames(1);
            s.d.key(engine::Key::Back);  // a second press while leaving
        } else {
            // A second finger on home: the button's own action.
            auto* menu = s.d.component<lumora::MenulisHurufMenu>("MenulisHurufMenu");
            ASSERT_NE(menu, nullptr);
            // Called directly because the simulated finger is still down on the stroke and cannot
            // tap as well.
            menu->BackPress();
        }
        s.d.release();  // the writing finger lifts as the screen goes
        s.d.wait(2.5);
        // The back key leads to the album of letters, the home button to the choice of games.
        const std::string there = std::string(way) == "back key" ? "PilihHuruf" : "PilihPermainan";
        EXPECT_EQ(s.d.sceneName(), there);
        EXPECT_EQ(s.loads(there), 1);
        // The one load is the one made by open().
        EXPECT_EQ(s.loads(std::string("MenulisSendiri")), 1) << "never back";
        EXPECT_FALSE(s.d.prefs().hasKey("Shape-huruf0-WriteStars")) << "nothing was finished";
        EXPECT_EQ(s.played("completed") + s.played("correct") + s.played("hapus"), 0)
            << "the stroke under way is not judged";
        // Leaving must also clear the instance, so that nothing reaches a screen that has gone.
        EXPECT_FALSE(WriteFromMemory::instance);
    }
}

TEST(WriteFromMemoryLeaving, DuringThePraiseTheWayOutIsTakenOnceAndNothingComesAfter) {
    struct Way {
        const char* first;
        const char* second;  // tapped while the first is under way
        const char* scene;
    };
    for (const Way& way : {Way{"LoadAlbumSceneButton", "LoadAlbumSceneButton", "PilihHuruf"},
                           Way{"BackButton", "BackButton", "PilihPermainan"},
                           Way{"LoadAlbumSceneButton", "BackButton", "PilihPermainan"},
                           Way{"back key", "back key", "PilihHuruf"}}) {
        SCOPED_TRACE(std::string(way.first) + " then " + way.second);
        WriteScreen s;
        s.open(kLetters, 0);
        s.writeAll(s.def(), centre);
        ASSERT_TRUE(s.w()->finished());
        s.d.wait(0.5);  // the name is spoken, the praise is coming
        auto act = [&](const char* what) {
            if (std::string(what) == "back key") {
                s.d.key(engine::Key::Back);
                s.d.frames(1);
            } else {
                s.d.tap(s.d.centreOf(what));
            }
        };
        // In the third pair the two taps lead to different scenes, and the later one decides. In
        // the others the repeat must not load the scene a second time.
        act(way.first);
        act(way.second);
        // Longer than the 3.5 seconds after which the result would be showing, so a praise or
        // dialog still pending would have had time to interfere.
        s.d.wait(4);
        EXPECT_EQ(s.d.sceneName(), way.scene);
        EXPECT_EQ(s.loads(std::string(way.scene)), 1);
        EXPECT_EQ(s.d.prefs().getInt("Shape-huruf0-WriteStars"), 3) << "saved when finished";
        for (const auto& w : s.d.warnings()) EXPECT_EQ(w.find("catalogue"), std::string::npos) << w;
    }
}

TEST(WriteFromMemoryLeaving, TheResultsWayBackAndAgainTakeOneTap) {
    WriteScreen s;
    s.open(kLetters, 0);
    s.writeAll(s.def(), centre);
    s.d.wait(3.5);
    ASSERT_EQ(s.state("ResultDialog"), "Shown");
    // Again, tapped twice: one fresh box.
    ASSERT_TRUE(s.d.tapObject("AgainButton"));
    // Tapped by position, as a second quick touch would be, whatever the first tap has left there.
    s.d.tap(s.d.centreOf("AgainButton"));
    s.d.frames(2);
    EXPECT_FALSE(s.w()->finished());
    EXPECT_EQ(s.w()->currentStroke(), 0);
    s.writeAll(s.def(), centre);
    s.d.wait(3.5);
    ASSERT_TRUE(s.d.tapObject("WinAlbumButton"));
    // A different button that leads to the same album: the scene must still be loaded only once.
    s.d.tap(s.d.centreOf("LoadAlbumSceneButton"));
    s.d.wait(1);
    EXPECT_EQ(s.d.sceneName(), "PilihHuruf");
    EXPECT_EQ(s.loads(std::string("PilihHuruf")), 1);
}

TEST(WriteFromMemoryLeaving, ADoubleTapOnAgainDoesNotReachTheSpeakerUnderIt) {
    // Upright the result's buttons stand partly over the speaker.
    WriteScreen s;
    s.d.engine().setScreenSize({1080, 2340});
    s.open(kLetters, 0);
    s.writeAll(s.def(), centre);
    s.d.wait(3.5);
    ASSERT_EQ(s.state("ResultDialog"), "Shown");
    const Vec2 p = s.d.centreOf("AgainButton") + Vec2{60, 0};  // its side nearer the speaker
    s.d.tap(p);
    ASSERT_FALSE(s.w()->finished()) << "a fresh box";
    bool overSpeaker = false;
    // Climbs from the object under the point through its parents, because the touch may land on a
    // part of the speaker button rather than on the button itself.
    for (engine::GameObject* g = s.d.engine().service<engine::ui::EventSystem>().objectUnder(p); g;
         g = g->parent())
        overSpeaker = overSpeaker || g->name() == "SpeechClickEventButton";
    // Without this the test would pass for the wrong reason if the layout moved the speaker away
    // from the point.
    ASSERT_TRUE(overSpeaker);
    s.d.clearRecord();
    // The gap of a quick double tap; the second touch must be neither a press on the speaker nor
    // the start of a stroke.
    s.d.wait(0.15);
    s.d.tap(p);
    s.d.frames(2);
    EXPECT_EQ(s.played(s.def().clip), 0) << "the name is not said again";
    EXPECT_EQ(s.played("bubble"), 0) << "no button was pressed";
    EXPECT_FALSE(s.w()->writing());
}
