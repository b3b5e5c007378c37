#pragma once
// Running blocking work on a thread of its own that yields to the interface:
// its scheduling priority is lowered some steps (a higher nice value, not the
// lowest: the user is waiting for it) before the work starts, and every
// thread the work starts inherits it, so a walk on many cores never keeps the
// main thread from its events. The lowering ends with the thread; the
// caller's own priority never changes.
#include <functional>

namespace kelvo::platform {

// Runs `work` on a new thread below the caller's priority and waits for it.
// When no thread can be had, runs it on the calling thread as it is. `work`
// must not throw.
void runBelowInterface(const std::function<void()>& work);

} // namespace kelvo::platform
