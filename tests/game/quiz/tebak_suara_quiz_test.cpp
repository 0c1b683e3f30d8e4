/*
 * Plays the letter and number quizzes through their real screens, from the spoken question to the
 * end box and back to the hub. The fixture boots a quiz scene, sets language, counters and
 * question order on Root, and then lets the first frame run, because the question is built from
 * those values. Each answer counts on Root at once and later reloads the same scene, so Root
 * carries the progress while the controller is replaced. After the tenth answer the end box comes
 * instead. The last tests take away the question order, Root or the fader and expect warnings with
 * the screen left standing.
 */
#include <gtest/gtest.h>

#include <algorithm>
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
#include "game/quiz/tebak_suara2_game_controller.h"
#include "game/quiz/tebak_suara_game_controller.h"
#include "layouts/common/persistent.h"
#include "tests/support/scene_driver.h"

using lumora::Root;
using lumora::SceneFader;
using lumora::TebakSuaraQuiz;
using testing_support::SceneDriver;

namespace {

// What differs between the two quizzes: the scene, the object that holds the controller, the
// preference key of the best score and the kind passed to RandomGenerator.
struct Quiz {
    const char* scene;
    const char* controller;
    const char* bestKey;
    int randomKind;
};
const Quiz kLetters{"GameTebakSuara1", "TebakSuaraGameController", "BestScoreLumoraTebakSuara1", 2};
const Quiz kNumbers{"GameTebakSuara2", "TebakSuara2GameController", "BestScoreLumoraTebakSuara2",
                    3};

bool contains(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}
int countPrefix(const std::vector<std::string>& v, const std::string& prefix) {
    // rfind with position 0 matches only at the start of the string. "pujian" therefore also
    // counts "pujianE1", and "manakah" also counts "manakah2".
    return static_cast<int>(std::count_if(
        v.begin(), v.end(), [&](const std::string& s) { return s.rfind(prefix, 0) == 0; }));
}

// Starts a quiz the way the hub does: counters reset, a fresh order, then the screen.
struct QuizTest : ::testing::Test {
    // One driver serves the whole test, so preferences stay from one start to the next.
    SceneDriver d;
    // Replaced by start; ctl() looks up the controller by the name held here, so it follows the
    // quiz started last.
    Quiz quiz = kLetters;

    // Without generated sounds every clip the quizzes use still plays, for one second.
    void SetUp() override {
        auto& clips = d.engine().service<engine::ClipLibrary>();
        std::vector<std::string> names = {"music0",   "music1",   "button",   "salah",
                                          "komplit",  "manakah",  "manakah2", "pujian1",
                                          "pujian2",  "pujian3",  "pujian4",  "pujianE1",
                                          "pujianE2", "pujianE3", "pujianE4"};
        // begin and end come from separate calls, so letterNames must hand back the same container
        // each time, not a copy.
        names.insert(names.end(), Root::letterNames().begin(), Root::letterNames().end());
        names.insert(names.end(), Root::numberNames().begin(), Root::numberNames().end());
        for (const std::string& n : names)
            if (!clips.has(n)) clips.define(n, {}, 1.0);
    }

