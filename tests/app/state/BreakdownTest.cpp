// The storage breakdown: the `system` rule, measuring a fixture home through
// each profile's folder table, and the linux table itself.
#include "app/state/BreakdownCompute.h"
#include "platform/places/BreakdownFolders.h"
#include "platform/places/Profile.h"
#include "support/FixtureHome.h"

#include <QTest>
#include <QThreadPool>

#include <limits>

using namespace kelvo;
using kelvo::testing::FixtureHome;
using kelvo::testing::allocatedBytes;

namespace {

constexpr std::int64_t max64 = std::numeric_limits<std::int64_t>::max();

// Runs one computation on a pool of its own and blocks until it ends, so callers can check
// counters right afterwards. A run that ends without a result, which a stop may cause, gives an
// empty breakdown, because result() needs a result to be there.
StorageBreakdown measure(const BreakdownSources& sources, std::stop_token stop = {}) {
    QThreadPool pool;
    QFuture<StorageBreakdown> f = computeBreakdown(sources, &pool, stop);
    f.waitForFinished();
    return f.resultCount() ? f.result() : StorageBreakdown{};
}

// Keeps the sources of disk() but fixes the volume's figures, so the expected `system` value does
// not depend on the disk of the machine that runs the test.
BreakdownSources withVolume(std::int64_t total, std::int64_t free) {
    BreakdownSources s = BreakdownSources::disk();
    // The pair holds total first, then free; swapped, used space would come out negative and
    // `system` would be clamped to 0.
    s.volume = [total, free] { return std::pair{total, free}; };
    return s;
}

// Gives the folders of the first group with this category. An absent group gives an empty list,
// which then fails the comparison with the expected folders.
std::vector<std::string> foldersOf(const std::vector<platform::BreakdownGroup>& groups, const char* category) {
    for (const auto& g : groups)
        if (g.category == category) return g.folders;
    return {};
}

} // namespace

// The class holds no state between tests; those that look at folders build their own FixtureHome,
// so they can run singly or in any order.
class BreakdownTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test pairs the two slots by name: the one ending in _data fills the table, and the other
    // runs once for each row.
    void systemTakesTheRestClampedAtZero_data();
    void systemTakesTheRestClampedAtZero();
    void measuresTheMacTableOnAFixtureHome();
    void missingFoldersMeasureZero();
    void linuxTableFollowsXdgFolders();
    void foldersOnAnotherFileSystemAreLeftOut();
    void aFailingFolderCountsZeroAndStopSkipsTheRest();
};

