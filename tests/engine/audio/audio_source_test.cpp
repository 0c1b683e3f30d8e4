/*
 * Plays clips through audio sources on a headless device and checks when each begins, ends and is
 * cut off. Sound is observed in two ways: the device keeps its voices with volume and stop time,
 * and the recorder keeps the play and stop lines. Time moves only when a test advances the driver
 * by frames of 1/60 s or by seconds, so the ends can be worked out exactly. A clip that runs out
 * leaves no stop line, while one that is cut off does.
 */
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/audio/audio_service.h"
#include "engine/audio/clip_library.h"
#include "engine/backends/headless/headless_audio_device.h"
#include "tests/support/scene_driver.h"

using engine::AudioClipPtr;
using engine::AudioService;
using engine::AudioSource;
using engine::ClipLibrary;
using engine::Engine;
using engine::GameObject;
using engine::HeadlessAudioDevice;
using engine::makeClip;
using testing_support::SceneDriver;

namespace {

// Casts to a reference, so an engine with any other device throws here instead of handing back a
// null pointer.
HeadlessAudioDevice& device(SceneDriver& d) {
    return dynamic_cast<HeadlessAudioDevice&>(d.engine().service<AudioService>().device());
}

// Gives a named object a source with its clip set but not yet playing. The engine holds the
// object, so the pointer is of use only while that object exists.
AudioSource* player(Engine& e, const char* name, AudioClipPtr clip) {
    auto* s = e.createObject(name)->addComponent<AudioSource>();
    s->clip = std::move(clip);
    return s;
}

// Play and stop lines together in the order they were recorded, which shows that a restart stops
// the old sound before it begins the new one.
std::vector<std::string> soundLines(SceneDriver& d) {
    std::vector<std::string> out;
    for (const auto& ev : d.engine().recorder().ofType("sound"))
        out.push_back(ev.str("action") + " " + ev.str("clip"));
    return out;
}

}  // namespace

TEST(AudioSource, NonLoopingClipStopsPlayingAfterItsLengthInGameTime) {
    SceneDriver d(false);
    auto* src = player(d.engine(), "fx", makeClip("button", 0.5));
    src->play();
    EXPECT_TRUE(src->isPlaying());
    d.frames(29);
    EXPECT_TRUE(src->isPlaying());
    d.frames(1);  // 30 frames of 1/60 s: the clip's 0.5 s
    EXPECT_FALSE(src->isPlaying());
    // Running out is not a stop of the game's: one play line and no stop line.
    EXPECT_EQ(soundLines(d), (std::vector<std::string>{"play button"}));
    // A voice stays in the device's list after it ends, so its stop time can still be read.
    ASSERT_EQ(device(d).voices().size(), 1u);
    EXPECT_NEAR(device(d).voices()[0].stoppedAt, 0.5, 1e-6);

    // Game time, not real time: at half speed the same clip takes twice the frames.
    d.engine().setTimeScale(0.5f);
    src->play();
    // At half speed a frame advances the clip by 1/120 s: 59 frames make about 0.492 s and the
    // 60th reaches 0.5.
    d.frames(59);
    EXPECT_TRUE(src->isPlaying());
    d.frames(1);
    EXPECT_FALSE(src->isPlaying());
}

TEST(AudioSource, PlayRestartsAndANewClipCutsOffTheOldOne) {
    SceneDriver d(false);
    auto* names = player(d.engine(), "namaHurufFx", makeClip("ALIF", 1.0));
    names->play();
    d.frames(30);
    names->play();  // again while it sounds: from the beginning
    EXPECT_DOUBLE_EQ(names->playbackTime(), 0);
    // 75 frames, or 1.25 s, have passed since the first play. Without the restart the 1 s clip
    // would have ended.
    d.frames(45);
    EXPECT_TRUE(names->isPlaying());  // 0.75 s into the restarted clip
    // Setting another clip does not touch the sound already playing. It is the next play() that
    // stops it, and the stop line names ALIF, not the new clip.
    names->clip = makeClip("BA'", 1.0);
    names->play();
    d.frames(60);
    EXPECT_FALSE(names->isPlaying());
    EXPECT_EQ(soundLines(d), (std::vector<std::string>{"play ALIF", "stop ALIF", "play ALIF",
                                                       "stop ALIF", "play BA'"}));
    const auto& v = device(d).voices();
    ASSERT_EQ(v.size(), 3u);
    // The first voice is cut at frame 30 (0.5 s) and the second 45 frames later (1.25 s). The
    // third starts there and runs out its full second, at 2.25 s.
    EXPECT_NEAR(v[0].stoppedAt, 0.5, 1e-6);
    EXPECT_NEAR(v[1].stoppedAt, 1.25, 1e-6);
    EXPECT_NEAR(v[2].stoppedAt, 2.25, 1e-6);
}