    // Can be called several times in one test. A failed ASSERT in here leaves this function only,
    // and the calling test goes on.
    void start(const Quiz& q, int noBahasa = 1) {
        quiz = q;
        // The hub is replaced by a scene with just the persistent objects, and defined once, since
        // a later start finds it already there.
        if (!d.engine().scenes().has("PilihPermainan"))
            d.engine().scenes().define("PilihPermainan",
                                       [](engine::Engine& e) { layouts::addPersistentObjects(e); });
        ASSERT_TRUE(d.boot(q.scene));
        root().noBahasa = noBahasa;
        root().NormalizeVar();
        // The order must be filled after the boot, which makes Root available, and before the
        // first frame, in which the question reads it.
        root().RandomGenerator(q.randomKind);
        root().ChangeMusic(1);
        d.frames(1);
        waitForFade();  // from a screen change before this start
    }
    // Dereferences the instance without a check, so it must not be called once a test has
    // destroyed Root.
    Root& root() { return *Root::instance; }
    TebakSuaraQuiz* ctl() { return d.component<TebakSuaraQuiz>(quiz.controller); }
    std::string text(const std::string& name) {
        auto* t = d.component<engine::ui::Text>(name);
        return t ? t->text() : "<none>";
    }
    std::string sprite(int i) {
        return d.component<engine::ui::Image>("klikObject" + std::to_string(i))->sprite();
    }
    bool active(const std::string& name) { return d.find(name) != nullptr; }
    // Gives the lowest card index that is right or wrong as asked, or -1 if there is none. With
    // the right picture on card 0, true gives 0 and false gives 1. A -1 makes a name no card has,
    // so the tap that uses it fails.
    int buttonWith(bool right) {
        for (int i = 0; i < 4; ++i)
            if ((sprite(i) == ctl()->jawabanBenar) == right) return i;
        return -1;
    }
    // Taps a right or a wrong picture; returns once the next question has started (or, after
    // the tenth, once the end box has come after the answer's praise or blink).
    void answer(bool right) {
        // The reference becomes empty when this question's controller is destroyed. Waiting for
        // ctl() alone would succeed at once, because the old controller is still there during the
        // praise or blink.
        const engine::Ref<TebakSuaraQuiz> asked(ctl());
        ASSERT_TRUE(d.tapObject("klikObject" + std::to_string(buttonWith(right))));
        // The tap has already moved tingkat on, so after the tenth answer it is 11 and no new
        // question will come.
        if (root().tingkat >= 11) {
            ASSERT_TRUE(d.waitUntil([&] { return active("EndBox"); }, 3));
            return;
        }
        ASSERT_TRUE(d.waitUntil([&] { return !asked && ctl() != nullptr; }, 5)) << root().tingkat;
        waitForFade();
    }
    // The fader's panel takes every tap until it has uncovered the screen.
    void waitForFade() {
        ASSERT_TRUE(d.waitUntil([] { return !SceneFader::instance->fadePanel->activeSelf(); }, 3));
    }
    // Right answers come first: play(7) gives seven right and then three wrong, so below ten the
    // last answer is a wrong one.
    void play(int rightAnswers) {
        for (int i = 0; i < 10; ++i) answer(i < rightAnswers);
    }
};

}  // namespace

TEST_F(QuizTest, LetterQuestionShowsTheBannerAsksAndSpeaksTheNameTwoSecondsLater) {
    start(kLetters);
    EXPECT_TRUE(root().banner()->isVisible());
    const int k = root().noAcakGambar[1];  // the letter order is read one past the question
    // The order holds numbers from 1, the names are indexed from 0. For k = 5 the name is at index
    // 4 and the picture is huruf_5.
    const std::string name = Root::letterNames()[static_cast<std::size_t>(k - 1)];
    EXPECT_EQ(text("soalShow"), "Yang manakah " + name + "?");
    EXPECT_EQ(text("lvShow"), "1/10");
    EXPECT_EQ(text("benarShow"), "Benar : 0");
    EXPECT_EQ(text("salahShow"), "Salah : 0");
    EXPECT_EQ(ctl()->jawabanBenar, "huruf_" + std::to_string(k));
    std::set<std::string> shown, expected;
    for (int i = 0; i < 4; ++i) shown.insert(sprite(i));
    // The four cards show the right picture and the three after it in the pool: k = 5 takes
    // indexes 4 to 7. Sets are compared because the places on screen are shuffled.
    for (int idx = k - 1; idx <= k + 2; ++idx) expected.insert(ctl()->jawabanGambar[idx]);
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(d.logged(name));
    EXPECT_FALSE(active("Penutup"));

    EXPECT_TRUE(contains(d.sounds(), "manakah"));
    // The two waits close in on the two-second mark: silent at 1.95, spoken by 2.05.
    d.wait(1.95);
    EXPECT_FALSE(contains(d.sounds(), name));
    d.wait(0.1);
    EXPECT_TRUE(contains(d.sounds(), name));
}

TEST_F(QuizTest, SpeakerRepeatsThePromptOnlyOnceItHasFinished) {
    start(kLetters);
    d.wait(1);
    // One second in, the name has not been spoken yet, so the prompt counts as still running and
    // this tap must add nothing.
    ASSERT_TRUE(d.tapObject("TombolSpeakerQuestionButton"));
    d.wait(2);
    EXPECT_EQ(countPrefix(d.sounds(), "manakah"), 1);  // still playing: nothing
    d.clearRecord();
    ASSERT_TRUE(d.tapObject("TombolSpeakerQuestionButton"));
    EXPECT_EQ(d.sounds(), std::vector<std::string>{"manakah"});
    d.wait(2.1);
    // Exactly the prompt and the name, so the accepted tap started one sequence and not two.
    EXPECT_EQ(d.sounds().size(), 2u);  // then the name
}

