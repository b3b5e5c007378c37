/*
 * Checks how files with identical content are found, which copy is kept and what is reported about
 * the others. Most tests write real files into a FixtureHome, describe them with cand() and run
 * findDuplicates() through dupes(), which gives back one Finding whose items are the copies other
 * than the kept one. KeeperRules and the download folder test skip the disk and call
 * orderKeeperFirst() on made-up candidates. The rest covers files that are linked, unreadable or
 * differently allocated, the limit on items, cancelling, and equal results for any tested number
 * of threads.
 */
#include "core/scanner/DuplicateFinder.h"

#include "support/FixtureHome.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <random>

using namespace kelvo;
using kelvo::testing::FixtureHome;
using kelvo::testing::allocatedBytes;

namespace {

std::string pattern(std::size_t n, std::uint32_t seed) { return kelvo::testing::pseudoRandomBytes(n, seed); }

Date at(std::int64_t seconds) { return Date(std::chrono::seconds(seconds)); }

// Takes both sizes from the disk: the allocated bytes, which differ with block layout, and the
// length from st_size. lstat describes a symbolic link itself and not its target, and on failure
// the zeroed struct leaves the length 0. The date is the caller's and not the file's, so
// candidates made without one tie on age and the other keeper rules decide.
Cand cand(const std::string& path, Date modified = at(1'000'000)) {
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return Cand{path, allocatedBytes(path), modified, static_cast<std::int64_t>(st.st_size)};
}

// Runs the finder with new progress and a flag that is not cancelled. Exactly one Finding is
// expected even when there are no duplicates, in which case its items are empty. at(0) throws on
// an empty result, where [0] would be undefined. A thread count of 0 is passed on as it is.
Finding dupes(const std::vector<Cand>& cands, const std::string& home, unsigned threads = 0) {
    ScanProgress progress;
    ScanFlag flag;
    std::vector<Finding> out = findDuplicates(cands, home, progress, flag, threads);
    EXPECT_EQ(out.size(), 1u);
    return out.at(0);
}

// Keeps the order of the items, so comparing the result checks the order as well as the set.
std::vector<std::string> paths(const Finding& f) {
    std::vector<std::string> out;
    for (const FileEntry& e : f.items) out.push_back(e.path);
    return out;
}

// The kept copy appears by its file name only, not by its path. The three escaped bytes are a dash
// in UTF-8 and must match exactly.
std::string noteFor(const std::string& kept) { return "Identical to " + kept + " \xE2\x80\x94 Kelvo keeps that copy"; }

} // namespace

TEST(DuplicateFinder, ReportsEachCopyButTheKeptOneWithItsNote) {
    FixtureHome home;
    const std::string big = pattern(300000, 1), small = pattern(50000, 2);
    std::vector<Cand> cands{
        cand(home.write("docs/report.bin", big), at(500)),
        cand(home.write("docs/old/report-copy.bin", big), at(100)),
        cand(home.write("p/a.jpg", small)),
        cand(home.write("p/b.jpg", small)),
        cand(home.write("unique.bin", pattern(70000, 3))),
    };
    // Five candidates give two items: each pair loses its kept copy and unique.bin has no partner.
    // docs/report.bin is kept although its copy is older, because the shorter path counts before
    // the date. The two jpg files tie on length and date, so the first one given is kept.
    Finding f = dupes(cands, home.home());
    EXPECT_EQ(f.kind, FindingKind::duplicates);
    ASSERT_EQ(f.items.size(), 2u);
    const FileEntry& first = f.items[0];  // largest first
    EXPECT_EQ(first.path, home.path("docs/old/report-copy.bin"));
    EXPECT_EQ(first.size, allocatedBytes(first.path));
    EXPECT_EQ(first.modified, at(100));
    EXPECT_EQ(first.note, noteFor("report.bin"));
    EXPECT_FALSE(first.lastOpened.has_value());
    EXPECT_FALSE(first.rating.has_value());
    EXPECT_EQ(f.items[1].path, home.path("p/b.jpg"));
    EXPECT_EQ(f.items[1].note, noteFor("a.jpg"));
}

// Copies of one content can be allocated differently (here blocks reserved past
// the end of one copy); they are still the same file content.
TEST(DuplicateFinder, CopiesAllocatedDifferentlyAreStillDuplicates) {
    FixtureHome home;
    const std::string content = pattern(1'200'000, 9);
    const std::string a = home.write("a/movie.bin", content), b = home.write("b/movie-copy.bin", content);
    int fd = ::open(b.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // FALLOC_FL_KEEP_SIZE reserves blocks up to 4 MiB (4,194,304 bytes) while the length stays
    // 1,200,000, so a reader sees the same content in both files.
    ASSERT_EQ(::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, 4 << 20), 0);
    ::close(fd);
    // Without this check the test could pass on a file system where the reservation changes
    // nothing, and then prove nothing.
    ASSERT_NE(allocatedBytes(a), allocatedBytes(b));
    Finding f = dupes({cand(a), cand(b)}, home.home());
    EXPECT_EQ(paths(f), (std::vector<std::string>{b}));
}

