/*
 * Checks that one storage folder has one holder at a time and what a second start does about it.
 * InstanceLock::take claims a lock file in the folder and reports held, busy or unavailable;
 * claimInstance builds on it and asks a busy holder through the InstanceChannel socket. Some
 * holders live in this process and some in a forked child, which can be killed to show that the
 * lock ends with its process.
 */
#include "platform/instance/InstanceClaim.h"
#include "platform/instance/InstanceChannel.h"
#include "platform/instance/InstanceLock.h"
#include "support/FixtureHome.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// POSIX leaves this declaration to the program; posix_spawn below needs it to pass the environment
// on.
extern char** environ;

using namespace kelvo::platform;
using kelvo::testing::FixtureHome;
using State = InstanceLock::State;

namespace {

std::string storageOf(const FixtureHome& home) { return home.path(".local/share/Kelvo"); }

// A child process that takes the lock and then waits to be killed.
pid_t holdInChild(const std::string& folder) {
    // The pipe lets the parent wait until the child has tried for the lock, so the lock is settled
    // when the function returns. The caller has to kill the child and collect it.
    int ready[2];
    if (::pipe(ready) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(ready[0]);
        InstanceLock lock = InstanceLock::take(folder);
        const char state = lock.state() == State::held ? 'h' : 'x';
        (void)::write(ready[1], &state, 1);
        // Never returns, so the lock's destructor does not run and only the end of the process can
        // free it.
        for (;;) ::pause();
    }
    ::close(ready[1]);
    // If the child ends early or the fork fails, no writer is left, the read meets the end of the
    // pipe and this stays 0, which fails the check below.
    char state = 0;
    (void)::read(ready[0], &state, 1);
    ::close(ready[0]);
    EXPECT_EQ(state, 'h');
    return pid;
}

} // namespace

TEST(InstanceLock, OneHolderPerStorageFolderMadeWhenMissing) {
    FixtureHome home;
    const std::string folder = storageOf(home);
    InstanceLock first = InstanceLock::take(folder);
    EXPECT_EQ(first.state(), State::held);
    EXPECT_TRUE(std::filesystem::is_regular_file(folder + "/" + instanceLockFile));
    // Another open of the file is another holder, even in this process.
    EXPECT_EQ(InstanceLock::take(folder).state(), State::busy);
    FixtureHome other;  // another home, another storage folder: no conflict
    EXPECT_EQ(InstanceLock::take(storageOf(other)).state(), State::held);
    // Assigning an empty lock gives up the held one while the variable lives on.
    first = InstanceLock();
    EXPECT_EQ(InstanceLock::take(folder).state(), State::held);
}

TEST(InstanceLock, AHolderKilledLeavesNoLock) {
    FixtureHome home;
    const std::string folder = storageOf(home);
    const pid_t holder = holdInChild(folder);
    ASSERT_GT(holder, 0);
    EXPECT_EQ(InstanceLock::take(folder).state(), State::busy);
    ::kill(holder, SIGKILL);
    // The kill only sends the signal. Waiting here makes sure the process has ended before the
    // lock is tried again.
    int status = 0;
    ::waitpid(holder, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    // The file is still there; the lock is not.
    EXPECT_TRUE(std::filesystem::exists(folder + "/" + instanceLockFile));
    EXPECT_EQ(InstanceLock::take(folder).state(), State::held);
}

TEST(InstanceLock, ChildProgramsDoNotInheritIt) {
    FixtureHome home;
    const std::string folder = storageOf(home);
    // On the heap so that reset can give it up while the child still runs.
    auto lock = std::make_unique<InstanceLock>(InstanceLock::take(folder));
    ASSERT_EQ(lock->state(), State::held);
    pid_t child = 0;
    char* argv[] = {const_cast<char*>("sleep"), const_cast<char*>("5"), nullptr};
    // No file actions are given, so the child would keep any descriptor not marked to close on
    // exec, and with it the lock after the reset. Its 5 seconds of sleep outlast the check.
    ASSERT_EQ(::posix_spawn(&child, "/bin/sleep", nullptr, nullptr, argv, environ), 0);
    lock.reset();
    EXPECT_EQ(InstanceLock::take(folder).state(), State::held);  // the sleeping child holds nothing
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
}

TEST(InstanceLock, ALinkOrAFolderAtTheLockIsNotFollowedOrUsed) {
    FixtureHome home;
    const std::string folder = storageOf(home);
    std::filesystem::create_directories(folder);
    // Does not exist, so opening the lock file through the link would create it; the check below
    // shows that this did not happen.
    const std::string target = home.path("elsewhere");
    std::filesystem::create_symlink(target, folder + "/" + instanceLockFile);
    EXPECT_EQ(InstanceLock::take(folder).state(), State::unavailable);
    EXPECT_FALSE(std::filesystem::exists(target));
    std::filesystem::remove(folder + "/" + instanceLockFile);
    std::filesystem::create_directory(folder + "/" + instanceLockFile);
    EXPECT_EQ(InstanceLock::take(folder).state(), State::unavailable);
    EXPECT_EQ(InstanceLock::take("").state(), State::unavailable);
}

// The second start's road: the holder is asked; one that never listens is
// given up on after the patience; one that has ended leaves the lock.
TEST(InstanceClaim, AskTheHolderOrStepAsideOrTakeOver) {
    using namespace std::chrono_literals;
    FixtureHome home;
    const std::string folder = storageOf(home);
    {
        // The holder and the second start share this process, which works because each take opens
        // the file anew.
        InstanceLock held = InstanceLock::take(folder);
        InstanceListener listener = InstanceListener::open(folder);
        ASSERT_TRUE(listener.valid());
        std::thread answer([&] {
            int peer = -1;
            while ((peer = listener.accept()) < 0) std::this_thread::sleep_for(5ms);
            RequestReader reader;
            while (readRequest(peer, reader) == RequestReader::Verdict::incomplete) std::this_thread::sleep_for(5ms);
            answerShown(peer);
            ::close(peer);
        });
        InstanceClaim claim = claimInstance(folder, 3s);
        // The thread uses the listener by reference, so it must end before the block does.
        answer.join();
        EXPECT_TRUE(claim.stepAside);
        EXPECT_TRUE(claim.shown);
        EXPECT_NE(claim.lock.state(), State::held);
    }
    {
        InstanceLock held = InstanceLock::take(folder);  // holds, never listens: still starting
        const auto start = std::chrono::steady_clock::now();
        InstanceClaim claim = claimInstance(folder, 300ms);
        // A little below the patience of 300 ms, to leave room for timing.
        EXPECT_GE(std::chrono::steady_clock::now() - start, 250ms);  // asked again and again meanwhile
        EXPECT_TRUE(claim.stepAside);
        EXPECT_FALSE(claim.shown);
    }
    // This holder has no socket and dies after 200 ms, well within the 5 seconds, so the claim has
    // to try the lock again while it waits and not only at the start.
    const pid_t holder = holdInChild(folder);
    std::thread ends([holder] {
        std::this_thread::sleep_for(200ms);
        ::kill(holder, SIGKILL);
    });
    InstanceClaim claim = claimInstance(folder, 5s);
    ends.join();
    ::waitpid(holder, nullptr, 0);
    EXPECT_FALSE(claim.stepAside);
    EXPECT_EQ(claim.lock.state(), State::held);
}
