#include "platform/stored/AtomicFile.h"

#include "platform/places/PathText.h"

#include <cerrno>
#include <cstdint>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kelvo::platform {
namespace {

// Closes on scope exit unless released.
struct Fd {
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int release() {
        int f = fd;
        fd = -1;
        return f;
    }
};

// The hidden name a write to `name` starts from: "." + name + ".tmp-" + suffix.
std::string temporaryPrefix(const std::string& name) { return "." + name + ".tmp-"; }

} // namespace

std::string randomSuffix() {
    static constexpr char alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::uint8_t raw[8];
    if (getrandom(raw, sizeof raw, 0) != static_cast<ssize_t>(sizeof raw)) {
        std::random_device rd;
        for (auto& b : raw) b = static_cast<std::uint8_t>(rd());
    }
    std::string s;
    for (std::uint8_t b : raw) s.push_back(alphabet[b % (sizeof alphabet - 1)]);
    return s;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}


bool writeFileAtomically(const std::string& path, std::string_view bytes) {
    const std::string name = lastComponent(path);
    if (name.empty()) return false;
    std::string folder = parentOf(path);
    if (folder.empty()) folder = ".";

    // A hidden name next to the target, so the rename stays on one file system.
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temp = (folder == "/" ? "" : folder) + "/" + temporaryPrefix(name) + randomSuffix();
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;

    Fd file(fd);
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    ok = (::close(file.release()) == 0) && ok;  // close reports late write errors on some file systems
    if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    // The rename itself must reach the disk too. The new file is in place
    // already, so a failure here does not undo the write.
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.fd >= 0) ::fsync(dir.fd);
    return true;
}

FileRead readWholeFileStatus(const std::string& path, std::size_t maxBytes) {
    FileRead result;
    struct stat before {};
    if (::stat(path.c_str(), &before) != 0) {
        result.status = (errno == ENOENT || errno == ENOTDIR) ? ReadStatus::missing : ReadStatus::unreadable;
        return result;
    }
    result.status = ReadStatus::unreadable;
    // Tested before opening: opening some devices has effects of its own.
    if (!S_ISREG(before.st_mode) || static_cast<std::uint64_t>(before.st_size) > maxBytes) return result;
    // O_NONBLOCK: should a FIFO take the file's place meanwhile, the open
    // still returns at once, and the test below refuses it.
    Fd file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.fd < 0) return result;
    struct stat st {};
    if (::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_dev != before.st_dev ||
        st.st_ino != before.st_ino || static_cast<std::uint64_t>(st.st_size) > maxBytes)
        return result;
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(file.fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return result;
        if (n == 0) break;
        if (static_cast<std::size_t>(n) > maxBytes - bytes.size()) return result;  // it grew past the cap
        bytes.append(buf, static_cast<std::size_t>(n));
    }
    result.status = ReadStatus::ok;
    result.bytes = std::move(bytes);
    return result;
}

std::optional<std::string> readWholeFile(const std::string& path) {
    FileRead r = readWholeFileStatus(path);
    if (r.status != ReadStatus::ok) return std::nullopt;
    return std::move(r.bytes);
}

void removeLeftoverTemporaries(const std::string& path) {
    const std::string name = lastComponent(path);
    if (name.empty()) return;
    std::string folder = parentOf(path);
    if (folder.empty()) folder = ".";
    const std::string prefix = temporaryPrefix(name);
    Fd dirFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dirFd.fd < 0) return;
    DIR* dir = ::fdopendir(dirFd.fd);
    if (!dir) return;
    dirFd.release();
    std::vector<std::string> leftovers;
    while (const dirent* e = ::readdir(dir)) {
        std::string_view entry(e->d_name);
        if (entry.size() > prefix.size() && entry.substr(0, prefix.size()) == prefix) leftovers.emplace_back(entry);
    }
    for (const std::string& leftover : leftovers) {
        struct stat st {};
        if (::fstatat(::dirfd(dir), leftover.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            ::unlinkat(::dirfd(dir), leftover.c_str(), 0);
    }
    ::closedir(dir);
}

} // namespace kelvo::platform