TEST_F(QuizTest, RightAnswerCountsPraisesCoversTheCardsAndAsksTheNextQuestion) {
    start(kLetters);
    d.clearRecord();
    ASSERT_TRUE(d.tapObject("klikObject" + std::to_string(buttonWith(true))));
    EXPECT_TRUE(contains(d.sounds(), "button"));
    // The English praises share the prefix, so they are taken off; what is left must be one
    // Indonesian praise.
    EXPECT_EQ(countPrefix(d.sounds(), "pujian") - countPrefix(d.sounds(), "pujianE"), 1);
    EXPECT_EQ(root().kebenaran, 1);
    // The question number moves on with the tap, although the old question stays on screen during
    // the praise.
    EXPECT_EQ(root().tingkat, 2);
    EXPECT_EQ(text("benarShow"), "Benar : 1");
    EXPECT_TRUE(active("AnimBox"));
    EXPECT_TRUE(active("Penutup"));

    // The cover takes a second tap.
    ASSERT_TRUE(d.tapObject("klikObject" + std::to_string(buttonWith(false))));
    EXPECT_EQ(root().tingkat, 2);
    EXPECT_FALSE(contains(d.sounds(), "salah"));

    const engine::Ref<TebakSuaraQuiz> asked(ctl());
    // The old question must still be there after 1.2 seconds and be replaced before 2.4.
    d.wait(1.2);
    EXPECT_TRUE(asked);
    d.wait(1.2);
    EXPECT_FALSE(asked);
    // The next question is the same scene loaded again. The labels below keep their counts because
    // those live on Root.
    EXPECT_EQ(d.scenesLoaded(), std::vector<std::string>{kLetters.scene});
    EXPECT_EQ(text("lvShow"), "2/10");
    EXPECT_EQ(text("benarShow"), "Benar : 1");
    EXPECT_FALSE(active("Penutup"));
    EXPECT_FALSE(active("AnimBox"));
}

TEST_F(QuizTest, WrongAnswerPlaysSalahBlinksAndCounts) {
    start(kLetters);
    d.clearRecord();
    ASSERT_TRUE(d.tapObject("klikObject" + std::to_string(buttonWith(false))));
    EXPECT_TRUE(contains(d.sounds(), "salah"));
    EXPECT_EQ(countPrefix(d.sounds(), "pujian"), 0);
    EXPECT_EQ(d.component<engine::Animator>("BlinkAnim")->currentState(), "Blink");
    EXPECT_EQ(root().kesalahan, 1);
    EXPECT_EQ(root().kebenaran, 0);
    EXPECT_EQ(text("salahShow"), "Salah : 1");
    EXPECT_FALSE(active("AnimBox"));
    // Longer than after a right answer, since the right card is shown before the next question
    // comes.
    d.wait(2.9);
    EXPECT_EQ(d.scenesLoaded(), std::vector<std::string>{kLetters.scene});
    EXPECT_EQ(text("lvShow"), "2/10");
    EXPECT_EQ(text("salahShow"), "Salah : 1");
}