// Each row gives two folder sizes, the volume's figures and the expected rest, which is total -
// free - apps - caches but at least 0. In the first row 1,000 - 600 leaves 400 used, and taking
// off 100 and 50 leaves 250.
void BreakdownTest::systemTakesTheRestClampedAtZero_data() {
    QTest::addColumn<qint64>("apps");
    QTest::addColumn<qint64>("caches");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<qint64>("free");
    QTest::addColumn<qint64>("system");
    QTest::newRow("the rest") << qint64(100) << qint64(50) << qint64(1'000) << qint64(600) << qint64(250);
    QTest::newRow("exactly used") << qint64(300) << qint64(100) << qint64(1'000) << qint64(600) << qint64(0);
    // The folders add up to 950 while only 400 is used; the difference of -550 must show as 0.
    QTest::newRow("folders above used") << qint64(900) << qint64(50) << qint64(1'000) << qint64(600) << qint64(0);
    // Here used space itself is negative, 100 - 250 = -150, before any folder is taken off.
    QTest::newRow("free above total") << qint64(0) << qint64(0) << qint64(100) << qint64(250) << qint64(0);
    QTest::newRow("unreadable volume") << qint64(5) << qint64(0) << qint64(0) << qint64(0) << qint64(0);
    // Used is 2^64 - 1 and the folders 2^64 - 2: no 64-bit step may overflow.
    QTest::newRow("extreme figures") << qint64(max64) << qint64(max64) << qint64(max64)
                                     << qint64(std::numeric_limits<std::int64_t>::min()) << qint64(1);
}

void BreakdownTest::systemTakesTheRestClampedAtZero() {
    QFETCH(qint64, apps);
    QFETCH(qint64, caches);
    QFETCH(qint64, total);
    QFETCH(qint64, free);
    QFETCH(qint64, system);
    // Sizes are matched to groups by position. "nonsense" names no category, and its 77 bytes are
    // not taken off the rest either: the first row still expects 250, not 173.
    std::vector<platform::BreakdownGroup> groups = {{"apps", {"/a"}}, {"caches", {"/c"}}, {"nonsense", {"/n"}}};
    StorageBreakdown b = assembleBreakdown(groups, {apps, caches, 77}, total, free);
    QCOMPARE(b.total, total);
    QCOMPARE(b.free, free);
    // All seven categories are present although only two known ones were passed in; one without a
    // group, such as photos, reads 0.
    QCOMPARE(b.cats.size(), 7u);
    QCOMPARE(b.cats.at(KelvoCategory::apps), apps);
    QCOMPARE(b.cats.at(KelvoCategory::caches), caches);
    QCOMPARE(b.cats.at(KelvoCategory::photos), 0);
    QCOMPARE(b.cats.at(KelvoCategory::system), system);
}

void BreakdownTest::measuresTheMacTableOnAFixtureHome() {
    FixtureHome home(platform::ProfileKind::mac);
    // One file per folder of the table, each a different size; "/Applications"
    // at the root is not there on this machine and measures 0.
    struct File { const char* rel; std::int64_t bytes; KelvoCategory category; };
    // As the sizes differ, a folder that is missed or counted twice shows in its category's sum:
    // media, for instance, must be 3 + 4 = 7 blocks of 4096.
    const File files[] = {
        {"Applications/Tool.app/bin", 4096 * 1, KelvoCategory::apps},
        {"Pictures/a.jpg", 4096 * 2, KelvoCategory::photos},
        {"Movies/m.mov", 4096 * 3, KelvoCategory::media},
        {"Music/s.mp3", 4096 * 4, KelvoCategory::media},
        {"Documents/d.pdf", 4096 * 5, KelvoCategory::documents},
        {"Desktop/x.txt", 4096 * 6, KelvoCategory::documents},
        {"Downloads/y.zip", 4096 * 7, KelvoCategory::documents},
        {"Library/Developer/Xcode/z", 4096 * 8, KelvoCategory::developer},
        {".gradle/caches/g.jar", 4096 * 9, KelvoCategory::developer},
        {".npm/_cacache/n", 4096 * 10, KelvoCategory::developer},
        {".cocoapods/repos/p", 4096 * 11, KelvoCategory::developer},
        {"Library/Caches/c", 4096 * 12, KelvoCategory::caches},
        {"Library/Logs/l.log", 4096 * 13, KelvoCategory::caches},
        {"Library/Other/not-measured", 4096 * 50, KelvoCategory::system},
    };
    // Each category starts at 0, so the comparison at the end can look up every one of them.
    std::map<KelvoCategory, std::int64_t> expected;
    for (KelvoCategory c : allCategories) expected[c] = 0;
    // The expected figure is what the file system really allocated for the file, which need not
    // equal the size asked for.
    for (const File& f : files)
        if (f.category != KelvoCategory::system)
            expected[f.category] += allocatedBytes(home.allocate(f.rel, f.bytes));
    // The table also names this folder outside the fixture, so its real contents would be added to
    // apps and spoil the expected sum.
    if (allocatedBytes("/Applications") != 0) QSKIP("this machine has an /Applications folder");

    // The sum must be taken before `system` is filled in, while that entry is still 0.
    std::int64_t measured = 0;
    for (const auto& [c, bytes] : expected) measured += bytes;
    const std::int64_t total = 10'000'000'000, free = 4'000'000'000;
    // Used space is 6,000,000,000. If each file takes exactly its size, the folders hold 91 * 4096
    // = 372,736 bytes and 5,999,627,264 are left for `system`.
    expected[KelvoCategory::system] = total - free - measured;

    StorageBreakdown b = measure(withVolume(total, free));
    QCOMPARE(b.total, total);
    QCOMPARE(b.free, free);
    for (KelvoCategory c : allCategories) QCOMPARE(b.cats.at(c), expected.at(c));
}

// The test writes nothing into the home, so the whole used space, 5,000 - 1,000 = 4,000, falls to
// `system`.
void BreakdownTest::missingFoldersMeasureZero() {
    FixtureHome home(platform::ProfileKind::mac);
    StorageBreakdown b = measure(withVolume(5'000, 1'000));
    QCOMPARE(b.cats.size(), 7u);
    for (KelvoCategory c : allCategories)
        QCOMPARE(b.cats.at(c), c == KelvoCategory::system ? 4'000 : 0);
}

void BreakdownTest::linuxTableFollowsXdgFolders() {
    FixtureHome home(platform::ProfileKind::linux);
    const std::string h = home.home();
    // Must be written before the folder table is asked for. It names no folder for videos or
    // downloads, so those are expected under their usual names.
    home.write(".config/user-dirs.dirs",
               "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n"
               "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n"
               "XDG_DESKTOP_DIR=\"$HOME/Dokumente/Schreibtisch\"\n"  // inside documents: counted once
               "XDG_MUSIC_DIR=\"$HOME\"\n");                          // disabled: the usual name
    auto groups = platform::breakdownFolders(platform::ProfileKind::linux);

    std::vector<std::string> categories;
    for (const auto& g : groups) categories.push_back(g.category);
    // The order is part of the check, and there is no `system` group, since that figure is worked
    // out and not measured. The extra parentheses keep the macro from splitting its argument at
    // the commas in the braces.
    QVERIFY((categories == std::vector<std::string>{"apps", "photos", "media", "documents", "developer", "caches"}));
    QVERIFY((foldersOf(groups, "photos") == std::vector<std::string>{h + "/Bilder"}));
    QVERIFY((foldersOf(groups, "media") == std::vector<std::string>{h + "/Videos", h + "/Music"}));
    // The desktop folder lies inside Dokumente and is dropped, as its bytes would otherwise be
    // counted twice.
    QVERIFY((foldersOf(groups, "documents") == std::vector<std::string>{h + "/Dokumente", h + "/Downloads"}));
    QVERIFY((foldersOf(groups, "caches") == std::vector<std::string>{h + "/.cache"}));
    auto apps = foldersOf(groups, "apps");
    // A count of exactly 1 catches a missing folder as well as a doubled one, while leaving room
    // for others in the list.
    QVERIFY(std::count(apps.begin(), apps.end(), h + "/.local/share/flatpak") == 1);
    QVERIFY(std::count(apps.begin(), apps.end(), h + "/Applications") == 1);  // AppImages
    QVERIFY(std::count(apps.begin(), apps.end(), "/var/lib/flatpak") == 1);
    auto dev = foldersOf(groups, "developer");
    for (const char* tool : {"/.cargo", "/.rustup", "/.npm", "/.gradle", "/.m2"})
        QVERIFY2(std::count(dev.begin(), dev.end(), h + tool) == 1, tool);

    // The mac table is the designed one, whatever the XDG folders say.
    auto mac = platform::breakdownFolders(platform::ProfileKind::mac);
    // The kind passed in selects the table, even though the fixture was set up as a linux home;
    // the home folder in the paths is still the fixture's.
    QVERIFY((foldersOf(mac, "apps") == std::vector<std::string>{"/Applications", h + "/Applications"}));
    QVERIFY((foldersOf(mac, "developer") == std::vector<std::string>{h + "/Library/Developer", h + "/.gradle",
                                                                      h + "/.npm", h + "/.cocoapods"}));
}

void BreakdownTest::foldersOnAnotherFileSystemAreLeftOut() {
    FixtureHome home(platform::ProfileKind::linux);
    const std::string pictures = home.mkdir("Pictures"), missing = home.path("Videos");
    // On Linux /proc is a mount of its own, so it serves as a folder on another file system
    // without any setup.
    std::vector<platform::BreakdownGroup> groups = {{"photos", {pictures, "/proc"}}, {"media", {missing}}};
    platform::keepOnVolume(groups, home.home());
    QVERIFY((groups[0].folders == std::vector<std::string>{pictures}));
    // A folder that does not exist stays in the list; only one found on a different volume is
    // removed.
    QVERIFY((groups[1].folders == std::vector<std::string>{missing}));
}

void BreakdownTest::aFailingFolderCountsZeroAndStopSkipsTheRest() {
    FixtureHome home(platform::ProfileKind::mac);
    BreakdownSources s = withVolume(1'000'000, 0);
    // Atomic because the stub below may be called from pool threads. Capturing it by reference
    // works since measure() returns only after the computation has ended.
    std::atomic<int> calls{0};
    // Replaces the disk: every folder counts 10 bytes, except Movies, which throws.
    s.measure = [&calls, h = home.home()](const std::string& path) -> std::int64_t {
        ++calls;
        if (path == h + "/Movies") throw std::runtime_error("unreadable");
        return 10;
    };
    StorageBreakdown b = measure(s);
    QCOMPARE(b.cats.at(KelvoCategory::media), 10);  // Music still counts
    // Documents, Desktop and Downloads give 10 each.
    QCOMPARE(b.cats.at(KelvoCategory::documents), 30);
    // One call per folder of the mac table: 2 for apps, 1 for photos, 2 for media, 3 for
    // documents, 4 for developer and 2 for caches. The exception from Movies kept none of the
    // others from being measured.
    QCOMPARE(calls.load(), 14);

    std::stop_source stopped;
    // The stop is requested before the computation begins, so not even the first folder may be
    // measured.
    stopped.request_stop();
    calls = 0;
    measure(s, stopped.get_token());
    QCOMPARE(calls.load(), 0);
}

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(BreakdownTest)
#include "BreakdownTest.moc"
