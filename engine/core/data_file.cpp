#include "engine/core/data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace engine {

namespace {

struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

DataFile::Result fault(DataFile::Fault f, std::string problem) {
    DataFile::Result r;
    r.fault = f;
    r.problem = std::move(problem);
    return r;
}

// Opens without blocking (a pipe with no writer would wait for one) and checks the type and
// the size on the opened file itself.
DataFile::Result open(const std::string& path, std::uintmax_t limit, Fd& fd, std::uintmax_t& size) {
    if (path.empty()) return fault(DataFile::Fault::Missing, "has no name");
    fd.fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd.fd < 0) {
        const int e = errno;
        if (e == ENOENT || e == ENOTDIR) return fault(DataFile::Fault::Missing, "does not exist");
        return fault(DataFile::Fault::Unreadable,
                     "cannot be read (" + std::string(std::strerror(e)) + ")");
    }
    struct stat st {};
    if (::fstat(fd.fd, &st) != 0)
        return fault(DataFile::Fault::Unreadable,
                     "cannot be read (" + std::string(std::strerror(errno)) + ")");
    if (S_ISDIR(st.st_mode)) return fault(DataFile::Fault::NotAFile, "is a folder, not a file");
    if (!S_ISREG(st.st_mode))
        return fault(DataFile::Fault::NotAFile, S_ISFIFO(st.st_mode) ? "is a pipe, not a file"
                                                : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)
                                                    ? "is a device, not a file"
                                                    : "is not a regular file");
    size = static_cast<std::uintmax_t>(st.st_size);
    if (size > limit)
        return fault(DataFile::Fault::TooLarge, "is larger than " + DataFile::sizeText(limit) +
                                                    " (" + DataFile::sizeText(size) + ")");
    DataFile::Result r;
    r.size = size;
    return r;
}

// Reads into buf[got, end) until it is full or the file ends; false, with the fault in r, when
// the file cannot be read.
bool readInto(int fd, std::string& buf, std::size_t& got, DataFile::Result& r) {
    while (got < buf.size()) {
        const ssize_t n = ::read(fd, buf.data() + got, buf.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            r = fault(DataFile::Fault::Unreadable,
                      "cannot be read (" + std::string(std::strerror(errno)) + ")");
            return false;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

DataFile::Result DataFile::read(const std::string& path, std::uintmax_t limit, std::size_t head) {
    Fd fd;
    std::uintmax_t size = 0;
    Result r = open(path, limit, fd, size);
    if (!r) return r;
    if (head < size) {
        r.bytes.resize(head);
        std::size_t got = 0;
        if (!readInto(fd.fd, r.bytes, got, r)) return r;
        r.bytes.resize(got);
        return r;
    }
    try {
        r.bytes.resize(static_cast<std::size_t>(size));
    } catch (...) {
        return fault(Fault::TooLarge, "is too large to be read (" + sizeText(size) + ")");
    }
    std::size_t got = 0;
    for (;;) {
        if (!readInto(fd.fd, r.bytes, got, r)) return r;
        if (got < r.bytes.size()) break;  // the end of the file
        // Full: one byte more tells whether the file grew since it was measured. Only then
        // is the text made longer, so a file read whole holds no more than its own size (a
        // picture's drawing is kept for as long as the picture).
        char probe;
        ssize_t more;
        do more = ::read(fd.fd, &probe, 1);
        while (more < 0 && errno == EINTR);
        if (more < 0)
            return fault(Fault::Unreadable,
                         "cannot be read (" + std::string(std::strerror(errno)) + ")");
        if (more == 0) break;
        // A file that grew is read only up to its limit.
        if (got >= limit) return fault(Fault::TooLarge, "is larger than " + sizeText(limit));
        r.bytes.resize(
            static_cast<std::size_t>(std::min<std::uintmax_t>(limit, r.bytes.size() + 64 * KiB)));
        r.bytes[got++] = probe;
    }
    r.bytes.resize(got);
    if (r.bytes.capacity() > got + got / 8 + 64) r.bytes.shrink_to_fit();
    return r;
}

DataFile::Result DataFile::check(const std::string& path, std::uintmax_t limit) {
    Fd fd;
    std::uintmax_t size = 0;
    return open(path, limit, fd, size);
}

std::string DataFile::sizeText(std::uintmax_t bytes) {
    if (bytes >= MiB && bytes % MiB == 0) return std::to_string(bytes / MiB) + " MiB";
    if (bytes >= MiB) {
        const std::uintmax_t tenths = bytes * 10 / MiB;
        return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " MiB";
    }
    if (bytes >= KiB && bytes % KiB == 0) return std::to_string(bytes / KiB) + " KiB";
    if (bytes >= KiB) return std::to_string((bytes + KiB / 2) / KiB) + " KiB";
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

}  // namespace engine
