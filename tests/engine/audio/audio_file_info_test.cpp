/*
 * Builds small WAV, Ogg Vorbis and Opus files byte by byte and checks the length in seconds worked
 * out from their headers, then how the clip library uses such lengths. The builders write just the
 * fields needed for a length and leave others, such as checksums, at zero. Damaged variants are
 * made by cutting or overwriting a good file. The library tests contrast defineKnown(), which
 * believes a given length, with define(), which prefers the file's own.
 */
#include "engine/audio/audio_file_info.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "engine/audio/clip_library.h"
#include "tests/support/scene_driver.h"

using engine::audioLengthOfBytes;
using engine::ClipLibrary;
using testing_support::SceneDriver;
using testing_support::TempDir;

namespace {

// WAV and Ogg numbers go lowest byte first: 22050 is 0x5622 and is written as 22 56 00 00.
void put32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void put16(std::string& s, std::uint16_t v) {
    s.push_back(static_cast<char>(v & 0xff));
    s.push_back(static_cast<char>(v >> 8));
}

// A PCM WAV with an extra chunk before "data", as sox and others write.
std::string wav(std::uint32_t rate, std::uint16_t channels, std::uint32_t frames) {
    // Bytes in one frame: two for the 16-bit sample of each channel, so 4 in stereo.
    const std::uint16_t block = channels * 2;
    std::string s = "RIFF";
    // The overall size is left at zero, so a length that comes out right was not taken from it.
    put32(s, 0);
    s += "WAVEfmt ";
    put32(s, 16);
    put16(s, 1);
    put16(s, channels);
    put32(s, rate);
    put32(s, rate * block);
    put16(s, block);
    put16(s, 16);
    s += "LIST";
    // The size counts the three letters but not the padding byte. A reader that steps on by 3
    // instead of 4 would miss the "data" that follows.
    put32(s, 3);
    s += "abc";
    s.push_back(0);  // odd chunks are padded
    s += "data";
    put32(s, frames * block);
    s.append(frames * block, '\0');
    return s;
}

// One page holding one whole packet. The granule is the stream position at the page's end, and the
// serial tells streams in the same file apart.
std::string oggPage(std::uint64_t granule, std::uint32_t serial, const std::string& packet) {
    std::string s = "OggS";
    s.push_back(0);
    s.push_back(0);
    put32(s, static_cast<std::uint32_t>(granule));
    put32(s, static_cast<std::uint32_t>(granule >> 32));
    put32(s, serial);
    put32(s, 0);
    put32(s, 0);
    s.push_back(1);
    // A single length byte describes the packet, so it must be shorter than 255 bytes; 255 would
    // mean that it goes on in another segment.
    s.push_back(static_cast<char>(packet.size()));
    return s + packet;
}

std::string vorbisId(std::uint32_t rate) {
    std::string p("\x01vorbis", 7);
    put32(p, 0);
    p.push_back(2);
    put32(p, rate);
    p.append(16, '\0');
    return p;
}

}  // namespace

TEST(AudioFileInfo, LengthsFromWavAndOggHeaders) {
    EXPECT_DOUBLE_EQ(*audioLengthOfBytes(wav(22050, 1, 11025)), 0.5);
    // Frames are counted, not samples: 88200 frames at 44100 a second are 2 s, in stereo as in
    // mono.
    EXPECT_DOUBLE_EQ(*audioLengthOfBytes(wav(44100, 2, 88200)), 2.0);

    // Vorbis: the last page's position; a page where no packet ends (-1) does not count, nor
    // does a page of another stream.
    std::string ogg = oggPage(0, 7, vorbisId(44100)) + oggPage(44100, 7, "x") +
                      oggPage(66150, 7, "y") + oggPage(999999, 8, "z") +
                      oggPage(~std::uint64_t{0}, 7, "w");
    // 66150 / 44100 is 1.5. The later page with 999999 belongs to stream 8, and the last one has
    // all bits set, which is the -1.
    EXPECT_DOUBLE_EQ(*audioLengthOfBytes(ogg), 1.5);

    std::string head("OpusHead", 8);
    head.push_back(1);
    head.push_back(2);
    // The pre-skip: 312 samples at the start that are decoded but not heard.
    put16(head, 312);
    put32(head, 44100);
    std::string opus = oggPage(0, 1, head + std::string(3, '\0')) + oggPage(48312, 1, "a");
    // Opus positions count at 48000 a second whatever rate the header names: (48312 - 312) / 48000
    // is 1. Dividing by the header's 44100 would give about 1.09.
    EXPECT_DOUBLE_EQ(*audioLengthOfBytes(opus), 1.0);
}

