#include "platform/files/FileHash.h"

#include "support/FixtureHome.h"

#include <openssl/sha.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

using namespace kelvo;
using namespace kelvo::platform;
using kelvo::testing::FixtureHome;

namespace {

std::string pattern(std::size_t n, std::uint32_t seed) { return kelvo::testing::pseudoRandomBytes(n, seed); }

Sha256 sha(const std::string& bytes) {
    Sha256 d{};
    SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), d.data());
    return d;
}

// Pages of a file now in the page cache; -1 when residency cannot be read.
long residentPages(const std::string& path, long* total = nullptr) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    ::fstat(fd, &st);
    long page = ::sysconf(_SC_PAGESIZE);
    long pages = (st.st_size + page - 1) / page;
    if (total) *total = pages;
    void* m = ::mmap(nullptr, st.st_size, PROT_READ, MAP_SHARED, fd, 0);
    ::close(fd);
    if (m == MAP_FAILED) return -1;
    std::vector<unsigned char> v(pages);
    long n = -1;
    if (::mincore(m, st.st_size, v.data()) == 0) {
        n = 0;
        for (unsigned char b : v) n += b & 1;
    }
    ::munmap(m, st.st_size);
    return n;
}

// Writes the file out and drops it from the page cache; false when the cache
// keeps it anyway (a memory-backed temporary folder).
bool evict(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
    return residentPages(path) == 0;
}

void readRange(const std::string& path, off_t offset, std::size_t n) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    std::string buf(n, '\0');
    ASSERT_EQ(::pread(fd, buf.data(), n, offset), static_cast<ssize_t>(n));
    ::close(fd);
}

} // namespace

TEST(FileHash, PartialHashCoversHeadAndTailByLength) {
    FixtureHome home;
    struct Case { std::size_t length; bool tail; };
    for (Case c : {Case{0, false}, Case{1, false}, Case{50000, false}, Case{65536, false}, Case{131072, false},
                   Case{131073, true}, Case{300000, true}}) {
        std::string content = pattern(c.length, static_cast<std::uint32_t>(c.length));
        std::string path = home.write("f" + std::to_string(c.length), content);
        std::string expected = content.substr(0, 65536);
        if (c.tail) expected += content.substr(c.length - 65536);
        PartialHash h = partialHash(path);
        ASSERT_EQ(h.status, HashStatus::ok) << c.length;
        EXPECT_EQ(h.digest, sha(expected)) << c.length;
        EXPECT_EQ(h.length, static_cast<std::int64_t>(c.length));
    }
}

TEST(FileHash, PartialHashIgnoresTheMiddle) {
    FixtureHome home;
    std::string a = pattern(400000, 7), b = a;
    b[200000] ^= 1;
    PartialHash ha = partialHash(home.write("a", a)), hb = partialHash(home.write("b", b));
    EXPECT_EQ(ha.digest, hb.digest);
    EXPECT_NE(fullHash(home.path("a")).digest, fullHash(home.path("b")).digest);
}

TEST(FileHash, FullHashIsTheWholeContentAcrossChunkEdges) {
    FixtureHome home;
    for (std::size_t n : {std::size_t{0}, std::size_t{1}, hashChunk - 1, hashChunk, hashChunk + 1, 3 * hashChunk + 12345}) {
        std::string content = pattern(n, static_cast<std::uint32_t>(n) + 1);
        FullHash h = fullHash(home.write("f" + std::to_string(n), content));
        ASSERT_EQ(h.status, HashStatus::ok) << n;
        EXPECT_EQ(h.digest, sha(content)) << n;
    }
}

