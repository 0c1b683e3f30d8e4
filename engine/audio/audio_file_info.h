#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Length in seconds of a WAV (PCM or float) or Ogg (Vorbis or Opus) file, read from its
// headers; nothing when the file cannot be read or its headers make no sense.
std::optional<double> readAudioLength(const std::string& path);
// The same; when the file itself cannot be read (missing, not a regular file, too large),
// `problem` says why, and it is empty when the file was read but its headers make no sense.
std::optional<double> readAudioLength(const std::string& path, std::string& problem);
// The same from the file's bytes.
std::optional<double> audioLengthOfBytes(std::string_view bytes);

}  // namespace engine
