#pragma once
// Running a command-line tool as a child process and collecting what it
// prints: an executable path and an argument vector (never a shell line, so no
// word of an argument is ever interpreted), standard input from /dev/null,
// standard output and standard error on one pipe (interleaved as written),
// read to the end before the child is waited for. No descriptor of ours
// reaches the child but those three. Blocking; any thread.
//
// A child that runs past its time limit is killed together with anything it
// started in its process group, and the run counts as failed: a hung tool
// must never hold its caller for longer than that.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kelvo::platform {

// A deadline that one thread brings forward for the child runs of another
// (a queue that is shutting down): a run that watches it ends by then, its
// child killed, and a run that starts after it does not start at all. It
// only ever moves earlier. Thread-safe.
class ChildDeadline {
public:
    using Clock = std::chrono::steady_clock;
    void bringForwardTo(Clock::time_point when);
    // Clock::time_point::max() while it has not been brought forward.
    Clock::time_point when() const;

private:
    std::atomic<std::int64_t> ticks_{Clock::time_point::max().time_since_epoch().count()};
};

struct ChildOptions {
    // From the start until the output has ended and the child has exited.
    std::chrono::milliseconds timeLimit = std::chrono::seconds(15);
    // Output past this many bytes is read and dropped, so a chatty tool
    // neither blocks on a full pipe nor fills our memory.
    std::size_t outputLimit = 8u << 20;
    // Also watched when set (not owned; must outlive the run).
    const ChildDeadline* deadline = nullptr;
};

struct ChildResult {
    enum class Status {
        exited,      // ran and exited on its own; `exitCode` holds its status
        signalled,   // ended by a signal it did not ask for
        notStarted,  // could not be started (missing, not executable, no resources)
        timedOut,    // killed at the time limit or the deadline, or not started past the deadline
    };
    Status status = Status::notStarted;
    int exitCode = -1;   // only for `exited`
    std::string output;  // standard output and error as written, up to the limit

    // Ran to its end and exited with status 0.
    bool succeeded() const { return status == Status::exited && exitCode == 0; }
    // Ran to its end on its own (whatever its exit status).
    bool finished() const { return status == Status::exited; }
};

// Runs `program` (an absolute path; no search of PATH) with `arguments`
// (argv[1] onwards; argv[0] is `program`) in the caller's environment.
ChildResult runChild(const std::string& program, const std::vector<std::string>& arguments,
                     const ChildOptions& options = {});

} // namespace kelvo::platform
