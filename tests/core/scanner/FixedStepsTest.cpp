/*
 * Checks the scan steps that read known folders, such as caches, logs, backups, developer data,
 * package caches and the trash. Each test fills a FixtureHome for one profile, runs steps of a
 * ScanEngine and compares the paths, kinds and notes found. Two building blocks are tested
 * directly as well: children(), which offers the entries of a folder one by one, and single(),
 * which offers a path as a whole. The file sizes are multiples of 4096 chosen to lie just above or
 * below the limits, so they should be changed with care.
 */
#include "core/scanner/ScanEngine.h"
#include "support/FixtureHome.h"
#include "ScanTestUtil.h"

#include <gtest/gtest.h>

using namespace kelvo;
using namespace kelvo::testing;
using platform::ProfileKind;

namespace {

ScanEngine engine() { return ScanEngine(ScanOptions{}); }

TEST(Children, TakesEntriesFromMinimumSizeAndAtLeastOneByteLargestFirst) {
    FixtureHome fx;
    fx.allocate("box/exact", 12288);
    fx.allocate("box/under", 8192);
    fx.allocate("box/empty", 0);
    fx.allocate("box/dir/inner", 16384);
    fx.allocate("box/.DS_Store", 1 << 20);
    fx.allocate("box/.localized", 1 << 20);
    fx.allocate("box/.hidden", 4096);               // other hidden names are offered
    fx.allocate("box/placeholder.icloud", 1 << 20);  // protected
    // The expected lists hold only if the file system allocates exactly what was asked for, so
    // this is checked first.
    ASSERT_EQ(allocatedBytes(fx.path("box/exact")), 12288);

    struct Case { std::int64_t minSize; std::vector<std::string> expected; };
    const std::string b = fx.path("box/");
    // The minimum is inclusive: 12288 still takes "exact" and 12289 does not. A minimum of 0 gives
    // the same list as 1, because an entry without any bytes is never offered. "dir" comes first
    // since it counts with the 16384 bytes inside it. The two 1 MiB system files and the protected
    // placeholder would lead every list if they were let in.
    for (const Case& c : {Case{12288, {b + "dir", b + "exact"}},
                          Case{12289, {b + "dir"}},
                          Case{0, {b + "dir", b + "exact", b + "under", b + ".hidden"}},
                          Case{1, {b + "dir", b + "exact", b + "under", b + ".hidden"}}}) {
        auto e = engine();
        auto got = e.children(fx.path("box"), c.minSize, 600, "a note", false);
        EXPECT_EQ(pathsOf(got), c.expected) << "minSize " << c.minSize;
        for (const auto& item : got) EXPECT_EQ(item.note, "a note");
    }
    auto e = engine();
    EXPECT_TRUE(e.children(fx.path("missing"), 0, 600, std::nullopt, false).empty());
    EXPECT_TRUE(e.children(fx.path("box/exact"), 0, 600, std::nullopt, false).empty());  // a file, not a folder
}

TEST(Children, TrashKeepsItsThreeHundredLargestOnBothProfiles) {
    for (ProfileKind kind : {ProfileKind::mac, ProfileKind::linux}) {
        FixtureHome fx(kind);
        std::string trash = kind == ProfileKind::mac ? ".Trash" : ".local/share/Trash/files";
        // The small files are created first, so a step that stopped after the first 300 entries it
        // met would probably keep some of them. Only choosing by size leaves the 300 large ones.
        for (int i = 0; i < 50; ++i) fx.allocate(trash + "/small" + std::to_string(i), 4096);
        for (int i = 0; i < 300; ++i) fx.allocate(trash + "/large" + std::to_string(i), 8192);
        auto found = engine().trashAndMail();
        // The mail downloads are listed although nothing was put there: a step returns all its
        // kinds, empty or not, and found[0] relies on that order.
        ASSERT_EQ(kindsOf(found), (std::vector{FindingKind::trash, FindingKind::mailDownloads}));
        ASSERT_EQ(found[0].items.size(), 300u);
        for (const auto& item : found[0].items) EXPECT_EQ(item.size, 8192) << item.path;
        EXPECT_FALSE(found[0].cleanable);
    }
}

TEST(Children, CachesKeepTheirSixHundredLargest) {
    FixtureHome fx(ProfileKind::mac);
    // The two sizes differ by only 4096 bytes, so the choice must follow the exact size.
    for (int i = 0; i < 100; ++i) fx.allocate("Library/Caches/s" + std::to_string(i), 102400);
    for (int i = 0; i < 600; ++i) fx.allocate("Library/Caches/l" + std::to_string(i), 106496);
    auto found = engine().cachesAndLogs();
    ASSERT_EQ(found[0].kind, FindingKind::caches);
    ASSERT_EQ(found[0].items.size(), 600u);
    for (const auto& item : found[0].items) EXPECT_EQ(item.size, 106496) << item.path;
}

// The package tools' folders inside the user caches are offered by the package
// step only, entry by entry (Homebrew) or whole (pip, Yarn).
TEST(FixedSteps, PackageCachesAreLeftOutOfCachesAndReadByTheirOwnRows) {
    struct Case { ProfileKind kind; std::string caches; std::string yarn; };
    for (const Case& c : {Case{ProfileKind::mac, "Library/Caches", "Yarn"}, Case{ProfileKind::linux, ".cache", "yarn"}}) {
        FixtureHome fx(c.kind);
        const std::string caches = fx.path(c.caches);
        // Homebrew's entries are offered one by one from a minimum that lies between 999,424 and
        // 2,002,944 bytes, so only the big archive appears. The npm folders below hold just 8192
        // bytes each and are offered all the same.
        fx.allocate(c.caches + "/Homebrew/big.tar.gz", 2'002'944);
        fx.allocate(c.caches + "/Homebrew/small.tar.gz", 999'424);
        fx.allocate(c.caches + "/pip/wheel", 200'704);
        fx.allocate(c.caches + "/" + c.yarn + "/pkg", 200'704);
        fx.allocate(c.caches + "/com.example.app/data", 200'704);
        fx.allocate(".npm/_cacache/index", 8192);
        fx.allocate(".npm/_logs/debug.log", 8192);
        fx.mkdir(".gradle/caches");  // present but empty: nothing
        // On Linux .cache is the user cache folder itself, so its pip folder exists already. On
        // the mac it is a second place for pip, next to Library/Caches/pip, and both must be
        // found.
        if (c.kind == ProfileKind::mac) fx.allocate(".cache/pip/wheel", 8192);

        auto e = engine();
        auto cachesFound = e.cachesAndLogs();
        // Of the four folders in the user caches only the app's own is left; if the others stayed,
        // the same bytes would be offered twice.
        EXPECT_EQ(itemsOf(cachesFound, FindingKind::caches), (std::vector<std::string>{caches + "/com.example.app"}))
            << c.caches;

        auto pkgs = e.packageCaches();
        ASSERT_EQ(kindsOf(pkgs), (std::vector{FindingKind::homebrew, FindingKind::npm, FindingKind::pip,
                                              FindingKind::gradle}));
        EXPECT_EQ(itemsOf(pkgs, FindingKind::homebrew), (std::vector<std::string>{caches + "/Homebrew/big.tar.gz"}));
        std::map<std::string, std::optional<std::string>> notes;
        // Positions 1 and 2 are npm and pip, as checked above. Their items go into one map, so the
        // test does not settle which of the two carries the Yarn cache.
        for (int k : {1, 2})
            for (const auto& item : pkgs[k].items) notes[item.path] = item.note;
        std::map<std::string, std::optional<std::string>> expected{
            {fx.path(".npm/_cacache"), "npm cache"},
            {fx.path(".npm/_logs"), "npm logs"},
            {caches + "/" + c.yarn, "Yarn cache"},
            {caches + "/pip", "pip cache"},
        };
        if (c.kind == ProfileKind::mac) expected[fx.path(".cache/pip")] = "pip cache";
        EXPECT_EQ(notes, expected) << c.caches;
        // The folder exists but holds nothing, so the kind is present without items.
        EXPECT_TRUE(pkgs[3].items.empty());
    }
}

TEST(FixedSteps, MacRowsLandInTheirKindsWithTheirNotes) {
    FixtureHome fx(ProfileKind::mac);
    // "entry" is the path that must be offered. The bytes lie in a file below it, so even a name
    // like app.log is a folder here and is measured by its content.
    struct Row { std::string entry; std::int64_t bytes; FindingKind kind; std::optional<std::string> note; };
    const std::string dev = "Library/Developer/";
    const std::vector<Row> rows{
        {"Library/Logs/app.log", 12288, FindingKind::logs, std::nullopt},
        {"Library/Application Support/MobileSync/Backup/0000-1111", 4096, FindingKind::iosBackups, std::nullopt},
        {"Library/iTunes/iPhone Software Updates/iPhone.ipsw", 4096, FindingKind::softwareUpdates, std::nullopt},
        {"Library/iTunes/iPad Software Updates/iPad.ipsw", 4096, FindingKind::softwareUpdates, std::nullopt},
        {"Library/iTunes/iPod Software Updates/iPod.ipsw", 4096, FindingKind::softwareUpdates, std::nullopt},
        {"Library/Updates/061-12345", 4096, FindingKind::softwareUpdates, std::nullopt},
        {dev + "Xcode/DerivedData/App-abc", 4096, FindingKind::xcodeDerived, std::nullopt},
        {dev + "Xcode/Archives/2024-01-01", 4096, FindingKind::xcodeArchives, std::nullopt},
        {dev + "CoreSimulator/Devices/DEVICE-1", 1'003'520, FindingKind::simulators, "Simulator device"},
        {dev + "CoreSimulator/Caches", 4096, FindingKind::simulators, "Simulator cache"},
        {dev + "Xcode/iOS DeviceSupport/17.0", 4096, FindingKind::deviceSupport, std::nullopt},
        {dev + "Xcode/watchOS DeviceSupport/10.0", 4096, FindingKind::deviceSupport, std::nullopt},
        {dev + "Xcode/tvOS DeviceSupport/17.0", 4096, FindingKind::deviceSupport, std::nullopt},
        {"Library/Containers/com.apple.mail/Data/Library/Mail Downloads/ABC", 4096, FindingKind::mailDownloads,
         std::nullopt},
    };
    for (const Row& r : rows) fx.allocate(r.entry + "/content", r.bytes);
    // This lies one step of 4096 bytes below the 1,003,520 of DEVICE-1, which is taken, so the two
    // enclose the minimum closely.
    fx.allocate(dev + "CoreSimulator/Devices/SMALL/content", 999'424);  // below the row's minimum
    fx.allocate("Library/Logs/tiny.log", 8192);                          // below 10,000

    auto e = engine();
    std::vector<Finding> all;
    // The steps are called through member pointers on one engine, and their results are joined so
    // that the rows can be checked together.
    for (auto step : {&ScanEngine::cachesAndLogs, &ScanEngine::backups, &ScanEngine::developer,
                      &ScanEngine::trashAndMail})
        for (auto& f : (e.*step)()) all.push_back(std::move(f));
    // Comparing whole maps also catches what was not expected: an extra item, such as SMALL or
    // tiny.log, fails the test just like a missing one or one under the wrong kind or note.
    std::map<std::string, std::pair<FindingKind, std::optional<std::string>>> got, expected;
    for (const auto& f : all)
        for (const auto& item : f.items) got[item.path] = {f.kind, item.note};
    for (const Row& r : rows) expected[fx.path(r.entry)] = {r.kind, r.note};
    EXPECT_EQ(got, expected);
}

TEST(FixedSteps, LinuxHasNoCounterpartForDeviceAndDeveloperRows) {
    FixtureHome fx(ProfileKind::linux);
    // The same folders yield items under the mac profile, and this log is above the 10,000
    // minimum, so only the profile can explain the empty results.
    fx.allocate("Library/Logs/app.log", 12288);
    fx.allocate("Library/Developer/Xcode/DerivedData/App/x", 4096);
    auto e = engine();
    for (auto step : {&ScanEngine::backups, &ScanEngine::developer, &ScanEngine::cachesAndLogs}) {
        auto found = (e.*step)();
        EXPECT_FALSE(found.empty());  // the step still gives all its kinds
        for (const auto& f : found) EXPECT_TRUE(f.items.empty()) << rawValue(f.kind);
    }
}

TEST(FixedSteps, AfterACancelChildrenRowsStopButSingleRowsAreStillRead) {
    FixtureHome fx(ProfileKind::mac);
    fx.allocate("Library/Caches/Homebrew/big.tar.gz", 2'002'944);
    fx.allocate(".npm/_cacache/index", 8192);
    auto e = engine();
    // Cancelled before the step starts. The Homebrew row lists a folder's children and gives
    // nothing, although its archive is large enough; the npm row reads a single path and still
    // gives its item. A cancelled step can therefore return part of its result, and callers must
    // not take it for complete.
    e.flag().cancel();
    auto pkgs = e.packageCaches();
    EXPECT_TRUE(itemsOf(pkgs, FindingKind::homebrew).empty());
    EXPECT_EQ(itemsOf(pkgs, FindingKind::npm), (std::vector<std::string>{fx.path(".npm/_cacache")}));
}

TEST(Single, GivesNothingForMissingEmptyOrProtectedPaths) {
    FixtureHome fx(ProfileKind::mac);
    fx.mkdir("empty");
    fx.allocate("full/x", 4096);
    // Holds as many bytes as "full", so it is refused for being protected and not for being empty.
    fx.allocate("Pictures/Lib.photoslibrary/db", 4096);
    auto e = engine();
    EXPECT_TRUE(e.single(fx.path("missing"), "n").empty());
    EXPECT_TRUE(e.single(fx.path("empty"), "n").empty());
    EXPECT_TRUE(e.single(fx.path("Pictures/Lib.photoslibrary"), "n").empty());
    // The result is a list with either no entry or one, so a caller can append it without a
    // special case for paths that give nothing.
    auto full = e.single(fx.path("full"), "n");
    ASSERT_EQ(full.size(), 1u);
    EXPECT_EQ(full[0].size, 4096);
    EXPECT_EQ(full[0].note, "n");
    EXPECT_TRUE(full[0].modified.has_value());
}

} // namespace
