/*
 * Checks how FS measures files and folders and describes them as entries. Expected sizes are
 * mostly read back from the disk with allocatedBytes(), because the space a file takes depends on
 * the file system's blocks. One tree of awkward cases covers links, hard links, FIFOs and sparse
 * files, and a child process without root rights covers folders that cannot be read. The last
 * tests check dates, including that measuring a file leaves its access time alone.
 */
#include "core/scanner/FS.h"
#include "support/FixtureHome.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>


using namespace kelvo;
using kelvo::testing::FixtureHome;
using kelvo::testing::allocatedBytes;

TEST(FS, FileSizeFallsBackFromTotalToAllocated) {
    // The outer optional is empty when there are no values for the file at all. Within the values
    // the first number is the total and the second the allocated size, used only when the total is
    // absent. A total of 0 is present, so {0, 4096} gives 0.
    struct Case { std::optional<FS::SizeValues> values; std::int64_t expected; };
    for (const Case& c : {
             Case{std::nullopt, 0},
             Case{FS::SizeValues{8192, 4096, true, false}, 8192},
             Case{FS::SizeValues{std::nullopt, 4096, true, false}, 4096},
             Case{FS::SizeValues{std::nullopt, std::nullopt, true, false}, 0},
             Case{FS::SizeValues{0, 4096, true, false}, 0},  // a reported 0 is taken
         }) {
        EXPECT_EQ(FS::fileSize(c.values), c.expected);
    }
}

