// The tracing screen's controls: reset with its question, pencils, speech, the ways back to
// the album and the hub, and the persistent players.

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "game/core/scene_fader.h"
#include "game/tracing/play/audio_sources.h"
#include "game/tracing/play/dialog.h"
#include "game/tracing/play/pencil.h"
#include "game/tracing/progress/ui_events.h"
#include "layouts/layouts.h"
#include "tests/game/tracing/play/tracing_screen_support.h"

using namespace tracing_screen;
using lumora::Pencil;
using lumora::UIEvents;

namespace {

// The two lookups come first so that the dialog component is dereferenced only once its buttons
// have been found. A test that reads false here learns either that the buttons are absent or that
// the dialog is not visible.
bool dialogOpen(TracingScreen& t) {
    return t.d.find("YesButton") && t.d.find("NoButton") &&
           t.d.component<lumora::Dialog>("ResetConfirmDialog")->visible;
}

// Half of BA's first stroke, the finger lifted.
void halfTrace(TracingScreen& t, const StrokeDefinition& s) {
    // The loop stops before the middle index. A stroke 200 box pixels long gives 33 steps and 34
    // points, so the finger ends on index 16, just short of halfway. A point stroke has a single
    // position, so it gets only the press and the lift.
    const auto points = centreLine(s);
    t.press(t.onScreen(points.front()));
    for (std::size_t i = 1; i < points.size() / 2; ++i) t.move(t.onScreen(points[i]));
    t.lift();
}

}  // namespace

// A finished shape has nothing left to lose, so its reset skips the question that an unfinished
// one gets. The wait matters because the win dialog, which owns the button tapped here, comes some
// time after completion.
TEST(TracingControls, ResetOnACompletedShapeRestartsItWithoutAsking) {
    TracingScreen t;
    t.open(kLetters, 0);
    t.traceAll(t.current());
    ASSERT_TRUE(t.shape()->completed);
    t.d.wait(1.3);  // celebrated, then the win dialog
    ASSERT_TRUE(t.d.tapObject("WinResetButton"));
    t.d.frames(1);
    EXPECT_FALSE(dialogOpen(t));
    EXPECT_FALSE(t.shape()->completed);
    EXPECT_TRUE(t.gm()->isRunning);
    EXPECT_EQ(t.count(t.d.sounds(), "ALIF"), 3) << "opened, finished, and its name again";
}

// Each answer gets a fresh screen with the same history: the first stroke complete, the second
// begun and let go. That makes the two outcomes comparable, since only "yes" may wipe the
// completed stroke.
TEST(TracingControls, ResetOnAnUnfinishedShapeAsksAndNothingFillsUntilAnswered) {
    for (const char* answer : {"NoButton", "YesButton"}) {
        SCOPED_TRACE(answer);
        TracingScreen t;
        t.open(kLetters, 1);  // BA'
        const ShapeDefinition def = t.current();
        t.trace(def.strokes[0]);
        ASSERT_TRUE(t.stroke(0)->completed);
        halfTrace(t, def.strokes[1]);

        ASSERT_TRUE(t.d.tapObject("ResetShapeButton"));
        t.d.frames(1);
        ASSERT_TRUE(dialogOpen(t));
        EXPECT_EQ(t.text("Message"), "Ulangi huruf BA'?");
        EXPECT_FALSE(t.gm()->isRunning);
        EXPECT_EQ(t.anim("WhiteArea"), "Shown");
        // The finger still moves the cursor, but the stroke does not fill.
        t.trace(def.strokes[1], false);
        // Read while the finger is still down, so a stroke that filled under the dialog and
        // emptied again on lifting would be caught. Exactly 0 also means that the earlier half
        // trace has left no fill behind.
        EXPECT_EQ(t.fillOf(1), 0);
        EXPECT_FALSE(t.stroke(1)->completed);
        t.lift();
        // A tap beside the dialog lands on the white layer, not on the screen's buttons.
        ASSERT_TRUE(t.d.tapObject("NextButton"));
        EXPECT_EQ(t.played("locked"), 0);

        // Opening the shape has already spoken its name. Clearing the record here makes the sound
        // count below cover the answer alone: one BA' after "yes", none after "no".
        t.d.clearRecord();
        ASSERT_TRUE(t.d.tapObject(answer));
        t.d.frames(1);
        EXPECT_FALSE(dialogOpen(t));
        EXPECT_TRUE(t.gm()->isRunning);
        EXPECT_EQ(t.anim("WhiteArea"), "Hidden");
        const bool yes = std::string(answer) == "YesButton";
        EXPECT_TRUE(t.d.logged(yes ? "Reset Confirm Dialog : Yes button clicked"
                                   : "Reset Confirm Dialog : No button clicked"));
        EXPECT_EQ(t.stroke(0)->completed, !yes);
        EXPECT_EQ(t.count(t.d.sounds(), "BA'"), yes ? 1 : 0);
        // Tracing goes on.
        t.d.wait(1);
        // After "yes" the strokes start over, so index 0 is the one to trace. After "no" stroke 0
        // is still complete and tracing resumes at index 1.
        const std::size_t next = yes ? 0 : 1;
        t.trace(def.strokes[next]);
        EXPECT_TRUE(t.stroke(next)->completed);
    }
}

