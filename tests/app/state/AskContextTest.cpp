// AppModel's part in the Ask and Predict screens: the input of one question,
// made afresh for every question, and the forecast as the Predict screen
// reads it (rows, bar shares, weekly figures, the footer in each profile's words).
#include "TestDisk.h"
#include "app/state/AppModel.h"
#include "core/intelligence/Predictor.h"
#include "support/FixtureHome.h"

#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>
#include <QVariantMap>

#include <chrono>

using namespace kelvo;
using kelvo::testing::FixtureHome;
using kelvo::testing::TestDisk;
using namespace std::chrono_literals;

namespace {

// The model's clock is fixed here, so the snapshot recorded at start-up carries this date as well.
const Date t0 = Date{} + std::chrono::seconds(1'766'059'200);

// The total is the same for all, so the forecasts in these tests differ only through dates, free
// space and categories.
Snapshot snapshot(Date date, std::int64_t free, std::map<std::string, std::int64_t> cats = {}) {
    Snapshot s;
    s.date = date;
    s.free = free;
    s.total = 1'000'000'000'000;
    s.cats = std::move(cats);
    return s;
}

struct Rig {
    FixtureHome home;
    std::shared_ptr<TestDisk> disk = std::make_shared<TestDisk>();
    QThreadPool pool;

    explicit Rig(platform::ProfileKind kind = platform::ProfileKind::linux) : home(kind) {}
    // Runs before any member is destroyed, so tasks still measuring have the disk and the home to
    // the end.
    ~Rig() { pool.waitForDone(); }

    AppEnvironment env() {
        AppEnvironment e;
        e.now = [] { return t0; };
        e.volumeInterval = 1h;
        e.disk = TestDisk::sources(disk);
        e.measurePool = &pool;
        return e;
    }
};

// Begins with the full stop because it follows directly on the folder's name, which differs
// between the profiles. This part is the same for both.
const char* footerRest =
    ". A snapshot is saved after each Smart Scan, and when Kelvo opens if the last one is over 12 hours old. Kelvo "
    "does not run in the background, so predictions improve the more you use it. They are estimates from a "
    "straight-line fit, not promises.";

} // namespace

class AskContextTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void contextIsTheCurrentStateMadeAfreshEachTime();
    void predictionRowsForThePredictScreen();
    void footerNamesTheCountAndTheStorageFolder_data();
    void footerNamesTheCountAndTheStorageFolder();
};

void AskContextTest::contextIsTheCurrentStateMadeAfreshEachTime() {
    Rig rig;
    AppModel model(rig.env());
    // The start-up measurement also changes the breakdown and adds a snapshot. Had it not
    // finished, it could do so between taking the context and comparing it.
    QTRY_VERIFY(model.breakdownReady());
    Finding f(FindingKind::caches, {testing::entryOf(rig.home.path(".cache/x"), 5)});
    model.setFindings({f});
    model.replaceSnapshots({snapshot(t0 - 48h, 900), snapshot(t0, 800)});

    const AskContext first = model.askContext();
    QVERIFY(first.findings == model.findings());
    QVERIFY(first.breakdown == model.breakdown());
    QVERIFY(first.prediction == Predictor::predict(model.snapshots()));
    QVERIFY(first.prediction.enoughData);

    // A later change reaches the next question, never the one already taken.
    model.replaceSnapshots({snapshot(t0, 700)});
    model.setFindings({});
    const AskContext second = model.askContext();
    // A single snapshot has no slope to fit, so there is no forecast, yet its free space still
    // appears in the series.
    QVERIFY(!second.prediction.enoughData);
    QCOMPARE(second.prediction.freeSeries, std::vector<double>{700});
    QVERIFY(second.findings.empty());
    QCOMPARE(first.findings.size(), 1u);
    QCOMPARE(first.prediction.freeSeries, (std::vector<double>{900, 800}));
}

