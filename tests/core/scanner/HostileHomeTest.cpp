// A home folder built to break a careless scanner: a very deep chain of
// folders, one huge folder, names that are not text, FIFOs, sockets, link
// loops and places that cannot be read. The whole scan must end, find what it
// should, and never open a FIFO.
#include "core/scanner/ScanEngine.h"
#include "support/FixtureHome.h"
#include "ScanTestUtil.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <thread>

using namespace kelvo;
using namespace kelvo::testing;
using platform::ProfileKind;

namespace {

constexpr int kDepth = 10'000;
constexpr int kWide = 100'000;
constexpr std::int64_t kFile = 1'003'520;

void allocateAt(int dirFd, const char* name, std::int64_t bytes) {
    int fd = ::openat(dirFd, name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::posix_fallocate(fd, 0, bytes), 0);
    ::close(fd);
}

// A chain of `depth` folders named "d" below `base`, with a file candidate at
// the bottom; far past PATH_MAX, so it is built (and removed) relative to
// open folders.
void deepChain(const std::string& base, int depth) {
    std::filesystem::create_directories(base);
    int fd = ::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    for (int i = 0; i < depth; ++i) {
        ASSERT_EQ(::mkdirat(fd, "d", 0755), 0) << i;
        int next = ::openat(fd, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(fd);
        ASSERT_GE(next, 0);
        fd = next;
    }
    allocateAt(fd, "bottom.bin", kFile);
    ::close(fd);
}

// Removes the chain one level at a time: the child of the top folder is moved
// up beside it, so no path ever gets long.
void removeDeepChain(const std::string& base) {
    int baseFd = ::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (baseFd < 0) return;
    for (;;) {
        int top = ::openat(baseFd, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (top < 0) break;
        ::unlinkat(top, "bottom.bin", 0);
        bool more = ::renameat(top, "d", baseFd, "next") == 0;
        ::close(top);
        ::unlinkat(baseFd, "d", AT_REMOVEDIR);
        if (!more || ::renameat(baseFd, "next", baseFd, "d") != 0) break;
    }
    ::close(baseFd);
}

void socketAt(const std::string& path) {
    int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(s, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof(addr.sun_path));
    path.copy(addr.sun_path, path.size());
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0) << path;
    ::close(s);
}

struct Hostile {
    std::vector<std::string> fifos;
    std::vector<std::string> expectedFiles;  // file candidates that must be found
};

Hostile build(const FixtureHome& fx, ProfileKind kind) {
    Hostile h;
    deepChain(fx.path("Documents/deep"), kDepth);

    fx.mkdir("Documents/wide");
    int wide = ::open(fx.path("Documents/wide").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int i = 0; i < kWide; ++i) {
        int fd = ::openat(wide, ("f" + std::to_string(i)).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd >= 0) ::close(fd);
    }
    allocateAt(wide, "z-the-one-big-file", kFile);
    ::close(wide);

    for (std::string name : {std::string("Documents/line\nbreak.bin"), std::string("Documents/\xff\xfe not text.bin"),
                             std::string("Music/tab\there\r.flac")}) {
        fx.allocate(name, kFile);
        h.expectedFiles.push_back(fx.path(name));
    }
    fx.allocate("Pictures/\x80\x81.jpg", 20'480);

    // FIFOs wherever a step reads: the walk, the caches, Downloads, a
    // package-cache row, a Trash entry, an application's Info.plist.
    const std::string caches = kind == ProfileKind::mac ? "Library/Caches" : ".cache";
    const std::string trash = kind == ProfileKind::mac ? ".Trash" : ".local/share/Trash/files";
    for (std::string rel : {std::string("Documents/fifo"), std::string("top-level-fifo"), caches + "/fifo",
                            std::string("Downloads/fifo"), std::string(".npm/_cacache"), trash + "/fifo",
                            std::string("Applications/Fifo.app/Contents/Info.plist"),
                            std::string("Applications/Fifo.app/Contents/Resources/es.lproj/fifo")}) {
        std::string p = fx.path(rel);
        std::filesystem::create_directories(std::filesystem::path(p).parent_path());
        EXPECT_EQ(::mkfifo(p.c_str(), 0644), 0) << rel;
        h.fifos.push_back(p);
    }
    socketAt(fx.path("Documents/sock"));
    socketAt(fx.path("Downloads/sock"));

    // Link loops and links out of the home folder.
    ::symlink(".", fx.path("Documents/loop").c_str());
    ::symlink("b", fx.path("Documents/a").c_str());
    ::symlink("a", fx.path("Documents/b").c_str());
    ::symlink("/", fx.path("Documents/root").c_str());
    ::symlink(fx.path("Downloads").c_str(), fx.path("Downloads/self").c_str());
    ::symlink("missing", fx.path(caches + "/dangling").c_str());

    // Places that cannot be read: files where folders should be.
    fx.write(".gradle/caches", "not a folder");
    fx.write("Library/Logs", "not a folder");
    fx.allocate("Desktop/ok.bin", kFile);
    h.expectedFiles.push_back(fx.path("Desktop/ok.bin"));
    h.expectedFiles.push_back(fx.path("Documents/wide/z-the-one-big-file"));
    return h;
}

long peakKiB() {
    rusage ru{};
    ::getrusage(RUSAGE_SELF, &ru);
    return ru.ru_maxrss;
}

class HostileHome : public ::testing::TestWithParam<ProfileKind> {};

TEST_P(HostileHome, IsScannedToTheEndWithoutOpeningAFifo) {
    FixtureHome fx(GetParam());
    Hostile h = build(fx, GetParam());
    std::string bottom = fx.path("Documents/deep");
    for (int i = 0; i < kDepth; ++i) bottom += "/d";
    bottom += "/bottom.bin";

    ScanEngine engine(ScanOptions{});
    std::promise<std::vector<Finding>> done;
    auto result = done.get_future();
    std::thread scan([&] { done.set_value(engine.run()); });
    bool finished = result.wait_for(std::chrono::seconds(240)) == std::future_status::ready;
    if (!finished) {
        // Someone is blocked opening a FIFO: let it go so the test can end.
        for (const auto& f : h.fifos) {
            int fd = ::open(f.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) ::close(fd);
        }
    }
    scan.join();
    ASSERT_TRUE(finished) << "the scan hung";
    auto found = result.get();

    auto steps = engine.progress().view();
    for (const auto& [name, state] : steps.steps) EXPECT_EQ(state, ScanProgress::StepState::done) << name;
    // Every item below the top level was counted: the chain, the wide folder and the rest.
    EXPECT_GT(steps.files, kDepth + kWide);
    auto large = itemsOf(found, FindingKind::largeFiles);
    EXPECT_TRUE(large.empty());  // nothing reaches the default threshold

    ScanEngine walker(ScanOptions{});
    auto walked = walker.walk();
    auto files = pathsOf(walked.files);
    for (const auto& expected : h.expectedFiles)
        EXPECT_NE(std::find(files.begin(), files.end(), expected), files.end()) << expected;
    EXPECT_NE(std::find(files.begin(), files.end(), bottom), files.end()) << "the bottom of the deep chain";
    EXPECT_EQ(pathsOf(walked.images), (std::vector<std::string>{fx.path("Pictures/\x80\x81.jpg")}));

#if !defined(__SANITIZE_ADDRESS__)
    EXPECT_LT(peakKiB(), 256 * 1024) << "peak memory in KiB";
#endif
    removeDeepChain(fx.path("Documents/deep"));
}

INSTANTIATE_TEST_SUITE_P(BothProfiles, HostileHome, ::testing::Values(ProfileKind::linux, ProfileKind::mac));

} // namespace
