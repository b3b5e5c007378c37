/*
 * Alternates between trying the lock and asking its holder until one of them settles whether this
 * start goes on or steps aside.
 */
#include "platform/instance/InstanceClaim.h"

#include "platform/instance/InstanceChannel.h"

#include <algorithm>
#include <thread>

namespace kelvo::platform {

InstanceClaim claimInstance(const std::string& storageFolder, std::chrono::milliseconds patience) {
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + patience;
    InstanceClaim claim;
    for (;;) {
        claim.lock = InstanceLock::take(storageFolder);
        if (claim.lock.state() != InstanceLock::State::busy) return claim;
        const auto left = duration_cast<milliseconds>(deadline - steady_clock::now());
        const AskResult asked = askToShow(storageFolder, std::max(left, milliseconds(0)));
        // Just noServer with time left goes round again. Since left is taken before asking, a
        // patience of 0 still tries the lock once and asks once.
        if (asked == AskResult::shown || left <= milliseconds(0) || asked == AskResult::noAnswer) {
            claim.stepAside = true;
            claim.shown = asked == AskResult::shown;
            return claim;
        }
        std::this_thread::sleep_for(std::min(left, milliseconds(100)));
    }
}

} // namespace kelvo::platform
