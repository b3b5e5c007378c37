// Work below the interface: it runs on a thread of its own at a lower
// priority, which threads it starts inherit, and the caller keeps its own.
#include "platform/files/BackgroundThread.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <thread>

namespace {

int niceOfThisThread() { return ::getpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid))); }

} // namespace

TEST(BackgroundThread, WorkRunsLowerOnItsOwnThreadAndTheCallerKeepsItsPriority) {
    const int before = niceOfThisThread();
    const auto caller = std::this_thread::get_id();
    std::thread::id ranOn;
    int workNice = 0, childNice = 0;
    kelvo::platform::runBelowInterface([&] {
        ranOn = std::this_thread::get_id();
        workNice = niceOfThisThread();
        std::thread child([&] { childNice = niceOfThisThread(); });
        child.join();
    });
    EXPECT_NE(ranOn, caller);
    EXPECT_EQ(niceOfThisThread(), before);
    if (before < 19) EXPECT_GT(workNice, before);
    // The user waits for this work: on a machine busy at normal priority the
    // lowest priority gets next to no time at all.
    if (before == 0) EXPECT_LT(workNice, 19);
    EXPECT_EQ(childNice, workNice);
}
