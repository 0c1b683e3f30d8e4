#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

// A data file read within bounds: only a regular file, and only up to a limit checked before a
// byte is read. A pipe, a device or a folder is never opened for reading (a pipe would block,
// a device might never end), and nothing here throws.
class DataFile {
  public:
    enum class Fault { None, Missing, NotAFile, TooLarge, Unreadable };

    struct Result {
        Fault fault = Fault::None;
        std::string bytes;        // the whole file, when read
        std::uintmax_t size = 0;  // the file's size when it was opened
        std::string problem;      // what is wrong, in words that follow the file's name
        explicit operator bool() const { return fault == Fault::None; }
    };

    // The whole file, if it is a regular file of at most `limit` bytes; with `head`, only its
    // first `head` bytes.
    static Result read(const std::string& path, std::uintmax_t limit,
                       std::size_t head = static_cast<std::size_t>(-1));
    // Only the checks of read(), for a file that a library opens by its path.
    static Result check(const std::string& path, std::uintmax_t limit);
    // "256 KiB", "4 MiB", "700 bytes".
    static std::string sizeText(std::uintmax_t bytes);

    static constexpr std::uintmax_t KiB = 1024;
    static constexpr std::uintmax_t MiB = 1024 * 1024;
    // Limits of the kinds read in more than one place, each many times the largest shipped
    // file of its kind.
    static constexpr std::uintmax_t kPictureLimit = 16 * MiB;
    static constexpr std::uintmax_t kSoundLimit = 16 * MiB;
    static constexpr std::uintmax_t kFontLimit = 32 * MiB;
};

}  // namespace engine
