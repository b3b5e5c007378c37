/*
 * Reads the start of a file by path, checking its type by name and then again on the open
 * descriptor, so the bytes come from the very file that was checked.
 */
#include "platform/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace kelvo::platform {

std::optional<std::string> readRegularFile(const std::string& path, std::size_t maxBytes) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    // O_NONBLOCK: should the path have become a FIFO since the lstat, the
    // open cannot hang; fstat then refuses it.
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    struct stat fst {};
    if (::fstat(fd, &fst) != 0 || !S_ISREG(fst.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::string out;
    // A longer file is cut, not refused: with a size of 10 and `maxBytes` of 4, `want` is 4.
    std::size_t want = static_cast<std::size_t>(fst.st_size) < maxBytes ? static_cast<std::size_t>(fst.st_size) : maxBytes;
    out.resize(want);
    std::size_t got = 0;
    while (got < want) {
        ssize_t n = ::read(fd, out.data() + got, want - got);
        if (n < 0 && errno == EINTR) continue;
        // Zero here means the file shrank after the fstat; the final resize then drops the unread
        // tail.
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    out.resize(got);
    return out;
}

} // namespace kelvo::platform