TEST(DuplicateFinder, EqualSizeIsNotEnough) {
    FixtureHome home;
    // Same head and tail, one byte apart in the middle; and plain different content.
    std::string a = pattern(1'000'000, 4), b = a;
    // Flips one bit at byte 500,000 of 1,000,000. Comparing only the beginning and end would call
    // the two files equal, so just a comparison that covers the middle can tell them apart.
    b[500'000] ^= 0x40;
    std::string c = pattern(300000, 5), d = pattern(300000, 6);
    std::vector<Cand> cands{cand(home.write("a", a)), cand(home.write("b", b)), cand(home.write("c", c)),
                            cand(home.write("d", d))};
    EXPECT_TRUE(dupes(cands, home.home()).items.empty());
}

// The paths need not exist, since ordering uses only what the candidates carry. The rules apply in
// turn: outside the download folder, then fewer characters, then older, then input order. In the
// rows decided by folder or length the losing file is the older one, so a skipped rule would
// change the answer.
TEST(DuplicateFinder, KeeperRules) {
    FixtureHome home;
    const std::string h = home.home();
    struct Case {
        const char* what;
        std::vector<Cand> members;  // in input order
        std::string kept;
    };
    // Length is counted in characters: /abc has 4, while the name of two umlauts has 5 bytes but
    // only 3 characters and wins. Each invalid byte counts as one, so /\xFF\xFF\xFF has 4 and
    // loses to /ab with 3; if such bytes counted as nothing, it would win.
    const std::vector<Case> cases{
        {"outside Downloads beats a shorter path inside",
         {{h + "/Downloads/a", 1, at(1)}, {h + "/Documents/much/longer/name", 1, at(9)}},
         h + "/Documents/much/longer/name"},
        {"a folder merely starting with Downloads is outside",
         {{h + "/Downloadsx/aaaa", 1, at(9)}, {h + "/Downloads/aaa", 1, at(1)}},
         h + "/Downloadsx/aaaa"},
        {"shorter path", {{h + "/abcd/xy", 1, at(1)}, {h + "/abc/xy", 1, at(9)}}, h + "/abc/xy"},
        {"characters, not bytes", {{h + "/abc", 1, at(1)}, {h + "/\xC3\xA4\xC3\xB6", 1, at(9)}},
         h + "/\xC3\xA4\xC3\xB6"},
        {"each invalid byte counts one", {{h + "/\xFF\xFF\xFF", 1, at(1)}, {h + "/ab", 1, at(9)}}, h + "/ab"},
        {"equal length: older", {{h + "/b/x", 1, at(9)}, {h + "/a/x", 1, at(3)}}, h + "/a/x"},
        {"all equal: input order", {{h + "/b/x", 1, at(3)}, {h + "/a/x", 1, at(3)}}, h + "/b/x"},
        {"both in Downloads: shorter", {{h + "/Downloads/long", 1, at(1)}, {h + "/Downloads/s", 1, at(9)}},
         h + "/Downloads/s"},
    };
    for (const Case& c : cases) {
        // orderKeeperFirst() reorders the vector it is given, so it works on a copy of the
        // constant row.
        std::vector<Cand> set = c.members;
        orderKeeperFirst(set, h);
        EXPECT_EQ(set.front().path, c.kept) << c.what;
    }
}

TEST(DuplicateFinder, TheProfilesDownloadFolderCountsAsDownloads) {
    FixtureHome home;
    home.write(".config/user-dirs.dirs", "XDG_DOWNLOAD_DIR=\"$HOME/Fetched\"\n");
    const std::string h = home.home();
    // Fetched/a has the shorter path and the older date, so it would be kept under every later
    // rule. It loses only because the user-dirs file makes Fetched the download folder.
    std::vector<Cand> set{{h + "/Fetched/a", 1, at(1)}, {h + "/Music/long/b", 1, at(9)}};
    orderKeeperFirst(set, h);
    EXPECT_EQ(set.front().path, h + "/Music/long/b");
}

TEST(DuplicateFinder, ThreeCopiesOneInDownloads) {
    FixtureHome home;
    const std::string content = pattern(150000, 7);
    std::string dl = home.write("Downloads/x.bin", content);
    std::string shortOne = home.write("a/x.bin", content);
    std::string longOne = home.write("a/deeper/x.bin", content);
    // The dates are all equal, so folder and length decide, and a/x.bin is kept although it comes
    // last in the input. The copies have the same size, so the other two stay in keeper order.
    Finding f = dupes({cand(dl), cand(longOne), cand(shortOne)}, home.home());
    EXPECT_EQ(paths(f), (std::vector<std::string>{longOne, dl}));  // keeper order: outside Downloads first
    for (const FileEntry& e : f.items) EXPECT_EQ(e.note, noteFor("x.bin"));
}

// Removing one hard link frees no space while another name of the file remains, so further names
// of one file must not be reported as copies.
TEST(DuplicateFinder, OneFileUnderSeveralNamesIsOneCandidate) {
    FixtureHome home;
    const std::string content = pattern(200000, 8);
    std::string a = home.write("a.bin", content);
    std::string link = home.path("sub/link-to-a.bin");
    home.mkdir("sub");
    std::filesystem::create_hard_link(a, link);
    std::string copy = home.write("copy.bin", content);

    // Only two names of one file: nothing to report.
    EXPECT_TRUE(dupes({cand(a), cand(link)}, home.home()).items.empty());
    // With a real copy, the link is dropped (the first name stays) and the copy is reported once.
    EXPECT_EQ(paths(dupes({cand(a), cand(link), cand(copy)}, home.home())), std::vector<std::string>{copy});
    // The same path given twice is one file too.
    EXPECT_TRUE(dupes({cand(a), cand(a)}, home.home()).items.empty());
}

TEST(DuplicateFinder, WhatCannotBeReadTakesNoPartAndSparesTheRest) {
    FixtureHome home;
    const std::string content = pattern(100000, 9);
    std::string a = home.write("a.bin", content), b = home.write("b.bin", content);
    // Gives the odd candidate the same allocated size as the pair, so that it is not sorted out
    // early for having a size of its own.
    const std::int64_t size = allocatedBytes(a);
    std::string fifo = home.path("fifo");
    // An ordinary open of a FIFO for reading waits until a writer appears, and none ever does
    // here, so a finder that opened it that way would hang.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string link = home.path("link.bin");
    // Following this link would read the content of a.bin and make the link look like a third
    // copy.
    std::filesystem::create_symlink(a, link);

    for (const std::string& odd : {home.path("missing.bin"), home.mkdir("folder"), fifo, link}) {
        // The odd one first, in the group of the identical pair.
        std::vector<Cand> cands{{odd, size, at(1)}, cand(a), cand(b)};
        // The expected item is b.bin: a.bin and b.bin tie on length and date, and a.bin comes
        // first in the input.
        EXPECT_EQ(paths(dupes(cands, home.home())), std::vector<std::string>{b}) << odd;
    }
}

TEST(DuplicateFinder, AFileOfAUniqueSizeIsNeverOpened) {
    FixtureHome home;
    const std::string content = pattern(50000, 14);
    const std::string a = home.write("a.bin", content), b = home.write("b.bin", content);
    const std::string unique = home.write("unique.bin", pattern(70000, 15));
    // The kernel reports every open of a watched file, whoever makes it.
    int watcher = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watcher, 0);
    // The files are written before the watches are added, so the opens made by the test's own
    // writing are not counted.
    const int watchPair = ::inotify_add_watch(watcher, a.c_str(), IN_OPEN);
    const int watchUnique = ::inotify_add_watch(watcher, unique.c_str(), IN_OPEN);
    ASSERT_GE(watchPair, 0);
    ASSERT_GE(watchUnique, 0);

    EXPECT_EQ(paths(dupes({cand(a), cand(unique), cand(b)}, home.home())), std::vector<std::string>{b});

    int pairOpens = 0, uniqueOpens = 0;
    // The buffer is read as a row of inotify_event records, so it needs their alignment.
    alignas(inotify_event) char buf[4096];
    // The descriptor is non-blocking, so once the waiting events are used up read returns -1 and
    // the loop ends instead of waiting for more.
    for (ssize_t n; (n = ::read(watcher, buf, sizeof buf)) > 0;)
        for (char* p = buf; p < buf + n;) {
            const auto* ev = reinterpret_cast<const inotify_event*>(p);
            pairOpens += ev->wd == watchPair;
            uniqueOpens += ev->wd == watchUnique;
            // A record has a variable length: the fixed part is followed by ev->len bytes of name,
            // which must be skipped to reach the next one.
            p += sizeof(inotify_event) + ev->len;
        }
    ::close(watcher);
    EXPECT_GT(pairOpens, 0);  // the watch sees the finder's opens
    EXPECT_EQ(uniqueOpens, 0);
}

