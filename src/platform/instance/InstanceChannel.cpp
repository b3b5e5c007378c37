/*
 * Carries one fixed request and one fixed answer between two processes of the same user over a
 * Unix socket. The listening side goes from open through accept and readRequest to answerShown,
 * while askToShow is the whole of the asking side. Both sides find the place through openFolder
 * and addressOf, and both drop a peer that peerIsThisUser turns down before anything is read or
 * sent. The listening side works without blocking; askToShow waits for the answer, bounded by one
 * deadline.
 */
#include "platform/instance/InstanceChannel.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace kelvo::platform {
namespace {

constexpr const char* socketName = "socket";

std::string folderOf(const std::string& storageFolder) { return storageFolder + "/instance"; }

// The socket's folder, opened; -1 unless it is a real folder of this user's.
// The listener makes it, and closes it to everyone else.
int openFolder(const std::string& storageFolder, bool make) {
    // An empty storage folder would otherwise name "/instance" at the root of the file system.
    if (storageFolder.empty()) return -1;
    const std::string folder = folderOf(storageFolder);
    if (make) {
        std::error_code ec;
        // The parents must come first, since mkdir makes just the last folder. Failures are passed
        // over here because the open below then fails.
        std::filesystem::create_directories(storageFolder, ec);
        ::mkdir(folder.c_str(), 0700);  // one found there is checked below like a new one
    }
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    // Owner and mode are read from the descriptor, so they are those of the folder opened above
    // even if its name is moved meanwhile. With make, a mode of 0755 leaves 055 under the mask and
    // is set to 0700; without make, the mode is left as found.
    if (::fstat(fd, &st) != 0 || st.st_uid != ::geteuid() ||
        (make && (st.st_mode & 077) != 0 && ::fchmod(fd, 0700) != 0)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The socket's address: its path, or the path through the folder's
// descriptor when the path is too long for an address.
bool addressOf(const std::string& storageFolder, int folderFd, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    std::string path = folderOf(storageFolder) + "/" + socketName;
    // One byte is kept for the closing zero that the memset left: with the 108 bytes Linux has
    // here, a path of 107 characters is used as it is and one of 108 goes through the descriptor.
    // That form works while folderFd is open, so the caller closes it after bind or connect.
    if (path.size() >= sizeof address.sun_path) {
        char viaFd[64];
        std::snprintf(viaFd, sizeof viaFd, "/proc/self/fd/%d/%s", folderFd, socketName);
        path = viaFd;
    }
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.data(), path.size());
    return true;
}

// Waits for `events` on `fd` until `deadline`; false when the time runs out.
bool waitFor(int fd, short events, std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // Must come before poll, which takes a negative time as no limit. Less than a whole
        // millisecond left rounds to 0 and counts as run out.
        if (left.count() <= 0) return false;
        pollfd p{fd, events, 0};
        const int n = ::poll(&p, 1, static_cast<int>(left.count()));
        // Also true on a hang-up or an error, which the caller's next recv then reports.
        if (n > 0) return true;
        if (n < 0 && errno != EINTR) return false;
    }
}

} // namespace

bool peerIsThisUser(int fd) {
    ucred peer{};
    socklen_t size = sizeof peer;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || size != sizeof peer) return false;
    return peer.uid == ::geteuid();
}

InstanceListener InstanceListener::open(const std::string& storageFolder) {
    InstanceListener listener;
    const int folderFd = openFolder(storageFolder, true);
    if (folderFd < 0) return listener;
    // Owned by the listener from here on, so the early returns below close it through the
    // destructor while fd_ is still -1.
    listener.folderFd_ = folderFd;
    sockaddr_un address{};
    struct stat st {};
    // bind fails on a name that exists, even one nobody listens on any more, so an old socket has
    // to go first.
    if (::fstatat(folderFd, socketName, &st, AT_SYMLINK_NOFOLLOW) == 0) {
        // Left by an earlier holder of the lock; anything but a socket is not ours to remove.
        if (!S_ISSOCK(st.st_mode) || ::unlinkat(folderFd, socketName, 0) != 0) return listener;
    }
    if (!addressOf(storageFolder, folderFd, address)) return listener;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return listener;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 8) != 0) {
        ::close(fd);
        return listener;
    }
    listener.fd_ = fd;
    return listener;
}

