/*
 * Runs TreeWalk over real trees and checks its order, limits and totals, often on one thread and
 * on several to show that the results do not depend on scheduling. In run, a visitor is called for
 * a folder and returns a value, and a merge callback then receives those values in a fixed order.
 * Visitors and progress callbacks may overlap, so state they share here is locked or atomic, while
 * merge callbacks write to plain variables. measure walks the same way but returns only totals.
 * buildIrregularTree supplies a tree with many awkward cases to several tests.
 */
#include "platform/files/TreeWalk.h"
#include "platform/files/VirtualFs.h"
#include "support/FixtureHome.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <stdexcept>

using namespace kelvo;
using namespace kelvo::platform;
using kelvo::testing::FixtureHome;

namespace {

// The paths of the regular files of each folder, as a visitor would gather them.
std::vector<std::string> filesOf(WalkFolder& f) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < f.entries().size(); ++i)
        if (f.entries()[i].type == EntryType::regular) out.push_back(f.childPath(i));
    return out;
}

// Gathers the paths in merge order. The merge appends to "out" without a lock, so it relies on
// merge calls not overlapping even when several threads visit.
std::vector<std::string> walkFiles(const std::string& root, unsigned threads, WalkEnd* end = nullptr) {
    std::vector<std::string> out;
    WalkEnd e = TreeWalk(WalkOptions{threads, {}}).run(root, filesOf, [&](std::vector<std::string>&& v) {
        out.insert(out.end(), v.begin(), v.end());
    });
    if (end) *end = e;
    return out;
}

// The count includes ".", ".." and the descriptor opendir itself holds. These are the same on each
// call, so only the difference between two counts means anything.
int openFds() {
    int n = 0;
    DIR* d = ::opendir("/proc/self/fd");
    if (!d) return -1;
    while (::readdir(d)) ++n;
    ::closedir(d);
    return n;
}

// A reproducible, irregular tree: folders under random parents, files of a few
// sizes, hard links across folders, links to files and to folders, odd names.
void buildIrregularTree(const std::string& root) {
    // A fixed seed gives the same sequence of numbers on each call. The shift keeps the upper 31
    // bits, as the low bits of such a generator repeat after short periods.
    std::uint64_t seed = 12345;
    auto next = [&] {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::uint32_t>(seed >> 33);
    };
    auto name = [&] {
        static const char alphabet[] = "aAbB0._-z\xff";
        std::string n;
        // Names are 1 to 6 characters long, and the -1 keeps the terminating zero out of the
        // choice. The alphabet contains a dot, so "." and ".." can come up and get an "x" appended
        // below.
        for (int i = 0, len = 1 + next() % 6; i < len; ++i) n += alphabet[next() % (sizeof alphabet - 1)];
        return n == "." || n == ".." ? n + "x" : n;
    };
    std::vector<std::string> dirs{root};
    // New folders join the list of possible parents, so depth grows at random. A name that is
    // already taken makes mkdir fail and is dropped, so there may be fewer than 500.
    for (int i = 0; i < 500; ++i) {
        std::string d = dirs[next() % dirs.size()] + "/" + name();
        if (::mkdir(d.c_str(), 0755) == 0) dirs.push_back(d);
    }
    std::vector<std::string> files;
    for (int i = 0; i < 2500; ++i) {
        // The alphabet has no f, h or l, so these suffixes keep files, hard links and symlinks
        // from clashing with folders or with each other.
        std::string f = dirs[next() % dirs.size()] + "/" + name() + "f";
        int fd = ::open(f.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) continue;
        // About one file in four gets 4,096 to 32,768 bytes of real blocks; the others stay empty.
        if (next() % 4 == 0) ::posix_fallocate(fd, 0, 4096 * (1 + next() % 8));
        ::close(fd);
        files.push_back(f);
    }
    for (int i = 0; i < 300; ++i)
        (void)::link(files[next() % files.size()].c_str(), (dirs[next() % dirs.size()] + "/" + name() + "h").c_str());
    // A link may point to a folder above itself, so a walk that followed links could go round in
    // circles.
    for (int i = 0; i < 60; ++i) {
        const std::string& target = next() % 2 ? files[next() % files.size()] : dirs[next() % dirs.size()];
        (void)::symlink(target.c_str(), (dirs[next() % dirs.size()] + "/" + name() + "l").c_str());
    }
}

