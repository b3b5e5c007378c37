// The Smart Scan flow of AppModel on fixture homes of both profiles: the
// published findings, their order and the default selection, the phase
// changes, the snapshot of every finished scan, the cancelled path, the
// progress copy, and a model that goes away mid-scan.
#include "FlowRig.h"
#include "app/state/ScanResults.h"
#include "core/scanner/ScanEngine.h"

#include <QSignalSpy>
#include <QTest>

using namespace kelvo;
using kelvo::testing::FlowRig;
using kelvo::testing::layoutOf;
using kelvo::testing::populateSmallHome;
using platform::ProfileKind;

Q_DECLARE_METATYPE(kelvo::platform::ProfileKind)

namespace {

// The file is written off the main thread: read it as it stands now.
std::vector<Snapshot> storedSnapshots(const FlowRig& rig) {
    auto decoded = Persist::decodeSnapshots(kelvo::testing::readFile(rig.stored(Persist::scansFile)));
    return decoded ? *decoded : std::vector<Snapshot>{};
}

std::vector<FindingKind> kindsOf(const std::vector<Finding>& findings) {
    std::vector<FindingKind> out;
    for (const Finding& f : findings) out.push_back(f.kind);
    return out;
}

bool everyStepDone(const ScanProgress& p) {
    ScanProgress::View v = p.view();
    if (v.steps.size() != 10) return false;
    for (const auto& [name, state] : v.steps)
        if (state != ScanProgress::StepState::done) return false;
    return true;
}

// A model with its start-up measurement and snapshot behind it.
std::unique_ptr<AppModel> settledModel(FlowRig& rig) {
    auto model = std::make_unique<AppModel>(rig.env());
    if (!QTest::qWaitFor([&] { return model->breakdownReady() && model->snapshots().size() == 1; })) return nullptr;
    return model;
}

bool scanToEnd(AppModel& model) {
    model.startScan();
    return QTest::qWaitFor([&] { return model.phase() != AppModel::Phase::scanning; }, 60'000);
}

} // namespace

class SmartScanTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void wholeScanGivesOrderedFindingsAndTheDefaultSelection_data();
    void wholeScanGivesOrderedFindingsAndTheDefaultSelection();
    void aSecondStartWhileScanningIsIgnored();
    void cancelWaitsForEverythingThenKeepsThePreviousResults();
    void everyFinishedScanRecordsASnapshot();
    void progressCopyIsRefreshedWhileScanning();
    void modelGoingAwayMidScanIsSafe();
};

void SmartScanTest::wholeScanGivesOrderedFindingsAndTheDefaultSelection_data() {
    QTest::addColumn<ProfileKind>("kind");
    QTest::newRow("mac") << ProfileKind::mac;
    QTest::newRow("linux") << ProfileKind::linux;
}

void SmartScanTest::wholeScanGivesOrderedFindingsAndTheDefaultSelection() {
    QFETCH(ProfileKind, kind);
    FlowRig rig(kind);
    populateSmallHome(rig.home, kind);
    rig.disk->setVolume(900'000'000, 300'000'000);
    rig.disk->sizes = {{rig.home.path("Documents"), 6'000'000}};
    auto model = settledModel(rig);
    QVERIFY(model);
    model->setLargeThresholdMB(5);
    model->setSelection({"/left/from/before"});
    std::vector<AppModel::Phase> seen;
    connect(model.get(), &AppModel::phaseChanged, [&] { seen.push_back(model->phase()); });

    QVERIFY(scanToEnd(*model));
    QCOMPARE(seen, (std::vector{AppModel::Phase::scanning, AppModel::Phase::results}));
    QCOMPARE(model->engine()->opts().largeThreshold, 5'000'000);
    // The published progress is the engine's own object.
    QCOMPARE(model->scanProgress().get(), &model->engine()->progress());

    const auto l = layoutOf(kind);
    const auto at = [&](const std::string& rel) { return rig.home.path(rel); };
    // Safe bytes first (an installer's own Safe rating counts though its
    // finding is Review), then total bytes: large files before the Trash.
    std::vector<FindingKind> order{FindingKind::caches, FindingKind::oldDownloads, FindingKind::logs,
                                   FindingKind::npm, FindingKind::largeFiles, FindingKind::trash};
    std::set<std::string> selected{at(l.caches + "/com.example.app"), at("Library/Logs/app.log"),
                                   at(".npm/_cacache"), at(l.caches + "/Google")};
    if (kind == ProfileKind::linux) {
        std::erase(order, FindingKind::logs);
        selected = {at(l.caches + "/com.example.app"), at(".npm/_cacache")};
    }
    QCOMPARE(kindsOf(model->findings()), order);
    // Not selected: the CloudKit cache kept by its path in a Safe finding,
    // the installer (Safe itself, in a Review finding), the large file and
    // the Trash. The selection of before is replaced whole.
    QCOMPARE(model->selection(), selected);
    const Finding& downloads = model->findings()[1];
    QCOMPARE(downloads.rating, Rating::review);
    QCOMPARE(downloads.items.at(0).rating, std::optional(Rating::safe));

    QVERIFY(model->breakdownReady());
    QCOMPARE(model->breakdown().cats.at(KelvoCategory::documents), 6'000'000);
    QVERIFY(model->lastScan());
    QCOMPARE(model->snapshots().size(), 2u);
    QCOMPARE(model->snapshots().back().cats.at("documents"), 6'000'000);
}

