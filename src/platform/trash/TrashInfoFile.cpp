#include "platform/trash/TrashInfoFile.h"

#include "platform/stored/AtomicFile.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <utility>

namespace kelvo::platform {
namespace {

// Waits until the file is on the disk. A file system that cannot flush
// (EINVAL) has nothing more to wait for.
int flushed(int fd) { return ::fdatasync(fd) == 0 || errno == EINVAL ? 0 : (errno ? errno : EIO); }

// Written whole (and on the disk, with `flush`), or the errno of what failed.
int writeWhole(int fd, std::string_view content, bool flush) {
    errno = 0;
    if (!writeAll(fd, content)) return errno ? errno : EIO;
    return flush ? flushed(fd) : 0;
}

// A hidden name that no Trash reader takes for an info file (it does not end
// in ".trashinfo").
std::string temporaryName() { return ".kelvo-info-" + randomSuffix(); }

int placeNamed(int infoDir, const std::string& name, std::string_view content) {
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temp = temporaryName();
        fd = ::openat(infoDir, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST) return errno;
    }
    if (fd < 0) return EEXIST;
    int err = writeWhole(fd, content, true);
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err == 0 && ::linkat(infoDir, temp.c_str(), infoDir, name.c_str(), 0) != 0) err = errno;
    ::unlinkat(infoDir, temp.c_str(), 0);
    return err;
}

} // namespace

PreparedInfo::PreparedInfo(int infoDir, std::string content, bool flush) : content_(std::move(content)) {
    fd_ = ::openat(infoDir, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd_ < 0) return;  // not on this file system: linkAs writes a named one
    error_ = writeWhole(fd_, content_, flush);
}

PreparedInfo::~PreparedInfo() {
    if (fd_ >= 0) ::close(fd_);
}

PreparedInfo::PreparedInfo(PreparedInfo&& other) noexcept
    : content_(std::move(other.content_)), fd_(std::exchange(other.fd_, -1)), error_(other.error_) {}

int PreparedInfo::linkAs(int infoDir, const std::string& name) {
    if (error_ != 0) return error_;
    if (fd_ >= 0) {
        // linkat(AT_EMPTY_PATH) needs a privilege; the /proc name does not.
        const std::string self = "/proc/self/fd/" + std::to_string(fd_);
        if (::linkat(AT_FDCWD, self.c_str(), infoDir, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
        if (errno != ENOENT) return errno;  // no /proc: fall through to a named file
    }
    // The link needs no flush of its own: the item's move, made after it in
    // the same file system, reaches the disk's journal after it.
    return placeNamed(infoDir, name, content_);
}

void PreparedInfo::startFlush() const {
    if (fd_ >= 0 && error_ == 0) ::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
}

void PreparedInfo::finishFlush() {
    if (fd_ >= 0 && error_ == 0) error_ = flushed(fd_);
}

int placeTrashInfo(int infoDir, const std::string& name, std::string_view content) {
    PreparedInfo info(infoDir, std::string(content), true);
    return info.linkAs(infoDir, name);
}

} // namespace kelvo::platform
