#include <gtest/gtest.h>
#include <sys/stat.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/audio_service.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/clip_library.h"
#include "engine/audio/deferred_audio_device.h"
#include "engine/backends/sdl/sdl_audio_device.h"
#include "engine/backends/sdl/sdl_backend.h"
#include "engine/core/engine.h"
#include "tests/support/scene_driver.h"

namespace {

using Kind = engine::AudioDevice::Kind;

// A second of a quiet 440 Hz tone as 16-bit mono PCM.
void writeTone(const std::string& file) {
    const std::uint32_t rate = 22050, samples = rate;
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(samples * 2);
    for (std::uint32_t i = 0; i < samples; ++i)
        u16(static_cast<std::uint16_t>(
            static_cast<std::int16_t>(2000 * ((i * 440 * 2 / rate) % 2 ? 1 : -1))));
}

struct AudioTest : ::testing::Test {
    testing_support::TempDir dir;
    testing_support::SceneDriver driver{false};

    int warningsAbout(const std::string& what) {
        int n = 0;
        for (const auto& w : driver.warnings())
            if (w.find(what) != std::string::npos) ++n;
        return n;
    }
};

TEST_F(AudioTest, EffectsHaveVoicesOfTheirOwnAndMusicOneStream) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    writeTone(dir.file("tone.wav"));
    engine::SdlAudioDevice device(driver.engine().log(), engine::AssetPaths({dir.path()}));
    ASSERT_FALSE(device.silent());
    const auto tone = engine::makeClip("tone", 1.0, dir.file("tone.wav"));

    const auto a = device.play(*tone, 1, false, Kind::Effect);
    const auto b = device.play(*tone, 0.5f, false, Kind::Effect);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_NE(a, b);
    EXPECT_TRUE(device.isPlaying(a));
    EXPECT_TRUE(device.isPlaying(b));
    device.stop(a);
    EXPECT_FALSE(device.isPlaying(a));
    EXPECT_TRUE(device.isPlaying(b)) << "stopping one effect leaves the other sounding";

    const auto m1 = device.play(*tone, 1, true, Kind::Music);
    ASSERT_NE(m1, 0u);
    EXPECT_TRUE(device.isPlaying(m1));
    const auto m2 = device.play(*tone, 1, true, Kind::Music);
    EXPECT_TRUE(device.isPlaying(m2));
    EXPECT_FALSE(device.isPlaying(m1)) << "new music replaces the old";
    EXPECT_TRUE(device.isPlaying(b)) << "music does not cut effects";

    // Many effects at once: none is refused for want of a channel.
    for (int i = 0; i < 40; ++i) EXPECT_NE(device.play(*tone, 1, false, Kind::Effect), 0u);

    // A clip defined without a file is looked for by its name in the sounds folder.
    std::filesystem::create_directories(dir.path() / "sounds");
    writeTone((dir.path() / "sounds" / "button.wav").string());
    EXPECT_NE(device.play(*engine::makeClip("button", 1.0), 1, false, Kind::Effect), 0u);
    EXPECT_TRUE(driver.warnings().empty());
}

TEST_F(AudioTest, AMissingClipPlaysAsNothingWithOneWarning) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::SdlAudioDevice device(driver.engine().log(), engine::AssetPaths({dir.path()}));
    const auto lost = engine::makeClip("lost", 1.0, dir.file("lost.ogg"));
    EXPECT_EQ(device.play(*lost, 1, false, Kind::Effect), 0u);
    EXPECT_EQ(device.play(*lost, 1, false, Kind::Music), 0u);
    EXPECT_EQ(device.play(*engine::makeClip("nameless", 1.0), 1, false, Kind::Effect), 0u);
    EXPECT_EQ(device.play(*engine::makeClip("nameless", 1.0), 1, false, Kind::Effect), 0u);
    EXPECT_EQ(warningsAbout("\"lost\""), 1);
    EXPECT_EQ(warningsAbout("\"nameless\""), 1);
}