void AskContextTest::predictionRowsForThePredictScreen() {
    Rig rig;
    AppModel model(rig.env());
    QTRY_VERIFY(model.breakdownReady());  // the stored snapshots are in, the start-up one recorded
    // Made after the start-up snapshot has been recorded, so it counts only the replacement below.
    QSignalSpy changed(&model, &AppModel::snapshotsChanged);
    // Over one day: apps grows 2 MB, media shrinks 4 MB, caches stays.
    model.replaceSnapshots({snapshot(t0 - 24h, 500, {{"apps", 10'000'000}, {"media", 9'000'000}, {"caches", 3}}),
                            snapshot(t0, 400, {{"apps", 12'000'000}, {"media", 5'000'000}, {"caches", 3}})});
    QCOMPARE(changed.count(), 1);

    // Read through the property, the way QML gets it, so the conversion to Qt types is tested too.
    const PredictionValue v = model.property("prediction").value<PredictionValue>();
    QVERIFY(v.enoughData);
    // The free space falls by only 100 bytes in a day, which still counts as stable.
    QCOMPARE(v.headline, QString("Your free space is stable"));
    QCOMPARE(v.freeSeries, (QList<double>{500, 400}));
    QCOMPARE(v.snapshotCount, 2);
    QCOMPARE(v.categories.size(), 3);
    const auto row = [&](int i) { return v.categories[i].toMap(); };
    // The rows are not sorted by growth: here they come as apps, caches, media, with the largest
    // change last.
    QCOMPARE(row(0).value("category").toString(), QString("apps"));
    QCOMPARE(row(0).value("title").toString(), QString("Apps"));
    QCOMPARE(row(0).value("symbol").toString(), QString("square.grid.2x2.fill"));
    // The daily change times seven: 2 MB a day makes 14 MB a week.
    QCOMPARE(row(0).value("weekly").toString(), QString("+14 MB / week"));
    // The share is the size of the change against the largest one, whatever its sign: 2 MB against
    // media's 4 MB gives 0.5.
    QCOMPARE(row(0).value("share").toDouble(), 0.5);
    QCOMPARE(row(1).value("category").toString(), QString("caches"));
    // No change is shown with a plus sign, and its bar has no length.
    QCOMPARE(row(1).value("weekly").toString(), QString("+Zero KB / week"));
    QCOMPARE(row(1).value("share").toDouble(), 0.0);
    // The shrinking category sets the scale: its bar is the full length.
    QCOMPARE(row(2).value("category").toString(), QString("media"));
    // -4 MB a day times seven. The sign is the typographic minus U+2212, not a hyphen, so a
    // comparison with "-28" would fail.
    QCOMPARE(row(2).value("weekly").toString(), QString::fromUtf8("\u221228 MB / week"));
    QCOMPARE(row(2).value("share").toDouble(), 1.0);
}

void AskContextTest::footerNamesTheCountAndTheStorageFolder_data() {
    QTest::addColumn<bool>("mac");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("start");
    QTest::newRow("mac, none") << true << 0 << "0 snapshots are stored on this Mac in Application Support/Kelvo";
    QTest::newRow("mac, one") << true << 1 << "1 snapshot are stored on this Mac in Application Support/Kelvo";
    QTest::newRow("linux, two") << false << 2 << "2 snapshots are stored on this computer in ~/.local/share/Kelvo";
}

void AskContextTest::footerNamesTheCountAndTheStorageFolder() {
    QFETCH(bool, mac);
    QFETCH(int, count);
    QFETCH(QString, start);
    // Never read below, but needed: snapshotFooter gets only the count and takes the wording from
    // the profile this fixture puts in place, so it must live until the call is done.
    FixtureHome home(mac ? platform::ProfileKind::mac : platform::ProfileKind::linux);
    QCOMPARE(snapshotFooter(static_cast<std::size_t>(count)), start + footerRest);
}

QTEST_GUILESS_MAIN(AskContextTest)
#include "AskContextTest.moc"