TEST(DuplicateFinder, AtMostTwoThousandItemsTheLargest) {
    struct Case { int small, big; std::size_t items, bigReported; };
    // 2001 small copies less the kept one give exactly 2000. In the second case 1500 small and
    // 1000 big copies remain, 2500 in all; the cut to 2000 must keep all 1000 big ones and drop
    // 500 small ones. The small files come first in the input, so cutting before sorting would
    // fail.
    for (Case c : {Case{2001, 0, 2000, 0}, Case{1501, 1001, 2000, 1000}}) {
        FixtureHome h;
        const std::string s = pattern(100, 10), b = pattern(9000, 11);
        std::vector<Cand> cands;
        for (int i = 0; i < c.small; ++i) cands.push_back(cand(h.write("s/" + std::to_string(i), s)));
        for (int i = 0; i < c.big; ++i) cands.push_back(cand(h.write("b/" + std::to_string(i), b)));
        Finding f = dupes(cands, h.home());
        ASSERT_EQ(f.items.size(), c.items);
        std::size_t bigCount = 0;
        // rfind with position 0 is a prefix test, and its result adds 1 for each item in the
        // folder of big files.
        for (const FileEntry& e : f.items) bigCount += e.path.rfind(h.path("b/"), 0) == 0;
        EXPECT_EQ(bigCount, c.bigReported);
        EXPECT_TRUE(std::is_sorted(f.items.begin(), f.items.end(),
                                   [](const FileEntry& x, const FileEntry& y) { return x.size > y.size; }));
    }
}

