/*
 * Plays two four-piece jigsaws, one with letters and one with numbers, from the first press to the
 * end box and checks pictures, sounds, counters, scores and scene changes. start boots a screen,
 * resets the counters and draws a picture order; openLevel jumps to a given level; finishLevel
 * drops both fitting pieces and waits for the reload. Level, wrong drops and picture order live in
 * Root and outlast a reload, while the screen's objects are replaced, so the helpers look those up
 * by name at each call. Touches reach the screen only once the fade panel is gone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "engine/ads/banner_view.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/clip_library.h"
#include "engine/core/engine.h"
#include "engine/prefs/preferences.h"
#include "engine/ui/ui.h"
#include "game/core/root.h"
#include "game/core/scene_fader.h"
#include "game/jigsaw/jigsaw_game.h"
#include "game/jigsaw/piece_dragger.h"
#include "tests/support/scene_driver.h"

using lumora::JigsawGame;
using lumora::PieceDragger;
using lumora::Root;
using lumora::SceneFader;
using testing_support::SceneDriver;
using Strings = std::vector<std::string>;

namespace {

// What differs between the two jigsaws. randomKind goes to RandomGenerator, items is the length of
// the order it must yield, trayScale is the x and y scale of a piece at rest, and prompt is the
// clip's base name, to which noBahasa 2 adds a "2".
struct Kind {
    const char* scene;
    const char* controller;
    const char* dragger;
    const char* bestKey;
    int randomKind;
    int items;
    float trayScale;
    const char* prompt;
};
const Kind kLetters{"GameJigsaw1",
                    "JigsawGameController",
                    "UIElementDraggerJigsaw",
                    "BestScoreLumoraJigsaw1",
                    2,
                    30,
                    40,
                    "puzzle huruf"};
const Kind kNumbers{"GameJigsaw2",
                    "Jigsaw2GameController",
                    "UIElementDraggerJigsaw2",
                    "BestScoreLumoraJigsaw2",
                    3,
                    10,
                    35,
                    "puzzle angka"};

int count(const Strings& v, const std::string& s) {
    return static_cast<int>(std::count(v.begin(), v.end(), s));
}
// rfind from position 0 can match only at the start, so this is a starts-with test. Mind that
// "pujian" also matches the "pujianE" clips.
int countPrefix(const Strings& v, const std::string& prefix) {
    return static_cast<int>(std::count_if(
        v.begin(), v.end(), [&](const std::string& s) { return s.rfind(prefix, 0) == 0; }));
}

// Starts a jigsaw the way the hub does: counters reset, a fresh order, then the screen.
struct JigsawTest : ::testing::Test {
    SceneDriver d;
    Kind kind = kLetters;

    // Without generated sounds every clip the jigsaws use still plays, for one second.
    void SetUp() override {
        // Runs before the first boot, so the clips are there when a screen starts. The has() check
        // keeps a clip already in the library from being replaced.
        auto& clips = d.engine().service<engine::ClipLibrary>();
        for (const char* n :
             {"music0",       "music1",        "button",          "salah",
              "terpasang",    "komplit",       "puzzle huruf",    "puzzle huruf2",
              "puzzle angka", "puzzle angka2", "pilih permainan", "pilih permainan2",
              "pujian1",      "pujian2",       "pujian3",         "pujian4",
              "pujianE1",     "pujianE2",      "pujianE3",        "pujianE4"})
            if (!clips.has(n)) clips.define(n, {}, 1.0);
    }

    void start(const Kind& k, int noBahasa = 1) {
        kind = k;
        // The order of these calls matters: the boot comes first, then the counters and the
        // picture order are set in Root, and only then does a frame run, in which the level reads
        // them. A frame run earlier would build the level from leftover values.
        ASSERT_TRUE(d.boot(k.scene));
        root().noBahasa = noBahasa;
        root().NormalizeVar();
        root().RandomGenerator(k.randomKind);
        root().ChangeMusic(1);
        d.frames(1);
        waitForFade();
    }
    // The screen again at the level and wrong-drop count given, on this picture number.
    void openLevel(int tingkat, int kesalahan, int picture = 0) {
        // Root outlasts the boot, so the values are set first and the new screen reads them. The
        // order is indexed from 0: level 7 takes entry 6. Picture 0 leaves the order as it is.
        root().tingkat = tingkat;
        root().kesalahan = kesalahan;
        if (picture) root().noAcakGambar[static_cast<std::size_t>(tingkat - 1)] = picture;
        ASSERT_TRUE(d.boot(kind.scene));
        d.frames(1);
    }
    Root& root() { return *Root::instance; }
    // Looked up anew at each call, because a reload replaces the controller and a kept pointer
    // would dangle.
    JigsawGame* game() { return d.component<JigsawGame>(kind.controller); }
    PieceDragger* dragger() { return d.component<PieceDragger>(kind.dragger); }
    std::string text(const std::string& name) {
        auto* t = d.component<engine::ui::Text>(name);
        return t ? t->text() : "<none>";
    }
    std::string sprite(const std::string& name) {
        auto* i = d.component<engine::ui::Image>(name);
        return i ? i->sprite() : "<none>";
    }
    static std::string piece(int i) { return "dragObject" + std::to_string(i); }
    engine::Transform& at(const std::string& name) { return d.find(name)->transform(); }
    // d.find passes over hidden objects, so a result means present and showing.
    bool active(const std::string& name) { return d.find(name) != nullptr; }
    // The piece that belongs on the slot, or -1.
    int pieceFor(const std::string& slot) {
        // The pieces are shuffled, so the fitting one is found by its picture: it bears the same
        // sprite name as the slot.
        for (int i = 0; i < 4; ++i)
            if (sprite(piece(i)) == sprite(slot)) return i;
        return -1;
    }
    // Two of the four pieces fit a slot, which leaves two; the lower index is returned.
    int wrongPiece() {
        for (int i = 0; i < 4; ++i)
            if (i != pieceFor("dropObject") && i != pieceFor("dropObject2")) return i;
        return -1;
    }
    // Press on the piece, one frame, move to the point, one frame, let go, one frame.
    void dragTo(int i, engine::Vec2 to) {
        // Press, move and release each get a frame of their own so that the dragger meets them
        // apart. A failed ASSERT leaves only this helper, and the calling test runs on.
        ASSERT_TRUE(d.pressObject(piece(i)));
        d.frames(1);
        d.move(to);
        d.frames(1);
        d.release();
        d.frames(1);
    }
    void dragOnto(int i, const std::string& target) { dragTo(i, d.centreOf(target)); }
    // Both right pieces onto their slots; returns once the next level has started (or at
    // once after the last level).
    void finishLevel(int wrongDrops = 0) {
        for (int w = 0; w < wrongDrops; ++w) dragOnto(wrongPiece(), "dropObject");
        dragOnto(pieceFor("dropObject"), "dropObject");
        // The Ref turns false when its object is destroyed. It is taken before the second piece,
        // whose drop leads to the reload; waiting for the old controller to go and a new one to
        // appear keeps the next step off the outgoing screen.
        const engine::Ref<JigsawGame> playing(game());
        dragOnto(pieceFor("dropObject2"), "dropObject2");
        // Finishing level 10 raises tingkat to 11 and shows the end box without a reload, so there
        // is no new level to wait for.
        if (root().tingkat >= 11) return;
        ASSERT_TRUE(d.waitUntil([&] { return !playing && game() != nullptr; }, 5))
            << root().tingkat;
        waitForFade();
    }
    // The fader's panel takes every touch until it has uncovered the screen.
    void waitForFade() {
        ASSERT_TRUE(d.waitUntil([] { return !SceneFader::instance->fadePanel->activeSelf(); }, 3));
    }
    std::string starState() { return d.component<engine::Animator>("Bintang")->currentState(); }
};

}  // namespace

TEST_F(JigsawTest, ALevelShowsItsNumberDotsAndWrongDropsAndSpeaksThePromptOnlyFirst) {
    for (const Kind& k : {kLetters, kNumbers})
        for (int bahasa : {1, 2}) {
            SCOPED_TRACE(std::string(k.scene) + " noBahasa " + std::to_string(bahasa));
            start(k, bahasa);
            EXPECT_TRUE(root().banner()->isVisible());
            EXPECT_EQ(text("lvShow"), "Level 1");
            EXPECT_EQ(text("scoreShow"), "Kesalahan : 0");
            const std::string prompt = std::string(k.prompt) + (bahasa == 2 ? "2" : "");
            EXPECT_EQ(count(d.sounds(), prompt), 1);
            // suaraSoal lets the prompt through; it is down once the prompt was spoken, and Root
            // carries it over the reload into level 2.
            EXPECT_FALSE(root().suaraSoal);
            EXPECT_TRUE(active("buletanObject0"));
            EXPECT_FALSE(active("buletanObject1"));

            d.clearRecord();
            finishLevel(2);
            EXPECT_EQ(text("lvShow"), "Level 2");
            EXPECT_EQ(text("scoreShow"), "Kesalahan : 2");
            EXPECT_EQ(countPrefix(d.sounds(), "puzzle"), 0) << "the prompt is spoken once a run";
            // Dot i shows when i is below the level, so level 2 shows dots 0 and 1.
            for (int i = 0; i < 10; ++i)
                EXPECT_EQ(active("buletanObject" + std::to_string(i)), i < 2) << i;

            openLevel(7, 3);
            EXPECT_EQ(text("lvShow"), "Level 7");
            EXPECT_EQ(text("scoreShow"), "Kesalahan : 3");
            for (int i = 0; i < 10; ++i)
                EXPECT_EQ(active("buletanObject" + std::to_string(i)), i < 7) << i;
        }
}

TEST_F(JigsawTest, PicturesOfSlotsAndPiecesFollowThePictureNumber) {
    struct Case {
        Kind kind;
        int n;
        int slot1, slot2;
        int firstPiece;  // the pieces show four entries from here on
    };
    // The four pieces start at n - 1 rounded down to an even entry. Slot 1 shows entry n - 1; slot
    // 2 shows entry n + 2 for an odd n and entry n for an even one. So n = 5 gives slots 4 and 7
    // with pieces 4 to 7, and n = 6 gives slots 5 and 6 with the same pieces.
    const Case cases[] = {
        {kLetters, 1, 0, 3, 0},     {kLetters, 5, 4, 7, 4}, {kLetters, 6, 5, 6, 4},
        {kLetters, 30, 29, 30, 28}, {kNumbers, 5, 4, 7, 4}, {kNumbers, 6, 5, 6, 4},
        {kNumbers, 10, 9, 10, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind.scene) + " n " + std::to_string(c.n));
        start(c.kind);
        openLevel(1, 0, c.n);
        const JigsawGame* g = game();
        // The last picture reaches past the items: letters at n = 30 use entries 28 to 31 and
        // numbers at n = 10 use entries 8 to 11, hence 32 and 12.
        ASSERT_GE(g->soalGambar.size(), c.kind.items == 30 ? 32u : 12u);
        EXPECT_EQ(sprite("dropObject"), g->soalGambar[c.slot1]);
        EXPECT_EQ(sprite("dropObject2"), g->soalGambar[c.slot2]);
        // Compared without regard to order since the pieces are shuffled; the set's size then
        // rules out two pieces with one picture.
        std::multiset<std::string> shown, expected;
        for (int i = 0; i < 4; ++i) shown.insert(sprite(piece(i)));
        for (int i = c.firstPiece; i < c.firstPiece + 4; ++i) expected.insert(g->jawabanGambar[i]);
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(shown.size(), std::set<std::string>(shown.begin(), shown.end()).size());
        EXPECT_GE(pieceFor("dropObject"), 0);
        EXPECT_GE(pieceFor("dropObject2"), 0);
        EXPECT_NE(pieceFor("dropObject"), pieceFor("dropObject2"));
        // Each piece's order entry is the piece that takes that picture.
        std::vector<int> order = g->noAcakNoJawaban;
        // noAcakNoJawaban leads from picture to piece: entry k names the piece showing answer
        // firstPiece + k. Sorted, it must be 0 to 3, each once.
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(sprite(piece(order[k])), g->jawabanGambar[c.firstPiece + k]);
        std::sort(order.begin(), order.end());
        EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
    }
}

TEST_F(JigsawTest, AHeldPieceFollowsTheFingerInTheSameFrameAboveTheRestAndOutOfRayCasts) {
    start(kLetters);
    const int p = pieceFor("dropObject");
    const engine::Vec2 home = at(piece(p)).position().xy();
    d.clearRecord();
    ASSERT_TRUE(d.pressObject(piece(p)));
    d.frames(1);
    EXPECT_EQ(d.sounds(), Strings{"button"});
    EXPECT_TRUE(dragger()->dragging);
    // Lifted, not jumped to the slot's size: a little larger than in the tray, tilted, with
    // its shadow under it.
    const float tray = dragger()->wrongDropScale().x;
    EXPECT_GT(at(piece(p)).localScale().x, tray);
    EXPECT_LT(at(piece(p)).localScale().x, 2 * tray);
    EXPECT_NE(at(piece(p)).localRotation(), 0);
    EXPECT_NE(d.find("HeldShadow"), nullptr);
    // The last sibling is drawn above the rest. With its ray-cast target off, the piece lets the
    // slot below receive the touch, which the objectUnder check further down relies on.
    EXPECT_EQ(d.find(piece(p))->siblingIndex(), d.find("Pieces")->childCount() - 1);
    EXPECT_FALSE(d.component<engine::ui::Image>(piece(p))->raycastTarget());
    EXPECT_EQ(dragger()->originalPosition, home);

    // The offset from the slot's centre tells a piece that follows the finger apart from one that
    // has jumped onto the slot.
    const engine::Vec2 over = d.centreOf("dropObject") + engine::Vec2{30, -20};
    d.move(over);
    d.frames(1);
    EXPECT_EQ(at(piece(p)).position(), (engine::Vec3{over.x, over.y, -1}));
    // What lies under the finger is the slot, not the held piece.
    EXPECT_EQ(d.engine().service<engine::ui::EventSystem>().objectUnder(over),
              d.find("dropObject"));
    d.release();
    d.frames(1);
    EXPECT_FALSE(dragger()->dragging);
    EXPECT_EQ(game()->terpasang, 1);
}

TEST_F(JigsawTest, AHeldPieceGrowsSmoothlyToTheSlotsSizeNearASlotAndNeverCoversTheCounters) {
    start(kLetters);
    const int p = pieceFor("dropObject");
    ASSERT_TRUE(d.pressObject(piece(p)));
    d.frames(1);
    // From the tray to the slot's middle in small steps: the scale only grows, by small steps,
    // and reaches the slot's size over the slot.
    const engine::Vec2 from = at(piece(p)).position().xy(), to = d.centreOf("dropObject");
    float last = at(piece(p)).localScale().x;
    // Twenty steps travel to the slot and twenty more hold there, so the easing can finish. From
    // the tray's 40 to the slot's 160 a jump would add 120 at once; the limit of 40 a frame
    // catches it.
    for (int i = 1; i <= 40; ++i) {
        d.move(from + (to - from) * (static_cast<float>(std::min(i, 20)) / 20));
        d.frames(1);
        const float now = at(piece(p)).localScale().x;
        EXPECT_GE(now, last - 0.01f) << i;
        EXPECT_LT(now - last, 40) << i;
        last = now;
    }
    EXPECT_NEAR(last, 160, 2);
    EXPECT_NEAR(at(piece(p)).localRotation(), 0, 0.5f);
    // Up at the counters the piece stays under them.
    d.move(d.centreOf("lvShow"));
    d.frames(30);
    // y grows upwards, so the piece's top edge has to stay at or under the bar's lower edge, with
    // one unit of tolerance.
    const engine::Rect held = engine::ui::rectOf(d.find(piece(p)))->worldRect();
    const engine::Rect bar = engine::ui::rectOf(d.find("Counters"))->worldRect();
    EXPECT_LE(held.y + held.height, bar.y + 1);
    d.release();
    d.frames(1);
    EXPECT_EQ(d.find("HeldShadow"), nullptr);  // hidden again
    EXPECT_EQ(at(piece(p)).localRotation(), 0);
}

TEST_F(JigsawTest, EveryReleaseAwayFromItsSlotSendsThePieceBackSmallAndCountsOneWrongDrop) {
    enum Where { Tray, Background, OtherPiece, OtherSlot, Tap, TapInOneFrame };
    for (const Kind& k : {kLetters, kNumbers})
        for (Where w : {Tray, Background, OtherPiece, OtherSlot, Tap, TapInOneFrame}) {
            SCOPED_TRACE(std::string(k.scene) + " case " + std::to_string(w));
            start(k);
            const int p = pieceFor("dropObject");
            const engine::Vec3 home = at(piece(p)).position();
            const int before = root().kesalahan;
            d.clearRecord();
            switch (w) {
                case Tray:
                    // Pieces 0 and 1 rest in the left tray, 2 and 3 in the right one, so this
                    // drops the piece back on its own tray.
                    dragOnto(p, p < 2 ? "TrayLeft" : "TrayRight");
                    break;
                case Background:
                    dragTo(p, {640, 345});
                    break;  // between the slots
                case OtherPiece:
                    dragOnto(p, piece(wrongPiece()));
                    break;
                case OtherSlot:
                    dragOnto(p, "dropObject2");
                    break;
                case Tap:
                    // A press and release without a move still counts as a wrong drop.
                    ASSERT_TRUE(d.tapObject(piece(p)));
                    break;
                case TapInOneFrame:
                    // Press and release fall into the same frame, so the dragger has to end a drag
                    // it has only just begun.
                    ASSERT_TRUE(d.pressObject(piece(p)));
                    d.release();
                    d.frames(1);
                    break;
            }
            // Compared exactly: the piece returns to its former position, not merely close to it.
            EXPECT_EQ(at(piece(p)).position(), home);
            EXPECT_EQ(at(piece(p)).localScale(), (engine::Vec3{k.trayScale, k.trayScale, 80}));
            EXPECT_EQ(count(d.sounds(), "salah"), 1);
            EXPECT_EQ(count(d.sounds(), "terpasang"), 0);
            EXPECT_EQ(root().kesalahan, before + 1);
            EXPECT_EQ(text("scoreShow"), "Kesalahan : " + std::to_string(before + 1));
            EXPECT_EQ(d.component<engine::Animator>("BlinkBox")->currentState(), "Blink");
            // The blink box has to be the canvas's last child to be drawn over its siblings.
            EXPECT_EQ(d.find("BlinkBox")->siblingIndex(), d.find("Canvas")->childCount() - 1);
            // Ray casts have to be on again, or the piece could not be pressed a second time.
            EXPECT_TRUE(d.component<engine::ui::Image>(piece(p))->raycastTarget());
            EXPECT_EQ(game()->terpasang, 0);
            // The piece can be taken again.
            dragOnto(p, "dropObject");
            EXPECT_EQ(game()->terpasang, 1);
        }
}

TEST_F(JigsawTest, APressOnASlotOrEmptySpaceDoesNothing) {
    start(kNumbers);
    std::vector<engine::Vec3> places;
    for (int i = 0; i < 4; ++i) places.push_back(at(piece(i)).position());
    d.clearRecord();
    for (const engine::Vec2 p :
         {d.centreOf("dropObject"), engine::Vec2{640, 345}, d.centreOf("TrayLeft")}) {
        // A full drag from a slot, from the gap between the slots and from a tray: none of them
        // may pick up a piece, make a sound or count as a wrong drop.
        d.press(p);
        d.frames(1);
        d.move(p + engine::Vec2{80, 40});
        d.frames(1);
        d.release();
        d.frames(1);
    }
    EXPECT_TRUE(d.sounds().empty());
    EXPECT_EQ(root().kesalahan, 0);
    EXPECT_FALSE(dragger()->dragging);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(at(piece(i)).position(), places[i]) << i;
}

TEST_F(JigsawTest, ARightPieceStaysOnItsSlotAndCountsOnceTheSecondFinishesTheLevel) {
    start(kLetters);
    const int first = pieceFor("dropObject");
    d.clearRecord();
    dragOnto(first, "dropObject");
    EXPECT_EQ(d.sounds(), (Strings{"button", "terpasang"}));
    EXPECT_EQ(game()->terpasang, 1);
    EXPECT_EQ(root().tingkat, 1);
    EXPECT_EQ(at(piece(first)).position(), at("dropObject").position());
    EXPECT_EQ(at(piece(first)).localScale(), (engine::Vec3{160, 160, 80}));
    EXPECT_FALSE(active("AnimBox"));

    // Lifting the placed piece again is a press on its slot: nothing, and no second count.
    d.clearRecord();
    dragOnto(first, "dropObject");
    EXPECT_TRUE(d.sounds().empty());
    EXPECT_EQ(game()->terpasang, 1);
    EXPECT_EQ(at(piece(first)).position(), at("dropObject").position());
    // A wrong piece dropped over the placed one goes back.
    dragOnto(wrongPiece(), "dropObject");
    EXPECT_EQ(root().kesalahan, 1);

    d.clearRecord();
    // Taken before the drop so that the later EXPECT_FALSE(level) proves the screen was really
    // replaced.
    const engine::Ref<JigsawGame> level(game());
    dragOnto(pieceFor("dropObject2"), "dropObject2");
    EXPECT_EQ(root().tingkat, 2);
    // The prefix "pujian" also counts the "pujianE" clips, so the difference is the number of
    // praises without the E: exactly one, whichever was picked.
    EXPECT_EQ(countPrefix(d.sounds(), "pujian") - countPrefix(d.sounds(), "pujianE"), 1);
    EXPECT_TRUE(active("AnimBox"));
    EXPECT_EQ(d.find("AnimBox")->siblingIndex(), d.find("AnimBox")->parent()->childCount() - 1);
    // The praise's veil keeps the other pieces still.
    dragOnto(wrongPiece(), "dropObject");
    EXPECT_EQ(root().kesalahan, 1);
    // The reload is asked for 1.3 s after the drop. This wait and the frames of the drag above
    // stay under that; the next wait passes it.
    d.wait(1.2);
    EXPECT_TRUE(d.scenesLoaded().empty());
    d.wait(1.1);
    EXPECT_FALSE(level);
    EXPECT_EQ(d.scenesLoaded(), Strings{kLetters.scene});
    EXPECT_EQ(text("lvShow"), "Level 2");
    EXPECT_FALSE(active("AnimBox"));
    EXPECT_EQ(game()->terpasang, 0);
}

TEST_F(JigsawTest, TheEndScoreAndStarsFollowTheWrongDropsAndTheBestIsKeptOnlyWhenHigher) {
    struct Case {
        int wrong;
        int score;
        const char* stars;  // "Idle": none played
    };
    // The score is 100 - 2 × wrong but at least 5: 47 gives 6, while 48 would give 4 and is raised
    // to 5. Three stars need 70, two need more than 50 and one more than 20; the rows sit on both
    // sides of each limit.
    const Case cases[] = {{0, 100, "Bintang3"}, {15, 70, "Bintang3"}, {16, 68, "Bintang2"},
                          {24, 52, "Bintang2"}, {25, 50, "Bintang1"}, {39, 22, "Bintang1"},
                          {40, 20, "Idle"},     {47, 6, "Idle"},      {48, 5, "Idle"},
                          {60, 5, "Idle"}};
    for (const Kind& k : {kLetters, kNumbers})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(k.scene) + " wrong " + std::to_string(c.wrong));
            start(k);
            // A stored best of 50 lies among the scores, so 52 replaces it while 50 and less leave
            // it.
            d.prefs().setInt(k.bestKey, 50);
            openLevel(10, c.wrong);
            d.clearRecord();
            finishLevel();
            EXPECT_EQ(root().tingkat, 11);
            EXPECT_TRUE(active("EndBox"));
            EXPECT_EQ(countPrefix(d.sounds(), "pujian"), 0);
            EXPECT_EQ(count(d.sounds(), "komplit"), 1);
            EXPECT_EQ(game()->totalSkor, c.score);
            EXPECT_EQ(text("EndScore"), " " + std::to_string(c.score));
            const int best = std::max(50, c.score);
            EXPECT_EQ(text("EndBest"), " " + std::to_string(best));
            EXPECT_EQ(d.prefs().getInt(k.bestKey), best);
            d.wait(1.5);
            EXPECT_EQ(starState(), c.stars);
            // Character 7 of "Bintang2" is its digit, so lit becomes 2; "Idle" gives 0.
            const int lit = c.stars[0] == 'B' ? c.stars[7] - '0' : 0;
            for (int s = 1; s <= 3; ++s) {
                // findChild goes by path and also returns a hidden object, which d.find would not;
                // the On child of an unlit star is hidden.
                const engine::GameObject* on =
                    d.find("EndBox")->findChild("Panel/Bintang/Star" + std::to_string(s) + "/On");
                ASSERT_NE(on, nullptr);
                EXPECT_EQ(on->activeSelf(), s <= lit) << s;
            }
            EXPECT_TRUE(d.scenesLoaded().empty()) << "the end box stays";
        }
}

TEST_F(JigsawTest, AnEqualScoreLeavesTheStoredBestAsItWas) {
    start(kLetters);
    d.prefs().setInt(kLetters.bestKey, 70);
    // 15 wrong drops give exactly 70, the stored value. The other jigsaw's key has to stay unset.
    openLevel(10, 15);
    finishLevel();
    EXPECT_EQ(text("EndBest"), " 70");
    EXPECT_EQ(d.prefs().getInt(kLetters.bestKey), 70);
    EXPECT_EQ(d.prefs().getInt(kNumbers.bestKey, 0), 0);
}

TEST_F(JigsawTest, ContinueStartsANewRunOfTheSameKindAndMenuGoesToTheHub) {
    for (const Kind& k : {kNumbers, kLetters}) {
        SCOPED_TRACE(k.scene);
        start(k);
        openLevel(10, 4);
        finishLevel();
        ASSERT_TRUE(active("EndBox"));
        // A copy, since Continue overwrites the order in Root. The new order must differ and still
        // hold each number from 1 to items once.
        const std::vector<int> old = root().noAcakGambar;
        d.clearRecord();
        ASSERT_TRUE(d.tapObject("EndBoxContinueButton"));
        EXPECT_EQ(count(d.sounds(), "button"), 1);
        EXPECT_EQ(root().tingkat, 1);
        EXPECT_EQ(root().kesalahan, 0);
        std::vector<int> order = root().noAcakGambar;
        EXPECT_NE(order, old);
        std::sort(order.begin(), order.end());
        std::vector<int> oneToN(static_cast<std::size_t>(k.items));
        std::iota(oneToN.begin(), oneToN.end(), 1);
        EXPECT_EQ(order, oneToN);
        d.wait(1.1);
        waitForFade();
        EXPECT_EQ(d.scenesLoaded(), Strings{k.scene});
        EXPECT_EQ(text("lvShow"), "Level 1");
        EXPECT_FALSE(active("EndBox"));
        EXPECT_EQ(count(d.sounds(), k.prompt), 1) << "a new run speaks the prompt again";

        // Continue has closed the first end box, so a second run is taken to its end for the menu
        // button.
        openLevel(10, 0);
        finishLevel();
        d.clearRecord();
        ASSERT_TRUE(d.tapObject("EndBoxMenuButton"));
        EXPECT_EQ(count(d.sounds(), "button"), 1);
        EXPECT_EQ(root().tingkat, 1);
        EXPECT_EQ(root().musicPlayer()->clip->name, "music0");
        d.wait(4);
        EXPECT_EQ(d.sceneName(), "PilihPermainan");
    }
}

TEST_F(JigsawTest, LeavingMidLevelOrDuringThePraiseStaysOnTheHub) {
    for (bool viaKey : {false, true})
        for (bool duringPraise : {false, true}) {
            SCOPED_TRACE(std::string(viaKey ? "back key" : "back button") +
                         (duringPraise ? " during the praise" : " mid-level"));
            start(kLetters);
            // Ends level 1 with one wrong drop, so level and count stand at 2 and 1, and a missing
            // reset on leaving would show.
            finishLevel(1);
            ASSERT_EQ(root().tingkat, 2);
            if (duringPraise) {
                dragOnto(pieceFor("dropObject"), "dropObject");
                dragOnto(pieceFor("dropObject2"), "dropObject2");
                ASSERT_TRUE(active("AnimBox"));
                d.wait(0.5);  // the praise asks for the reload at 1.3 s
            }
            d.clearRecord();
            if (viaKey) {
                d.key(engine::Key::Back);
                d.frames(1);
                EXPECT_EQ(count(d.sounds(), "button"), 0);
            } else {
                ASSERT_TRUE(d.tapObject("BackButton"));
                EXPECT_EQ(count(d.sounds(), "button"), 1);
            }
            EXPECT_EQ(root().tingkat, 1);
            EXPECT_EQ(root().kesalahan, 0);
            EXPECT_TRUE(root().suaraSoal);
            EXPECT_EQ(root().musicPlayer()->clip->name, "music0");
            // Far longer than the praise's 1.3 s: a reload left pending would have replaced the
            // hub by then. The list of loaded scenes must hold the hub alone.
            d.wait(6);
            EXPECT_EQ(d.sceneName(), "PilihPermainan");
            EXPECT_EQ(d.scenesLoaded(), Strings{"PilihPermainan"});
            EXPECT_EQ(d.engine().findObjectOfType<JigsawGame>(), nullptr);
        }
}

TEST_F(JigsawTest, UnderTheFadeToTheNextLevelTheBackButtonAndKeyDoNothing) {
    for (bool viaKey : {false, true}) {
        SCOPED_TRACE(viaKey ? "back key" : "back button");
        start(kNumbers);
        dragOnto(pieceFor("dropObject"), "dropObject");
        dragOnto(pieceFor("dropObject2"), "dropObject2");
        d.wait(1.5);  // the fade to level 2 has begun
        ASSERT_TRUE(SceneFader::instance->fadePanel->activeSelf());
        if (viaKey) {
            d.key(engine::Key::Back);
            d.frames(1);
        } else {
            // tapObject still reports true, but the fade panel lies above the button and takes the
            // touch; leaving would have set tingkat back to 1.
            EXPECT_TRUE(d.tapObject("BackButton"));
        }
        EXPECT_EQ(root().tingkat, 2);
        waitForFade();
        EXPECT_EQ(d.sceneName(), kNumbers.scene);
        EXPECT_EQ(text("lvShow"), "Level 2");
        d.wait(3);
        EXPECT_EQ(d.sceneName(), kNumbers.scene);
    }
}

TEST_F(JigsawTest, AnOrderOrAPictureSetTooShortWarnsAndTheLevelStillPlays) {
    start(kNumbers);
    // Level 5 reads entry 4, which an order of three entries does not have.
    root().noAcakGambar.assign(3, 1);
    openLevel(5, 0);
    EXPECT_FALSE(d.warnings().empty());
    EXPECT_EQ(text("lvShow"), "Level 5");
    dragOnto(0, "dropObject");  // pictures left empty: nothing matches, a wrong drop
    EXPECT_EQ(root().kesalahan, 1);

    root().noAcakGambar.assign(10, 10);
    ASSERT_TRUE(d.boot(kNumbers.scene));
    // Cut between the boot and the first frame, in which the level reads them. Picture 10 needs
    // entries 8 to 11, so 8 and 9 are found while 10 and 11 give the warnings.
    game()->soalGambar.resize(10);
    game()->jawabanGambar.resize(10);
    d.clearRecord();
    d.frames(1);
    EXPECT_GE(d.warnings().size(), 2u);  // pictures 10 and 11 are missing
    EXPECT_EQ(sprite(piece(game()->noAcakNoJawaban[0])), "angka_8");
}

TEST_F(JigsawTest, TheHubsPuzzleButtonsOpenARealRunAndTheBackKeyComesBack) {
    struct Case {
        const char* button;
        Kind kind;
    };
    for (const Case& c : {Case{"Puzzle1Button", kLetters}, Case{"Puzzle2Button", kNumbers}}) {
        SCOPED_TRACE(c.button);
        // start is not used here, as the hub itself has to prepare the run; kind must still be set
        // because the helpers look up the controller and the dragger through it.
        kind = c.kind;
        ASSERT_TRUE(d.boot("PilihPermainan"));
        d.frames(1);
        waitForFade();
        ASSERT_TRUE(d.tapObject(c.button));
        d.wait(1.8);
        ASSERT_EQ(d.sceneName(), c.kind.scene);
        EXPECT_EQ(text("lvShow"), "Level 1");
        EXPECT_EQ(root().noAcakGambar.size(), static_cast<std::size_t>(c.kind.items));
        EXPECT_GE(pieceFor("dropObject"), 0);
        EXPECT_GE(pieceFor("dropObject2"), 0);
        EXPECT_EQ(count(d.sounds(), c.kind.prompt), 1);
        finishLevel(1);
        EXPECT_EQ(text("lvShow"), "Level 2");
        d.key(engine::Key::Back);
        d.wait(1.8);
        EXPECT_EQ(d.sceneName(), "PilihPermainan");
        EXPECT_EQ(root().tingkat, 1);
        EXPECT_EQ(root().kesalahan, 0);
    }
}

TEST_F(JigsawTest, PiecesAndButtonsAreBigEnoughForAFingerAndClearOfTheBannerStrip) {
    for (const Kind& k : {kLetters, kNumbers})
        for (bool atEnd : {false, true}) {
            SCOPED_TRACE(std::string(k.scene) + (atEnd ? " end box" : " level"));
            start(k);
            if (atEnd) {
                openLevel(10, 0);
                finishLevel();
            }
            d.wait(0.5);  // the end box has scaled in
            std::vector<engine::GameObject*> targets;
            for (engine::ui::Button* b : d.engine().findObjectsOfType<engine::ui::Button>())
                targets.push_back(&b->gameObject());
            // Back and help on the level; the end box adds continue and menu.
            EXPECT_EQ(targets.size(), atEnd ? 4u : 2u);
            if (!atEnd)
                for (int i = 0; i < 4; ++i) targets.push_back(d.find(piece(i)));
            for (engine::GameObject* g : targets) {
                SCOPED_TRACE(g->name());
                const engine::Rect r = g->getComponent<engine::ui::RectTransform>()->worldRect();
                EXPECT_GE(r.width, 96);
                EXPECT_GE(r.height, 96);
                EXPECT_GE(r.x, 0);
                EXPECT_GE(r.y, 90);  // the banner's strip
                EXPECT_LE(r.x + r.width, 1280);
                EXPECT_LE(r.y + r.height, 720);
            }
            for (const char* slot : {"dropObject", "dropObject2"}) {
                const engine::Rect r =
                    d.find(slot)->getComponent<engine::ui::RectTransform>()->worldRect();
                EXPECT_GE(r.y, 90) << slot;
                EXPECT_LE(r.y + r.height, 720 - 120) << slot << " stays below the level bar";
            }
            for (engine::ui::Text* t : d.engine().findObjectsOfType<engine::ui::Text>()) {
                EXPECT_GE(t->fontSize(), 32) << t->gameObject().name();
                EXPECT_FALSE(t->text().empty()) << t->gameObject().name();
            }
            // The check for missing pictures runs only where the catalogue knows star_on.
            if (d.engine().service<engine::ui::SpriteCatalog>().has("star_on")) {
                for (engine::ui::Image* i : d.engine().findObjectsOfType<engine::ui::Image>()) {
                    EXPECT_FALSE(i->spriteMissing()) << i->gameObject().name();
                }
            }
        }
}

// "?" says the prompt again and makes the piece that fits the first empty slot wiggle; once
// that one is placed, the other slot's piece; a piece lifted while it wiggles is the finger's.
TEST_F(JigsawTest, HelpSaysThePromptAndTheMatchingPieceWiggles) {
    for (const Kind& k : {kLetters, kNumbers}) {
        SCOPED_TRACE(k.scene);
        // With noBahasa 2 the prompt expected below ends in "2".
        start(k, 2);
        auto wiggles = [&](int i) {
            return d.component<engine::Animator>(piece(i))->currentState() == "Wiggle";
        };
        d.clearRecord();
        ASSERT_TRUE(d.tapObject("HelpButton"));
        EXPECT_EQ(count(d.sounds(), "button"), 1);
        EXPECT_EQ(count(d.sounds(), std::string(k.prompt) + "2"), 1);
        d.frames(1);
        const int first = pieceFor("dropObject"), second = pieceFor("dropObject2");
        for (int i = 0; i < 4; ++i) EXPECT_EQ(wiggles(i), i == first) << i;
        // It squashes around its tray scale and comes back to it.
        const engine::Vec3 rest = dragger()->wrongDropScale();
        bool moved = false;
        // Looks for one differing scale over 40 frames, since a single sample could fall on a
        // moment when the wiggle passes through the rest size.
        for (int f = 0; f < 40; ++f) {
            d.frames(1);
            moved = moved || at(piece(first)).localScale() != rest;
        }
        EXPECT_TRUE(moved);
        d.wait(1.0);
        EXPECT_EQ(at(piece(first)).localScale(), rest);
        EXPECT_FALSE(wiggles(first));

        dragOnto(first, "dropObject");
        ASSERT_EQ(game()->terpasang, 1);
        ASSERT_TRUE(d.tapObject("HelpButton"));
        d.frames(1);
        EXPECT_TRUE(wiggles(second));
        EXPECT_FALSE(wiggles(first));
        // Lifted mid-wiggle: the wiggle stops and only the lift sets its size while it is
        // carried, growing without a squash to at least the lifted tray size.
        ASSERT_TRUE(d.pressObject(piece(second)));
        d.frames(1);
        EXPECT_FALSE(wiggles(second));
        // With the wiggle stopped the size may only grow; a squash still running would shrink it
        // in some frame. The small tolerance covers float rounding.
        float size = at(piece(second)).localScale().x;
        for (int f = 0; f < 40; ++f) {
            d.frames(1);
            const float now = at(piece(second)).localScale().x;
            EXPECT_GE(now, size - 1e-3f) << f;
            size = now;
        }
        EXPECT_GE(size, rest.x * PieceDragger::kLiftScale - 0.1f);
        d.release();
        d.frames(1);
    }
}

// The praise for a finished level covers neither card.
TEST_F(JigsawTest, ThePraiseSitsClearOfTheFinishedCards) {
    start(kLetters);
    dragOnto(pieceFor("dropObject"), "dropObject");
    dragOnto(pieceFor("dropObject2"), "dropObject2");
    ASSERT_TRUE(active("AnimBox"));
    d.wait(0.5);
    const engine::Rect praise =
        engine::ui::rectOf(d.find("AnimBox")->findChild("Panel"))->worldRect();
    for (const char* slot : {"dropObject", "dropObject2"}) {
        const engine::Rect card = engine::ui::rectOf(d.find(slot))->worldRect();
        // Width times height of the overlap is its area, which must be next to nothing; half a
        // square unit is left for rounding.
        EXPECT_LE(engine::intersect(praise, card).height * engine::intersect(praise, card).width,
                  0.5f)
            << slot;
    }
}

TEST_F(JigsawTest, WithoutRootPiecesStillMoveButNothingIsCountedOrSaid) {
    start(kLetters);
    const int wrong = wrongPiece();
    const int right1 = pieceFor("dropObject");
    const int right2 = pieceFor("dropObject2");
    const engine::Vec3 home = at(piece(wrong)).position();
    // The frame that follows lets the destruction take effect. From here on neither root() nor
    // finishLevel, which reads it, may be called; the drag helpers need only the pieces and slots.
    d.engine().destroy(&root().gameObject());
    d.frames(1);
    d.clearRecord();
    ASSERT_TRUE(d.tapObject("HelpButton"));
    dragOnto(wrong, "dropObject");
    dragOnto(right1, "dropObject");
    dragOnto(right2, "dropObject2");
    d.wait(2);

    EXPECT_EQ(at(piece(wrong)).position(), home);
    EXPECT_EQ(at(piece(right1)).position(), at("dropObject").position());
    EXPECT_EQ(at(piece(right2)).position(), at("dropObject2").position());
    // The count lives in Root, so the shown text stays at 0 although a wrong piece was dropped.
    EXPECT_EQ(text("scoreShow"), "Kesalahan : 0");
    EXPECT_FALSE(active("AnimBox"));
    EXPECT_FALSE(active("EndBox"));
    EXPECT_TRUE(d.sounds().empty());
    EXPECT_TRUE(d.scenesLoaded().empty());
    const Strings warnings = d.warnings();
    // As many warnings with the prefix as warnings in all, so no other kind slipped in. The right
    // drop's step is expected twice, once for each fitting piece.
    EXPECT_EQ(countPrefix(warnings, "Root is missing; "), static_cast<int>(warnings.size()));
    for (const char* step :
         {"the help button of GameJigsaw1", "the wrong drop's count of GameJigsaw1",
          "the wrong drop's sound", "the right drop's sound and level count"})
        EXPECT_EQ(count(warnings, std::string("Root is missing; ") + step + " skipped"),
                  std::string(step).find("right drop") != std::string::npos ? 2 : 1)
            << step;
}

TEST_F(JigsawTest, WithoutTheFaderAFinishedLevelIsPraisedAndStaysWithAWarning) {
    start(kNumbers);
    // Comes after start, which waits on the fader; waitForFade and finishLevel cannot be used once
    // it is gone.
    d.engine().destroy(&SceneFader::instance.get()->gameObject());
    d.frames(1);
    d.clearRecord();
    dragOnto(pieceFor("dropObject"), "dropObject");
    dragOnto(pieceFor("dropObject2"), "dropObject2");
    EXPECT_TRUE(active("AnimBox"));
    EXPECT_EQ(countPrefix(d.sounds(), "pujian"), 1);
    // Well past the 1.3 s: the level was counted, so tingkat is 2, but the screen stays and a
    // single warning names the skipped step.
    d.wait(3);
    EXPECT_EQ(d.warnings(),
              Strings{"SceneFader is missing; the next level of GameJigsaw2 skipped"});
    EXPECT_TRUE(d.scenesLoaded().empty());
    EXPECT_EQ(root().tingkat, 2);
    EXPECT_NE(game(), nullptr);
}