// The chosen card says right or wrong at once; after a wrong one the right card is shown for a
// moment, and only then does the next question come.
TEST_F(QuizTest, TheChosenCardIsMarkedAndAfterAWrongOneTheRightCardIsShownBeforeTheNext) {
    for (bool right : {true, false}) {
        SCOPED_TRACE(right ? "right" : "wrong");
        start(kLetters);
        // For a right answer both indexes are the same card; for a wrong one they differ, and the
        // marks are followed on both.
        const int chosen = buttonWith(right), good = buttonWith(true);
        auto mark = [&](int i, const char* which) {
            engine::GameObject* card = d.find("klikObject" + std::to_string(i));
            // A missing card or mark reads as not shown. The later checks that expect a mark would
            // catch a missing child.
            engine::GameObject* m = card ? card->findChild(which) : nullptr;
            return m && m->activeInHierarchy();
        };
        for (int i = 0; i < 4; ++i) EXPECT_FALSE(mark(i, "RightMark") || mark(i, "WrongMark")) << i;
        const engine::Ref<TebakSuaraQuiz> asked(ctl());
        ASSERT_TRUE(d.tapObject("klikObject" + std::to_string(chosen)));
        d.frames(1);
        EXPECT_EQ(mark(chosen, "RightMark"), right);
        EXPECT_EQ(mark(chosen, "WrongMark"), !right);
        if (!right) {
            EXPECT_FALSE(mark(good, "RightMark"));  // first the child sees the card it chose
            d.wait(0.6);
            EXPECT_TRUE(mark(good, "RightMark"));
            EXPECT_TRUE(mark(chosen, "WrongMark"));
            // 1.6 seconds after the tap the question must still be there, which leaves the right
            // card on view for about a second.
            d.wait(1.0);
            EXPECT_TRUE(asked) << "the right card was shown for a moment only";
        }
        // The praise sits clear of every card.
        if (right) {
            d.wait(0.5);  // swelled in
            const engine::Rect praise =
                engine::ui::rectOf(d.find("AnimBox")->findChild("Panel"))->worldRect();
            for (int i = 0; i < 4; ++i) {
                const engine::Rect card =
                    engine::ui::rectOf(d.find("klikObject" + std::to_string(i)))->worldRect();
                // An overlap up to half a unit high passes, so edges that only touch do not fail
                // the test.
                EXPECT_LE(engine::intersect(praise, card).height, 0.5f) << i;
            }
        }
        ASSERT_TRUE(d.waitUntil([&] { return !asked; }, 4));
    }
}

// "?" asks the question again, as the speaker does once the prompt has finished.
TEST_F(QuizTest, HelpSaysTheQuestionAgain) {
    for (const Quiz& q : {kLetters, kNumbers}) {
        start(q);
        // By now the first prompt is over and the name has begun, so "?" may ask again.
        d.wait(2.6);
        d.clearRecord();
        ASSERT_TRUE(d.tapObject("HelpButton"));
        EXPECT_TRUE(contains(d.sounds(), "button"));
        EXPECT_TRUE(contains(d.sounds(), "manakah"));
        d.wait(2.1);
        EXPECT_TRUE(contains(d.sounds(), ctl()->namaTebakan)) << q.scene;
        // While it speaks, a second "?" only clicks.
        d.clearRecord();
        ASSERT_TRUE(d.tapObject("HelpButton"));
        EXPECT_EQ(d.sounds(), std::vector<std::string>{"button"});
    }
}

// Seven right and three wrong, the last one wrong: the tenth is counted like the others.
TEST_F(QuizTest, AWrongTenthAnswerIsJudgedAndCountedLikeTheOthers) {
    start(kLetters);
    // Seven right and two wrong, which leaves the tenth answer to be made by hand and looked at
    // before the end box comes.
    for (int i = 0; i < 9; ++i) answer(i < 7);
    EXPECT_EQ(root().kesalahan, 2);
    d.clearRecord();
    ASSERT_TRUE(d.tapObject("klikObject" + std::to_string(buttonWith(false))));
    EXPECT_TRUE(contains(d.sounds(), "salah"));
    EXPECT_EQ(d.component<engine::Animator>("BlinkAnim")->currentState(), "Blink");
    EXPECT_EQ(text("salahShow"), "Salah : 3");
    EXPECT_FALSE(active("EndBox"));  // the blink and the right card first
    ASSERT_TRUE(d.waitUntil([&] { return active("EndBox"); }, 3));
    EXPECT_EQ(root().kesalahan, 3);
    EXPECT_EQ(text("scoreShow"), "Kesalahan : 3");
    // Ten points for each right answer: 10 - 3 = 7, so 70. The label puts a space before the
    // number.
    EXPECT_EQ(text("EndScore"), " 70");
    EXPECT_TRUE(d.scenesLoaded().empty());  // no eleventh question
}