TEST_F(AudioTest, ASoundThatIsNotARegularFileIsNeverOpened) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::SdlAudioDevice device(driver.engine().log(), engine::AssetPaths({dir.path()}));
    std::filesystem::create_directory(dir.file("folder.ogg"));
    ASSERT_EQ(::mkfifo(dir.file("pipe.ogg").c_str(), 0600), 0);
    const std::pair<const char*, std::string> files[] = {
        {"folder", dir.file("folder.ogg")}, {"pipe", dir.file("pipe.ogg")}, {"zero", "/dev/zero"}};
    for (const auto& [name, file] : files) {
        const auto clip = engine::makeClip(name, 1.0, file);
        EXPECT_EQ(device.play(*clip, 1, false, Kind::Effect), 0u) << name;
        EXPECT_EQ(device.play(*clip, 1, false, Kind::Music), 0u) << name;
        EXPECT_EQ(warningsAbout("\"" + std::string(name) + "\""), 1) << name;
    }
    // A clip whose file the clip library found unreadable was warned about there.
    auto& clips = driver.engine().service<engine::ClipLibrary>();
    const auto listed = clips.define("listed", dir.file("folder.ogg"), 1.0);
    EXPECT_EQ(device.play(*listed, 1, false, Kind::Effect), 0u);
    EXPECT_EQ(warningsAbout("'listed'"), 1);
    EXPECT_EQ(warningsAbout("\"listed\""), 0);
}

TEST_F(AudioTest, WithoutAnAudioDeviceTheGameGoesOnSilentWithOneWarning) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    writeTone(dir.file("tone.wav"));
    {
        engine::SdlAudioDevice device(driver.engine().log(), engine::AssetPaths({dir.path()}));
        EXPECT_TRUE(device.silent());
        const auto tone = engine::makeClip("tone", 1.0, dir.file("tone.wav"));
        EXPECT_EQ(device.play(*tone, 1, false, Kind::Effect), 0u);
        EXPECT_EQ(device.play(*tone, 1, true, Kind::Music), 0u);
        EXPECT_FALSE(device.isPlaying(1));
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(driver.warnings().size(), 1u);
    EXPECT_NE(driver.warnings()[0].find("silent"), std::string::npos) << driver.warnings()[0];
}

TEST_F(AudioTest, ADeviceThatDoesNotOpenClosesTheAudioSystemAgain) {
    // SDL's recording driver, told to write where no file can be: the audio system starts,
    // the device does not open.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", (dir.path() / "no-such-folder" / "out.raw").c_str(), 1);
    ASSERT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    {
        engine::SdlAudioDevice device(driver.engine().log(), engine::AssetPaths({dir.path()}));
        EXPECT_TRUE(device.silent());
        // Nothing of it is left running (SDL keeps a thread watching for devices otherwise).
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    unsetenv("SDL_DISKAUDIOFILE");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_EQ(driver.warnings().size(), 1u);
}

TEST_F(AudioTest, ABackendWhoseSoundOpensLateKeepsTheVoicesForIt) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    writeTone(dir.file("tone.wav"));
    bool open = false;
    auto c = engine::SdlBackendConfig::offscreen(320, 180);
    c.assets = engine::AssetPaths({dir.path()});
    c.audioOutputOpen = [&open] { return open; };
    std::string error;
    auto backend = engine::SdlBackend::create(c, error);
    ASSERT_TRUE(backend) << error;
    engine::Engine eng(std::move(backend));
    eng.backend().attach(eng);
    ASSERT_NE(
        dynamic_cast<engine::DeferredAudioDevice*>(&eng.service<engine::AudioService>().device()),
        nullptr);

    auto* src = eng.createObject("voice")->addComponent<engine::AudioSource>();
    src->clip = engine::makeClip("tone", 1.0, dir.file("tone.wav"));
    src->play();
    for (int i = 0; i < 120; ++i) eng.step(1.0 / 60);  // two seconds: the game's clock ran it out
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(Mix_Playing(-1), 0);
    open = true;
    eng.step(1.0 / 60);
    EXPECT_EQ(Mix_Playing(-1), 1);  // the tone sounds now, from its start
}

