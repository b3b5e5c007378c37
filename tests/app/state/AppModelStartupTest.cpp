// AppModel's start-up, snapshots at start-up, volume timer, Full Disk Access
// probe and derived totals, under QCoreApplication with an injected clock,
// disk and timer interval.
#include "TestDisk.h"
#include "app/state/AppModel.h"
#include "core/safety/Persist.h"
#include "support/FixtureHome.h"

#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include <chrono>
#include <latch>

using namespace kelvo;
using kelvo::testing::FixtureHome;
using kelvo::testing::TestDisk;
using namespace std::chrono_literals;

namespace {

// The rigs' clock stands still at this instant, so the age of a stored snapshot is exact to the
// second and the edge of the 12-hour rule can be tested.
const Date startTime = Date{} + std::chrono::seconds(1'766'059'200);  // 2025-12-18T12:00:00Z

// Only the date and the free space vary. Callers that number the free values can tell otherwise
// equal snapshots apart.
Snapshot snapshotAt(Date date, std::int64_t free = 5) {
    Snapshot s;
    s.date = date;
    s.free = free;
    s.total = 10;
    s.cats = {{"system", 5}};
    return s;
}

// Oldest first, one day apart, ending exactly at `newest`. For n = 3 the dates lie 2, 1 and 0 days
// before it and the free values are 0, 1 and 2, so a lost or reordered entry shows in a
// comparison. n = 0 gives an empty list.
std::vector<Snapshot> series(std::size_t n, Date newest) {
    std::vector<Snapshot> out;
    for (std::size_t i = 0; i < n; ++i)
        out.push_back(snapshotAt(newest - std::chrono::hours(24) * static_cast<int>(n - 1 - i),
                                 static_cast<std::int64_t>(i)));
    return out;
}

std::string storedFile(const char* name) { return Persist::dir() + "/" + name; }

// The file is written off the main thread: read it as it stands now.
std::vector<Snapshot> storedSnapshots() {
    // Content that does not decode counts as no snapshots, so a polling check simply tries again
    // until a complete file is there.
    auto decoded = Persist::decodeSnapshots(kelvo::testing::readFile(storedFile(Persist::scansFile)));
    return decoded ? *decoded : std::vector<Snapshot>{};
}

// Everything one test needs: a fixture home, a stand-in disk, a pool that
// outlives the model, and an environment pointing at them.
struct Rig {
    FixtureHome home;
    std::shared_ptr<TestDisk> disk = std::make_shared<TestDisk>();
    // Members go in reverse order and a QThreadPool waits for its tasks when destroyed, so work
    // still running at the end of a test finishes while the disk and the home exist.
    QThreadPool pool;
    Date now = startTime;

    explicit Rig(platform::ProfileKind kind = platform::ProfileKind::linux) : home(kind) {}

    // With the default interval of an hour the volume timer does not fire within a test, which
    // keeps the number of volume readings predictable. Tests of the timer pass a short one.
    AppEnvironment env(std::chrono::milliseconds interval = 1h) {
        AppEnvironment e;
        // The clock reads the rig's own field through `this`, so the rig has to stay where it is
        // and outlive each model made from this environment.
        e.now = [this] { return now; };
        e.volumeInterval = interval;
        e.disk = TestDisk::sources(disk);
        e.measurePool = &pool;
        return e;
    }
};

} // namespace

// Each test function builds its own Rig before its model, and the stored files, disk figures and
// sizes it needs are set in between, because the constructor already reads the volume and starts
// the loading.
class AppModelStartupTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void seedsTheVolumeAndLoadsStoredFiles();
    void seededSystemIsClampedAtZero();
    void readsMissingOrUndecodableFilesAsEmpty_data();
    void readsMissingOrUndecodableFilesAsEmpty();
    void recordsAStartupSnapshotOnlyWhenStale_data();
    void recordsAStartupSnapshotOnlyWhenStale();
    void startupSnapshotHoldsTheMeasurement();
    void measuresOffTheMainThreadAndReadsTheVolumeLast();
    void timerTickChangesOnlyTotalAndFree();
    void destroyingWhileMeasuringNeitherHangsNorDelivers();
    void fullDiskAccessProbe_data();
    void fullDiskAccessProbe();
    void derivedTotals();
    void screensByRawValue();
};