InstanceListener::InstanceListener(InstanceListener&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), folderFd_(std::exchange(other.folderFd_, -1)) {}

InstanceListener& InstanceListener::operator=(InstanceListener&& other) noexcept {
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
        folderFd_ = std::exchange(other.folderFd_, -1);
    }
    return *this;
}

InstanceListener::~InstanceListener() { close(); }

// Removes the socket's name through the folder's descriptor, which is therefore closed last. A
// listener that failed to open has fd_ at -1 and leaves whatever stands at that name alone. Both
// descriptors end at -1, so closing twice does no harm.
void InstanceListener::close() {
    if (fd_ >= 0) {
        ::close(fd_);
        ::unlinkat(folderFd_, socketName, 0);
    }
    if (folderFd_ >= 0) ::close(folderFd_);
    fd_ = folderFd_ = -1;
}

int InstanceListener::accept() const {
    if (fd_ < 0) return -1;
    // Goes on past a peer that gave up or belongs to another user, so that it does not hide one
    // waiting behind it.
    for (;;) {
        const int peer = ::accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (peer < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            return -1;
        }
        if (peerIsThisUser(peer)) return peer;
        ::close(peer);
    }
}

RequestReader::Verdict RequestReader::add(std::string_view bytes) {
    got_.append(bytes);
    if (got_ == showRequest) return Verdict::show;
    // "kel" is a beginning of the request and stays incomplete; "kex" is refused at once, and so
    // is the whole request with one byte more in the same read. What is kept while incomplete is
    // thus always shorter than the request.
    if (got_.size() < showRequest.size() && showRequest.substr(0, got_.size()) == got_) return Verdict::incomplete;
    return Verdict::refused;
}

RequestReader::Verdict readRequest(int fd, RequestReader& reader) {
    char buffer[64];
    for (;;) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n > 0) {
            const auto verdict = reader.add(std::string_view(buffer, static_cast<std::size_t>(n)));
            // Incomplete means reading on until the socket is empty; the caller then passes the
            // same reader again when more arrives.
            if (verdict != RequestReader::Verdict::incomplete) return verdict;
            continue;
        }
        if (n == 0) return RequestReader::Verdict::refused;
        if (errno == EINTR) continue;
        return errno == EAGAIN || errno == EWOULDBLOCK ? RequestReader::Verdict::incomplete
                                                       : RequestReader::Verdict::refused;
    }
}

void answerShown(int fd) { (void)::send(fd, showAnswer.data(), showAnswer.size(), MSG_NOSIGNAL); }

AskResult askToShow(const std::string& storageFolder, std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    const int folderFd = openFolder(storageFolder, false);
    if (folderFd < 0) return AskResult::noServer;
    sockaddr_un address{};
    const bool addressed = addressOf(storageFolder, folderFd, address);
    // Non-blocking: a listener whose queue is full must not hold us.
    const int fd = addressed ? ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0) : -1;
    // A Unix socket connects at once or fails, so there is no pending connection to wait for; a
    // full queue fails too and ends as noServer.
    const bool connected = fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(folderFd);
    if (!connected || !peerIsThisUser(fd)) {
        if (fd >= 0) ::close(fd);
        return AskResult::noServer;
    }
    AskResult result = AskResult::noAnswer;
    if (::send(fd, showRequest.data(), showRequest.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(showRequest.size())) {
        std::string got;
        while (got.size() < showAnswer.size() && waitFor(fd, POLLIN, deadline)) {
            char buffer[64];
            // Asks for no more than the bytes still missing, so got cannot outgrow the answer. An
            // interrupted or empty read goes back to waitFor, under the same deadline.
            const ssize_t n = ::recv(fd, buffer, showAnswer.size() - got.size(), 0);
            if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) break;
            if (n > 0) got.append(buffer, static_cast<std::size_t>(n));
        }
        if (got == showAnswer) result = AskResult::shown;
    }
    ::close(fd);
    return result;
}

} // namespace kelvo::platform
