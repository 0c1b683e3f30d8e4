/*
 * Checks what becomes of voices played while the audio output is closed or while their clip's file
 * has not arrived. The fixture puts a DeferredAudioDevice between the game's AudioService and a
 * HeadlessAudioDevice, so a played AudioSource reaches the deferred device, which holds the voice
 * or hands it on. The headless device records the voices that got through, stamped with game time,
 * and the tests compare that record. Waiting voices are started during a frame, so after opening
 * the output or delivering a file a test must step the game before it looks.
 */
#include "engine/audio/deferred_audio_device.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_service.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/clip_library.h"
#include "engine/backends/headless/headless_audio_device.h"
#include "tests/support/scene_driver.h"

using engine::AudioClipPtr;
using engine::AudioService;
using engine::AudioSource;
using engine::DeferredAudioDevice;
using engine::Engine;
using engine::HeadlessAudioDevice;
using engine::makeClip;
using testing_support::SceneDriver;

namespace {

// The real players over a headless output that opens when the test says so, as a browser's
// opens on the first tap.
struct DeferredAudioTest : ::testing::Test {
    SceneDriver d{false};
    // The deferred device reads this through a callback that captures the fixture, so a test opens
    // the output just by setting it.
    bool open = false;
    // Neither pointer owns its device: the service owns the deferred device, which owns the
    // headless one. Both hold good only while the service keeps this device.
    DeferredAudioDevice* deferred = nullptr;
    HeadlessAudioDevice* out = nullptr;

    void SetUp() override {
        Engine& e = d.engine();
        // The output is clocked by game time, not real time, so start and stop times in the record
        // follow from the waits in each test.
        auto inner = std::make_unique<HeadlessAudioDevice>([&e] { return e.time().time; });
        out = inner.get();
        auto dev = std::make_unique<DeferredAudioDevice>(std::move(inner), [this] { return open; });
        deferred = dev.get();
        e.service<AudioService>().setDevice(std::move(dev));
        for (const char* name : {"A", "B"}) e.scenes().define(name, [](Engine&) {});
        d.boot("A");
    }

    // Makes a new object for each call and leaves the source silent, so the caller can still
    // change it before play(). The object owns the returned source.
    AudioSource* source(const char* name, AudioClipPtr clip, bool loop = false,
                        bool music = false) {
        auto* s = d.engine().createObject(name)->addComponent<AudioSource>();
        s->clip = std::move(clip);
        s->loop = loop;
        s->music = music;
        return s;
    }

    // What the output was asked to sound, with the game time of each start.
    std::vector<std::string> heard() const {
        std::vector<std::string> v;
        // Times are rounded to tenths of a second to hide the extra frame in which a waiting voice
        // starts: 3.02 s gives 30.7, cut to 30. Voices that have ended are listed too.
        for (const auto& r : out->voices())
            v.push_back(r.clip + "@" + std::to_string(static_cast<int>(r.startedAt * 10 + 0.5)));
        return v;
    }
};

}  // namespace

TEST_F(DeferredAudioTest, APromptAskedForBeforeTheOutputOpensIsHeardWhenItOpens) {
    source("prompt", makeClip("pilih permainan", 1.5))->play();
    d.wait(3.0);  // the game's clock runs it out meanwhile
    EXPECT_TRUE(out->voices().empty());
    EXPECT_EQ(deferred->waiting(), 1u);

    open = true;
    d.frames(1);
    EXPECT_EQ(heard(), std::vector<std::string>{"pilih permainan@30"});
    EXPECT_EQ(deferred->waiting(), 0u);
    EXPECT_EQ(out->playing(), std::vector<std::string>{"pilih permainan"});
    // Once open, sounds go straight out and end by the game's clock as before.
    source("tap", makeClip("button", 0.2))->play();
    EXPECT_EQ(out->playing(), (std::vector<std::string>{"pilih permainan", "button"}));
    // The button's 0.2 s are over, but the prompt counts its 1.5 s from its late start at about
    // 3.0 s, so it still sounds at 3.5 s.
    d.wait(0.5);
    EXPECT_EQ(out->playing(), std::vector<std::string>{"pilih permainan"});
}

TEST_F(DeferredAudioTest, OnlyTheNewestFinishedOneShotTheMusicAndLoopsStartTogether) {
    source("old", makeClip("logo", 0.5))->play();
    source("m0", makeClip("music0", 60), true, true)->play();
    d.wait(1.0);
    source("prompt", makeClip("pilih huruf", 0.5))->play();
    source("m1", makeClip("music1", 60), true, true)->play();  // replaces the waiting music0
    source("wind", makeClip("wind", 4), true)->play();
    d.wait(1.0);
    source("still", makeClip("sparkle", 3))->play();  // not run out when the output opens
    source("quick", makeClip("click", 0.1))->play();
    // The click runs out here and takes the place of "pilih huruf" as the newest finished
    // one-shot, as that one had taken the logo's. With music1, the wind and the unfinished sparkle
    // that makes four, all started at 1.0 + 1.0 + 0.5 = 2.5 s.
    d.wait(0.5);
    EXPECT_EQ(deferred->waiting(), 4u) << "what would never sound is not kept";

    open = true;
    d.frames(1);
    EXPECT_EQ(heard(),
              (std::vector<std::string>{"music1@25", "wind@25", "sparkle@25", "click@25"}));
}