// Each row opens its own screen, because the language is set on Root before the tracing scene
// loads. The rows vary kind, shape and language, so the message, both answers, the instruction and
// the time caption must all follow the same choice.
TEST(TracingControls, TheResetDialogSpeaksTheChosenLanguage) {
    struct Case {
        const Kind* kind;
        int id;
        int noBahasa;
        const char* message;
        const char* yes;
        const char* no;
        const char* instruction;
    };
    const Case cases[] = {
        {&kLetters, 0, 1, "Ulangi huruf ALIF?", "Ya", "Tidak", "Tulis huruf ALIF"},
        {&kLetters, 0, 2, "Reset the letter ALIF?", "Yes", "No", "Write the letter ALIF"},
        {&kLetters, 1, 1, "Ulangi huruf BA'?", "Ya", "Tidak", "Tulis huruf BA'"},
        {&kNumbers, 3, 1, "Ulangi angka THALAATHA?", "Ya", "Tidak", "Tulis angka THALAATHA"},
        {&kNumbers, 3, 2, "Reset the number THALAATHA?", "Yes", "No",
         "Write the number THALAATHA"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        TracingScreen t;
        t.open(*c.kind, c.id, c.noBahasa);
        EXPECT_EQ(t.text("writeText"), c.instruction);
        // Ids count from 0 but the label counts from 1: id 3 of the numbers reads "4/11", id 1 of
        // the letters "2/30". The kind is told apart by its address, which works because the rows
        // point at the shared constants.
        EXPECT_EQ(t.text("shapeOrder"),
                  std::to_string(c.id + 1) + (c.kind == &kLetters ? "/30" : "/11"));
        halfTrace(t, t.current().strokes[0]);  // something to reset
        ASSERT_TRUE(t.d.tapObject("ResetShapeButton"));
        t.d.frames(1);
        EXPECT_EQ(t.text("Message"), c.message);
        for (const auto& [name, word] :
             {std::pair{"YesButton", c.yes}, std::pair{"NoButton", c.no}}) {
            engine::GameObject* b = t.d.find(name);
            ASSERT_NE(b, nullptr) << name;
            auto* label = b->findChild("Label")->getComponent<engine::ui::Text>();
            EXPECT_EQ(label->text(), word);
            EXPECT_EQ(label->font(), "Andika-Bold");
            EXPECT_NE(b->findChild("Icon"), nullptr) << "a picture with the word";
        }
        EXPECT_EQ(t.d.find("YesButton")->getComponent<engine::ui::Image>()->sprite(), "button_alt")
            << "the answer that wipes the strokes is coral";
        EXPECT_EQ(t.text("TimeCaption"), c.noBahasa == 1 ? "Waktu" : "Time");
    }
}

// The question depends on whether any tracing has begun, so the same button is tapped twice,
// before and after half a stroke. The second tap comes after the finger has lifted, which shows
// that a begun stroke still counts when nobody is touching it.
TEST(TracingControls, ResetOnABlankShapeAsksNothing) {
    TracingScreen t;
    t.open(kLetters, 1);  // BA'
    t.d.frames(2);
    ASSERT_TRUE(t.d.tapObject("ResetShapeButton"));
    t.d.frames(1);
    EXPECT_FALSE(dialogOpen(t)) << "nothing to reset";
    EXPECT_TRUE(t.gm()->isRunning);
    // Once a stroke has begun filling, the question comes.
    halfTrace(t, t.current().strokes[0]);
    ASSERT_TRUE(t.d.tapObject("ResetShapeButton"));
    t.d.frames(1);
    EXPECT_TRUE(dialogOpen(t));
}

// A stroke keeps the colour of the pencil it was begun with, and a new choice applies from the
// next stroke on. The test follows that rule from the fill images to the saved preferences.
TEST(TracingControls, APencilChosenMidStrokeLeavesThatStrokesColour) {
    TracingScreen t;
    t.open(kLetters, 1);  // BA'
    const ShapeDefinition def = t.current();
    auto* coral = t.d.component<Pencil>("Pencil0");
    auto* green = t.d.component<Pencil>("Pencil2");
    t.d.frames(12);
    EXPECT_EQ(t.anim("Pencil0"), "Selected") << "the first pencil is chosen at the start";

    // A second finger picks a pencil while the first is tracing.
    const auto points = centreLine(def.strokes[0]);
    // Traced by hand instead of with trace(), since the pencil has to change between two moves of
    // one unbroken press.
    t.press(t.onScreen(points.front()));
    for (std::size_t i = 1; i < points.size() / 2; ++i) t.move(t.onScreen(points[i]));
    // The handler is called directly so that the driver's finger stays down; a tap would end with
    // a release and cut the stroke short.
    UIEvents::instance->PencilClickEvent(green);
    for (std::size_t i = points.size() / 2; i < points.size(); ++i) t.move(t.onScreen(points[i]));
    t.lift();
    ASSERT_TRUE(t.stroke(0)->completed);
    EXPECT_EQ(t.stroke(0)->FillImage()->color(), coral->value);
    t.trace(def.strokes[1]);
    EXPECT_EQ(t.stroke(1)->FillImage()->color(), green->value);
    // The green pencil's own hue, darkened until it reads on the white bar.
    const engine::Color shown = t.d.component<engine::ui::Text>("shapeOrder")->color();
    // One factor must explain all three channels, otherwise the hue has shifted. The green pencil
    // is 0.24, 0.7, 0.3, so a shown green of 0.35 would give k = 0.5 and require red 0.12 and blue
    // 0.15. The lower bound keeps the text from turning almost black, where any hue would pass.
    const float k = shown.g / green->value.g;
    EXPECT_LE(k, 1.0f);
    EXPECT_GT(k, 0.3f);
    EXPECT_NEAR(shown.r, green->value.r * k, 1e-4f);
    EXPECT_NEAR(shown.b, green->value.b * k, 1e-4f);
    t.d.frames(12);
    EXPECT_EQ(t.anim("Pencil0"), "Idle");
    EXPECT_EQ(t.anim("Pencil2"), "Selected");

    // A tap on a pencil chooses it too.
    ASSERT_TRUE(t.d.tapObject("Pencil5"));
    EXPECT_EQ(t.gm()->currentPencil.get(), t.d.component<Pencil>("Pencil5"));
    t.trace(def.strokes[2]);
    t.trace(def.strokes[3]);
    ASSERT_TRUE(t.shape()->completed);
    const auto stored = [&](const char* key) { return t.d.prefs().getString(key); };
    // The key holds the kind with the shape id, then the stroke's number and the one after it,
    // counted from 1. Stroke index 0 is therefore Path-1-2 and index 2 is Path-3-4. The three
    // values are those of Pencil0, Pencil2 and Pencil5, in the order they were used.
    EXPECT_EQ(stored("Shape-huruf1-Path-1-2"), "0.98,0.42,0.35,1");
    EXPECT_EQ(stored("Shape-huruf1-Path-2-3"), "0.24,0.7,0.3,1");
    EXPECT_EQ(stored("Shape-huruf1-Path-3-4"), "0.93,0.33,0.64,1");
}

// Opening speaks the name once and each tap once more, three in all. Every new start stops the one
// before it, which gives two stops and leaves the third still playing at the end.
TEST(TracingControls, TheSpeakerSaysTheNameAgainCuttingTheOneBefore) {
    TracingScreen t;
    t.open(kNumbers, 5);  // KHAMSA
    EXPECT_EQ(t.count(t.d.sounds(), "KHAMSA"), 1);
    ASSERT_TRUE(t.d.tapObject("SpeechClickEventButton"));
    ASSERT_TRUE(t.d.tapObject("SpeechClickEventButton"));
    EXPECT_EQ(t.count(t.d.sounds(), "KHAMSA"), 3);
    EXPECT_EQ(t.count(t.d.sounds("stop"), "KHAMSA"), 2);
    EXPECT_GE(t.played("bubble"), 2) << "every button bubbles";
    auto* voice = lumora::AudioSources::instance->player(1);
    ASSERT_NE(voice, nullptr);
    EXPECT_TRUE(voice->isPlaying());
}

TEST(TracingControls, BackToTheAlbumBringsAFreshCatalogue) {
    for (const char* way : {"LoadAlbumSceneButton", "back key"}) {
        SCOPED_TRACE(way);
        TracingScreen t;
        t.open(kNumbers, 2);
        // This reference turns false once its object is destroyed, so it can show that the old
        // catalogue is gone even though a new instance has taken its place.
        engine::Ref<engine::GameObject> old(&lumora::ShapesManager::instance->gameObject());
        if (std::string(way) == "back key") {
            t.d.key(engine::Key::Back);
            t.d.frames(1);
            t.d.key(engine::Key::Back);  // a second press while leaving
        } else {
            ASSERT_TRUE(t.d.tapObject(way));
        }
        t.d.frames(2);
        EXPECT_EQ(t.d.sceneName(), "PilihAngka");
        EXPECT_FALSE(old);
        ASSERT_TRUE(lumora::ShapesManager::instance) << "the album brought a new one";
        // The selected id is static and not part of the catalogue object, so it outlives the
        // exchange.
        EXPECT_EQ(ShapesManager::Shape::selectedShapeID, 2) << "kept for the album";
        EXPECT_EQ(t.count(t.d.scenesLoaded(), "PilihAngka"), 1);
        // The players stay for the next tracing screen.
        EXPECT_TRUE(lumora::AudioSources::instance);
    }
}

TEST(TracingControls, TheAlbumButtonAndTheBackKeyInOneFrameBuildTheAlbumOnce) {
    for (const bool keyFirst : {false, true}) {
        SCOPED_TRACE(keyFirst ? "key queued first" : "button queued first");
        TracingScreen t;
        t.open(kLetters, 0);
        // The press gets a frame of its own. The release that completes the click and the back key
        // then reach the engine together, in either order, and only one of them may load the
        // album.
        t.d.press(t.d.centreOf("LoadAlbumSceneButton"));
        t.d.frames(1);
        if (keyFirst) t.d.key(engine::Key::Back);
        t.d.release();
        if (!keyFirst) t.d.key(engine::Key::Back);
        t.d.frames(3);
        EXPECT_EQ(t.d.sceneName(), "PilihHuruf");
        EXPECT_EQ(t.count(t.d.scenesLoaded(), "PilihHuruf"), 1);
        EXPECT_TRUE(lumora::ShapesManager::instance) << "the album brought a new one";
    }
}

TEST(TracingControls, HomeLeadsBackToTheHubOnceEvenWhenTappedTwice) {
    TracingScreen t;
    t.open(kLetters, 0);
    ASSERT_TRUE(t.d.tapObject("BackButton"));
    // Checked straight after the tap, before the fade has run: the catalogue goes when home is
    // chosen, not when the hub arrives.
    EXPECT_FALSE(lumora::ShapesManager::instance) << "the catalogue is discarded";
    t.d.tap(t.d.centreOf("BackButton"));  // during the fade
    t.d.wait(2.5);
    EXPECT_EQ(t.d.sceneName(), "PilihPermainan");
    EXPECT_EQ(t.count(t.d.scenesLoaded(), "PilihPermainan"), 1);
    // The message is evaluated only if the expectation fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(t.d.warnings().empty()) << t.d.warnings().front();
}

// Four gaps and two orders make eight runs, and the hub must win each of them. That no album gets
// built is required only when home came first; in the other order the album may already have
// loaded before home is tapped.
TEST(TracingControls, HomeDuringTheWayBackToTheAlbumGoesHomeWithoutAnEmptyAlbum) {
    for (int gap = 0; gap <= 3; ++gap)
        for (const bool homeFirst : {false, true}) {
            SCOPED_TRACE(std::to_string(gap) +
                         (homeFirst ? " frames after home" : " frames after the album"));
            TracingScreen t;
            t.open(kLetters, 0);
            ASSERT_TRUE(t.d.tapObject(homeFirst ? "BackButton" : "LoadAlbumSceneButton"));
            t.d.frames(gap);
            t.d.tap(t.d.centreOf(homeFirst ? "LoadAlbumSceneButton" : "BackButton"));
            t.d.wait(2.5);
            EXPECT_EQ(t.d.sceneName(), "PilihPermainan");
            EXPECT_EQ(t.count(t.d.scenesLoaded(), "PilihPermainan"), 1);
            if (homeFirst) {
                EXPECT_EQ(t.count(t.d.scenesLoaded(), "PilihHuruf"), 0) << "no album is built";
            }
            for (const auto& w : t.d.warnings())
                EXPECT_EQ(w.find("no shape catalogue"), std::string::npos) << w;
        }
}

TEST(TracingControls, ASecondTracingScreenKeepsOnePairOfPlayers) {
    TracingScreen t;
    t.open(kLetters, 0);
    engine::Ref<lumora::AudioSources> first = lumora::AudioSources::instance;
    t.e().loadScene("MenulisHuruf");
    t.d.frames(2);
    EXPECT_EQ(lumora::AudioSources::instance.get(), first.get());
    int players = 0;
    // Counting the objects by name finds a duplicate that the comparison of instances above would
    // miss, such as a second pair left beside the kept one.
    for (engine::GameObject* r : t.e().allRoots())
        if (r->name() == "AudioSources") ++players;
    EXPECT_EQ(players, 1);
    EXPECT_EQ(first->audioSources.size(), 2u);
    // The new screen's controller speaks through the kept players.
    EXPECT_EQ(t.count(t.d.sounds(), "ALIF"), 2);
}

TEST(TracingControls, WithoutACatalogueTheScreenBringsItsOwn) {
    for (const Kind* kind : {&kLetters, &kNumbers}) {
        testing_support::SceneDriver d;
        defineClips(d.engine());
        // The selection is static, so it is set explicitly; the titles expected below belong to
        // entry 0.
        ShapesManager::Shape::selectedShapeID = 0;
        ASSERT_TRUE(layouts::openScene(d.engine(), kind->scene));  // as the command line does
        d.frames(2);
        ASSERT_TRUE(lumora::ShapesManager::instance);
        EXPECT_EQ(lumora::ShapesManager::instance->shapes.size(), kind == &kLetters ? 30u : 11u);
        EXPECT_EQ(lumora::Root::instance->jenisMenulis, kind->jenis);
        ASSERT_TRUE(lumora::GameManager::instance && lumora::GameManager::instance->shape);
        EXPECT_EQ(lumora::GameManager::instance->shape->GetTitle(),
                  kind == &kLetters ? "ALIF" : "SIFR");
    }
}
