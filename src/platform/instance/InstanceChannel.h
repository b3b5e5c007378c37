#pragma once
// How a second start reaches the Kelvo that is running: a Unix stream socket
// in "instance/" beside the lock, a folder only this user may enter (0700).
// The second start sends one fixed request and waits for one fixed answer;
// nothing a peer sends can name a path or a command, and each side checks
// (SO_PEERCRED) that the other runs as this user before it acts.
//
// The descriptors are close-on-exec. Paths too long for a socket address are
// reached through the folder's descriptor (/proc/self/fd/N/socket).
#include <chrono>
#include <string>
#include <string_view>

namespace kelvo::platform {

inline constexpr std::string_view showRequest = "kelvo: show the main window\n";
inline constexpr std::string_view showAnswer = "kelvo: shown\n";

// True when the peer of a connected Unix socket runs as this process's user.
bool peerIsThisUser(int fd);

// The running Kelvo's side. Only the holder of the instance lock makes one:
// it replaces a socket an earlier holder left behind.
class InstanceListener {
public:
    // Listens in `storageFolder`/instance (made 0700, and made 0700 again when
    // it is this user's but open to others). Invalid when the folder is not
    // this user's, or another kind of file stands at the socket's place.
    static InstanceListener open(const std::string& storageFolder);

    InstanceListener() = default;
    InstanceListener(InstanceListener&& other) noexcept;
    InstanceListener& operator=(InstanceListener&& other) noexcept;
    InstanceListener(const InstanceListener&) = delete;
    InstanceListener& operator=(const InstanceListener&) = delete;
    // Closes the socket and removes its file.
    ~InstanceListener();

    bool valid() const { return fd_ >= 0; }
    // Non-blocking: readable when a peer waits.
    int fd() const { return fd_; }
    // A waiting peer of this user, non-blocking and close-on-exec, which the
    // caller closes; -1 when none waits. Peers of another user are closed unheard.
    int accept() const;

private:
    void close();
    int fd_ = -1;
    int folderFd_ = -1;
};

// Gathers what one peer sends until it is the request or cannot become it.
class RequestReader {
public:
    enum class Verdict { incomplete, show, refused };
    Verdict add(std::string_view bytes);

private:
    std::string got_;
};

// Reads what the non-blocking `fd` holds into `reader`. A peer that has
// hung up before sending the whole request is refused.
RequestReader::Verdict readRequest(int fd, RequestReader& reader);
// Tells the peer its request was carried out; never raises SIGPIPE.
void answerShown(int fd);

// The second start's side: connects to the running Kelvo's socket, asks it to
// show its main window and waits up to `wait` for its answer. Blocking.
enum class AskResult {
    shown,     // the running Kelvo answered
    noServer,  // nobody listens (yet), or the listener is not this user
    noAnswer,  // it listened but did not answer in time
};
AskResult askToShow(const std::string& storageFolder, std::chrono::milliseconds wait);

} // namespace kelvo::platform
