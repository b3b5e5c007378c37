/*
 * Opens folders without following links, streams their names from the kernel and asks statx for
 * each entry's values. listFolder and listNames read one folder through openFolder and a
 * DirStream; listFolder also calls readValues for each name. openFolderBelow descends a relative
 * path in chunks, with openat2 where the kernel offers it and one component at a time elsewhere.
 * The flag noOpenat2 is the only state that calls share; descriptors passed in stay the caller's
 * to close.
 */
#include "platform/files/DirReader.h"

#include "platform/stored/Saturating.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>

namespace kelvo::platform {
namespace {

// With openat, O_NOFOLLOW guards just the last component of a path, which is why openByComponents
// opens each one separately.
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
constexpr unsigned kStatxMask =
    STATX_TYPE | STATX_MODE | STATX_NLINK | STATX_INO | STATX_SIZE | STATX_BLOCKS | STATX_MTIME | STATX_ATIME;
// No automount: a walk must not mount what it passes by.
constexpr int kStatxFlags = AT_SYMLINK_NOFOLLOW | AT_STATX_DONT_SYNC | AT_NO_AUTOMOUNT;

EntryType typeOfMode(unsigned mode) {
    if (S_ISREG(mode)) return EntryType::regular;
    if (S_ISDIR(mode)) return EntryType::directory;
    if (S_ISLNK(mode)) return EntryType::symlink;
    return EntryType::other;
}

EntryType typeOfDirent(unsigned char t) {
    switch (t) {
    case DT_REG: return EntryType::regular;
    case DT_DIR: return EntryType::directory;
    case DT_LNK: return EntryType::symlink;
    // Some file systems give no type in the listing; readValues can fill it in afterwards.
    case DT_UNKNOWN: return EntryType::unknown;
    default: return EntryType::other;
    }
}

// Closes its descriptor at the end of the scope, on early returns too. A negative value stands for
// a failed open and is not closed. Copying is barred because two owners would close the same
// number twice.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() { if (fd_ >= 0) ::close(fd_); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// Trailing slashes are ignored: "/a/b//" gives "b", and a path of slashes alone gives "/".
std::string lastComponent(const std::string& path) {
    auto end = path.find_last_not_of('/');
    if (end == std::string::npos) return "/";
    auto slash = path.rfind('/', end);
    auto start = slash == std::string::npos ? 0 : slash + 1;
    return path.substr(start, end + 1 - start);
}

// Longest stretch of a relative path opened in one call; well below PATH_MAX.
constexpr std::size_t kChunkBytes = 2048;
// Set once, on the first ENOSYS, and never cleared. Relaxed order is enough because the flag
// guards no other data: a thread that misses it merely makes one more failing call.
std::atomic<bool> noOpenat2{false};

// One component at a time, each with O_NOFOLLOW: the slow form where openat2
// is missing (old kernels, seccomp filters).
int openByComponents(int dirFd, std::string_view rel) {
    int cur = dirFd;
    while (!rel.empty()) {
        auto slash = rel.find('/');
        std::string part(rel.substr(0, slash));
        rel.remove_prefix(slash == std::string_view::npos ? rel.size() : slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {  // "below" means below
            if (cur != dirFd) ::close(cur);
            errno = EXDEV;
            return -1;
        }
        // The next folder is opened relative to `cur`, so `cur` can be closed only afterwards. The
        // caller's dirFd is spared throughout.
        int next = openFolder(cur, part.c_str());
        if (cur != dirFd) ::close(cur);
        if (next < 0) return -1;
        cur = next;
    }
    // A path of nothing but "." and "/" opened no folder. Returning dirFd itself would make the
    // caller close a descriptor it still needs.
    return cur == dirFd ? -1 : cur;
}

int openChunkNoLinks(int dirFd, const std::string& chunk) {
    if (!noOpenat2.load(std::memory_order_relaxed)) {
        struct open_how how {};
        how.flags = kFolderFlags | O_NOATIME;
        how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
        long fd = ::syscall(SYS_openat2, dirFd, chunk.c_str(), &how, sizeof how);
        // EPERM can come from O_NOATIME on another user's folder, so the same open is tried once
        // more without it.
        if (fd < 0 && errno == EPERM) {
            how.flags = kFolderFlags;
            fd = ::syscall(SYS_openat2, dirFd, chunk.c_str(), &how, sizeof how);
        }
        // Only ENOSYS leads to the slow form. Other errors, such as a missing folder or a link in
        // the way, are the final answer.
        if (fd >= 0 || errno != ENOSYS) return static_cast<int>(fd);
        noOpenat2.store(true, std::memory_order_relaxed);
    }
    return openByComponents(dirFd, chunk);
}

} // namespace

int openFolderBelow(int rootFd, std::string_view rel) {
    while (!rel.empty() && rel.front() == '/') rel.remove_prefix(1);
    if (rel.empty()) return -1;
    int cur = rootFd;
    while (!rel.empty()) {
        std::size_t len = rel.size();
        if (len > kChunkBytes) {
            // Cut at a "/"; a name is at most NAME_MAX bytes, so one is always found.
            len = rel.rfind('/', kChunkBytes);
            // With slashes at 2040 and 2100 in a 5000-byte path, the first chunk is 2040 bytes;
            // the slash is then dropped and 2959 bytes remain.
            if (len == std::string_view::npos || len == 0) {
                if (cur != rootFd) ::close(cur);
                errno = ENAMETOOLONG;
                return -1;
            }
        }
        // Each chunk is confined below the folder the previous one opened, so the whole path stays
        // below rootFd.
        int next = openChunkNoLinks(cur, std::string(rel.substr(0, len)));
        if (cur != rootFd) ::close(cur);
        if (next < 0) return -1;
        cur = next;
        rel.remove_prefix(len);
        while (!rel.empty() && rel.front() == '/') rel.remove_prefix(1);
    }
    // At least one chunk was opened by now, so this is a new descriptor, never rootFd, and the
    // caller must close it.
    return cur;
}

int openFolder(int dirFd, const char* name) {
    int fd = ::openat(dirFd, name, kFolderFlags | O_NOATIME);
    // O_NOATIME is only for the owner (or CAP_FOWNER); without it the reads of
    // this one folder may touch its access time, which we accept.
    if (fd < 0 && errno == EPERM) fd = ::openat(dirFd, name, kFolderFlags);
    return fd;
}

// On failure only hasValues changes, so a type already known from the listing survives.
bool readValues(int dirFd, const char* name, DirEntry& entry) {
    struct statx sx;
    if (::statx(dirFd, name, kStatxFlags, kStatxMask, &sx) != 0) {
        entry.hasValues = false;
        return false;
    }
    // The mask passed in is a request; stx_mask tells what the file system really supplied. Sizes
    // it did not supply are stored as 0.
    if (sx.stx_mask & STATX_TYPE) entry.type = typeOfMode(sx.stx_mode);
    entry.hasValues = true;
    entry.allocated = (sx.stx_mask & STATX_BLOCKS) ? bytesOfBlocks(sx.stx_blocks) : 0;
    entry.length = (sx.stx_mask & STATX_SIZE) ? static_cast<std::int64_t>(sx.stx_size) : 0;
    entry.mtime = {sx.stx_mtime.tv_sec, sx.stx_mtime.tv_nsec};
    entry.atime = {sx.stx_atime.tv_sec, sx.stx_atime.tv_nsec};
    // Major goes in the upper 32 bits: device 8:1 becomes 0x800000001. Together with ino this
    // tells whether two names are hard links to one file.
    entry.dev = (static_cast<std::uint64_t>(sx.stx_dev_major) << 32) | sx.stx_dev_minor;
    entry.ino = sx.stx_ino;
    entry.nlink = sx.stx_nlink;
    return true;
}

DirStream::DirStream(int fd, std::size_t bufferBytes) : fd_(fd), buffer_(bufferBytes) {}

// Lets one stream, with its buffer, serve folder after folder. Both the position and the end marks
// must go, or next would serve leftovers of the previous folder.
void DirStream::reset(int fd) {
    fd_ = fd;
    pos_ = end_ = 0;
    failed_ = done_ = false;
}

// raw.name points into buffer_ and holds only until a later call refills it, so callers that keep
// a name must copy it.
bool DirStream::next(Raw& raw) {
    for (;;) {
        if (pos_ >= end_) {
            if (done_) return false;
            long n = ::getdents64(fd_, buffer_.data(), buffer_.size());
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                // Zero means the end and a negative count an error. Both set done_, so further
                // calls return false without asking the kernel again; failed() tells them apart.
                failed_ = n < 0;
                done_ = true;
                return false;
            }
            pos_ = 0;
            end_ = static_cast<std::size_t>(n);
        }
        auto* d = reinterpret_cast<const struct dirent64*>(buffer_.data() + pos_);
        // Advanced before the test for "." and "..", so that `continue` moves on to the next
        // record. Names such as "..." and ".a" pass that test.
        pos_ += d->d_reclen;
        const char* name = d->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
        raw.name = std::string_view(name, std::strlen(name));
        raw.type = typeOfDirent(d->d_type);
        return true;
    }
}

std::optional<std::vector<DirEntry>> listFolder(const std::string& path) {
    Fd fd(openFolder(AT_FDCWD, path.c_str()));
    if (fd.get() < 0) return std::nullopt;
    std::vector<DirEntry> out;
    DirStream stream(fd.get());
    DirStream::Raw raw;
    while (stream.next(raw)) {
        DirEntry& e = out.emplace_back();
        e.name = std::string(raw.name);
        e.type = raw.type;
        // The result is ignored on purpose: an entry deleted since it was listed stays in the list
        // with hasValues false.
        readValues(fd.get(), e.name.c_str(), e);
    }
    // A folder that fails halfway gives nothing, so a caller never takes a partial list for a full
    // one. An empty folder gives an empty list.
    if (stream.failed()) return std::nullopt;
    return out;
}

// Makes no statx call per name, which spares a system call for each entry when the names are
// enough.
std::optional<std::vector<std::string>> listNames(const std::string& path) {
    Fd fd(openFolder(AT_FDCWD, path.c_str()));
    if (fd.get() < 0) return std::nullopt;
    std::vector<std::string> out;
    DirStream stream(fd.get());
    DirStream::Raw raw;
    while (stream.next(raw)) out.emplace_back(raw.name);
    if (stream.failed()) return std::nullopt;
    return out;
}

std::optional<DirEntry> entryValues(const std::string& path) {
    if (path.empty()) return std::nullopt;
    DirEntry e;
    if (!readValues(AT_FDCWD, path.c_str(), e)) return std::nullopt;
    e.name = lastComponent(path);
    return e;
}

} // namespace kelvo::platform
