#include "platform/BackgroundThread.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <thread>

namespace kelvo::platform {
namespace {

// As far below as nice goes: the interface then wins a core at once, even
// with a thread of the walk on every core; on a machine with nothing else to
// do the work still has every core. (Ten steps left the main thread waiting up
// to 18 ms on a busy machine; this, no longer than the machine itself costs it.)
constexpr int kNiceSteps = 19;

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