// A browser fetches the music once the game has drawn: until its file is there the music
// is silent without a warning, then it plays; a file that came but cannot be read is said
// once and given up.
TEST_F(AudioTest, MusicWhoseFileComesLaterPlaysWhenItArrives) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto c = engine::SdlBackendConfig::offscreen(320, 180);
    c.assets = engine::AssetPaths({dir.path()});
    std::string error;
    auto backend = engine::SdlBackend::create(c, error);
    ASSERT_TRUE(backend) << error;
    engine::Engine eng(std::move(backend));
    eng.backend().attach(eng);
    auto& clips = eng.service<engine::ClipLibrary>();
    auto& audio = eng.service<engine::AudioService>();
    auto warnings = [&eng](const std::string& what) {
        int n = 0;
        for (const auto& w : eng.recorder().ofType("log"))
            n += w.str("text").find(what) != std::string::npos;
        return n;
    };

    auto* src = eng.createObject("music")->addComponent<engine::AudioSource>();
    src->loop = src->music = true;
    src->clip = clips.defineLater("music0", dir.file("music0.wav"), 36);
    src->play();
    for (int i = 0; i < 10; ++i) eng.step(1.0 / 60);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    EXPECT_TRUE(src->isPlaying());
    writeTone(dir.file("music0.wav"));
    audio.filesArrived();
    eng.step(1.0 / 60);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(warnings("music0"), 0);
    src->stop();

    src->clip = clips.defineLater("music1", dir.file("music1.ogg"), 32);
    src->play();
    eng.step(1.0 / 60);
    std::ofstream(dir.file("music1.ogg")) << "not a sound";
    audio.filesArrived();
    eng.step(1.0 / 60);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    EXPECT_EQ(warnings("\"music1\""), 1);
    EXPECT_EQ(dynamic_cast<engine::DeferredAudioDevice&>(audio.device()).waiting(), 0u);
}

// The desktop opens its sound while the first frames are drawn: a voice asked for before the
// output is open waits for it and then sounds; an output that cannot open says so once, from
// the game's own thread, and the game goes on silent.
TEST_F(AudioTest, SoundThatOpensBesideTheFirstFramesKeepsTheFirstVoices) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    writeTone(dir.file("tone.wav"));
    for (const char* driverName : {"dummy", "no-such-driver"}) {
        setenv("SDL_AUDIODRIVER", driverName, 1);
        auto c = engine::SdlBackendConfig::offscreen(320, 180);
        c.assets = engine::AssetPaths({dir.path()});
        c.audioOpensLater = true;
        std::string error;
        auto backend = engine::SdlBackend::create(c, error);
        ASSERT_TRUE(backend) << error;
        engine::Engine eng(std::move(backend));
        eng.backend().attach(eng);
        auto* src = eng.createObject("voice")->addComponent<engine::AudioSource>();
        src->clip = engine::makeClip("tone", 1.0, dir.file("tone.wav"));
        src->play();
        auto& deferred = dynamic_cast<engine::DeferredAudioDevice&>(
            eng.service<engine::AudioService>().device());
        auto& output = dynamic_cast<engine::SdlAudioDevice&>(deferred.inner());
        // Frames of the game's clock until the output is settled (a few ms of real time).
        for (int i = 0; i < 2000 && !output.outputReady(); ++i) {
            eng.step(1.0 / 600);
            SDL_Delay(1);
        }
        ASSERT_TRUE(output.outputReady()) << driverName;
        eng.step(1.0 / 600);
        const bool heard = std::string(driverName) == "dummy";
        EXPECT_EQ(output.silent(), !heard) << driverName;
        // The tone asked for before the output opened sounds (a closed mixer has no channels).
        EXPECT_EQ(heard ? Mix_Playing(-1) : -1, heard ? 1 : -1) << driverName;
        int silentWarnings = 0;
        for (const auto& w : eng.recorder().ofType("log"))
            silentWarnings += w.str("text").find("goes on silent") != std::string::npos;
        EXPECT_EQ(silentWarnings, heard ? 0 : 1) << driverName;
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
