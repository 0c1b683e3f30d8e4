#include "engine/audio/audio_file_info.h"

#include <cmath>
#include <cstdint>

#include "engine/core/data_file.h"

namespace engine {

namespace {

std::uint32_t le32(std::string_view b, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
}
std::uint16_t le16(std::string_view b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      (static_cast<unsigned char>(b[at + 1]) << 8));
}
std::uint64_t le64(std::string_view b, std::size_t at) {
    return static_cast<std::uint64_t>(le32(b, at)) |
           (static_cast<std::uint64_t>(le32(b, at + 4)) << 32);
}

std::optional<double> wavLength(std::string_view b) {
    if (b.size() < 12 || b.substr(8, 4) != "WAVE") return std::nullopt;
    std::uint32_t byteRate = 0;
    std::size_t at = 12;
    while (at + 8 <= b.size()) {
        const std::string_view id = b.substr(at, 4);
        const std::uint64_t size = le32(b, at + 4);
        const std::size_t body = at + 8;
        if (id == "fmt ") {
            if (size < 16 || body + 16 > b.size()) return std::nullopt;
            const std::uint32_t rate = le32(b, body + 4);
            byteRate = le32(b, body + 8);
            const std::uint16_t blockAlign = le16(b, body + 12);
            if (byteRate == 0) byteRate = rate * blockAlign;
        } else if (id == "data") {
            if (byteRate == 0) return std::nullopt;
            // Streamed files leave the size open (0xFFFFFFFF); a cut file holds less.
            const std::uint64_t held = b.size() - body;
            return static_cast<double>(size < held ? size : held) / byteRate;
        }
        at = body + size + (size & 1);
        if (at < body) return std::nullopt;  // size overflowed
    }
    return std::nullopt;
}

// Ogg page header: "OggS", version, flags, granule (8), serial (4), sequence (4), CRC (4),
// segment count, segment table.
constexpr std::size_t kPageHeader = 27;

std::optional<double> oggLength(std::string_view b) {
    if (b.size() < kPageHeader || b[4] != 0) return std::nullopt;
    const std::size_t segments = static_cast<unsigned char>(b[26]);
    const std::size_t packet = kPageHeader + segments;
    const std::uint32_t serial = le32(b, 14);
    double rate = 0;
    std::uint64_t preSkip = 0;
    if (packet + 16 <= b.size() && b.substr(packet, 7) == "\x01vorbis") {
        rate = le32(b, packet + 12);
    } else if (packet + 12 <= b.size() && b.substr(packet, 8) == "OpusHead") {
        rate = 48000;  // Opus positions count at 48 kHz whatever the input rate
        preSkip = le16(b, packet + 10);
    } else {
        return std::nullopt;
    }
    if (rate <= 0) return std::nullopt;
    // The last page of the stream carries the position of its last sample.
    for (std::size_t at = b.size() >= kPageHeader ? b.size() - kPageHeader + 1 : 0; at-- > 0;) {
        if (b.compare(at, 4, "OggS") != 0 || b[at + 4] != 0 || le32(b, at + 14) != serial) continue;
        const std::uint64_t granule = le64(b, at + 6);
        if (granule == ~std::uint64_t{0}) continue;  // no packet ends on this page
        if (granule < preSkip) return 0.0;
        return static_cast<double>(granule - preSkip) / rate;
    }
    return std::nullopt;
}

}  // namespace

std::optional<double> audioLengthOfBytes(std::string_view bytes) {
    std::optional<double> len;
    if (bytes.size() >= 4 && bytes.substr(0, 4) == "RIFF") len = wavLength(bytes);
    if (bytes.size() >= 4 && bytes.substr(0, 4) == "OggS") len = oggLength(bytes);
    if (len && !std::isfinite(*len)) return std::nullopt;
    return len;
}

std::optional<double> readAudioLength(const std::string& path) {
    std::string problem;
    return readAudioLength(path, problem);
}

std::optional<double> readAudioLength(const std::string& path, std::string& problem) {
    problem.clear();
    if (path.empty()) return std::nullopt;
    // Clips are small (voices, effects, two music tracks); reading them whole keeps the
    // Ogg search for the last page simple.
    const DataFile::Result file = DataFile::read(path, DataFile::kSoundLimit);
    if (!file) {
        problem = file.problem;
        return std::nullopt;
    }
    return audioLengthOfBytes(file.bytes);
}

}  // namespace engine