TEST(DuplicateFinder, ManyThreadsGiveExactlyTheSequentialResult) {
    FixtureHome home;
    std::vector<Cand> cands;
    // A fixed seed gives the same files and order on every run, so a failure can be repeated.
    std::mt19937 rng(12);
    for (int set = 0; set < 24; ++set) {
        // Sizes straddle the partial span and the chunk size; a few sets share a size.
        std::size_t size = (set % 5 == 0) ? 200000 : 1000 + rng() % 1'500'000;
        std::string content = pattern(size, 100 + set);
        // Two to five copies per set make 84 files over the 24 sets.
        int copies = 2 + set % 4;
        for (int k = 0; k < copies; ++k) {
            std::string rel = (k == 0 && set % 3 == 0 ? "Downloads/" : "d" + std::to_string(k) + "/") + "f" +
                              std::to_string(set) + std::string(static_cast<std::size_t>(rng() % 3), 'x');
            // With only four possible dates, ties are common, and the result then depends on input
            // order, which threads finishing at different times could disturb.
            cands.push_back(cand(home.write(rel, content), at(rng() % 4)));
        }
        // A decoy of the same size that differs in the middle only.
        std::string decoy = content;
        decoy[size / 2] ^= 1;
        cands.push_back(cand(home.write("decoy/" + std::to_string(set), decoy)));
        if (set % 7 == 0) {
            std::string link = home.path("links/" + std::to_string(set));
            home.mkdir("links");
            // The decoy was added last, so the entry before it is the last real copy of the set,
            // and the link becomes a second name of that copy.
            std::filesystem::create_hard_link(cands[cands.size() - 2].path, link);
            cands.push_back(cand(link));
        }
    }
    std::shuffle(cands.begin(), cands.end(), rng);

    Finding one = dupes(cands, home.home(), 1);
    // 84 copies less one kept per set leave 60 items, so this bound makes sure that the comparison
    // below is not between nearly empty results.
    EXPECT_GT(one.items.size(), 40u);
    for (unsigned threads : {2u, 7u, 16u, 0u}) {
        Finding many = dupes(cands, home.home(), threads);
        // Compares whole Findings, so the order of the items counts too, not just which files were
        // found.
        EXPECT_EQ(many, one) << threads << " threads";
    }
}

TEST(DuplicateFinder, AlreadyCancelledReadsNothing) {
    FixtureHome home;
    const std::string content = pattern(100000, 13);
    std::vector<Cand> cands{cand(home.write("a", content)), cand(home.write("b", content))};
    ScanProgress progress;
    ScanFlag flag;
    // Cancelled before the call. The finder must still return its one Finding, only without items,
    // so callers get the same shape of result either way.
    flag.cancel();
    std::vector<Finding> out = findDuplicates(cands, home.home(), progress, flag);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_TRUE(out[0].items.empty());
    EXPECT_EQ(progress.view().current, "");  // set before each file read, so none was
}
