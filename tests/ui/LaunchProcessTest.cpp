// Kelvo as processes on a fixture home, offscreen: a second start shows the
// first one's window and ends with status 0; a first start killed leaves
// nothing that stops the next; a quit signal during a clean-up ends the
// process normally, after the clean-up's History record is saved.
#include "core/safety/Persist.h"
#include "platform/desktop/ChildProcess.h"
#include "support/FixtureHome.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using namespace kelvo;
using namespace std::chrono_literals;

namespace {

// A child process whose standard output and error the test reads as it runs.
class Running {
public:
    Running(const std::string& program, const std::vector<std::string>& arguments) {
        int out[2];
        if (::pipe2(out, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_adddup2(&actions, out[1], 2);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        if (::posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        fd_ = out[0];
    }
    ~Running() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (fd_ >= 0) ::close(fd_);
    }

    // Reads until `text` has appeared in the output; false when the time runs out or the output ends.
    bool waitFor(const std::string& text, std::chrono::milliseconds wait) {
        const auto deadline = std::chrono::steady_clock::now() + wait;
        while (output_.find(text) == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd p{fd_, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
            char buffer[4096];
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n <= 0) return false;
            output_.append(buffer, static_cast<std::size_t>(n));
        }
        return true;
    }
    void signal(int signal) const { ::kill(pid_, signal); }
    // The wait status once it has ended; nothing when it is still running after `wait`.
    std::optional<int> ended(std::chrono::milliseconds wait) {
        const auto deadline = std::chrono::steady_clock::now() + wait;
        for (;;) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return status;
            }
            if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
            waitFor("\x01", 20ms);  // keeps the pipe drained meanwhile
        }
    }
    const std::string& output() const { return output_; }

private:
    pid_t pid_ = -1;
    int fd_ = -1;
    std::string output_;
};

class LaunchProcess : public ::testing::Test {
protected:
    void SetUp() override {
        // The running one tells what it serves (a debug category, off unless asked).
        ::setenv("QT_LOGGING_RULES", "kelvo.instance.debug=true;qt.qpa.*=false", 1);
    }
    kelvo::testing::FixtureHome home_;
};

constexpr const char* serving = "serving show requests";

bool endedNormally(const std::optional<int>& status) {
    return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

} // namespace

TEST_F(LaunchProcess, ASecondStartShowsTheFirstAndEnds) {
    Running first(KELVO_PROGRAM, {});
    ASSERT_TRUE(first.waitFor(serving, 60s)) << first.output();

    platform::ChildOptions options;
    options.timeLimit = 20s;
    const platform::ChildResult second = platform::runChild(KELVO_PROGRAM, {}, options);
    EXPECT_TRUE(second.succeeded()) << second.output;
    EXPECT_EQ(second.output.find(serving), std::string::npos) << second.output;
    EXPECT_TRUE(first.waitFor("show request from a second start", 5s)) << first.output();

    first.signal(SIGTERM);
    EXPECT_TRUE(endedNormally(first.ended(30s))) << first.output();
}

TEST_F(LaunchProcess, AStartKilledLeavesNothingThatStopsTheNext) {
    {
        Running first(KELVO_PROGRAM, {});
        ASSERT_TRUE(first.waitFor(serving, 60s)) << first.output();
        first.signal(SIGKILL);
        const std::optional<int> status = first.ended(10s);
        ASSERT_TRUE(status && WIFSIGNALED(*status));
    }
    Running next(KELVO_PROGRAM, {});
    EXPECT_TRUE(next.waitFor(serving, 60s)) << next.output();
    next.signal(SIGINT);
    EXPECT_TRUE(endedNormally(next.ended(30s))) << next.output();
}

TEST_F(LaunchProcess, AQuitSignalDuringACleanUpWaitsForItsHistoryRecord) {
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        kelvo::testing::FixtureHome home;
        std::vector<std::string> files;
        for (int i = 0; i < 30; ++i) files.push_back(home.write(".cache/probe/f" + std::to_string(i), "x"));
        Running probe(QUIT_PROBE, files);
        ASSERT_TRUE(probe.waitFor("moving", 60s)) << probe.output();
        probe.signal(signal);
        EXPECT_TRUE(endedNormally(probe.ended(60s))) << probe.output();

        const std::vector<CleanRecord> history = Persist::loadHistory(Persist::historyFile);
        ASSERT_EQ(history.size(), 1u);
        EXPECT_EQ(history[0].items.size(), files.size());
        for (const std::string& f : files) EXPECT_FALSE(std::filesystem::exists(f)) << f;
    }
}