TEST_F(DeferredAudioTest, WhatTheGameStopsOrLeavesBehindNeverSounds) {
    auto* stopped = source("a", makeClip("stopped", 5));
    stopped->play();
    stopped->stop();
    auto* gone = source("b", makeClip("with its object", 5));
    gone->play();
    d.engine().destroy(&gone->gameObject());
    source("c", makeClip("cut by the load", 5))->play();
    source("e", makeClip("finished", 0.1))->play();
    // Long enough to finish the 0.1 s clip but not the 5 s one, so the scene change meets a
    // waiting voice of each sort.
    d.wait(0.5);
    d.engine().loadScene("B");  // the first screen's words go with it, finished or not
    d.frames(2);
    // Played after the load has had its frames, so the change of scene must not take this voice
    // along with the earlier ones.
    source("d", makeClip("music0", 60), true, true)->play();
    d.frames(1);

    open = true;
    d.frames(1);
    ASSERT_EQ(out->voices().size(), 1u);
    EXPECT_EQ(out->voices()[0].clip, "music0");
}

TEST_F(DeferredAudioTest, AVolumeChangedWhileWaitingIsTheOneHeard) {
    auto* s = source("a", makeClip("prompt", 5));
    s->volume = 1;
    s->play();
    s->volume = 0.25f;
    d.frames(2);
    open = true;
    d.frames(1);
    ASSERT_EQ(out->voices().size(), 1u);
    EXPECT_FLOAT_EQ(out->voices()[0].volume, 0.25f);
    // The source must still control its voice after the deferred device has handed it to the
    // output.
    s->stop();
    EXPECT_TRUE(out->playing().empty());
}

TEST_F(DeferredAudioTest, ALateVoiceStillSoundingIsCutWhenTheSceneChanges) {
    source("prompt", makeClip("pilih permainan", 1.0))->play();
    d.wait(2.0);
    // By the game's clock the prompt ended at 1.0 s, yet it starts sounding at about 2.0 s. The
    // scene change must therefore cut a voice that its source already counts as finished.
    open = true;
    d.frames(1);
    EXPECT_EQ(out->playing(), std::vector<std::string>{"pilih permainan"});
    d.engine().loadScene("B");
    d.frames(1);
    EXPECT_TRUE(out->playing().empty());
    EXPECT_EQ(deferred->waiting(), 0u);
}

TEST_F(DeferredAudioTest, AnOpenOutputPassesEverythingThrough) {
    open = true;
    auto* s = source("a", makeClip("button", 0.5));
    s->play();
    EXPECT_EQ(heard(), std::vector<std::string>{"button@0"});
    d.wait(0.6);
    // The wait runs to 0.6 s, but the end is recorded at the clip's own length, not at the frame
    // that came after it.
    EXPECT_NEAR(out->voices()[0].stoppedAt, 0.5, 1e-6);
    s->play();
    s->stop();
    ASSERT_EQ(out->voices().size(), 2u);
    EXPECT_GE(out->voices()[1].stoppedAt, 0.0);
    EXPECT_EQ(deferred->waiting(), 0u);
}

// A browser fetches the music once the game has drawn: its voice waits for the file as it
// waits for the output, and starts when the file is there. `openFirst`: the output opens
// before the file arrives.
namespace {
// Shared body of the two tests below. Both orders must end the same way, with one start of the
// music and nothing left waiting.
void lateMusic(DeferredAudioTest& t, bool openFirst) {
    testing_support::TempDir dir;
    auto& clips = t.d.engine().service<engine::ClipLibrary>();
    auto& audio = t.d.engine().service<AudioService>();
    // The clip gets its length of 36 s before its file exists, which lets the game's clock run the
    // voice while it is silent.
    auto* m = t.source("m0", clips.defineLater("music0", dir.file("music0.ogg"), 36), true, true);
    t.open = openFirst;
    m->play();
    t.d.wait(2.0);
    EXPECT_TRUE(t.out->voices().empty());
    EXPECT_TRUE(m->isPlaying()) << "the game goes on as if it sounded";
    EXPECT_EQ(t.deferred->waiting(), 1u);

    audio.filesArrived();  // another file came: this one still waits
    t.d.frames(2);
    EXPECT_TRUE(t.out->voices().empty());

    // The temporary stream is closed at the end of this statement, so the file is complete on disk
    // before filesArrived() is called.
    std::ofstream(dir.file("music0.ogg")) << "ogg";
    audio.filesArrived();
    t.d.frames(1);
    EXPECT_EQ(t.out->playing().size(), openFirst ? 1u : 0u);
    // Changes nothing when the output was open already. The extra frame then shows that the music
    // is not started a second time.
    t.open = true;
    t.d.frames(1);
    EXPECT_EQ(t.out->playing(), std::vector<std::string>{"music0"});
    EXPECT_EQ(t.out->voices().size(), 1u);
    EXPECT_EQ(t.deferred->waiting(), 0u);
    m->stop();
    EXPECT_TRUE(t.out->playing().empty());
}
}  // namespace

TEST_F(DeferredAudioTest, MusicWhoseFileComesAfterTheOutputOpensStartsWhenItArrives) {
    lateMusic(*this, true);
}

TEST_F(DeferredAudioTest, MusicWhoseFileComesBeforeTheOutputOpensStartsWithTheOutput) {
    lateMusic(*this, false);
}

TEST_F(DeferredAudioTest, ANewerMusicReplacesOneWaitingForItsFile) {
    testing_support::TempDir dir;
    auto& clips = d.engine().service<engine::ClipLibrary>();
    open = true;
    source("m0", clips.defineLater("music0", dir.file("music0.ogg"), 36), true, true)->play();
    d.frames(2);
    // music1 has no file to wait for and starts at once, which must drop music0 from the queue.
    // Otherwise the arrival below would start the older music over the newer.
    source("m1", makeClip("music1", 32), true, true)->play();
    std::ofstream(dir.file("music0.ogg")) << "ogg";
    d.engine().service<AudioService>().filesArrived();
    d.frames(1);
    EXPECT_EQ(out->playing(), std::vector<std::string>{"music1"});
    EXPECT_EQ(heard().size(), 1u) << "music0 never started";
}
