/*
 * Files are written and read back in a FixtureHome to check that a write either replaces the
 * target completely or leaves it untouched. After successes and failures alike, the folder's names
 * are listed so that a leftover temporary file would show up. The reading side must tell a missing
 * file from one that can't be read, and must refuse anything that is not a regular file within the
 * size cap.
 */
#include "platform/stored/AtomicFile.h"
#include "support/FixtureHome.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

using namespace kelvo::platform;
using kelvo::testing::FixtureHome;
using kelvo::testing::readFile;
namespace fs = std::filesystem;

namespace {

// A directory iterator gives names in no particular order, so they are sorted to be compared with
// a fixed list. Names with a leading dot are included, so a hidden temporary file would be seen
// too.
std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST(AtomicFile, ReplacesTheWholeFileAndLeavesNoTemporary) {
    FixtureHome fx;
    // The old content is longer than the new on purpose: overwriting in place without truncating
    // would leave "new content that is longer".
    const std::string target = fx.write("data/f.json", "old content that is longer");
    ASSERT_TRUE(writeFileAtomically(target, "new"));
    EXPECT_EQ(readFile(target), "new");
    // The length 4 is given explicitly because the text holds a zero byte; without it the string
    // would end after "a".
    std::string binary("a\0b\xff", 4);
    ASSERT_TRUE(writeFileAtomically(fx.path("data/g.bin"), binary));
    EXPECT_EQ(readWholeFile(fx.path("data/g.bin")), binary);
    ASSERT_TRUE(writeFileAtomically(fx.path("data/empty"), ""));
    EXPECT_EQ(readWholeFile(fx.path("data/empty")), "");
    EXPECT_EQ(namesIn(fx.path("data")), (std::vector<std::string>{"empty", "f.json", "g.bin"}));
}

TEST(AtomicFile, FailuresLeaveTheTargetAsItWas) {
    FixtureHome fx;
    // The folder is missing, or a regular file stands where it should be.
    fx.write("plainfile", "x");
    EXPECT_FALSE(writeFileAtomically(fx.path("missing/f.json"), "new"));
    EXPECT_FALSE(writeFileAtomically(fx.path("plainfile/f.json"), "new"));
    EXPECT_EQ(readFile(fx.path("plainfile")), "x");
    // A folder stands at the target: the rename fails, the folder and its content stay.
    fx.write("data/f.json/inner", "keep");
    EXPECT_FALSE(writeFileAtomically(fx.path("data/f.json"), "new"));
    EXPECT_EQ(readFile(fx.path("data/f.json/inner")), "keep");
    // The one name left shows that the temporary file is removed after the failed rename too.
    EXPECT_EQ(namesIn(fx.path("data")), std::vector<std::string>{"f.json"});
}

TEST(AtomicFile, AWriteThatFailsPartWayLeavesTheOldContent) {
    FixtureHome fx;
    const std::string target = fx.write("data/f.json", "old");
    // A file-size limit makes the write itself fail after a part (even as root).
    bool written = true;
    {
        // The limit ends with this block, so the checks and the test's own output run without it.
        // 100000 bytes against a limit of 1024 makes the write stop early.
        kelvo::testing::FileSizeLimit limit(1024);
        // If the limit were not in force the write would succeed, and the test would say nothing
        // about partial writes.
        ASSERT_TRUE(limit.active());
        written = writeFileAtomically(target, std::string(100000, 'n'));
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(readFile(target), "old");
    EXPECT_EQ(namesIn(fx.path("data")), std::vector<std::string>{"f.json"});
}

TEST(AtomicFile, ReadTellsMissingFromUnreadable) {
    FixtureHome fx;
    fx.write("file", "abc");
    fx.mkdir("folder");
    fx.allocate("big", 300000);  // larger than one read
    struct Case { std::string path; ReadStatus status; };
    for (const Case& c : {
             Case{fx.path("file"), ReadStatus::ok},
             Case{fx.path("nothing"), ReadStatus::missing},
             Case{fx.path("file/below"), ReadStatus::missing},  // a file where a folder should be
             Case{fx.path("folder"), ReadStatus::unreadable},
             Case{fx.path("big"), ReadStatus::ok},
         }) {
        FileRead r = readWholeFileStatus(c.path);
        EXPECT_EQ(r.status, c.status) << c.path;
        // readWholeFile gives an empty optional for both failures, so callers that must tell them
        // apart need readWholeFileStatus.
        EXPECT_EQ(readWholeFile(c.path).has_value(), c.status == ReadStatus::ok) << c.path;
    }
    EXPECT_EQ(readWholeFileStatus(fx.path("file")).bytes, "abc");
    // Only regular files, and none over the cap; a FIFO is never waited on.
    ASSERT_EQ(::mkfifo(fx.path("fifo").c_str(), 0600), 0);
    EXPECT_EQ(readWholeFileStatus(fx.path("fifo")).status, ReadStatus::unreadable);
    // A device that delivers bytes without end would never be read to its close, so it must be
    // refused by its type or by the cap.
    EXPECT_EQ(readWholeFileStatus("/dev/zero").status, ReadStatus::unreadable);
    // The cap is inclusive: 300000 bytes pass a cap of 300000 and fail one of 299999. An oversized
    // file is refused, not cut short.
    EXPECT_EQ(readWholeFileStatus(fx.path("big"), 299999).status, ReadStatus::unreadable);
    EXPECT_EQ(readWholeFileStatus(fx.path("big"), 300000).status, ReadStatus::ok);
    EXPECT_EQ(readWholeFileStatus(fx.path("big")).bytes.size(), 300000u);
}