TEST(AudioSource, LoopingMusicPlaysOnUntilStoppedOrItsObjectGoesAway) {
    SceneDriver d(false);
    Engine& e = d.engine();
    auto* music = player(e, "musicSource", makeClip("music0", 2.0));
    music->loop = true;
    music->music = true;
    music->play();
    auto* scenePlayer = player(e, "voice", makeClip("menu", 5.0));
    scenePlayer->play();
    // Has to come before the load, or the music's object would go with the old scene like the
    // other player.
    e.keepAcrossScenes(&music->gameObject());
    e.scenes().define("Next", [](Engine&) {});
    e.loadScene("Next");
    d.frames(1);  // the load tears down the scene's player and stops its sound
    d.wait(5);
    EXPECT_TRUE(music->isPlaying());
    // 301 frames are about 5.017 s; two full rounds of 2 s leave about 1.017 s.
    EXPECT_NEAR(music->playbackTime(), 1.0 + 1.0 / 60, 1e-3);  // 301 frames into a 2 s loop
    // Switching the object off cuts the sound at once and, unlike a clip running out, is recorded
    // as a stop.
    music->gameObject().setActive(false);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(soundLines(d),
              (std::vector<std::string>{"play music0", "play menu", "stop menu", "stop music0"}));
    music->stop();  // stopping a silent player records nothing
    EXPECT_EQ(soundLines(d).size(), 4u);
}

TEST(AudioSource, VolumeIsKeptWithinZeroAndOneAndFollowsChangesWhilePlaying) {
    SceneDriver d(false);
    auto* src = player(d.engine(), "fx", makeClip("salah", 1.0));
    // NaN fails each comparison, so a plain clamp between 0 and 1 could let it through; the device
    // must get 0.
    src->volume = std::numeric_limits<float>::quiet_NaN();
    src->play();
    EXPECT_EQ(device(d).voices().back().volume, 0.0f);
    // The source keeps the number as set. The device gets the limited value with the next frame,
    // hence the step before each check.
    src->volume = 3;
    d.frames(1);
    EXPECT_EQ(device(d).voices().back().volume, 1.0f);
    src->volume = 0.25f;
    d.frames(1);
    EXPECT_EQ(device(d).voices().back().volume, 0.25f);
}

TEST(AudioSource, MissingClipsPlayAsNothingWithOneWarningPerName) {
    SceneDriver d(false);
    Engine& e = d.engine();
    auto& clips = e.service<ClipLibrary>();
    // A clip with a length but no file is playable; the length is what counts.
    clips.define("button", "", 0.3);
    AudioClipPtr missing = clips.get("pujian9");
    EXPECT_FALSE(missing->playable());
    EXPECT_EQ(clips.get("pujian9"), missing);
    EXPECT_TRUE(clips.get("button")->playable());
    EXPECT_FALSE(clips.has("pujian9"));

    auto* src = player(e, "fx", missing);
    src->play();
    EXPECT_FALSE(src->isPlaying());
    src->clip = nullptr;  // a player with no clip at all: silent too, and no warning
    src->play();
    EXPECT_FALSE(src->isPlaying());
    AudioSource::playClipAtPoint(e, missing, {0, 0, 0}, 1);
    AudioSource::playClipAtPoint(e, nullptr, {0, 0, 0}, 1);
    // Neither call made an object, so there is none left waiting for a clip that never ends.
    EXPECT_EQ(e.find("one shot audio"), nullptr);

    EXPECT_TRUE(d.sounds().empty());
    // The missing name was asked for twice and played twice, yet is reported once.
    EXPECT_EQ(d.warnings(), (std::vector<std::string>{"Audio clip 'pujian9' is missing"}));
}

TEST(AudioSource, OneShotsOverlapAndRemoveThemselvesWhenTheirClipEnds) {
    SceneDriver d(false);
    Engine& e = d.engine();
    AudioClipPtr correct = makeClip("correct", 0.5);
    AudioClipPtr star = makeClip("star", 1.0);
    AudioSource::playClipAtPoint(e, correct, {10, 20, -5}, 0.8f);
    AudioSource::playClipAtPoint(e, star, {0, 0, 0}, 0.5f);
    AudioSource::playClipAtPoint(e, star, {0, 0, 0}, 0);  // volume 0: nothing is made
    std::vector<GameObject*> made;
    for (GameObject* g : e.activeScene().roots())
        if (g->name() == "one shot audio") made.push_back(g);
    // Two objects for three calls, as the silent one made none. The pointers hold only until the
    // waits below, which remove the objects.
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0]->transform().position(), engine::Vec3(10, 20, -5));
    EXPECT_EQ(made[0]->getComponent<AudioSource>()->volume, 0.8f);
    EXPECT_EQ(device(d).playing(), (std::vector<std::string>{"correct", "star"}));

    d.wait(0.5);
    // At 0.5 s the shorter clip has ended and taken its object along; the star is half through.
    EXPECT_EQ(e.activeScene().roots().size(), 1u);
    EXPECT_EQ(device(d).playing(), (std::vector<std::string>{"star"}));
    d.wait(0.5);
    EXPECT_TRUE(e.activeScene().roots().empty());
    EXPECT_EQ(d.sounds(), (std::vector<std::string>{"correct", "star"}));
    // Both ended by themselves, so removing their objects must not record a stop.
    EXPECT_TRUE(d.sounds("stop").empty());
}

TEST(AudioSource, APlayerOnAnInactiveObjectWarnsAndStaysSilent) {
    SceneDriver d(false);
    auto* src = player(d.engine(), "fx", makeClip("button", 0.5));
    // The clip itself is good, so the warning can only be about the object being switched off. It
    // names the object, not the clip.
    src->gameObject().setActive(false);
    src->play();
    EXPECT_FALSE(src->isPlaying());
    EXPECT_TRUE(d.sounds().empty());
    EXPECT_EQ(d.warnings(),
              (std::vector<std::string>{"Cannot play a disabled audio source on 'fx'"}));
}