TEST(AudioFileInfo, DamagedFilesGiveNoLength) {
    const std::string good = wav(22050, 1, 100);
    // The cuts fall in or after successive headers, from an empty file to just past the LIST
    // header at 44. None reaches the data chunk.
    for (std::size_t cut : {0, 3, 11, 20, 36, 44})
        EXPECT_FALSE(audioLengthOfBytes(good.substr(0, cut)));
    // A rate of zero must be caught before the division.
    std::string zeroRate = wav(0, 1, 100);
    EXPECT_FALSE(audioLengthOfBytes(zeroRate));
    // A data chunk that claims more than the file holds counts what is there.
    std::string cutData = good.substr(0, good.size() - 100);
    // The 100 frames take 200 bytes; with 100 bytes gone, 50 frames remain.
    EXPECT_NEAR(*audioLengthOfBytes(cutData), 50.0 / 22050, 1e-9);
    std::string hugeChunk = good;
    // Bytes 16 to 19 are the size of the format chunk. At its largest value the next chunk would
    // lie far past the end, and adding it to a 32-bit position would wrap round.
    hugeChunk[16] = hugeChunk[17] = hugeChunk[18] = hugeChunk[19] = '\xff';
    EXPECT_FALSE(audioLengthOfBytes(hugeChunk));

    EXPECT_FALSE(audioLengthOfBytes(oggPage(0, 7, vorbisId(0)) + oggPage(100, 7, "x")));
    EXPECT_FALSE(audioLengthOfBytes(oggPage(0, 7, "\x01vorbi")));
    // The page header takes 28 bytes, so two bytes of the packet are left and the rate is out of
    // reach.
    EXPECT_FALSE(audioLengthOfBytes(oggPage(0, 7, vorbisId(44100)).substr(0, 30)));
    EXPECT_FALSE(audioLengthOfBytes("OggS"));
    EXPECT_FALSE(audioLengthOfBytes("not audio at all"));
    EXPECT_FALSE(engine::readAudioLength("/nonexistent/clip.wav"));
}

// The sound index's lengths are taken as they are, without opening the files; an entry
// without one has its file read.
TEST(ClipLibrary, ClipsOfKnownLengthAreDefinedWithoutReadingTheirFiles) {
    TempDir dir;
    { std::ofstream(dir.file("button.wav"), std::ios::binary) << wav(22050, 1, 8820); }
    SceneDriver d(false);
    auto& clips = d.engine().service<ClipLibrary>();
    // The file really lasts 8820 / 22050 = 0.4 s, so the 9 shows that it was not consulted.
    EXPECT_DOUBLE_EQ(clips.defineKnown("button", dir.file("button.wav"), 9)->length, 9);
    EXPECT_DOUBLE_EQ(clips.defineKnown("menu", dir.file("menu.ogg"), 2.5)->length, 2.5);
    // A length of 0 stands for "not known", and the file is read after all.
    EXPECT_DOUBLE_EQ(clips.defineKnown("salah", dir.file("button.wav"), 0)->length, 0.4);
    // A clip that cannot be read is still defined and returned, but as one that does not play.
    EXPECT_FALSE(clips.defineKnown("lost", dir.file("lost.wav"), 0)->playable());
    EXPECT_TRUE(clips.has("menu"));
    EXPECT_EQ(d.warnings(), (std::vector<std::string>{"Audio clip 'lost' cannot be read from " +
                                                      dir.file("lost.wav")}));
}

TEST(ClipLibrary, DefinedClipsTakeTheirLengthFromTheFileElseTheGivenOne) {
    TempDir dir;
    { std::ofstream(dir.file("button.wav"), std::ios::binary) << wav(22050, 1, 8820); }
    SceneDriver d(false);
    auto& clips = d.engine().service<ClipLibrary>();
    // The opposite of defineKnown(): the file's 0.4 s wins over the given 9.
    auto button = clips.define("button", dir.file("button.wav"), 9);
    EXPECT_DOUBLE_EQ(button->length, 0.4);
    EXPECT_EQ(clips.get("button"), button);
    // This file does not exist, but the given length is enough, so nothing is logged.
    EXPECT_DOUBLE_EQ(clips.define("menu", dir.file("menu.ogg"), 2.5)->length, 2.5);
    EXPECT_TRUE(d.warnings().empty());

    auto broken = clips.define("salah", dir.file("salah.wav"));
    EXPECT_FALSE(broken->playable());
    // NaN is no usable length, and with no path there is no file to blame, hence the other wording
    // of the warning.
    clips.define("nan", "", std::numeric_limits<double>::quiet_NaN());
    EXPECT_FALSE(clips.get("nan")->playable());
    EXPECT_EQ(d.warnings(), (std::vector<std::string>{
                                "Audio clip 'salah' cannot be read from " + dir.file("salah.wav"),
                                "Audio clip 'nan' has no length"}));
}
