/*
 * Checks the socket through which a second start asks the running Kelvo to show itself.
 * InstanceListener::open makes the socket at instance/socket in a storage folder, askToShow
 * connects to it and waits for an answer, and RequestReader judges the bytes that arrive. Both
 * ends mostly run in one process, so askServed puts serveOne on a second thread while the asking
 * blocks its own. The listener's accept returns -1 at once when nobody waits, so the tests poll it
 * with short sleeps. The last test needs root and forks a child to be another user.
 */
#include "platform/instance/InstanceChannel.h"
#include "support/FixtureHome.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <future>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace kelvo::platform;
using namespace std::chrono_literals;
using kelvo::testing::FixtureHome;
using Verdict = RequestReader::Verdict;

namespace {

std::string storageOf(const FixtureHome& home) { return home.path(".local/share/Kelvo"); }

// Serves one peer as the running Kelvo does; the verdict it reached.
Verdict serveOne(const InstanceListener& listener, std::chrono::milliseconds wait = 3s) {
    // One deadline covers both waiting for a peer and reading from it, so a peer that connects
    // late has less time to finish its request.
    const auto deadline = std::chrono::steady_clock::now() + wait;
    int peer = -1;
    while ((peer = listener.accept()) < 0) {
        // Nobody came: the same verdict as for a request that never got whole.
        if (std::chrono::steady_clock::now() > deadline) return Verdict::incomplete;
        std::this_thread::sleep_for(5ms);
    }
    RequestReader reader;
    Verdict verdict;
    // The reader lives outside the loop because it keeps what has arrived so far, so a request may
    // come in pieces.
    while ((verdict = readRequest(peer, reader)) == Verdict::incomplete && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    // Only a whole request is answered; any other peer finds the connection closed without a byte.
    if (verdict == Verdict::show) answerShown(peer);
    ::close(peer);
    return verdict;
}

AskResult askServed(const InstanceListener& listener, const std::string& folder, Verdict& served) {
    auto server = std::async(std::launch::async, [&] { return serveOne(listener); });
    const AskResult asked = askToShow(folder, 3s);
    // Waits for the thread to end, so the listener it holds by reference outlives it. If the ask
    // found no server, this still takes until serveOne's 3 seconds are over.
    served = server.get();
    return asked;
}

mode_t modeOf(const std::string& path) {
    // Zeroed, so a path that cannot be looked up gives mode 0, which fails the comparison with
    // 0700. A link is reported as itself and not followed.
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st.st_mode;
}

} // namespace

TEST(RequestReader, OnlyTheWholeFixedRequestShows) {
    const std::string request(showRequest);
    // The verdict is the one after the last piece. The first five bytes of the request, or none,
    // leave it incomplete; text that leaves the request's wording or runs even one byte past its
    // end is refused, and 4096 bytes without a line end are not waited on.
    const struct {
        std::vector<std::string> pieces;
        Verdict verdict;
    } cases[] = {
        {{request}, Verdict::show},
        {{request.substr(0, 5), request.substr(5)}, Verdict::show},
        {{request.substr(0, 5)}, Verdict::incomplete},
        {{""}, Verdict::incomplete},
        {{request + "x"}, Verdict::refused},
        {{request.substr(0, 5) + "/etc/passwd"}, Verdict::refused},
        {{"open /tmp\n"}, Verdict::refused},
        {{std::string(4096, 'k')}, Verdict::refused},
    };
    for (const auto& c : cases) {
        RequestReader reader;
        Verdict v = Verdict::incomplete;
        for (const std::string& piece : c.pieces) v = reader.add(piece);
        EXPECT_EQ(v, c.verdict) << c.pieces.front();
    }
}

TEST(InstanceChannel, TheRunningOneAnswersTheShowRequest) {
    FixtureHome home;
    const std::string folder = storageOf(home);
    EXPECT_EQ(askToShow(folder, 200ms), AskResult::noServer);  // nobody listens yet
    InstanceListener listener = InstanceListener::open(folder);
    ASSERT_TRUE(listener.valid());
    // Only the owner may enter the folder, which keeps other users from reaching the socket
    // inside.
    EXPECT_EQ(modeOf(folder + "/instance") & 0777, 0700u);
    EXPECT_EQ(listener.accept(), -1);  // nobody waits
    Verdict served{};
    EXPECT_EQ(askServed(listener, folder, served), AskResult::shown);
    EXPECT_EQ(served, Verdict::show);
    // A listener that takes the request but never answers.
    auto silent = std::async(std::launch::async, [&] {
        // The peer is held open for 400 ms, twice the 200 ms the asker waits, so the asker runs
        // out of patience before the connection closes.
        int peer = -1;
        while ((peer = listener.accept()) < 0) std::this_thread::sleep_for(5ms);
        std::this_thread::sleep_for(400ms);
        ::close(peer);
    });
    EXPECT_EQ(askToShow(folder, 200ms), AskResult::noAnswer);
    // The thread uses the listener by reference, so it has to be done before the listener is
    // replaced below.
    silent.get();
    // Gone: its socket goes with it.
    listener = InstanceListener();
    EXPECT_FALSE(std::filesystem::exists(folder + "/instance/socket"));
    EXPECT_EQ(askToShow(folder, 200ms), AskResult::noServer);
}

TEST(InstanceChannel, ASocketLeftByAKilledHolderIsReplacedAndNothingElseIs) {
    FixtureHome home;
    const std::string folder = storageOf(home);
    std::filesystem::create_directories(folder + "/instance");
    // A bound socket whose process is gone: the file stays, nobody listens.
    {
        // Bound but never put to listening. Closing the descriptor does not remove the file, so a
        // later connect finds the path and is turned down.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        const std::string path = folder + "/instance/socket";
        // The zeroed address supplies the ending null. The path has to fit sun_path, which is 108
        // bytes on Linux.
        std::memcpy(a.sun_path, path.c_str(), path.size());
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        ::close(fd);
    }
    EXPECT_EQ(askToShow(folder, 200ms), AskResult::noServer);
    {
        // The inner block ends the listener, and its socket file with it, before an ordinary file
        // is written at the same path.
        InstanceListener listener = InstanceListener::open(folder);
        ASSERT_TRUE(listener.valid());
        Verdict served{};
        EXPECT_EQ(askServed(listener, folder, served), AskResult::shown);
    }
    // A file of the user's at that place is left alone.
    kelvo::testing::writeFile(folder + "/instance/socket", "keep");
    EXPECT_FALSE(InstanceListener::open(folder).valid());
    EXPECT_EQ(kelvo::testing::readFile(folder + "/instance/socket"), "keep");
}

TEST(InstanceChannel, AFolderOpenToOthersIsClosedAndALongPathStillServes) {
    FixtureHome home;
    // Far longer than a socket address can hold.
    const std::string folder = home.mkdir(std::string(60, 'a') + "/" + std::string(60, 'b')) + "/Kelvo";
    // The two names of 60 letters already make 121 characters with the slash between them. The
    // folder exists beforehand with mode 0777, so open has to narrow it and not merely create it
    // with the right mode.
    std::filesystem::create_directories(folder + "/instance");
    ::chmod((folder + "/instance").c_str(), 0777);
    InstanceListener listener = InstanceListener::open(folder);
    ASSERT_TRUE(listener.valid());
    EXPECT_EQ(modeOf(folder + "/instance") & 0777, 0700u);
    Verdict served{};
    EXPECT_EQ(askServed(listener, folder, served), AskResult::shown);
    EXPECT_EQ(served, Verdict::show);
}

// Run as root: another user that reaches the socket (rights opened on
// purpose here) is hung up on unheard, and a folder of another user is not used.
TEST(InstanceChannel, AnotherUserIsNotServed) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    FixtureHome home;
    const std::string folder = storageOf(home);
    // Opened before the rights are widened, because open itself sets the folder back to 0700.
    InstanceListener listener = InstanceListener::open(folder);
    ASSERT_TRUE(listener.valid());
    const std::string path = folder + "/instance/socket";
    ::chmod(home.root().c_str(), 0755);
    ::chmod((folder + "/instance").c_str(), 0711);
    ::chmod(path.c_str(), 0777);
    // The child leaves by _exit alone, so neither the fixture's clean-up nor the test runner's
    // goes on in it. Its status tells what happened: 0 answered, 1 not answered, 3 the user could
    // not be changed, 4 no connection.
    const pid_t child = ::fork();
    if (child == 0) {
        // The group goes first: once the user is no longer root, the group cannot be changed.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        std::memcpy(a.sun_path, path.c_str(), path.size());
        if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) ::_exit(4);
        (void)::send(fd, showRequest.data(), showRequest.size(), MSG_NOSIGNAL);
        char buffer[64];
        ::_exit(::recv(fd, buffer, sizeof buffer, 0) > 0 ? 0 : 1);  // 1: hung up on, unanswered
    }
    int accepted = -1;
    const auto deadline = std::chrono::steady_clock::now() + 2s;
    int status = 0;
    pid_t reaped = 0;
    // Accept has to be called for the listener to meet the peer and hang up on it. The loop ends
    // when the child is gone, a peer is let through or 2 seconds are over.
    while ((reaped = ::waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline) {
        if ((accepted = listener.accept()) >= 0) break;
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_EQ(accepted, -1);
    if (accepted >= 0) ::close(accepted);
    // Skipped when the loop has already collected the child, as a second wait would find nothing
    // and could hide the status.
    if (reaped != child) ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);

    listener = InstanceListener();
    ::chown((folder + "/instance").c_str(), 65534, 65534);
    EXPECT_FALSE(InstanceListener::open(folder).valid());
    EXPECT_EQ(askToShow(folder, 100ms), AskResult::noServer);
}