// Removes the chain of TenThousandLevels in linear time: std::filesystem would
// work by whole paths, which past PATH_MAX fail and cost the square of the depth.
void removeChain(const std::string& top) {
    int d = ::open(top.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (d < 0) return;
    // Each round lifts the second level out as "next", deletes the emptied first level and puts
    // "next" in its place. The chain gets one level shorter while no path used is longer than
    // "a/b/f".
    for (;;) {
        bool more = ::renameat(d, "a/a", d, "next") == 0;
        ::unlinkat(d, "a/b/f", 0);
        ::unlinkat(d, "a/b", AT_REMOVEDIR);
        // Without a deeper "a" the rename fails, and removing the last level ends the loop. A
        // level that cannot be removed ends it too, rather than looping forever.
        if (::unlinkat(d, "a", AT_REMOVEDIR) != 0 || !more) break;
        if (::renameat(d, "next", d, "a") != 0) break;
    }
    ::close(d);
}

} // namespace

TEST(TreeWalk, MergesInNameOrderFolderFirst) {
    FixtureHome fx;
    for (const char* rel : {"r/b/z", "r/b/a", "r/a", "r/c/y/x", "r/c/b", "r/B", "r/c/y/a"}) fx.write(rel, "x");
    std::vector<std::string> expected;
    // A folder's own files come before those of its subfolders, so "r/c/b" precedes "r/c/y/a".
    // Names compare as bytes, which puts "B" (0x42) before "a" (0x61).
    for (const char* rel : {"r/B", "r/a", "r/b/a", "r/b/z", "r/c/b", "r/c/y/a", "r/c/y/x"})
        expected.push_back(fx.path(rel));
    for (unsigned threads : {1u, 8u}) {
        WalkEnd end{};
        EXPECT_EQ(walkFiles(fx.path("r"), threads, &end), expected) << threads;
        EXPECT_EQ(end, WalkEnd::finished);
    }
    // A trailing "/" on the root gives the same paths.
    EXPECT_EQ(walkFiles(fx.path("r") + "//", 4), expected);
}

// Applies two rules whose outcome depends on the order of arrival, a cap and "first name of an
// inode wins". Equal lists on 1, 2 and 16 threads therefore show that the merge order itself is
// fixed.
TEST(TreeWalk, FirstMetRulesGiveTheSameListsOnOneThreadAndOnMany) {
    FixtureHome fx;
    buildIrregularTree(fx.mkdir("t"));
    struct Seen {
        std::string path;
        std::uint64_t dev, ino;
        std::uint32_t nlink;
    };
    auto run = [&](unsigned threads) {
        std::vector<std::string> kept;
        std::set<std::pair<std::uint64_t, std::uint64_t>> identities;
        TreeWalk(WalkOptions{threads, {}})
            .run(
                fx.path("t"),
                [](WalkFolder& f) {
                    std::vector<Seen> v;
                    for (std::size_t i = 0; i < f.entries().size(); ++i) {
                        const DirEntry& e = f.entries()[i];
                        if (e.type == EntryType::regular) v.push_back({f.childPath(i), e.dev, e.ino, e.nlink});
                    }
                    return v;
                },
                [&](std::vector<Seen>&& v) {
                    for (const Seen& s : v) {
                        if (kept.size() == 1500) return;  // a cap: the first met stay
                        // Only files with several links can turn up twice, so the others skip the
                        // set. Which of the names is kept depends on which folder is merged first.
                        if (s.nlink > 1 && !identities.insert({s.dev, s.ino}).second) continue;
                        kept.push_back(s.path);
                    }
                });
        return kept;
    };
    auto one = run(1);
    // Reaching exactly 1,500 shows that the cap took effect; a smaller tree would leave that rule
    // untested.
    ASSERT_EQ(one.size(), 1500u);
    for (unsigned threads : {2u, 16u}) EXPECT_EQ(run(threads), one) << threads;
}