void AppModelStartupTest::seedsTheVolumeAndLoadsStoredFiles() {
    Rig rig;
    CleanRecord r;
    r.date = startTime;
    r.title = "Smart Scan clean-up";
    r.items = {{"/x", "", 7, false}};
    Persist::save(std::vector<CleanRecord>{r}, Persist::historyFile);
    // The newest of the two is one hour old, well under the 12-hour limit, so the start-up
    // measurement must leave the count at 2.
    Persist::save(series(2, startTime - 1h), Persist::scansFile);
    rig.disk->setVolume(1'000, 300);

    AppModel model(rig.env());
    // Before the event loop runs, nothing measured has arrived.
    QCOMPARE(model.breakdown().total, 1'000);
    QCOMPARE(model.breakdown().free, 300);
    // Until the folders are measured, all used space is booked as system: 1,000 - 300 = 700. The
    // other categories are absent, not zero.
    QVERIFY((model.breakdown().cats == std::map<KelvoCategory, std::int64_t>{{KelvoCategory::system, 700}}));
    QVERIFY(!model.breakdownReady());
    // The stored files are read off the main thread: not here yet.
    QVERIFY(model.history().empty() && model.snapshots().empty());
    QCOMPARE(model.largeThresholdMB(), 500.0);
    QVERIFY(model.fdaGranted());
    QVERIFY(model.scanProgress());
    ScanProgress::View progress = model.scanProgress()->view();
    QCOMPARE(progress.files, 0);
    QVERIFY(progress.current.empty() && progress.steps.empty());
    QCOMPARE(model.phase(), AppModel::Phase::idle);
    QVERIFY(model.findings().empty() && model.selection().empty());
    QVERIFY(!model.sheet() && !model.cleaning() && !model.lastScan() && !model.requestedScreen());
    QVERIFY(!model.engine());

    // QTRY runs the event loop, which lets the loaded files in. The snapshots are then compared
    // without waiting, so both lists have to arrive in the same step.
    QTRY_COMPARE(model.history().size(), 1u);
    QCOMPARE(model.history()[0].title, std::string("Smart Scan clean-up"));
    QCOMPARE(model.snapshots().size(), 2u);
    QTRY_VERIFY(model.breakdownReady());
    // After the measurement each category has an entry, also those where nothing was found, in
    // place of the single seeded one.
    QCOMPARE(model.breakdown().cats.size(), 7u);
    QCOMPARE(model.snapshots().size(), 2u);  // the newest is an hour old: none recorded
}

void AppModelStartupTest::seededSystemIsClampedAtZero() {
    Rig rig;
    // More free than total space: 100 - 250 would give -150, and a negative size must not reach
    // the breakdown.
    rig.disk->setVolume(100, 250);
    AppModel model(rig.env());
    QCOMPARE(model.breakdown().cats.at(KelvoCategory::system), 0);
}

void AppModelStartupTest::readsMissingOrUndecodableFilesAsEmpty_data() {
    QTest::addColumn<QByteArray>("history");
    QTest::addColumn<QByteArray>("scans");
    // An empty array stands for a file that does not exist, since the test writes only non-empty
    // content.
    QTest::newRow("missing") << QByteArray() << QByteArray();
    QTest::newRow("not JSON") << QByteArray("{\"id\":") << QByteArray("[{]");
    // Unlike the row before, both texts are well-formed JSON, so they get past the parser and fail
    // only when the records are decoded. In the scans it is the date of the second record that
    // cannot be read.
    QTest::newRow("one record malformed")
        << QByteArray("[{\"id\":\"0A1B2C3D-4E5F-4A6B-8C7D-8E9F0A1B2C3D\",\"date\":\"2025-12-18T10:00:00Z\","
                      "\"title\":\"t\",\"items\":[]}]")
        << QByteArray("[{\"date\":\"2025-12-18T10:00:00Z\",\"free\":1,\"total\":2,\"cats\":{}},"
                      "{\"date\":\"yesterday\",\"free\":1,\"total\":2,\"cats\":{}}]");
}

void AppModelStartupTest::readsMissingOrUndecodableFilesAsEmpty() {
    QFETCH(QByteArray, history);
    QFETCH(QByteArray, scans);
    Rig rig;
    if (!history.isEmpty()) kelvo::testing::writeFile(storedFile(Persist::historyFile), history.toStdString());
    if (!scans.isEmpty()) kelvo::testing::writeFile(storedFile(Persist::scansFile), scans.toStdString());

    AppModel model(rig.env());
    QVERIFY(model.history().empty());
    QVERIFY(model.snapshots().empty());
    // With no snapshot, the start-up measurement records one, and the file
    // then holds exactly that one.
    QTRY_COMPARE(model.snapshots().size(), 1u);
    // The list in memory is updated before the file is written, so the file needs a wait of its
    // own.
    QTRY_COMPARE(storedSnapshots().size(), 1u);
    QVERIFY(storedSnapshots()[0] == model.snapshots()[0]);
}

// The limit is strict: 43,200 seconds is exactly 12 hours and records nothing, one second more
// does. `expected` is the number of snapshots afterwards, the new one included.
void AppModelStartupTest::recordsAStartupSnapshotOnlyWhenStale_data() {
    QTest::addColumn<int>("existing");
    QTest::addColumn<qint64>("newestAgeSeconds");
    QTest::addColumn<int>("expected");
    QTest::addColumn<bool>("recorded");
    QTest::newRow("none yet") << 0 << qint64(0) << 1 << true;
    QTest::newRow("11 hours old") << 3 << qint64(11 * 3600) << 3 << false;
    QTest::newRow("exactly 12 hours old") << 3 << qint64(43'200) << 3 << false;
    QTest::newRow("12 hours and 1 second old") << 3 << qint64(43'201) << 4 << true;
    // A date ahead of the clock gives a negative age, which is never over the limit, so nothing is
    // recorded.
    QTest::newRow("newest in the future") << 3 << qint64(-7 * 24 * 3600) << 3 << false;
    QTest::newRow("400 kept, the oldest goes") << 400 << qint64(86'400) << 400 << true;
    // 401 old ones and the new one make 402, so two have to go, not just one.
    QTest::newRow("401 read, trimmed to 400") << 401 << qint64(86'400) << 400 << true;
}

void AppModelStartupTest::recordsAStartupSnapshotOnlyWhenStale() {
    QFETCH(int, existing);
    QFETCH(qint64, newestAgeSeconds);
    QFETCH(int, expected);
    QFETCH(bool, recorded);
    Rig rig;
    const std::vector<Snapshot> before = series(static_cast<std::size_t>(existing),
                                                startTime - std::chrono::seconds(newestAgeSeconds));
    if (existing > 0) Persist::save(before, Persist::scansFile);

    AppModel model(rig.env());
    QVERIFY(model.snapshots().empty());  // read off the main thread: not here yet
    // The ready flag is the signal that the decision about the snapshot has been made as well: the
    // checks below look at the list at once, without polling.
    QTRY_VERIFY(model.breakdownReady());

    // A reference to the model's own list, not a copy, so the later comparison with the file uses
    // the list as it then stands.
    const std::vector<Snapshot>& after = model.snapshots();
    QCOMPARE(after.size(), static_cast<std::size_t>(expected));
    QCOMPARE(after.back().date == startTime, recorded);
    // With 401 old ones and 400 expected, `kept` starts at before.end() - 399, which is before[2]:
    // the two oldest are gone and the order is unchanged.
    if (recorded) {
        // The newest `expected - 1` of the old ones stay, in order, before the new one.
        std::vector<Snapshot> kept(before.end() - (expected - 1), before.end());
        QVERIFY((std::vector<Snapshot>(after.begin(), after.end() - 1) == kept));
        QTRY_VERIFY(storedSnapshots() == after);
    } else {
        QVERIFY(after == before);
    }
}

// System is what remains of the used space after the measured categories: 10,000 - 1,000 = 9,000
// used, less 2,000 photos and 500 caches, leaves 6,500. Categories with nothing measured are
// stored as 0, not left out.
void AppModelStartupTest::startupSnapshotHoldsTheMeasurement() {
    Rig rig(platform::ProfileKind::mac);
    rig.disk->setVolume(10'000, 1'000);
    rig.disk->sizes = {{rig.home.path("Pictures"), 2'000}, {rig.home.path("Library/Caches"), 500}};
    AppModel model(rig.env());
    QTRY_COMPARE(model.snapshots().size(), 1u);
    const Snapshot& s = model.snapshots()[0];
    QVERIFY(s.date == startTime);
    QCOMPARE(s.total, 10'000);
    QCOMPARE(s.free, 1'000);
    QVERIFY((s.cats == std::map<std::string, std::int64_t>{{"apps", 0},
                                                           {"photos", 2'000},
                                                           {"media", 0},
                                                           {"documents", 0},
                                                           {"developer", 0},
                                                           {"system", 6'500},
                                                           {"caches", 500}}));
}

void AppModelStartupTest::measuresOffTheMainThreadAndReadsTheVolumeLast() {
    Rig rig(platform::ProfileKind::mac);
    AppModel model(rig.env());
    // The seed reading happens inside the constructor, on the main thread.
    std::vector<TestDisk::Call> atConstruction = rig.disk->log();
    QVERIFY(!atConstruction.empty());
    QCOMPARE(atConstruction[0].what, std::string("volume"));
    QVERIFY(atConstruction[0].onMainThread);

    QTRY_VERIFY(model.breakdownReady());
    std::vector<TestDisk::Call> calls = rig.disk->log();
    // The mac table has 14 folders; every one is measured off the main
    // thread, and the volume is read again after the last of them.
    QCOMPARE(calls.size(), 1u + 14u + 1u);
    // Skips the seed at index 0 and the closing reading at the end. Writing the bound as i + 1 <
    // size avoids a subtraction on an unsigned size.
    for (std::size_t i = 1; i + 1 < calls.size(); ++i) {
        QVERIFY(calls[i].what != "volume");
        QVERIFY(!calls[i].onMainThread);
    }
    QCOMPARE(calls.back().what, std::string("volume"));
    QVERIFY(!calls.back().onMainThread);
}

void AppModelStartupTest::timerTickChangesOnlyTotalAndFree() {
    Rig rig;
    rig.disk->setVolume(1'000'000, 100'000);
    rig.disk->sizes = {{rig.home.path("Pictures"), 50'000}};
    AppModel model(rig.env(20ms));
    // The snapshot marks the end of the start-up measurement. Changing the disk before that would
    // let the new figures into the measured categories.
    QTRY_COMPARE(model.snapshots().size(), 1u);
    // A copy, because the ticks go on changing the model's own breakdown.
    const StorageBreakdown measured = model.breakdown();
    QCOMPARE(measured.cats.at(KelvoCategory::photos), 50'000);

    rig.disk->setVolume(2'000'000, 123'456);
    // With the sizes gone, a second measurement would no longer find the 50,000 of photos, so the
    // comparison of the categories below would notice it.
    rig.disk->sizes.clear();
    // Only the free space is polled. The total is compared right after it, so one tick has to
    // deliver both figures together.
    QTRY_COMPARE(model.breakdown().free, 123'456);
    QCOMPARE(model.breakdown().total, 2'000'000);
    // System is not recalculated on a tick either, so after one the categories need not add up to
    // the used space.
    QVERIFY(model.breakdown().cats == measured.cats);
    QVERIFY(model.breakdownReady());
    QCOMPARE(model.snapshots().size(), 1u);
    // Ticks read only the volume; nothing was measured again.
    for (const TestDisk::Call& c : rig.disk->log())
        if (c.what != "volume") QVERIFY(!c.onMainThread);
}

// The latch holds the measuring threads inside their first folder while the model is deleted. The
// order matters: wait until all six groups are in, delete, and only then release.
void AppModelStartupTest::destroyingWhileMeasuringNeitherHangsNorDelivers() {
    Rig rig(platform::ProfileKind::mac);
    // The six calls expected below block at the same time, so they can be reached only if the
    // groups do not queue for this single place in the pool.
    rig.pool.setMaxThreadCount(1);
    std::latch release(1);
    std::atomic<int> measured{0};
    AppEnvironment env = rig.env();
    env.disk.measure = [&](const std::string&) {
        measured.fetch_add(1);
        release.wait();
        return std::int64_t{1};
    };
    // On the heap, so that the test decides when the model goes.
    auto* model = new AppModel(env);
    QSignalSpy destroyed(model, &QObject::destroyed);
    // Each of the six groups is inside its first folder.
    QTRY_COMPARE(measured.load(), 6);

    auto started = std::chrono::steady_clock::now();
    // A destructor that waited for the pool would hang here, since the latch opens only after it
    // has returned.
    delete model;  // must return while the measuring threads are still blocked
    QVERIFY(std::chrono::steady_clock::now() - started < 5s);
    QCOMPARE(destroyed.count(), 1);

    release.count_down();
    // The latch and the counter are declared after the rig and so are destroyed before its pool.
    // The threads must be done with them before this function ends.
    rig.pool.waitForDone();
    QCoreApplication::processEvents();  // anything queued for the model would arrive (and crash) here
    // After the stop, every group skipped the folders it had not begun.
    QCOMPARE(measured.load(), 6);
}

void AppModelStartupTest::fullDiskAccessProbe_data() {
    QTest::addColumn<bool>("mac");
    QTest::addColumn<QString>("safari");  // "" none, "folder", "file"
    QTest::addColumn<bool>("granted");
    QTest::newRow("mac, no Safari folder") << true << "" << true;
    QTest::newRow("mac, Safari folder listable") << true << "folder" << true;
    // A plain file in the folder's place makes the listing fail, which stands in for a refused
    // access. A folder that is absent is no refusal and counts as granted.
    QTest::newRow("mac, listing fails") << true << "file" << false;
    // The same file that fails the probe on mac has no effect here: the profile decides before the
    // folder does.
    QTest::newRow("linux counts as granted") << false << "file" << true;
}

void AppModelStartupTest::fullDiskAccessProbe() {
    QFETCH(bool, mac);
    QFETCH(QString, safari);
    QFETCH(bool, granted);
    Rig rig(mac ? platform::ProfileKind::mac : platform::ProfileKind::linux);
    if (safari == "folder") rig.home.write("Library/Safari/History.db", "x");
    if (safari == "file") rig.home.write("Library/Safari", "not a folder");
    // The check takes no arguments and follows the fixture's profile and home, so the rig has to
    // exist and the Safari entry has to be written before this call.
    QCOMPARE(AppModel::checkFDA(), granted);
    AppModel model(rig.env());
    QCOMPARE(model.fdaGranted(), granted);
}

// The findings cover the ways an item can be rated: by itself, by its finding, by both with
// different results, or not at all. Their sizes are chosen so that a wrongly counted item shows in
// the sum.
void AppModelStartupTest::derivedTotals() {
    Rig rig;
    AppModel model(rig.env());
    auto item = [](std::string path, std::int64_t size, std::optional<Rating> r = std::nullopt) {
        FileEntry e;
        e.path = std::move(path);
        e.size = size;
        e.rating = r;
        return e;
    };
    Finding trash(FindingKind::trash, {item("/t1", 1'000, Rating::safe)});
    trash.rating = Rating::safe;
    Finding reviewed(FindingKind::caches, {item("/c1", 10, Rating::safe), item("/c2", 20)});
    Finding safe(FindingKind::logs, {item("/l1", 100), item("/l2", 200, Rating::keep)});
    safe.rating = Rating::safe;
    Finding shots(FindingKind::screenshots, {item("/s1", 3)});
    Finding blurry(FindingKind::blurry, {item("/b1", 4)});
    model.setFindings({blurry, trash, reviewed, safe, shots});
    // The last path belongs to no finding and must add nothing to a selected size.
    model.setSelection({"/t1", "/c2", "/l2", "/elsewhere"});

    // /c1 is rated safe itself (10) and /l1 takes the rating of its finding (100). /l2 is left out
    // because its own keep outweighs the finding's safe, /c2 has no rating from either, and the
    // trash does not count although it is rated safe.
    QCOMPARE(model.safeBytes(), 10 + 100);
    // The trash's 1,000 is left out here too; unrated and kept items do count.
    QCOMPARE(model.totalFound(), 30 + 300 + 3 + 4);
    QCOMPARE(model.selectedSize(trash), 1'000);  // not cleanable, but selected items count
    QCOMPARE(model.selectedSizeAt(2), 20);
    // Selection goes by path alone: /l2 counts with its 200 although it is rated keep.
    QCOMPARE(model.selectedSizeAt(3), 200);
    // An index past the end gives 0.
    QCOMPARE(model.selectedSizeAt(9), 0);
    std::vector<Finding> photos = model.photoFindings();
    QCOMPARE(photos.size(), 2u);
    // The photo findings keep the order of the whole list, where blurry was put first and the
    // screenshots last.
    QVERIFY(photos[0].kind == FindingKind::blurry && photos[1].kind == FindingKind::screenshots);
    // QML's form of the photo findings: the same two, in order.
    FindingListModel* photoRows = model.photoFindingsModel();
    QCOMPARE(photoRows->rowCount(), 2);
    QCOMPARE(photoRows->data(photoRows->index(0), FindingListModel::kindRole).toString(), QString("blurry"));
    QCOMPARE(photoRows->data(photoRows->index(1), FindingListModel::kindRole).toString(), QString("screenshots"));

    // A clean-up that empties a photo finding takes it out of the photo list too.
    model.removeFromFindings({"/b1"});
    QCOMPARE(photoRows->rowCount(), 1);
    QCOMPARE(photoRows->data(photoRows->index(0), FindingListModel::kindRole).toString(), QString("screenshots"));

    // Replacing the findings must also empty the photo rows, through the same row model fetched
    // earlier.
    model.setFindings({reviewed});
    QVERIFY(model.photoFindings().empty());
    QCOMPARE(photoRows->rowCount(), 0);
    QCOMPARE(model.findingsModel()->rowCount(), 1);
}

void AppModelStartupTest::screensByRawValue() {
    // The raw value is the identifier-like name, not the title with a space. Anything else, the
    // empty string included, gives no screen.
    QCOMPARE(screenFromRaw("diskMap"), std::optional(AppModel::Screen::diskMap));
    QCOMPARE(screenFromRaw("Disk Map"), std::optional<AppModel::Screen>());
    QCOMPARE(screenFromRaw(""), std::optional<AppModel::Screen>());
    for (AppModel::Screen s : AppModel::allScreens) QCOMPARE(screenFromRaw(rawValue(s)), std::optional(s));

    Rig rig;
    AppModel model(rig.env());
    QSignalSpy changed(&model, &AppModel::requestedScreenChanged);
    model.setRequestedScreenName("history");
    QCOMPARE(model.requestedScreen(), std::optional(AppModel::Screen::history));
    // Names are case-sensitive, and an unknown one clears the request instead of keeping the old
    // one. Setting and clearing each announce a change, hence 2.
    model.setRequestedScreenName("History");
    QVERIFY(!model.requestedScreen());
    QCOMPARE(changed.count(), 2);
}

QTEST_GUILESS_MAIN(AppModelStartupTest)
#include "AppModelStartupTest.moc"
