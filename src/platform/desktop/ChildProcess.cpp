#include "platform/desktop/ChildProcess.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace kelvo::platform {
namespace {

using Clock = std::chrono::steady_clock;

// Closes on scope exit.
struct Fd {
    int fd = -1;
    ~Fd() { reset(); }
    void reset() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
};

struct SpawnSetup {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    bool ready = false;

    explicit SpawnSetup(int writeEnd) {
        if (posix_spawn_file_actions_init(&actions) != 0) return;
        if (posix_spawnattr_init(&attributes) != 0) {
            posix_spawn_file_actions_destroy(&actions);
            return;
        }
        ready = true;
        bool ok = posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0) == 0 &&
                  posix_spawn_file_actions_adddup2(&actions, writeEnd, STDOUT_FILENO) == 0 &&
                  posix_spawn_file_actions_adddup2(&actions, writeEnd, STDERR_FILENO) == 0;
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
        // Descriptors a library opened without O_CLOEXEC stay ours too.
        ok = ok && posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1) == 0;
#endif
        // A fresh process group, so that the time limit ends whatever the tool
        // started; default signal handling and no blocked signals, whatever
        // this process (or a library in it) set for itself.
        sigset_t none, all;
        sigemptyset(&none);
        sigfillset(&all);
        ok = ok && posix_spawnattr_setpgroup(&attributes, 0) == 0 && posix_spawnattr_setsigmask(&attributes, &none) == 0 &&
             posix_spawnattr_setsigdefault(&attributes, &all) == 0 &&
             posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK |
                                                       POSIX_SPAWN_SETSIGDEF) == 0;
        if (!ok) release();
    }
    ~SpawnSetup() { release(); }
    void release() {
        if (!ready) return;
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        ready = false;
    }
};

// The run's own time limit, and the deadline another thread may bring
// forward; while that one is watched, waits are cut into short slices so
// that a change of it is seen within one.
struct Due {
    Clock::time_point limit;
    const ChildDeadline* watched = nullptr;

    Clock::time_point when() const { return watched ? std::min(limit, watched->when()) : limit; }
    bool passed() const { return Clock::now() >= when(); }
    int pollMilliseconds() const {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(when() - Clock::now()).count();
        const long long cap = watched ? 50 : 60'000;
        return left <= 0 ? 0 : static_cast<int>(std::min<long long>(left, cap));
    }
};

// Reads the pipe until every writer has closed it (true) or the run is due
// (false).
bool readToEnd(int fd, const Due& due, std::size_t limit, std::string& out) {
    char buffer[16 * 1024];
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, due.pollMilliseconds());
        if (ready < 0) {
            if (errno == EINTR) continue;
            return true;  // nothing more can be read
        }
        if (ready == 0) {
            if (due.passed()) return false;
            continue;
        }
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            return true;
        }
        if (n == 0) return true;
        const std::size_t room = limit > out.size() ? limit - out.size() : 0;
        out.append(buffer, std::min(room, static_cast<std::size_t>(n)));
    }
}

// Waits for the child to exit until the run is due; the wait status, or
// nothing when it is still running.
std::optional<int> waitUntil(pid_t pid, const Due& due) {
    auto pause = std::chrono::milliseconds(1);
    for (;;) {
        int status = 0;
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid) return status;
        if (r < 0 && errno != EINTR) return -1;  // not ours to wait for any more
        if (due.passed()) return std::nullopt;
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
}

void reap(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

} // namespace

void ChildDeadline::bringForwardTo(Clock::time_point when) {
    const std::int64_t ticks = when.time_since_epoch().count();
    std::int64_t now = ticks_.load();
    while (ticks < now && !ticks_.compare_exchange_weak(now, ticks)) {
    }
}

ChildDeadline::Clock::time_point ChildDeadline::when() const {
    return Clock::time_point(Clock::duration(ticks_.load()));
}

ChildResult runChild(const std::string& program, const std::vector<std::string>& arguments,
                     const ChildOptions& options) {
    ChildResult result;
    const Due due{Clock::now() + options.timeLimit, options.deadline};
    if (due.passed()) {
        result.status = ChildResult::Status::timedOut;
        return result;
    }

    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return result;
    Fd readEnd{ends[0]}, writeEnd{ends[1]};

    std::vector<char*> argv;
    argv.reserve(arguments.size() + 2);
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    pid_t pid = -1;
    {
        SpawnSetup setup(writeEnd.fd);
        if (!setup.ready) return result;
        if (::posix_spawn(&pid, program.c_str(), &setup.actions, &setup.attributes, argv.data(), environ) != 0)
            return result;
    }
    writeEnd.reset();  // the child holds the only write end now: its exit ends the output

    const bool ended = readToEnd(readEnd.fd, due, options.outputLimit, result.output);
    std::optional<int> status = ended ? waitUntil(pid, due) : std::nullopt;
    if (!status) {
        ::kill(-pid, SIGKILL);
        ::kill(pid, SIGKILL);
        reap(pid);
        result.status = ChildResult::Status::timedOut;
        result.output.clear();
        return result;
    }
    if (WIFEXITED(*status)) {
        result.status = ChildResult::Status::exited;
        result.exitCode = WEXITSTATUS(*status);
    } else {
        result.status = ChildResult::Status::signalled;
    }
    return result;
}

} // namespace kelvo::platform