void SmartScanTest::aSecondStartWhileScanningIsIgnored() {
    FlowRig rig;
    auto model = settledModel(rig);
    QVERIFY(model);
    rig.measureGate->close();  // holds the scan in its scanning phase
    model->startScan();
    const auto engine = model->engine();
    model->setLargeThresholdMB(1);
    model->startScan();
    QCOMPARE(model->engine(), engine);
    QCOMPARE(model->scanProgress().get(), &engine->progress());
    QCOMPARE(model->phase(), AppModel::Phase::scanning);
    rig.measureGate->open();
    QTRY_COMPARE_WITH_TIMEOUT(model->phase(), AppModel::Phase::results, 60'000);
    QCOMPARE(model->snapshots().size(), 2u);  // one scan, one snapshot
}

void SmartScanTest::cancelWaitsForEverythingThenKeepsThePreviousResults() {
    FlowRig rig(ProfileKind::mac);
    populateSmallHome(rig.home, ProfileKind::mac);
    rig.disk->sizes = {{rig.home.path("Documents"), 6'000'000}};
    auto model = settledModel(rig);
    QVERIFY(model);
    QVERIFY(scanToEnd(*model));
    const std::vector<Finding> findings = model->findings();
    const std::set<std::string> selection = model->selection();
    const StorageBreakdown breakdown = model->breakdown();
    const auto lastScan = model->lastScan();
    const std::vector<Snapshot> snapshots = model->snapshots();
    QVERIFY(!findings.empty() && !selection.empty());

    // A second scan that would find and measure something else.
    rig.home.allocate("Library/Caches/com.other/blob", 500'000);
    rig.disk->sizes = {{rig.home.path("Documents"), 1}};
    rig.measureGate->close();
    model->startScan();
    model->cancelScan();
    model->cancelScan();  // twice changes nothing more
    // The engine winds down, but the measurement alongside is still out:
    // the phase stays scanning until it is back.
    QTRY_VERIFY_WITH_TIMEOUT(everyStepDone(model->engine()->progress()), 60'000);
    QTest::qWait(50);
    QCOMPARE(model->phase(), AppModel::Phase::scanning);
    rig.measureGate->open();
    QTRY_COMPARE(model->phase(), AppModel::Phase::idle);

    QVERIFY(model->findings() == findings);
    QCOMPARE(model->selection(), selection);
    QVERIFY(model->breakdown() == breakdown);
    QCOMPARE(model->lastScan(), lastScan);
    QVERIFY(model->snapshots() == snapshots);
    // The file keeps whole seconds, so only its length is compared.
    QTRY_COMPARE(storedSnapshots(rig).size(), snapshots.size());
    QVERIFY(model->engine()->flag().cancelled());
}

void SmartScanTest::everyFinishedScanRecordsASnapshot() {
    FlowRig rig;
    auto model = settledModel(rig);
    QVERIFY(model);
    QVERIFY(scanToEnd(*model));
    QCOMPARE(model->phase(), AppModel::Phase::results);
    model->resetToIdle();
    QCOMPARE(model->phase(), AppModel::Phase::idle);
    QVERIFY(scanToEnd(*model));
    // Start-up plus two scans, however recent the newest snapshot was.
    QCOMPARE(model->snapshots().size(), 3u);
    QTRY_COMPARE(storedSnapshots(rig).size(), 3u);
}

void SmartScanTest::progressCopyIsRefreshedWhileScanning() {
    FlowRig rig;
    auto model = settledModel(rig);
    QVERIFY(model);
    QCOMPARE(model->scanProgressValue().steps.size(), 0);
    rig.measureGate->close();
    model->startScan();
    // Every step ends while the measurement holds the phase at scanning; the
    // copy follows on the next poll, without the progress object changing.
    QTRY_VERIFY_WITH_TIMEOUT(everyStepDone(model->engine()->progress()), 60'000);
    QTRY_VERIFY([&] {
        const ScanProgressValue copy = model->scanProgressValue();
        if (copy.steps.size() != 10) return false;
        for (const QVariant& step : copy.steps)
            if (step.toMap().value("state").toString() != "done") return false;
        return true;
    }());
    QCOMPARE(model->scanProgressValue().steps.at(0).toMap().value("name").toString(), QString("Caches & logs"));
    QCOMPARE(model->phase(), AppModel::Phase::scanning);
    // Between polls every read gives the same copy.
    QVERIFY(model->scanProgressValue() == model->scanProgressValue());
    rig.measureGate->open();
    QTRY_COMPARE(model->phase(), AppModel::Phase::results);
}

void SmartScanTest::modelGoingAwayMidScanIsSafe() {
    FlowRig rig(ProfileKind::mac);
    populateSmallHome(rig.home, ProfileKind::mac);
    auto model = settledModel(rig);
    QVERIFY(model);
    rig.measureGate->close();
    model->startScan();
    const std::shared_ptr<ScanEngine> engine = model->engine();
    QSignalSpy destroyed(model.get(), &QObject::destroyed);
    model.reset();  // returns at once: nothing waits for the scan
    QCOMPARE(destroyed.count(), 1);
    // The scan was asked to stop; its job and the measurement finish on
    // their pools, and what they send goes nowhere.
    QVERIFY(engine->flag().cancelled());
    rig.measureGate->open();
    rig.scanPool.waitForDone();
    rig.measurePool.waitForDone();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(everyStepDone(engine->progress()));
}

QTEST_GUILESS_MAIN(SmartScanTest)
#include "SmartScanTest.moc"
