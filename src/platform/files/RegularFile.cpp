#include "platform/files/RegularFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace kelvo::platform {

namespace {

int openRetrying(const std::string& path, int flags) {
    int fd;
    do fd = ::open(path.c_str(), flags);
    while (fd < 0 && errno == EINTR);
    return fd;
}

} // namespace

int openRegularFile(const std::string& path, struct stat& st) {
    // O_NONBLOCK: a FIFO opens at once instead of waiting for a writer, and
    // fstat then refuses it. O_NOATIME is refused (EPERM) on files of other
    // owners: those are opened again without it.
    const int flags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    int fd = openRetrying(path, flags | O_NOATIME);
    if (fd < 0 && errno == EPERM) fd = openRetrying(path, flags);
    if (fd < 0) return -1;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::optional<std::string> readRegularFile(const std::string& path, std::size_t maxBytes) {
    struct stat st {};
    const int fd = openRegularFile(path, st);
    if (fd < 0) return std::nullopt;
    std::string out;
    std::size_t want = static_cast<std::size_t>(st.st_size) < maxBytes ? static_cast<std::size_t>(st.st_size) : maxBytes;
    out.resize(want);
    std::size_t got = 0;
    while (got < want) {
        ssize_t n = ::read(fd, out.data() + got, want - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    out.resize(got);
    return out;
}

} // namespace kelvo::platform