TEST_F(QuizTest, TenAnswersEndWithScoreStarsAndABestScoreKeptOnlyWhenHigher) {
    start(kLetters);
    play(7);  // the tenth answer is wrong, and counted
    EXPECT_EQ(root().tingkat, 11);
    EXPECT_EQ(root().kesalahan, 3);
    EXPECT_TRUE(active("EndBox"));
    EXPECT_TRUE(contains(d.sounds(), "komplit"));
    EXPECT_EQ(text("EndScore"), " 70");
    EXPECT_EQ(text("EndBest"), " 70");
    EXPECT_EQ(text("scoreShow"), "Kesalahan : 3");
    EXPECT_EQ(d.prefs().getInt(kLetters.bestKey), 70);
    // The animators are read after one more frame, so that the states set with the end box have
    // taken effect.
    d.frames(1);
    EXPECT_EQ(d.component<engine::Animator>("Bintang")->currentState(), "Bintang3");
    EXPECT_EQ(d.component<engine::Animator>("BlinkAnim")->currentState(), "Idle");
    d.clearRecord();
    d.wait(3);
    EXPECT_TRUE(d.scenesLoaded().empty());  // the end box stays

    // Continue: a fresh quiz on a new order.
    const std::vector<int> oldOrder = root().noAcakGambar;
    ASSERT_TRUE(d.tapObject("EndBoxContinueButton"));
    EXPECT_EQ(root().tingkat, 1);
    EXPECT_EQ(root().kebenaran, 0);
    EXPECT_NE(root().noAcakGambar, oldOrder);
    d.wait(1.1);
    waitForFade();
    EXPECT_EQ(text("lvShow"), "1/10");
    EXPECT_FALSE(active("EndBox"));

    // Two right answers give 20, which lies below the lowest star band, so the star animator must
    // stay in Idle.
    play(2);  // 20: no star state, the stored best stands
    EXPECT_EQ(text("EndScore"), " 20");
    EXPECT_EQ(text("EndBest"), " 70");
    EXPECT_EQ(d.prefs().getInt(kLetters.bestKey), 70);
    d.frames(1);
    EXPECT_EQ(d.component<engine::Animator>("Bintang")->currentState(), "Idle");
    // The number quiz keeps its own best score: its key must be absent or zero after letter
    // quizzes alone.
    EXPECT_FALSE(d.prefs().hasKey(kNumbers.bestKey) && d.prefs().getInt(kNumbers.bestKey) != 0);

    // Menu: back to the hub with the menu music and reset counters.
    d.clearRecord();
    ASSERT_TRUE(d.tapObject("EndBoxMenuButton"));
    EXPECT_TRUE(contains(d.sounds(), "button"));
    EXPECT_EQ(root().tingkat, 1);
    EXPECT_EQ(root().musicPlayer()->clip->name, "music0");
    d.wait(1.1);
    EXPECT_EQ(d.sceneName(), "PilihPermainan");
}

TEST_F(QuizTest, EndStarsFollowTheScore) {
    struct Case {
        int right;
        const char* state;
    };
    // The best round comes first on purpose. The later 60 and 30 must leave the stored 100 alone,
    // which the last check of each round shows.
    for (const Case& c : {Case{10, "Bintang3"}, Case{6, "Bintang2"}, Case{3, "Bintang1"}}) {
        start(kNumbers);
        play(c.right);
        d.frames(1);
        EXPECT_EQ(d.component<engine::Animator>("Bintang")->currentState(), c.state) << c.right;
        EXPECT_EQ(text("EndScore"), " " + std::to_string(c.right * 10));
        EXPECT_EQ(d.prefs().getInt(kNumbers.bestKey), 100);  // the first quiz set it
    }
}

TEST_F(QuizTest, BackButtonAndBackKeyLeaveForTheHubMidQuiz) {
    for (bool viaKey : {false, true}) {
        start(kLetters);
        // One answer moves the counters off their starting values, so the reset on leaving can be
        // seen.
        answer(true);
        EXPECT_EQ(root().tingkat, 2);
        d.clearRecord();
        if (viaKey) {
            d.key(engine::Key::Back);
            d.frames(1);
            // The key leaves without a click sound, the button with one; everything after that is
            // the same for both.
            EXPECT_FALSE(contains(d.sounds(), "button"));
        } else {
            ASSERT_TRUE(d.tapObject("BackButton"));
            EXPECT_TRUE(contains(d.sounds(), "button"));
        }
        EXPECT_EQ(root().tingkat, 1);
        EXPECT_EQ(root().kebenaran, 0);
        EXPECT_EQ(root().musicPlayer()->clip->name, "music0");
        d.wait(1.1);
        EXPECT_EQ(d.sceneName(), "PilihPermainan") << viaKey;
    }
}

