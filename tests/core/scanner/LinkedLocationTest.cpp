// Fixed locations and the download folder kept elsewhere through a symbolic
// link: the link at the location is followed when its target passes the
// guard, links below it never are, and every reported path is link-free.
#include "core/scanner/ScanEngine.h"
#include "support/FixtureHome.h"
#include "ScanTestUtil.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace kelvo;
using namespace kelvo::testing;
using platform::ProfileKind;
namespace fs = std::filesystem;

namespace {

TEST(LinkedLocation, ACacheFolderLinkedInsideHomeIsListedUnderItsTarget) {
    FixtureHome fx;
    fx.allocate("data/cache/app/blob", 200'000);
    fx.allocate("data/cache/pip/wheel", 40'000);
    fx.allocate("elsewhere/big", 400'000);
    fs::create_directory_symlink(fx.path("elsewhere"), fx.path("data/cache/linked"));  // below: never followed
    fs::create_directory_symlink(fx.path("data/cache"), fx.path(".cache"));

    ScanEngine e(ScanOptions{});
    auto caches = e.cachesAndLogs();
    EXPECT_EQ(itemsOf(caches, FindingKind::caches), (std::vector<std::string>{fx.path("data/cache/app")}));
    // The package step reads pip itself, through the same link.
    EXPECT_EQ(itemsOf(e.packageCaches(), FindingKind::pip), (std::vector<std::string>{fx.path("data/cache/pip")}));
}

TEST(LinkedLocation, ATargetTheGuardRefusesGivesNothing) {
    struct Case { const char* what; std::string (*target)(const FixtureHome&); };
    const Case cases[] = {
        {"outside home", [](const FixtureHome& fx) { return fx.root() + "/outside"; }},
        {"a protected folder", [](const FixtureHome& fx) { return fx.path(".ssh"); }},
        {"home itself", [](const FixtureHome& fx) { return fx.home(); }},
        {"nowhere", [](const FixtureHome& fx) { return fx.path("missing"); }},
    };
    for (const Case& c : cases) {
        FixtureHome fx;
        // Something worth listing in each target.
        writeFile(fx.root() + "/outside/big", std::string(200'000, 'x'));
        fx.allocate(".ssh/big", 200'000);
        fx.allocate("big", 200'000);
        fs::create_directory_symlink(c.target(fx), fx.path(".cache"));
        EXPECT_TRUE(itemsOf(ScanEngine(ScanOptions{}).cachesAndLogs(), FindingKind::caches).empty()) << c.what;
    }
}

TEST(LinkedLocation, ADownloadFolderLinkedInsideHomeIsListed) {
    for (ProfileKind kind : {ProfileKind::mac, ProfileKind::linux}) {
        FixtureHome fx(kind);
        fx.allocate("store/dl/old.iso", 8192);
        fx.setTimes("store/dl/old.iso", daysAgo(60), daysAgo(60));
        fs::create_directory_symlink(fx.path("store/dl"), fx.path("Downloads"));
        ScanEngine e(ScanOptions{});
        EXPECT_EQ(itemsOf(e.downloads(), FindingKind::oldDownloads),
                  (std::vector<std::string>{fx.path("store/dl/old.iso")}));
    }
}

TEST(LinkedLocation, ADownloadFolderLinkedOutsideHomeGivesNoFinding) {
    FixtureHome fx;
    fs::create_directories(fx.root() + "/outside");
    writeFile(fx.root() + "/outside/old.iso", std::string(8192, 'x'));
    fs::create_directory_symlink(fx.root() + "/outside", fx.path("Downloads"));
    EXPECT_TRUE(ScanEngine(ScanOptions{}).downloads().empty());
}

} // namespace
