#include "platform/instance/QuitSignals.h"

#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

using namespace kelvo::platform;

// Each quit signal lands in the pipe and the process goes on; once drained, the pipe is empty.
TEST(QuitSignals, EachQuitSignalIsABytePastTheHandler) {
    const int fd = catchQuitSignals();
    ASSERT_GE(fd, 0);
    EXPECT_EQ(catchQuitSignals(), fd);  // once per process
    EXPECT_FALSE(drainQuitSignals(fd));
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
        ASSERT_EQ(::raise(signal), 0);
        EXPECT_TRUE(drainQuitSignals(fd)) << signal;
        EXPECT_FALSE(drainQuitSignals(fd)) << signal;
    }
    for (int i = 0; i < 100000; ++i) ::raise(SIGTERM);  // far more than the pipe holds: never blocks
    EXPECT_TRUE(drainQuitSignals(fd));
}
