/*
 * Plays clips through SDL_mixer and hands out voice numbers for them. The output is opened in the
 * constructor or on opener_, whose result outputReady() collects; until finishOpening() sets
 * open_, play() returns 0 and the other calls do nothing. play() gets its sound from chunk() or
 * music(), which resolve the file with fileOf() and cache what they load by path. channelVoice_
 * and voiceChannel_ map channels to voices and back and have to change together.
 */
#include "engine/backends/sdl/sdl_audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "engine/core/data_file.h"
#include "engine/core/math.h"
#include "engine/core/recorder.h"
#include "engine/core/threads.h"

namespace engine {

namespace {

constexpr int kChannels = 16;

// Rounds to the mixer's scale of 0 to 128: 0.5 gives 64, and 0.3 gives 38.
int mixVolume(float v) {
    return static_cast<int>(std::lround(clamp01(v) * MIX_MAX_VOLUME));
}

}  // namespace

SdlAudioDevice::SdlAudioDevice(Log& log, AssetPaths assets, Opening opening)
    : log_(log), assets_(std::move(assets)) {
    if (opening == Opening::OnWorker && workerThreads() > 1) {
        try {
            // The worker writes only openFailure_ and opened_. The log, the flags and the channel
            // table wait for finishOpening() on the thread that calls outputReady(), so they need
            // no lock.
            opener_ = std::thread([this] {
                openFailure_ = openOutput();
                SDL_TLSCleanup();  // what SDL kept for this thread (its error text)
                // Stored last with release order, so whoever sees it true also sees the finished
                // openFailure_.
                opened_.store(true, std::memory_order_release);
            });
            return;
        } catch (const std::system_error&) {
            // No thread to be had: opened here.
        }
    }
    finishOpening(openOutput());
}

// Touches no member, which is what lets it run on either thread. Each failure path undoes its own
// initialisation, so an empty result means that both the subsystem and the mixer need closing
// later.
std::string SdlAudioDevice::openOutput() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return std::string("No audio device (") + SDL_GetError() + "): the game goes on silent";
    Mix_Init(MIX_INIT_OGG);
    // A buffer of 1024 frames at 44100 Hz holds about 23 ms of sound.
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        std::string failure =
            std::string("No audio device (") + Mix_GetError() + "): the game goes on silent";
        // Without a device the subsystem would only keep its device-watching thread awake.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return failure;
    }
    return {};
}

void SdlAudioDevice::finishOpening(const std::string& failure) {
    opened_.store(true, std::memory_order_release);
    if (!failure.empty()) {
        log_.warning(failure);
        return;
    }
    subsystem_ = true;
    open_ = true;
    // Sized by the number of channels the mixer reports, not the number asked for. A 0 in a slot
    // means that no voice holds the channel.
    channelVoice_.assign(static_cast<std::size_t>(Mix_AllocateChannels(kChannels)), 0);
}

// Never waits: while the worker is busy it returns false. The first call after that joins and
// finishes the opening; from then on opener_ is not joinable and the flag alone answers.
bool SdlAudioDevice::outputReady() {
    if (!opener_.joinable()) return opened_.load(std::memory_order_acquire);
    if (!opened_.load(std::memory_order_acquire)) return false;
    opener_.join();
    finishOpening(openFailure_);
    return true;
}

