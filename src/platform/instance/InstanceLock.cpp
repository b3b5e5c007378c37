/*
 * Takes an exclusive flock on a file and ties it to an object's life, handing the descriptor on
 * when the object is moved.
 */
#include "platform/instance/InstanceLock.h"

#include <cerrno>
#include <filesystem>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvo::platform {

InstanceLock InstanceLock::take(const std::string& storageFolder) {
    InstanceLock lock;
    if (storageFolder.empty()) return lock;
    std::error_code ec;
    std::filesystem::create_directories(storageFolder, ec);  // as the stored files make it
    const std::string path = storageFolder + "/" + instanceLockFile;
    // O_NONBLOCK keeps a special file at this name from holding up the open before the check below
    // turns it away.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) return lock;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return lock;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, as close may change errno.
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) lock.state_ = State::busy;
        return lock;
    }
    lock.fd_ = fd;
    lock.state_ = State::held;
    return lock;
}

InstanceLock::InstanceLock(InstanceLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), state_(std::exchange(other.state_, State::unavailable)) {}

InstanceLock& InstanceLock::operator=(InstanceLock&& other) noexcept {
    if (this != &other) {
        // Lets go of the lock held so far before taking over the other's.
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        state_ = std::exchange(other.state_, State::unavailable);
    }
    return *this;
}

// The file stays: were it removed, a newcomer could lock a fresh file while another process still
// held the old one.
InstanceLock::~InstanceLock() {
    if (fd_ >= 0) ::close(fd_);  // closing the last descriptor releases the lock
}

} // namespace kelvo::platform