TEST(TreeWalk, VisitorChoosesWhereToGo) {
    FixtureHome fx;
    fx.write("p/node_modules/dep/index.js", "x");
    fx.write("p/src/main.c", "x");
    fx.write("p/.git/config", "x");
    // Up to four visitors may run at once, so the set needs this lock. "files" is filled only in
    // the merge and has none.
    std::mutex m;
    std::set<std::string> visited;
    std::vector<std::string> files;
    TreeWalk(WalkOptions{4, {}})
        .run(
            fx.path("p"),
            [&](WalkFolder& f) {
                {
                    std::lock_guard g(m);
                    visited.insert(f.path());
                }
                for (std::size_t i = 0; i < f.entries().size(); ++i) {
                    const std::string& n = f.entries()[i].name;
                    if (n == "node_modules" || n[0] == '.') f.skip(i);
                }
                // Entries skipped by choice do not make the folder count as partial.
                EXPECT_FALSE(f.partial());
                return filesOf(f);
            },
            [&](std::vector<std::string>&& v) { files.insert(files.end(), v.begin(), v.end()); });
    EXPECT_EQ(visited, (std::set<std::string>{fx.path("p"), fx.path("p/src")}));
    EXPECT_EQ(files, std::vector<std::string>{fx.path("p/src/main.c")});
}

TEST(TreeWalk, NeverFollowsLinksEvenWhenAFolderIsSwappedMidWalk) {
    FixtureHome fx;
    fx.allocate("outside/big", 1'000'000);
    fx.write("r/b/inner", "x");
    fx.write("r/c/kept", "x");
    fx.write("r/d/gone", "x");
    ASSERT_EQ(::symlink(fx.path("outside").c_str(), fx.path("r/e").c_str()), 0);
    std::vector<std::string> files;
    // The root's visitor runs after the root was listed but before its subfolders are opened,
    // which is the moment the swap needs.
    WalkEnd end = TreeWalk(WalkOptions{1, {}})
                      .run(
                          fx.path("r"),
                          [&](WalkFolder& f) {
                              if (f.depth() == 0) {
                                  // After "b" was listed as a folder, it becomes a link to
                                  // a real folder, and "d" becomes a file: neither is opened.
                                  std::filesystem::remove_all(fx.path("r/b"));
                                  // This has to be EXPECT: ASSERT expands to a plain return, which
                                  // does not compile in a lambda that returns a value.
                                  EXPECT_EQ(::symlink(fx.path("outside").c_str(), fx.path("r/b").c_str()), 0);
                                  std::filesystem::remove_all(fx.path("r/d"));
                                  fx.write("r/d", "now a file");
                              }
                              return filesOf(f);
                          },
                          [&](std::vector<std::string>&& v) { files.insert(files.end(), v.begin(), v.end()); });
    EXPECT_EQ(end, WalkEnd::finished);
    // "d" is missing even though it is now a file, because the root's entries still describe it as
    // the folder it was when listed.
    EXPECT_EQ(files, std::vector<std::string>{fx.path("r/c/kept")});
}

TEST(TreeWalk, RootsThatAreNotWalked) {
    FixtureHome fx;
    fx.write("file", "x");
    fx.write("dir/f", "x");
    ASSERT_EQ(::symlink(fx.path("dir").c_str(), fx.path("link").c_str()), 0);
    // The empty string stands for a root that was never set; it must end like a missing path and
    // not fall back to the current folder.
    for (const std::string& root : {fx.path("file"), fx.path("link"), fx.path("missing"), std::string()}) {
        bool visited = false;
        WalkEnd end = TreeWalk().run(
            root, [&](WalkFolder&) { return visited = true; }, [](bool) {});
        EXPECT_EQ(end, WalkEnd::notWalked) << root;
        EXPECT_FALSE(visited);
        EXPECT_EQ(TreeWalk().measure(root).end, WalkEnd::notWalked) << root;
        EXPECT_EQ(TreeWalk().measure(root).bytes, 0) << root;
    }
}

