#include "platform/desktop/ChildProcess.h"
#include "support/FixtureHome.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace kelvo::platform;
using kelvo::testing::FixtureHome;
using Status = ChildResult::Status;

namespace {

ChildResult shell(const std::string& script, std::vector<std::string> extra = {}, ChildOptions options = {}) {
    std::vector<std::string> args{"-c", script, "sh"};
    args.insert(args.end(), extra.begin(), extra.end());
    return runChild("/bin/sh", args, options);
}

TEST(ChildProcess, ArgumentsReachTheToolAsTheyAre) {
    // Nothing is split, expanded or quoted on the way.
    const std::vector<std::string> args{"two words", "$(touch /nonexistent/x)", "", "--", "'q'", "*", "a\\b"};
    ChildResult r = shell("for a in \"$@\"; do printf '[%s]' \"$a\"; done", args);
    EXPECT_TRUE(r.succeeded());
    EXPECT_EQ(r.output, "[two words][$(touch /nonexistent/x)][][--]['q'][*][a\\b]");
}

TEST(ChildProcess, BothStreamsShareOnePipeInTheOrderWritten) {
    ChildResult r = shell("echo out; echo err >&2; echo out again; echo err again >&2; exit 3");
    EXPECT_EQ(r.status, Status::exited);
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_FALSE(r.succeeded());
    EXPECT_TRUE(r.finished());
    EXPECT_EQ(r.output, "out\nerr\nout again\nerr again\n");
}

TEST(ChildProcess, InputIsEmptyAndNoOtherDescriptorIsInherited) {
    // A descriptor of ours opened without O_CLOEXEC must not reach the tool.
    const int leaked = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(leaked, 3);
    ChildResult r = shell("cat; readlink /proc/$$/fd/0; ls /proc/$$/fd");
    ::close(leaked);
    EXPECT_TRUE(r.succeeded());
    EXPECT_EQ(r.output, "/dev/null\n0\n1\n2\n");
}

TEST(ChildProcess, AToolThatCannotStartIsReportedAsSuch) {
    FixtureHome home;
    const std::string notExecutable = home.write("tool", "#!/bin/sh\necho hi\n");
    const std::string folder = home.mkdir("folder");
    for (const std::string& program : {home.path("missing"), notExecutable, folder, std::string("sh")}) {
        ChildResult r = runChild(program, {"x"});
        EXPECT_EQ(r.status, Status::notStarted) << program;
        EXPECT_EQ(r.output, "") << program;
        EXPECT_FALSE(r.succeeded()) << program;
    }
    ::chmod(notExecutable.c_str(), 0755);
    EXPECT_EQ(runChild(notExecutable, {}).output, "hi\n");
}

TEST(ChildProcess, AChildEndedByASignalDidNotFinish) {
    ChildResult r = shell("echo before; kill -TERM $$; echo after");
    EXPECT_EQ(r.status, Status::signalled);
    EXPECT_FALSE(r.finished());
}

// The state letter of a process ("Z" for a zombie), or "" when it is gone.
std::string processState(const std::string& pid) {
    std::ifstream stat("/proc/" + pid + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return "";
    const auto close = line.rfind(')');
    return close == std::string::npos || close + 2 >= line.size() ? "" : line.substr(close + 2, 1);
}

TEST(ChildProcess, TheTimeLimitEndsTheToolAndWhatItStarted) {
    FixtureHome home;
    const std::string pidFile = home.path("grandchild");
    ChildOptions options;
    options.timeLimit = std::chrono::milliseconds(1000);  // room for the shell to note its child's id

    struct Case {
        const char* what;
        std::string script;
    };
    // A tool that hangs; one that has exited but left a child writing to the
    // output (the output never ends); one that closed its output and hangs.
    for (const Case& c : {Case{"hangs", "sleep 30 & echo $! > " + pidFile + "; echo partial; wait"},
                          Case{"left a child", "sleep 30 & echo $! > " + pidFile + "; exit 0"},
                          Case{"closed its output", "exec >/dev/null 2>&1; sleep 30 & echo $! > " + pidFile + "; wait"}}) {
        ::unlink(pidFile.c_str());
        ChildResult r = shell(c.script, {}, options);
        EXPECT_EQ(r.status, Status::timedOut) << c.what;
        EXPECT_EQ(r.output, "") << c.what;  // a run that failed says nothing
        std::string pid = kelvo::testing::readFile(pidFile);
        while (!pid.empty() && pid.back() == '\n') pid.pop_back();
        ASSERT_FALSE(pid.empty()) << c.what;
        // Killed with its group: gone, or a zombie waiting for its new parent.
        std::string state = processState(pid);
        for (int i = 0; i < 200 && state != "" && state != "Z"; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            state = processState(pid);
        }
        EXPECT_TRUE(state == "" || state == "Z") << c.what << ": " << state;
    }
}

// Another thread brings the deadline forward while a tool hangs well within
// its own time limit: the run ends then, and a later run does not start.
TEST(ChildProcess, ADeadlineBroughtForwardEndsTheRunAndStopsTheNext) {
    FixtureHome home;
    ChildDeadline deadline;
    ChildOptions options;
    options.timeLimit = std::chrono::seconds(30);
    options.deadline = &deadline;
    EXPECT_TRUE(shell("exit 0", {}, options).succeeded());  // not brought forward: no effect

    const auto start = std::chrono::steady_clock::now();
    std::thread later([&deadline] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        deadline.bringForwardTo(std::chrono::steady_clock::now() + std::chrono::milliseconds(300));
        deadline.bringForwardTo(std::chrono::steady_clock::now() + std::chrono::seconds(60));  // never later again
    });
    ChildResult r = shell("sleep 30", {}, options);
    later.join();
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(r.status, Status::timedOut);
    EXPECT_LT(took, std::chrono::seconds(3));

    const std::string mark = home.path("started");
    EXPECT_EQ(shell("touch " + mark, {}, options).status, Status::timedOut);
    EXPECT_NE(::access(mark.c_str(), F_OK), 0);
}

TEST(ChildProcess, OutputPastTheLimitIsDrainedAndDropped) {
    ChildOptions options;
    options.outputLimit = 1000;
    ChildResult r = shell("head -c 1000000 /dev/zero | tr '\\0' x; echo; echo done >&2", {}, options);
    EXPECT_TRUE(r.succeeded());  // the tool was never blocked by a full pipe
    EXPECT_EQ(r.output, std::string(1000, 'x'));
}

} // namespace