TEST(FileHash, ReadsOnlyRegularFilesAndNeverFollowsLinks) {
    FixtureHome home;
    std::string target = home.write("target", "content");
    std::string link = home.path("link");
    std::filesystem::create_symlink(target, link);
    std::string fifo = home.path("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string withNul = target + std::string(1, '\0') + "x";

    struct Case { std::string path; HashStatus status; };
    for (const Case& c : {Case{home.path("missing"), HashStatus::cannotOpen}, Case{link, HashStatus::cannotOpen},
                          Case{withNul, HashStatus::cannotOpen}, Case{home.mkdir("dir"), HashStatus::notRegular},
                          Case{fifo, HashStatus::notRegular}}) {
        // A FIFO without a writer must not block either call.
        EXPECT_EQ(partialHash(c.path).status, c.status) << c.path;
        EXPECT_EQ(fullHash(c.path).status, c.status) << c.path;
    }
    EXPECT_EQ(partialHash(target).status, HashStatus::ok);
}

TEST(FileHash, ReadErrorsAndLengthMismatchesGiveNoDigest) {
    // Files of the kernel stand in for what a fixture cannot make as root: a
    // read that fails (memory at address 0 of this process) and content that
    // differs from the length the file reports.
    struct Case { const char* path; HashStatus status; };
    for (Case c : {Case{"/proc/self/mem", HashStatus::readFailed},
                   Case{"/proc/self/status", HashStatus::endedShort},                     // length 0, content more
                   Case{"/sys/kernel/mm/transparent_hugepage/enabled", HashStatus::endedShort}}) {  // 4096, less
        if (::access(c.path, R_OK) != 0) continue;
        EXPECT_EQ(fullHash(c.path).status, c.status) << c.path;
    }
    if (::access("/sys/kernel/mm/transparent_hugepage/enabled", R_OK) == 0) {
        EXPECT_EQ(partialHash("/sys/kernel/mm/transparent_hugepage/enabled").status, HashStatus::endedShort);
    }
}

TEST(FileHash, CancelIsAskedBeforeEveryChunkAndStopsAtOnce) {
    FixtureHome home;
    std::string path = home.write("big", pattern(5 * hashChunk, 3));
    for (int stopAt : {1, 2, 4}) {
        int asked = 0;
        FullHash h = fullHash(path, [&] { return ++asked == stopAt; });
        EXPECT_EQ(h.status, HashStatus::cancelled) << stopAt;
        EXPECT_EQ(asked, stopAt);
    }
    int asked = 0;
    EXPECT_EQ(fullHash(path, [&] { return ++asked > 1000; }).status, HashStatus::ok);
    EXPECT_GE(asked, 5);
}

TEST(FileHash, HardLinksShareAnIdentityCopiesDoNot) {
    FixtureHome home;
    std::string a = home.write("a", "same");
    std::string copy = home.write("copy", "same");
    std::string link = home.path("sub/link");
    home.mkdir("sub");
    std::filesystem::create_hard_link(a, link);
    PartialHash ha = partialHash(a), hl = partialHash(link), hc = partialHash(copy);
    EXPECT_EQ(std::make_pair(ha.device, ha.inode), std::make_pair(hl.device, hl.inode));
    EXPECT_NE(ha.inode, hc.inode);
    EXPECT_EQ(ha.digest, hc.digest);
}

TEST(FileHash, LeavesAccessTimesAlone) {
    FixtureHome home;
    home.write("f", pattern(200000, 9));
    // Access time newer than the modification time but days old: a plain read
    // on a relatime mount would move it.
    home.setTimes("f", 1'000'000, 2'000'000);
    ASSERT_EQ(partialHash(home.path("f")).status, HashStatus::ok);
    ASSERT_EQ(fullHash(home.path("f")).status, HashStatus::ok);
    struct stat st {};
    ASSERT_EQ(::stat(home.path("f").c_str(), &st), 0);
    EXPECT_EQ(st.st_atime, 2'000'000);
}

TEST(FileHash, DropsOnlyThePagesItBroughtIntoTheCache) {
    FixtureHome home;
    // Larger than the keeper's sampling window, so that the window has to slide.
    const std::size_t mib = 1 << 20;
    std::string path = home.write("big", pattern(96 * mib + 777, 5));
    if (!evict(path)) GTEST_SKIP() << "page cache cannot be dropped here";

    ASSERT_EQ(fullHash(path).status, HashStatus::ok);
    EXPECT_EQ(residentPages(path), 0) << "a cold file is left cold";
    ASSERT_EQ(partialHash(path).status, HashStatus::ok);
    EXPECT_EQ(residentPages(path), 0);

    // The user had two stretches cached, one early and one past the first window.
    readRange(path, 0, 2 * mib);
    readRange(path, 70 * mib, 5 * mib);
    long before = residentPages(path);
    ASSERT_GT(before, 0);
    ASSERT_EQ(fullHash(path).status, HashStatus::ok);
    ASSERT_EQ(partialHash(path).status, HashStatus::ok);
    long pages = 0;
    long after = residentPages(path, &pages);
    // What was cached stays cached; almost nothing else stays (read-ahead at a
    // window edge may leave a few pages).
    EXPECT_GE(after, before);
    EXPECT_LE(after, before + static_cast<long>(4 * mib / ::sysconf(_SC_PAGESIZE)));
    EXPECT_LT(after, pages / 4);
}
