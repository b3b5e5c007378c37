#include "platform/files/BackgroundThread.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <thread>

namespace kelvo::platform {
namespace {

// The user is waiting for this work, so it stays well above what merely runs
// in the background, and a step below the interface: nice 10 gives every
// thread of the walk a tenth of the interface thread's weight, so the main
// thread still wins a core at once with a walk thread on every core, while
// the walk keeps a fair share of a machine busy with other work at normal
// priority. (At 19 a load took 10.6 s where gdu took 4.7 s beside fifteen busy
// loops; at 2 and 5 the main thread waited up to 36 ms on a shared machine.)
constexpr int kNiceSteps = 10;

void lowerThisThread() {
    // On Linux a nice value belongs to one thread, and threads inherit it.
    const auto tid = static_cast<id_t>(::syscall(SYS_gettid));
    errno = 0;
    const int now = ::getpriority(PRIO_PROCESS, tid);
    if (errno != 0) return;
    ::setpriority(PRIO_PROCESS, tid, now + kNiceSteps > 19 ? 19 : now + kNiceSteps);
}

} // namespace

void runBelowInterface(const std::function<void()>& work) {
    try {
        std::thread t([&work] {
            lowerThisThread();
            work();
        });
        t.join();
    } catch (const std::system_error&) {
        work();
    }
}

} // namespace kelvo::platform