TEST(TreeWalk, CancelStopsBeforeTheNextEntry) {
    FixtureHome fx;
    buildIrregularTree(fx.mkdir("t"));
    for (unsigned threads : {1u, 8u}) {
        std::atomic<int> asked{0};
        // The first 40 calls see the values 0 to 39 and answer no; the 41st and all later ones
        // answer yes. The counter is shared by all threads, so the limit holds for the walk as a
        // whole.
        WalkOptions o{threads, [&] { return asked.fetch_add(1) >= 40; }};
        std::size_t entries = 0;
        WalkEnd end = TreeWalk(o).run(
            fx.path("t"), [](WalkFolder& f) { return f.entries().size(); },
            [&](std::size_t n) { entries += n; });
        EXPECT_EQ(end, WalkEnd::cancelled);
        EXPECT_LE(entries, 40u) << threads;  // only entries read before the flag was seen

        // The option captured the counter by reference, so resetting it gives measure 40 calls of
        // its own.
        asked = 0;
        TreeTotals t = TreeWalk(o).measure(fx.path("t"));
        EXPECT_EQ(t.end, WalkEnd::cancelled);
        EXPECT_LE(t.files, 40u);
    }
    // Cancelled from the start: not even the root is visited.
    std::size_t merged = 0;
    WalkEnd end = TreeWalk(WalkOptions{4, [] { return true; }}).run(
        fx.path("t"), [](WalkFolder& f) { return f.entries().size(); }, [&](std::size_t) { ++merged; });
    EXPECT_EQ(end, WalkEnd::cancelled);
    EXPECT_EQ(merged, 0u);
}

TEST(TreeWalk, ProgressCountsEveryEntryOnce) {
    FixtureHome fx;
    buildIrregularTree(fx.mkdir("t"));
    std::size_t expected = 0;
    // This iterator does not enter linked folders by default and leaves out the root itself, so it
    // counts the same entries the walk should report.
    for (auto it = std::filesystem::recursive_directory_iterator(fx.path("t"));
         it != std::filesystem::recursive_directory_iterator(); ++it)
        ++expected;
    // Progress is reported from the walking threads, so both counters are atomic, while "visited"
    // below is touched only by the merge.
    std::atomic<std::size_t> counted{0};
    std::atomic<int> folders{0};
    TreeWalk walk(WalkOptions{8, {}});
    walk.onProgress([&](const WalkFolder& f, std::size_t items) {
        EXPECT_EQ(items, f.entries().size());
        counted += items;
        ++folders;
    });
    std::size_t visited = 0;
    walk.run(fx.path("t"), [](WalkFolder&) { return 0; }, [&](int) { ++visited; });
    EXPECT_EQ(counted.load(), expected);
    EXPECT_EQ(static_cast<std::size_t>(folders.load()), visited);
}

TEST(TreeWalk, AThrowingVisitorFailsTheWalkAndMergesNothing) {
    FixtureHome fx;
    buildIrregularTree(fx.mkdir("t"));
    int merged = 0;
    WalkEnd end = TreeWalk(WalkOptions{8, {}}).run(
        fx.path("t"),
        [](WalkFolder& f) {
            // Folders at depths 0 and 1 return normally before any at depth 2 can throw, yet even
            // their values must not reach the merge.
            if (f.depth() == 2) throw std::runtime_error("boom");
            return 1;
        },
        [&](int) { ++merged; });
    EXPECT_EQ(end, WalkEnd::failed);
    EXPECT_EQ(merged, 0);
}