TEST_F(QuizTest, NumberQuizInEnglishReadsTheOrderAtTheQuestionNumberMinusOne) {
    start(kNumbers, 2);
    // The number quiz reads question 1 at position 0, the letter quiz at position 1. Its pictures
    // also count from zero, so k = 1 is angka_0.
    const int k = root().noAcakGambar[0];
    const std::string name = Root::numberNames()[static_cast<std::size_t>(k - 1)];
    EXPECT_EQ(text("soalShow"), "Which one is " + name + "?");
    EXPECT_EQ(ctl()->jawabanBenar, "angka_" + std::to_string(k - 1));
    EXPECT_TRUE(contains(d.sounds(), "manakah2"));
    // contains compares whole names, so the "manakah2" heard above does not count as "manakah".
    EXPECT_FALSE(contains(d.sounds(), "manakah"));
    d.wait(2.05);
    EXPECT_TRUE(contains(d.sounds(), name));
    answer(true);
    EXPECT_EQ(countPrefix(d.sounds(), "pujianE"), 1);
    // Works back from the picture to the order's value: angka_4 gives 5. It must equal the entry
    // at position 1 for question 2; 0 means no picture name matched.
    EXPECT_EQ(root().noAcakGambar[1], [&] {
        for (int v = 1; v <= 11; ++v)
            if (ctl()->jawabanBenar == "angka_" + std::to_string(v - 1)) return v;
        return 0;
    }());
}

TEST_F(QuizTest, LastItemsAreOfferedWithTheExtraPicturesOfThePool) {
    struct Case {
        Quiz quiz;
        int k;
        std::set<std::string> options;
    };
    const Case cases[] = {
        {kLetters, 30, {"huruf_30", "huruf_1", "huruf_2", "huruf_3"}},
        {kNumbers, 10, {"angka_9", "angka_10", "angka_0", "angka_1"}},
    };
    for (const Case& c : cases) {
        start(c.quiz);
        // Every position holds the same item, so the first question asks it in both quizzes,
        // whether it reads position 0 or 1.
        root().noAcakGambar.assign(11, c.k);
        // Booting again builds a new question from the changed order, which Root keeps across the
        // boot.
        ASSERT_TRUE(d.boot(c.quiz.scene));
        d.frames(1);
        std::set<std::string> shown;
        for (int i = 0; i < 4; ++i) shown.insert(sprite(i));
        // The window runs past the last item: letter 30 is followed by huruf_1 to huruf_3, while
        // number 10, which is angka_9, still has angka_10 before angka_0 and angka_1.
        EXPECT_EQ(shown, c.options) << c.k;
        EXPECT_EQ(buttonWith(true) >= 0, true);
    }
}

TEST_F(QuizTest, AnOrderTooShortForTheQuestionWarnsAndAsksNothing) {
    start(kLetters);
    // Ten entries end at position 9, so question 10 of the letter quiz reads one past the end.
    root().noAcakGambar.assign(10, 1);  // the letter quiz reads position tingkat
    root().tingkat = 10;
    ASSERT_TRUE(d.boot(kLetters.scene));
    // Cleared between the boot and the first frame, so the warning must come from setting up the
    // question.
    d.clearRecord();
    d.frames(1);
    EXPECT_FALSE(d.warnings().empty());
    EXPECT_FALSE(contains(d.sounds(), "manakah"));
    // The name stays empty but the sentence around it is still written.
    EXPECT_EQ(text("soalShow"), "Yang manakah ?");
    ASSERT_TRUE(d.tapObject("klikObject0"));  // still answerable: it counts as wrong
    EXPECT_EQ(root().tingkat, 11);
    EXPECT_TRUE(d.waitUntil([&] { return active("EndBox"); }, 3));
}

