/*
 * Builds small trees in a FixtureHome and compares what the folder functions report with what
 * lstat, fstatat or the creation calls say. The listings and entryValues are checked for names,
 * types and sizes, and the two openers for which paths they accept. Links are used throughout as a
 * trap: each must be described as itself or refused, but not followed. Every test makes its own
 * fixture, so none depends on another having run.
 */
#include "platform/files/DirReader.h"
#include "support/FixtureHome.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace kelvo;
using namespace kelvo::platform;
using kelvo::testing::FixtureHome;

namespace {

// Keys entries by name so the checks need no listing order. Indexing the map with an absent name
// would insert a default entry, which is why the size is checked before any lookup.
std::map<std::string, DirEntry> byName(const std::vector<DirEntry>& entries) {
    std::map<std::string, DirEntry> out;
    for (const auto& e : entries) out[e.name] = e;
    return out;
}

FileTime atimeOf(const std::string& path) {
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return {st.st_atim.tv_sec, static_cast<std::uint32_t>(st.st_atim.tv_nsec)};
}

} // namespace

TEST(DirReader, ListsEveryKindWithItsOwnValues) {
    FixtureHome fx;
    fx.allocate("d/big", 300'000);
    fx.write("d/.hidden", "x");
    fx.mkdir("d/sub");
    ASSERT_EQ(::symlink("big", fx.path("d/link").c_str()), 0);
    ASSERT_EQ(::mkfifo(fx.path("d/fifo").c_str(), 0600), 0);
    ASSERT_EQ(::link(fx.path("d/big").c_str(), fx.path("d/big2").c_str()), 0);

    auto listed = listFolder(fx.path("d"));
    ASSERT_TRUE(listed);
    auto m = byName(*listed);
    // The six are big, big2, .hidden, sub, link and fifo.
    ASSERT_EQ(m.size(), 6u);  // no "." or ".."

    EXPECT_EQ(m["big"].type, EntryType::regular);
    EXPECT_EQ(m["big"].allocated, kelvo::testing::allocatedBytes(fx.path("d/big")));
    // Allocated space comes in whole blocks, so it may exceed the 300,000 bytes asked for, while
    // the length must match exactly.
    EXPECT_GE(m["big"].allocated, 300'000);
    EXPECT_EQ(m["big"].length, 300'000);
    EXPECT_EQ(m["big"].nlink, 2u);
    EXPECT_EQ(m["big"].ino, m["big2"].ino);
    EXPECT_EQ(m["big"].dev, m["big2"].dev);
    EXPECT_EQ(m[".hidden"].type, EntryType::regular);
    EXPECT_EQ(m["sub"].type, EntryType::directory);
    // The link is described as itself, not as the file it names.
    EXPECT_EQ(m["link"].type, EntryType::symlink);
    // A symlink's length is that of its target text, here the three bytes of "big".
    EXPECT_EQ(m["link"].length, 3);
    EXPECT_NE(m["link"].ino, m["big"].ino);
    EXPECT_EQ(m["fifo"].type, EntryType::other);
    for (const auto& [name, e] : m) EXPECT_TRUE(e.hasValues) << name;
}

TEST(DirReader, NamesAreBytes) {
    FixtureHome fx;
    // The \xe9 bytes do not form valid UTF-8, so any conversion of names on the way would change
    // or lose that one.
    const std::string odd[] = {"line\nbreak", std::string("latin1-\xe9t\xe9"), "sp ace", "-dash"};
    for (const auto& n : odd) fx.write("d/" + n, "x");
    auto names = listNames(fx.path("d"));
    ASSERT_TRUE(names);
    // Both sides are sorted because the test asks only for the right set of names, not for an
    // order.
    std::sort(names->begin(), names->end());
    std::vector<std::string> expected(std::begin(odd), std::end(odd));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(*names, expected);
}

TEST(DirReader, RefusesWhatIsNotAFolder) {
    FixtureHome fx;
    fx.write("file", "x");
    fx.mkdir("dir");
    ASSERT_EQ(::symlink("dir", fx.path("dirlink").c_str()), 0);
    // Opening a FIFO for reading would block until a writer came: it must be refused at once.
    ASSERT_EQ(::mkfifo(fx.path("fifo").c_str(), 0600), 0);
    // "dirlink" leads to a real folder and must still be refused, just like a plain file or a
    // missing path.
    for (const char* rel : {"file", "dirlink", "fifo", "missing"}) {
        EXPECT_LT(openFolder(AT_FDCWD, fx.path(rel).c_str()), 0) << rel;
        EXPECT_FALSE(listNames(fx.path(rel))) << rel;
        EXPECT_FALSE(listFolder(fx.path(rel))) << rel;
    }
    int fd = openFolder(AT_FDCWD, fx.path("dir").c_str());
    EXPECT_GE(fd, 0);
    ::close(fd);
}

TEST(DirReader, EntryValuesDescribeThePathItself) {
    FixtureHome fx;
    fx.allocate("big", 200'000);
    ASSERT_EQ(::symlink("big", fx.path("link").c_str()), 0);
    auto file = entryValues(fx.path("big"));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->name, "big");
    EXPECT_EQ(file->type, EntryType::regular);
    auto link = entryValues(fx.path("link"));
    ASSERT_TRUE(link);
    EXPECT_EQ(link->type, EntryType::symlink);
    EXPECT_LT(link->allocated, file->allocated);
    fx.mkdir("d");
    // The trailing slash must not end up in the name or leave it empty: "…/d/" still gives "d".
    auto dir = entryValues(fx.path("d") + "/");
    ASSERT_TRUE(dir);
    EXPECT_EQ(dir->name, "d");
    EXPECT_EQ(dir->type, EntryType::directory);
    EXPECT_FALSE(entryValues(fx.path("missing")));
    EXPECT_FALSE(entryValues(""));
}

TEST(DirReader, ReadingLeavesAccessTimesAlone) {
    FixtureHome fx;
    fx.write("d/f", "x");
    fx.mkdir("d/sub");
    // An access time older than the modification time is what relatime would update.
    fx.setTimes("d", 1'700'000'000, 1'000'000'000);
    // Times are set only after the contents exist, since creating "f" and "sub" changes the times
    // of "d".
    fx.setTimes("d/f", 1'700'000'000, 1'000'000'000);
    FileTime before = atimeOf(fx.path("d"));
    ASSERT_TRUE(listFolder(fx.path("d")));
    ASSERT_TRUE(listNames(fx.path("d")));
    EXPECT_EQ(atimeOf(fx.path("d")), before);
    EXPECT_EQ(atimeOf(fx.path("d/f")).sec, 1'000'000'000);
}

TEST(DirReader, OpensBelowPastPathMaxWithoutFollowingLinks) {
    FixtureHome fx;
    // 300 levels of 20-byte names: about 6,300 bytes, past PATH_MAX.
    const std::string name(20, 'n');
    int cur = openFolder(AT_FDCWD, fx.home().c_str());
    ASSERT_GE(cur, 0);
    std::string rel;
    // Each level is made and opened relative to its parent's descriptor, because the whole path
    // would soon be too long for a single system call.
    for (int i = 0; i < 300; ++i) {
        ASSERT_EQ(::mkdirat(cur, name.c_str(), 0755), 0);
        int next = openFolder(cur, name.c_str());
        ::close(cur);
        cur = next;
        rel += (rel.empty() ? "" : "/") + name;
    }
    ASSERT_EQ(::mknodat(cur, "deepest", S_IFREG | 0644, 0), 0);
    ::close(cur);
    // 300 names of 20 bytes and 299 slashes make 6,299 bytes. Without this check a shorter chain
    // could pass without testing the limit.
    ASSERT_GT(rel.size(), 4096u);

    int home = openFolder(AT_FDCWD, fx.home().c_str());
    int deep = openFolderBelow(home, rel);
    ASSERT_GE(deep, 0);
    struct stat st {};
    // Only the last folder holds "deepest", so finding it proves the descriptor is for the bottom
    // level and not some folder on the way.
    EXPECT_EQ(::fstatat(deep, "deepest", &st, AT_SYMLINK_NOFOLLOW), 0);
    ::close(deep);

    // A folder on the way swapped for a link to a real folder is refused.
    fx.mkdir("elsewhere/inner");
    fx.mkdir("a");
    ASSERT_EQ(::symlink(fx.path("elsewhere").c_str(), fx.path("a/b").c_str()), 0);
    // Here the link "b" is a middle component; in the next check it is the last one. Both
    // positions must be refused.
    EXPECT_LT(openFolderBelow(home, "a/b/inner"), 0);
    EXPECT_LT(openFolderBelow(home, "a/b"), 0);
    int a = openFolderBelow(home, "/a");
    EXPECT_GE(a, 0);
    ::close(a);
    EXPECT_LT(openFolderBelow(home, ""), 0);
    // "a/.." would be back at home and the second ".." above it, so the path would leave the
    // folder it must stay below.
    EXPECT_LT(openFolderBelow(home, "a/../.."), 0);
    ::close(home);
}