TEST(TreeWalk, TenThousandLevelsWithinStackAndDescriptors) {
    FixtureHome fx;
    // Each level holds "a" (the next level) and "b" (a folder with one file),
    // so every level leaves a sibling waiting: more than the descriptor budget,
    // and the deepest paths run past PATH_MAX.
    constexpr int kLevels = 10'000;
    int cur = ::open(fx.mkdir("deep").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(cur, 0);
    for (int i = 0; i < kLevels; ++i) {
        ASSERT_EQ(::mkdirat(cur, "a", 0755), 0);
        ASSERT_EQ(::mkdirat(cur, "b", 0755), 0);
        int b = ::openat(cur, "b", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        int f = ::openat(b, "f", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_EQ(::posix_fallocate(f, 0, 1), 0);
        ::close(f);
        ::close(b);
        int next = ::openat(cur, "a", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(cur);
        cur = next;
    }
    ::close(cur);
    // All the "f" files are made alike, so the size of one times the number of levels gives the
    // expected total.
    const std::int64_t fileBytes = kelvo::testing::allocatedBytes(fx.path("deep/b/f"));
    int fdsBefore = openFds();

    for (unsigned threads : {1u, 8u}) {
        TreeTotals t = TreeWalk(WalkOptions{threads, {}}).measure(fx.path("deep"));
        EXPECT_EQ(t.end, WalkEnd::finished);
        EXPECT_EQ(t.files, static_cast<std::uint64_t>(kLevels));
        // One "a" and one "b" for each of the 10,000 levels, plus the root, make 20,001.
        EXPECT_EQ(t.folders, static_cast<std::uint64_t>(2 * kLevels + 1));
        EXPECT_EQ(t.bytes, kLevels * fileBytes);

        std::size_t deepest = 0, files = 0;
        TreeWalk(WalkOptions{threads, {}})
            .run(
                fx.path("deep"), [](WalkFolder& f) { return std::make_pair(f.depth(), filesOf(f).size()); },
                [&](std::pair<std::size_t, std::size_t>&& v) {
                    deepest = std::max(deepest, v.first);
                    files += v.second;
                });
        // The root has depth 0, so the last "a" is at depth 10,000, as is the "b" beside it.
        EXPECT_EQ(deepest, static_cast<std::size_t>(kLevels));
        EXPECT_EQ(files, static_cast<std::size_t>(kLevels));
        EXPECT_EQ(openFds(), fdsBefore) << "descriptors left open";
    }
    removeChain(fx.path("deep"));
}

TEST(TreeWalk, AHundredThousandEntriesInOneFolder) {
    FixtureHome fx;
    int dir = ::open(fx.mkdir("wide").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(dir, 0);
    constexpr int kCount = 100'000;
    for (int i = 0; i < kCount; ++i) {
        std::string n = "f" + std::to_string(i);
        // mknodat makes an empty regular file in one call, with no descriptor to open and close
        // 100,000 times.
        ASSERT_EQ(::mknodat(dir, n.c_str(), S_IFREG | 0644, 0), 0);
    }
    ASSERT_EQ(::mkdirat(dir, "sub", 0755), 0);
    ::close(dir);
    TreeTotals t = TreeWalk().measure(fx.path("wide"));
    EXPECT_EQ(t.files, static_cast<std::uint64_t>(kCount));
    EXPECT_EQ(t.folders, 2u);
    std::vector<DirEntry> top;
    // Only the root hands over its entries; "sub" returns an empty list. The merge ignores empty
    // lists, or the one from "sub" would replace the root's.
    TreeWalk().run(
        fx.path("wide"), [](WalkFolder& f) { return f.depth() == 0 ? f.entries() : std::vector<DirEntry>{}; },
        [&](std::vector<DirEntry>&& v) {
            if (!v.empty()) top = std::move(v);
        });
    ASSERT_EQ(top.size(), static_cast<std::size_t>(kCount + 1));
    // Sorted by name is not the order of creation: "f10" comes before "f2".
    EXPECT_TRUE(std::is_sorted(top.begin(), top.end(), [](auto& a, auto& b) { return a.name < b.name; }));
}

TEST(TreeWalk, MeasureCountsAllocatedBytesOfFilesOnly) {
    FixtureHome fx;
    fx.allocate("m/a", 100'000);
    fx.allocate("m/.hidden/b", 50'000);
    fx.allocate("outside", 2'000'000);
    ASSERT_EQ(::symlink(fx.path("outside").c_str(), fx.path("m/link").c_str()), 0);
    ASSERT_EQ(::symlink(fx.home().c_str(), fx.path("m/homelink").c_str()), 0);
    ASSERT_EQ(::link(fx.path("m/a").c_str(), fx.path("m/.hidden/a2").c_str()), 0);
    ASSERT_EQ(::mkfifo(fx.path("m/fifo").c_str(), 0600), 0);
    {
        // Sparse: 64 MiB long, one block written.
        int fd = ::open(fx.path("m/sparse").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_EQ(::ftruncate(fd, 64 << 20), 0);
        // Writing one byte at 1 MiB into a file extended to 64 MiB allocates just the space around
        // that byte and leaves the rest a hole.
        ASSERT_EQ(::pwrite(fd, "x", 1, 1 << 20), 1);
        ::close(fd);
    }
    // "a" and "a2" are one inode and counted once, so the three files are a, b and sparse. Links,
    // the FIFO and the folders' own blocks add nothing.
    std::int64_t expected = kelvo::testing::allocatedBytes(fx.path("m/a")) + kelvo::testing::allocatedBytes(fx.path("m/.hidden/b")) +
                            kelvo::testing::allocatedBytes(fx.path("m/sparse"));
    // Makes sure the file system really kept the hole. Otherwise counting length and counting
    // allocated space could not be told apart.
    ASSERT_LT(kelvo::testing::allocatedBytes(fx.path("m/sparse")), 1 << 20);
    for (unsigned threads : {1u, 8u}) {
        TreeTotals t = TreeWalk(WalkOptions{threads, {}}).measure(fx.path("m"));
        EXPECT_EQ(t.bytes, expected) << threads;
        EXPECT_EQ(t.files, 3u);
        EXPECT_EQ(t.folders, 2u);
        EXPECT_EQ(t.end, WalkEnd::finished);
    }
}

TEST(TreeWalk, MeasureEverythingCountsEachInodeOnceAsDuDoes) {
    FixtureHome fx;
    buildIrregularTree(fx.mkdir("t"));
    // Every inode below and including the root, once, links and folders too.
    std::set<std::pair<dev_t, ino_t>> seen;
    std::int64_t expected = 0;
    auto add = [&](const std::string& p) {
        struct stat st {};
        ASSERT_EQ(::lstat(p.c_str(), &st), 0);
        // st_blocks is in units of 512 bytes whatever the block size of the file system. The set
        // lets a hard-linked inode add its blocks only the first time.
        if (seen.insert({st.st_dev, st.st_ino}).second) expected += st.st_blocks * 512LL;
    };
    // The iterator below does not return its starting folder, so the root is added by hand.
    add(fx.path("t"));
    for (auto it = std::filesystem::recursive_directory_iterator(fx.path("t"));
         it != std::filesystem::recursive_directory_iterator(); ++it)
        add(it->path().string());
    TreeTotals t = TreeWalk(WalkOptions{8, {}}).measure(fx.path("t"), MeasureMode::everything);
    EXPECT_EQ(t.bytes, expected);
}

TEST(TreeWalk, WalksLeaveAccessTimesAlone) {
    FixtureHome fx;
    fx.write("r/s/f", "x");
    // Set after the whole tree exists, with the access time older than the modification time, so
    // an ordinary read on a relatime mount would move it.
    for (const char* rel : {"r", "r/s", "r/s/f"}) fx.setTimes(rel, 1'700'000'000, 1'000'000'000);
    TreeWalk().measure(fx.path("r"));
    walkFiles(fx.path("r"), 2);
    for (const char* rel : {"r", "r/s", "r/s/f"}) {
        struct stat st {};
        ::lstat(fx.path(rel).c_str(), &st);
        EXPECT_EQ(st.st_atim.tv_sec, 1'000'000'000) << rel;
    }
}

TEST(VirtualFs, KernelViewsAreNotEntered) {
    FixtureHome fx;
    for (const char* path : {"/proc", "/sys"}) {
        int fd = openFolder(AT_FDCWD, path);
        // A system where the path cannot be opened is passed over instead of failing the test.
        if (fd < 0) continue;
        EXPECT_TRUE(isVirtualFs(fd)) << path;
        ::close(fd);
        EXPECT_EQ(TreeWalk().measure(path).end, WalkEnd::notWalked) << path;
    }
    int home = openFolder(AT_FDCWD, fx.home().c_str());
    EXPECT_FALSE(isVirtualFs(home));
    ::close(home);
    // devtmpfs says it is tmpfs; only its mount type tells it apart.
    std::ifstream mounts("/proc/self/mounts");
    std::string dev, mountPoint, type, rest;
    // Reads the first three fields of a line, and getline takes the rest so that the next round
    // starts on a new line.
    while (mounts >> dev >> mountPoint >> type && std::getline(mounts, rest)) {
        if (mountPoint != "/dev") continue;
        int fd = openFolder(AT_FDCWD, "/dev");
        ASSERT_GE(fd, 0);
        // Where /dev is an ordinary tmpfs, as in many containers, the answer must be false; only a
        // devtmpfs counts as virtual.
        EXPECT_EQ(isVirtualFs(fd), type == "devtmpfs") << type;
        ::close(fd);
    }
}