TEST_F(QuizTest, ButtonsAreBigPicturedAndClearOfTheBannerStripTextsReadable) {
    for (const Quiz& q : {kLetters, kNumbers})
        for (bool atEnd : {false, true}) {
            SCOPED_TRACE(std::string(q.scene) + (atEnd ? " end box" : " question"));
            start(q);
            if (atEnd) play(10);
            d.wait(0.5);  // the end box has scaled in
            // star_on stands for the whole picture set: without it the missing-sprite checks are
            // left out and the layout is still tested.
            const bool art = d.engine().service<engine::ui::SpriteCatalog>().has("star_on");
            const auto buttons = d.engine().findObjectsOfType<engine::ui::Button>();
            // Seven are the four cards, speaker, help and back; the end box adds Continue and
            // Menu.
            EXPECT_EQ(buttons.size(), atEnd ? 9u : 7u);  // the end box's two come in
            for (engine::ui::Button* b : buttons) {
                const std::string& name = b->gameObject().name();
                SCOPED_TRACE(name);
                const engine::Rect r =
                    b->gameObject().getComponent<engine::ui::RectTransform>()->worldRect();
                // Cards must be at least 200 on each side, other buttons 96.
                const float least = name.rfind("klikObject", 0) == 0 ? 200.f : 96.f;
                EXPECT_GE(r.width, least);
                EXPECT_GE(r.height, least);
                EXPECT_GE(r.x, 0);
                EXPECT_GE(r.y, 90);  // the banner's strip
                EXPECT_LE(r.x + r.width, 1280);
                EXPECT_LE(r.y + r.height, 720);
                auto* picture = dynamic_cast<engine::ui::Image*>(b->targetGraphic());
                // The cast gives null for a graphic that is not an image, so a button without a
                // picture fails here.
                ASSERT_NE(picture, nullptr);
                EXPECT_FALSE(picture->sprite().empty());
                if (art) {
                    EXPECT_FALSE(picture->spriteMissing()) << picture->sprite();
                }
            }
            for (engine::ui::Text* t : d.engine().findObjectsOfType<engine::ui::Text>()) {
                SCOPED_TRACE(t->gameObject().name());
                EXPECT_GE(t->fontSize(), t->gameObject().name() == "soalShow" ? 40 : 32);
                EXPECT_FALSE(t->text().empty());
            }
            if (art) {
                for (engine::ui::Image* i : d.engine().findObjectsOfType<engine::ui::Image>()) {
                    EXPECT_FALSE(i->spriteMissing()) << i->gameObject().name();
                }
            }
        }
}

TEST_F(QuizTest, WithoutRootTheQuestionTheAnswersAndHelpOnlyWarn) {
    start(kLetters);
    d.wait(1);  // the spoken question waits for the name
    // The prompt has been spoken and the name is due at two seconds, so Root disappears between
    // the two.
    d.engine().destroy(&root().gameObject());
    d.frames(1);
    d.clearRecord();
    // Passes the two-second mark, where the first expected warning arises.
    d.wait(1.5);
    ASSERT_TRUE(d.tapObject("klikObject0"));
    ASSERT_TRUE(d.tapObject("HelpButton"));
    ASSERT_TRUE(d.tapObject("TombolSpeakerQuestionButton"));
    // Leaves time for a delayed scene change, which must not come from an answer that was skipped.
    d.wait(3);
    // One warning per step, in the order they happened: the name falling due, then the three taps.
    EXPECT_EQ(d.warnings(),
              (std::vector<std::string>{
                  "Root is missing; the spoken name of GameTebakSuara1 skipped",
                  "Root is missing; the answer of GameTebakSuara1 skipped",
                  "Root is missing; the help button of GameTebakSuara1 skipped",
                  "Root is missing; the spoken question of GameTebakSuara1 skipped"}));
    EXPECT_TRUE(d.sounds().empty());
    EXPECT_FALSE(active("Penutup")) << "the answer was not taken";
    EXPECT_TRUE(d.scenesLoaded().empty());
}

TEST_F(QuizTest, RootOrTheFaderLostAfterAnAnswerLeavesTheQuestionOnScreenWithAWarning) {
    for (const bool right : {true, false})
        for (const bool rootGone : {true, false}) {
            SCOPED_TRACE(std::string(right ? "right" : "wrong") +
                         (rootGone ? ", Root" : ", fader"));
            // Each round needs a new start, as its boot brings back the Root or fader that the
            // last round destroyed.
            start(kLetters);
            // With the name already spoken, losing Root cannot add the warning about the skipped
            // name.
            d.wait(2.6);  // the question has been spoken
            ASSERT_TRUE(d.tapObject("klikObject" + std::to_string(buttonWith(right))));
            d.wait(0.2);  // the praise or the blink has begun
            engine::GameObject& lost =
                rootGone ? root().gameObject() : SceneFader::instance.get()->gameObject();
            d.engine().destroy(&lost);
            d.clearRecord();
            d.wait(3);
            // Exactly one warning, naming whichever object was lost, even though three seconds
            // have passed.
            EXPECT_EQ(d.warnings(),
                      std::vector<std::string>{std::string(rootGone ? "Root" : "SceneFader") +
                                               " is missing; the next question of GameTebakSuara1 "
                                               "skipped"});
            EXPECT_TRUE(d.scenesLoaded().empty());
            EXPECT_NE(ctl(), nullptr);
            // The cover stays up, so the question that was already answered cannot be answered
            // again.
            EXPECT_TRUE(active("Penutup"));
        }
}
