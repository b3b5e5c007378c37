/*
 * Passes quit signals from a handler to ordinary code through a pipe that catchQuitSignals makes
 * and drainQuitSignals empties.
 */
#include "platform/instance/QuitSignals.h"

#include <cerrno>
#include <csignal>
#include <mutex>

#include <fcntl.h>
#include <unistd.h>

namespace kelvo::platform {
namespace {

volatile sig_atomic_t writeEnd = -1;

// Async-signal-safe: one write, errno kept. A full pipe already holds a quit.
void onQuitSignal(int signal) {
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signal);
    if (writeEnd >= 0) (void)::write(writeEnd, &byte, 1);
    errno = saved;
}

} // namespace

int catchQuitSignals() {
    static std::once_flag once;
    static int readEnd = -1;
    std::call_once(once, [] {
        int ends[2];
        if (::pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0) return;
        readEnd = ends[0];
        // Set before the handlers go in, so the first signal already finds the pipe.
        writeEnd = ends[1];
        struct sigaction action {};
        action.sa_handler = onQuitSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (int signal : {SIGTERM, SIGHUP, SIGINT}) ::sigaction(signal, &action, nullptr);
    });
    return readEnd;
}

bool drainQuitSignals(int fd) {
    bool any = false;
    unsigned char buffer[16];
    // Ends when a read finds the pipe empty, so fd must be non-blocking; a blocking one would
    // stall here. Several signals waiting together give a single true.
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            any = true;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        return any;
    }
}

} // namespace kelvo::platform