TEST(FS, AllocatedSizeOfOneTree) {
    FixtureHome fx;
    fx.mkdir("empty");
    fx.allocate("hidden/.h", 70'000);
    fx.allocate("big", 3'000'000);
    fx.allocate("app/Contents/MacOS/bin", 40'000);
    fx.allocate("app/Contents/Resources/en.lproj/x", 10'000);
    fx.mkdir("links");
    ASSERT_EQ(::symlink(fx.path("big").c_str(), fx.path("links/tobig").c_str()), 0);
    ASSERT_EQ(::symlink(fx.path("app").c_str(), fx.path("applink").c_str()), 0);
    ASSERT_EQ(::symlink(fx.path("nowhere").c_str(), fx.path("dangling").c_str()), 0);
    ASSERT_EQ(::mkfifo(fx.path("links/fifo").c_str(), 0600), 0);
    // Two names of one file in two folders: counted once.
    fx.allocate("hl/one/f", 500'000);
    fx.mkdir("hl/two");
    // The two names lie in different folders, so counting the file once needs a memory that spans
    // the whole walk and not just one folder.
    ASSERT_EQ(::link(fx.path("hl/one/f").c_str(), fx.path("hl/two/f").c_str()), 0);
    {
        fx.mkdir("sparse");
        int fd = ::open(fx.path("sparse/s").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        // Measuring by length would give 1,073,741,824 bytes here, while counting blocks gives 0.
        ASSERT_EQ(::ftruncate(fd, 1LL << 30), 0);  // 1 GiB long, nothing written
        ::close(fd);
    }
    const std::int64_t bin = allocatedBytes(fx.path("app/Contents/MacOS/bin"));
    const std::int64_t x = allocatedBytes(fx.path("app/Contents/Resources/en.lproj/x"));

    struct Case { const char* rel; std::int64_t expected; };
    // The blocks of the folders themselves are not counted: "empty" must give 0, and "app" exactly
    // the sum of its two files although they lie several folders deep.
    for (const Case& c : {
             Case{"missing", 0},
             Case{"empty", 0},
             Case{"hidden", allocatedBytes(fx.path("hidden/.h"))},
             Case{"big", allocatedBytes(fx.path("big"))},
             Case{"links/tobig", 0},  // a link is never followed, whatever it names
             Case{"links", 0},
             Case{"applink", 0},
             Case{"dangling", 0},
             Case{"app", bin + x},  // a bundle's contents count like any folder's
             Case{"hl", allocatedBytes(fx.path("hl/one/f"))},
             Case{"sparse", 0},
         }) {
        EXPECT_EQ(FS::allocatedSize(fx.path(c.rel)), c.expected) << c.rel;
    }
    // Makes sure the fixture really reserved the space, since comparing two measured values would
    // also pass if both were 0.
    EXPECT_GE(allocatedBytes(fx.path("big")), 3'000'000);
    EXPECT_EQ(FS::allocatedSize(""), 0);
}

TEST(FS, UnreadableSubFolderIsLeftOut) {
    // Root reads every folder, so the measuring runs in a child as "nobody".
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to drop to another user";
    FixtureHome fx;
    fx.allocate("t/ok/f", 100'000);
    fx.allocate("t/locked/f", 100'000);
    fx.allocate("t/z/f", 100'000);
    // The other user must be able to pass through every folder from the fixture's root down, or
    // the measuring would fail before it reaches the locked one.
    for (const std::string& p : {fx.root(), fx.root() + "/home", fx.home(), fx.path("t"), fx.path("t/ok"),
                                 fx.path("t/z")})
        ASSERT_EQ(::chmod(p.c_str(), 0755), 0);
    ASSERT_EQ(::chmod(fx.path("t/locked").c_str(), 0), 0);
    const std::int64_t one = allocatedBytes(fx.path("t/ok/f"));

    // The child has its own copy of memory, so the measured value has to come back through a pipe.
    int pipeFd[2];
    ASSERT_EQ(::pipe(pipeFd), 0);
    pid_t pid = ::fork();
    // The child leaves through _exit, so it runs neither the fixture's destructor nor the
    // remaining tests.
    if (pid == 0) {
        ::close(pipeFd[0]);
        std::int64_t measured = -1;
        // The group must be changed first: once the process has given up being root, it may no
        // longer change it. If either call fails, the value stays -1 and the parent skips the
        // test.
        if (::setgid(65534) == 0 && ::setuid(65534) == 0) measured = FS::allocatedSize(fx.path("t"));
        (void)::write(pipeFd[1], &measured, sizeof measured);
        ::_exit(0);
    }
    ::close(pipeFd[1]);
    std::int64_t measured = -2;
    ASSERT_EQ(::read(pipeFd[0], &measured, sizeof measured), static_cast<ssize_t>(sizeof measured));
    ::close(pipeFd[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (measured == -1) GTEST_SKIP() << "cannot drop to nobody here";
    // The readable folders ok and z hold one file each, so 2 * one means that the locked folder
    // added nothing and did not end the walk.
    EXPECT_EQ(measured, 2 * one);
}

TEST(FS, EntryCarriesSizeDateAndNote) {
    FixtureHome fx;
    fx.allocate("d/f", 200'000);
    fx.setTimes("d/f", 1'600'000'000, 1'650'000'000);
    // An absent note and an empty one are different values, and neither may turn into the other.
    for (const std::optional<std::string>& note : {std::optional<std::string>{}, std::optional<std::string>{""},
                                                   std::optional<std::string>{"Kept by the system"}}) {
        FileEntry e = FS::entry(fx.path("d/f"), note);
        EXPECT_EQ(e.path, fx.path("d/f"));
        EXPECT_EQ(e.size, allocatedBytes(fx.path("d/f")));
        EXPECT_EQ(e.modified, Date(std::chrono::seconds(1'600'000'000)));
        // The fixture did set an access time, yet an entry leaves this field empty; the date comes
        // from FS::lastOpened() instead.
        EXPECT_EQ(e.lastOpened, std::nullopt);
        EXPECT_EQ(e.rating, std::nullopt);
        EXPECT_EQ(e.note, note);
    }
    EXPECT_EQ(FS::entry(fx.path("d")).size, allocatedBytes(fx.path("d/f")));
    // A missing file still gives an entry with its note, with size 0 and no date, so callers need
    // not check for existence first.
    FileEntry missing = FS::entry(fx.path("missing"), "n");
    EXPECT_EQ(missing.size, 0);
    EXPECT_EQ(missing.modified, std::nullopt);
    EXPECT_EQ(missing.note, "n");
}

TEST(FS, LastOpenedIsTheAccessTime) {
    FixtureHome fx;
    fx.write("f", "x");
    // The access time is set earlier than the modification time. Under Linux's usual relatime rule
    // a read updates such an access time, so an accidental read of the file would show in the
    // check below.
    fx.setTimes("f", 1'600'000'000, 1'500'000'000);
    EXPECT_EQ(FS::lastOpened(fx.path("f")), Date(std::chrono::seconds(1'500'000'000)));
    // Measuring and making an entry do not count as opening it.
    FS::allocatedSize(fx.path("f"));
    FS::entry(fx.path("f"));
    EXPECT_EQ(FS::lastOpened(fx.path("f")), Date(std::chrono::seconds(1'500'000'000)));
    EXPECT_EQ(FS::lastOpened(fx.path("missing")), std::nullopt);
}

TEST(FS, DatesFarOutsideWhatADateHoldsAreClamped) {
    FixtureHome fx;
    fx.write("future", "x");
    fx.setTimes("future", 13'000'000'000, 13'000'000'000);  // the year 2381
    struct stat st {};
    ::stat(fx.path("future").c_str(), &st);
    if (st.st_mtime != 13'000'000'000) GTEST_SKIP() << "this file system cannot hold the date";
    auto e = FS::entry(fx.path("future"));
    ASSERT_TRUE(e.modified);
    // The bound is loose on purpose, as the exact limit depends on the Date type. In a signed
    // 64-bit count of nanoseconds, for example, 13,000,000,000 seconds would wrap to a negative
    // number, while the largest value is about 9,223,372,036 seconds and passes.
    EXPECT_GT(*e.modified, Date(std::chrono::seconds(8'000'000'000)));
}