SdlAudioDevice::~SdlAudioDevice() {
    if (opener_.joinable()) {
        opener_.join();
        // Reached when outputReady() never collected the worker's result: the flags are set from
        // it here so that an output that did open is closed below.
        open_ = subsystem_ = openFailure_.empty();
    }
    if (open_) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    // Playback is halted first and the chunks and music are freed before the mixer closes. If the
    // output never opened, both maps are empty, since play() returns before loading.
    for (auto& [file, c] : chunks_)
        if (c) Mix_FreeChunk(c);
    for (auto& [file, m] : musics_)
        if (m) Mix_FreeMusic(m);
    if (open_) Mix_CloseAudio();
    if (subsystem_) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

// The key is the clip's name, so a clip warns once even if its problem changes later.
void SdlAudioDevice::warnOnce(const std::string& key, const std::string& text) {
    if (warned_.insert(key).second) log_.warning(text);
}

// Returns the path to load, or an empty string when the clip is to stay silent.
std::string SdlAudioDevice::fileOf(const AudioClip& clip) {
    // The clip library has already said what is wrong with its file.
    if (clip.unreadable) return {};
    // A file that comes later is silent, unsaid, until it is there.
    if (std::error_code ec; clip.later && !std::filesystem::exists(clip.path, ec)) return {};
    // A clip defined without a file is looked for by its name.
    std::filesystem::path p = clip.path;
    if (p.empty())
        p = assets_.find({"sounds/" + clip.name + ".ogg", "sounds/" + clip.name + ".wav"});
    if (p.empty()) {
        warnOnce(clip.name, "Sound \"" + clip.name + "\" has no file in " + assets_.describe() +
                                "; it plays as nothing");
        return {};
    }
    // SDL_mixer would wait on a pipe and read a device without end.
    if (const DataFile::Result r = DataFile::check(p.string(), DataFile::kSoundLimit); !r) {
        warnOnce(clip.name, "Sound \"" + clip.name + "\": " + p.string() + " " + r.problem +
                                "; it plays as nothing");
        return {};
    }
    return p.string();
}

// A failed load is cached as null too, so a broken file is not decoded again at each play.
// fileOf() comes before the cache, so a clip whose file was not there yet is looked for again next
// time.
Mix_Chunk* SdlAudioDevice::chunk(const AudioClip& clip) {
    const std::string file = fileOf(clip);
    if (file.empty()) return nullptr;
    auto it = chunks_.find(file);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* c = Mix_LoadWAV(file.c_str());
    if (!c)
        warnOnce(clip.name, "Sound \"" + clip.name + "\" could not be read from " + file + " (" +
                                Mix_GetError() + "); it plays as nothing");
    return chunks_[file] = c;
}

// Works as chunk() does, with a map of its own because music is another mixer type, decoded while
// it plays.
Mix_Music* SdlAudioDevice::music(const AudioClip& clip) {
    const std::string file = fileOf(clip);
    if (file.empty()) return nullptr;
    auto it = musics_.find(file);
    if (it != musics_.end()) return it->second;
    Mix_Music* m = Mix_LoadMUS(file.c_str());
    if (!m)
        warnOnce(clip.name, "Music \"" + clip.name + "\" could not be read from " + file + " (" +
                                Mix_GetError() + "); it plays as nothing");
    return musics_[file] = m;
}

// Returns 0 for anything that does not start; real voices count up from 1.
AudioDevice::Voice SdlAudioDevice::play(const AudioClip& clip, float volume, bool loop, Kind kind) {
    if (!open_) return 0;
    if (kind == Kind::Music) {
        Mix_Music* m = music(clip);
        if (!m) return 0;
        Mix_HaltMusic();
        Mix_VolumeMusic(mixVolume(volume));
        // Music counts times played, so 1 is once; Mix_PlayChannel() below counts repeats after
        // the first, so there 0 is once. -1 loops without end in both.
        if (Mix_PlayMusic(m, loop ? -1 : 1) != 0) return 0;
        musicVoice_ = next_++;
        return musicVoice_;
    }
    Mix_Chunk* c = chunk(clip);
    if (!c) return 0;
    int channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (channel < 0) {
        // Every channel busy: make more rather than cut a sound off.
        const int more = Mix_AllocateChannels(static_cast<int>(channelVoice_.size()) * 2);
        // The table follows the count the mixer granted, 16 becoming 32 at the first shortage, and
        // the new slots start without a voice.
        channelVoice_.resize(static_cast<std::size_t>(std::max(more, 0)), 0);
        channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    }
    if (channel < 0 || static_cast<std::size_t>(channel) >= channelVoice_.size()) return 0;
    Mix_Volume(channel, mixVolume(volume));
    const Voice v = next_++;
    // The mixer reuses a channel whose sound has ended. Forgetting its former voice here keeps an
    // old handle from stopping or changing the new sound.
    if (Voice old = channelVoice_[static_cast<std::size_t>(channel)]) voiceChannel_.erase(old);
    channelVoice_[static_cast<std::size_t>(channel)] = v;
    voiceChannel_[v] = channel;
    return v;
}

int SdlAudioDevice::channelOf(Voice voice) const {
    auto it = voiceChannel_.find(voice);
    return it == voiceChannel_.end() ? -1 : it->second;
}

// A voice that ended by itself stays mapped until its channel is reused, so this may halt an idle
// channel, which does no harm. Unknown voices are ignored.
void SdlAudioDevice::stop(Voice voice) {
    if (!open_ || voice == 0) return;
    if (voice == musicVoice_) {
        Mix_HaltMusic();
        musicVoice_ = 0;
        return;
    }
    const int channel = channelOf(voice);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    voiceChannel_.erase(voice);
    channelVoice_[static_cast<std::size_t>(channel)] = 0;
}

void SdlAudioDevice::setVolume(Voice voice, float volume) {
    if (!open_ || voice == 0) return;
    if (voice == musicVoice_) {
        Mix_VolumeMusic(mixVolume(volume));
        return;
    }
    if (const int channel = channelOf(voice); channel >= 0) Mix_Volume(channel, mixVolume(volume));
}

// A music voice replaced by a later one matches neither musicVoice_ nor a channel, so it reads as
// not playing.
bool SdlAudioDevice::isPlaying(Voice voice) const {
    if (!open_ || voice == 0) return false;
    if (voice == musicVoice_) return Mix_PlayingMusic() != 0;
    const int channel = channelOf(voice);
    return channel >= 0 && Mix_Playing(channel) != 0;
}

}  // namespace engine
