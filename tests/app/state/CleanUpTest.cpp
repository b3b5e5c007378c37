// The clean-up road of AppModel on fixture homes: the Smart Scan plan, the
// confirmed plan moved into the fixture Trash, the History record saved as
// soon as the move returns, the overlay's minimum time and summary, the
// findings and selection afterwards, and a model that goes away mid-clean-up.
#include "FlowRig.h"
#include "app/state/CleanUpRules.h"
#include "core/safety/Safety.h"

#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <filesystem>
#include <latch>
#include <thread>

using namespace kelvo;
using namespace std::chrono_literals;
using kelvo::testing::FlowRig;
using kelvo::testing::layoutOf;
using kelvo::testing::populateSmallHome;
using kelvo::testing::readFile;
using platform::ProfileKind;

// QTest::addColumn and QFETCH need the type known to Qt's meta-type system. The macro has to stand
// outside every namespace, hence the fully qualified name.
Q_DECLARE_METATYPE(kelvo::platform::ProfileKind)

namespace {

// The size is only a claim and need not match the disk; the expected totals are worked out from
// it, as with the 8192 given to a folder that holds five bytes.
FileEntry entry(std::string path, std::int64_t size = 4096) {
    FileEntry e;
    e.path = std::move(path);
    e.size = size;
    return e;
}

// Builds a plan by hand, past the filters of scanPlan(), so that protected and missing paths can
// reach confirm() as well.
CleanPlan planOf(std::vector<FileEntry> entries, std::string title = "Smart Scan clean-up") {
    CleanPlan plan;
    plan.title = std::move(title);
    plan.sections.push_back({"caches", "Caches", "folder", std::move(entries)});
    return plan;
}

// Passed to confirm() as the ticked paths, this means that everything in the plan is chosen. A
// path listed twice appears once.
std::set<std::string> pathsOf(const CleanPlan& plan) {
    std::set<std::string> out;
    for (const PlanSection& s : plan.sections)
        for (const FileEntry& e : s.entries) out.insert(e.path);
    return out;
}

// Does not follow links, so a dangling link still counts as existing. The error code keeps a
// missing path from throwing; a path that cannot be examined for some other reason counts as
// existing.
bool exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found;
}

// Reads what is on disk and not what the model holds. Content that cannot be decoded counts as no
// records, so the polling checks can simply call this again.
std::vector<CleanRecord> storedHistory(const FlowRig& rig) {
    auto decoded = Persist::decodeHistory(readFile(rig.stored(Persist::historyFile)));
    return decoded ? *decoded : std::vector<CleanRecord>{};
}

// There is no cleaning state before a clean-up or after it is dismissed, so its presence is
// checked before the flag.
bool finished(const AppModel& m) { return m.cleaning() && m.cleaning()->finished; }

} // namespace

// Every test declares its rig before its model, so the model is destroyed first, while the fixture
// home and the pools it works with still exist.
class CleanUpTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void scanPlanTakesSelectedUnprotectedItemsOfCleanableFindings();
    void openPlanOpensOnlyAPlanWithSections();
    void scanThenCleanMovesTheChosenFilesIntoTheTrash_data();
    void scanThenCleanMovesTheChosenFilesIntoTheTrash();
    void nestedProtectedAndMissingEntries();
    void aPathInTwoFindingsCountsAndMovesOnce();
    void anAllFailedCleanUpAddsNoRecord();
    void nothingTickedOnlyClosesTheSheet();
    void ticksByIndexKeepThePathsBytes();
    void recordIsSavedBeforeTheMinimumTimeEnds();
    void aSlowMoveShowsTheSummaryAtOnce();
    void modelGoingAwayMidMoveStillSavesTheRecord();
    void modelGoingAwayAfterTheSaveSavesNothingTwice();
};

void CleanUpTest::scanPlanTakesSelectedUnprotectedItemsOfCleanableFindings() {
    FlowRig rig;
    AppModel model(rig.env());
    const std::string home = rig.home.home();
    // Selected below, yet it must not be planned: what already lies in the Trash is not moved
    // there again.
    Finding trash(FindingKind::trash, {entry(home + "/.local/share/Trash/files/x")});
    Finding caches(FindingKind::caches, {entry(home + "/.cache/a", 300), entry(home + "/.cache/b", 200),
                                         entry(home + "/.cache/c", 100)});
    // Both paths are selected as well, but the home folder itself and a system file are protected,
    // so this finding yields no section at all.
    Finding protectedOnly(FindingKind::largeFiles, {entry(home), entry("/usr/lib/big")});
    Finding logs(FindingKind::npm, {entry(home + "/.npm/_cacache")});
    model.setFindings({trash, caches, protectedOnly, logs});
    // The entry b is left out on purpose, and the last path belongs to no finding, so it must add
    // nothing to the plan.
    model.setSelection({home + "/.local/share/Trash/files/x", home + "/.cache/c", home + "/.cache/a", home,
                        "/usr/lib/big", home + "/.npm/_cacache", home + "/not/in/a/finding"});

    CleanPlan plan = model.scanPlan();
    QCOMPARE(plan.title, std::string("Smart Scan clean-up"));
    // Of the four findings only caches and npm keep an entry; a finding with nothing to plan gets
    // no empty section.
    QCOMPARE(plan.sections.size(), 2u);
    QCOMPARE(plan.sections[0].id, std::string("caches"));
    QCOMPARE(plan.sections[0].title, caches.title);
    QCOMPARE(plan.sections[0].symbol, caches.symbol);
    QVERIFY((plan.sections[0].entries == std::vector{caches.items[0], caches.items[2]}));  // the finding's order
    QCOMPARE(plan.sections[1].id, std::string("npm"));
    // Each plan is new.
    QVERIFY(model.scanPlan().id != plan.id);

    // Everything still selected is either protected or in the Trash already, so the plan comes out
    // empty although the selection is not.
    model.setSelection({home, "/usr/lib/big", home + "/.local/share/Trash/files/x"});
    QVERIFY(model.scanPlan().sections.empty());
}

void CleanUpTest::openPlanOpensOnlyAPlanWithSections() {
    FlowRig rig;
    AppModel model(rig.env());
    const std::string file = rig.home.allocate(".cache/app/blob", 4096);
    model.setFindings({Finding(FindingKind::caches, {entry(file)})});
    // Findings alone are not enough: nothing is selected yet, so the call reports false and leaves
    // the sheet closed.
    QVERIFY(!model.openPlan());
    QVERIFY(!model.sheet());
    QVERIFY(model.planSectionsValue().isEmpty());

    model.setSelection({file});
    QVERIFY(model.openPlan());
    QVERIFY(model.sheet());
    QVERIFY(model.sheetId().startsWith("p-"));
    QCOMPARE(model.planTitleValue(), QString("Smart Scan clean-up"));
    const QVariantList sections = model.planSectionsValue();
    QCOMPARE(sections.size(), 1);
    const QVariantMap first = sections[0].toMap().value("entries").toList().at(0).toMap();
    // This index is what confirmOpenPlan() takes back as a tick.
    QCOMPARE(first.value("index").toInt(), 0);
    QCOMPARE(first.value("name").toString(), QString("blob"));
    // The path is shortened for display and no longer names the file on disk, so it cannot be used
    // to identify the entry.
    QCOMPARE(first.value("path").toString(), QString("~/.cache/app/blob"));
    QCOMPARE(first.value("rating").toString(), QString("review"));
}

// The whole road runs once per profile, as each has its own folders and its own place for the
// Trash.
void CleanUpTest::scanThenCleanMovesTheChosenFilesIntoTheTrash_data() {
    QTest::addColumn<ProfileKind>("kind");
    QTest::newRow("mac") << ProfileKind::mac;
    QTest::newRow("linux") << ProfileKind::linux;
}

void CleanUpTest::scanThenCleanMovesTheChosenFilesIntoTheTrash() {
    QFETCH(ProfileKind, kind);
    FlowRig rig(kind);
    populateSmallHome(rig.home, kind);
    // Saved before the model is built, so that the model loads it; the new record must then be
    // placed in front of it without replacing it.
    CleanRecord earlier;
    earlier.title = "Earlier";
    earlier.date = Clock::now() - 24h;
    earlier.items = {{"/gone", "", 1, false}};
    Persist::save(std::vector<CleanRecord>{earlier}, Persist::historyFile);
    AppEnvironment env = rig.env();
    // Without a minimum time the summary follows as soon as the move is done.
    env.cleaningMinimum = 0ms;
    AppModel model(env);
    model.setLargeThresholdMB(5);
    model.startScan();
    QTRY_COMPARE_WITH_TIMEOUT(model.phase(), AppModel::Phase::results, 60'000);
    // The measuring that belongs to the scan must be over before its log is counted below, or late
    // entries would be taken for the clean-up's.
    QTRY_VERIFY(rig.measurePool.activeThreadCount() == 0);
    // The selection the scan itself made, held as a copy because the model empties its own during
    // the clean-up.
    const std::set<std::string> selected = model.selection();
    QVERIFY(selected.size() >= 2);
    // Read before the move, since the originals are gone afterwards. A chosen folder is walked,
    // and each file in it is kept under its own full path.
    std::map<std::string, std::string> content;  // what each chosen path held
    for (const std::string& p : selected) {
        if (!std::filesystem::is_directory(p)) content[p] = readFile(p);
        else
            for (const auto& f : std::filesystem::recursive_directory_iterator(p))
                if (f.is_regular_file()) content[f.path().string()] = readFile(f.path().string());
    }

    QVERIFY(model.selectedTotal() > 0);
    QVERIFY(model.openPlan());
    const int entries = [&] {
        int n = 0;
        for (const QVariant& s : model.planSectionsValue()) n += s.toMap().value("entries").toList().size();
        return n;
    }();
    // Ticks are numbered through all sections in one run, so 0 to entries - 1 chooses the whole
    // plan.
    QList<int> all;
    for (int i = 0; i < entries; ++i) all.append(i);
    const auto measuredBefore = rig.disk->log().size();
    // Changed only after the scan, so finding these figures in the breakdown later proves that the
    // volume was read again.
    rig.disk->setVolume(2'000'000'000, 999'000'000);
    const std::size_t snapshotsBefore = model.snapshots().size();
    model.confirmOpenPlan(all);
    QVERIFY(!model.sheet());
    QVERIFY(model.cleaning());
    // Checked without waiting: the overlay's state has to be there by the time confirmOpenPlan()
    // returns.
    QCOMPARE(model.cleaning()->total, entries);
    QCOMPARE(model.cleaning()->planTitle, std::string("Smart Scan clean-up"));
    QTRY_VERIFY(finished(model));

    // Each chosen path lies in the fixture Trash now, whole; nothing was deleted.
    const CleanRecord& record = model.history().at(0);
    QCOMPARE(record.title, std::string("Smart Scan clean-up"));
    QCOMPARE(record.failed, 0);
    QCOMPARE(record.items.size(), selected.size());
    const std::string trashFiles = rig.home.path(layoutOf(kind).trash);
    for (const TrashedItem& item : record.items) {
        QVERIFY(selected.count(item.original));
        QVERIFY(!exists(item.original));
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the path begins with the Trash folder.
        QVERIFY2(item.trashed.rfind(trashFiles + "/", 0) == 0, item.trashed.c_str());
        QVERIFY(exists(item.trashed));
    }
    // Every file read beforehand must be found again through the item that carried it, either as
    // that item or as something inside it.
    for (const auto& [path, bytes] : content) {
        bool found = false;
        for (const TrashedItem& item : record.items)
            if (path.rfind(item.original, 0) == 0) {
                // The part of the path below the moved item is added to its new place: with the
                // item /h/d and the file /h/d/x, "/x" is appended. For an item that is itself a
                // file, nothing is appended.
                QCOMPARE(readFile(item.trashed + path.substr(item.original.size())), bytes);
                found = true;
            }
        QVERIFY(found);
    }
    // History holds it first, in memory and on disk.
    QCOMPARE(model.history().size(), 2u);
    QCOMPARE(model.history()[1].title, std::string("Earlier"));
    // Polled, because the file may be written a little after the summary shows. The size is tested
    // first, so that [0] is not read from an empty list.
    QTRY_VERIFY(storedHistory(rig).size() == 2u && storedHistory(rig)[0].id == record.id);
    std::vector<CleanRecord> stored = storedHistory(rig);
    QVERIFY(stored[0].id == record.id);
    QCOMPARE(stored[0].items.size(), record.items.size());

    // The summary, the findings and selection without the moved paths, the
    // volume read at once, and the breakdown measured again without a snapshot.
    const CleaningState& summary = *model.cleaning();
    // Refers to state inside the model, so it may be used only until dismissCleaning() below.
    QCOMPARE(summary.moved, static_cast<int>(selected.size()));
    QCOMPARE(summary.failed, 0);
    QCOMPARE(summary.freed, record.freed());
    QCOMPARE(summary.done, summary.total);
    QVERIFY(model.selection().empty());
    QCOMPARE(model.selectedTotal(), 0);
    for (const Finding& f : model.findings())
        for (const FileEntry& e : f.items) QVERIFY(!selected.count(e.path));
    QCOMPARE(model.breakdown().total, 2'000'000'000);
    QCOMPARE(model.breakdown().free, 999'000'000);
    // The measuring runs in its pool, so the log is polled until it has at least three entries
    // more than before the confirmation.
    QTRY_VERIFY(rig.disk->log().size() > measuredBefore + 2);
    QTRY_VERIFY(rig.measurePool.activeThreadCount() == 0);
    // Delivers what the pool posted to the model; without this, a snapshot added by such a result
    // would not be noticed yet.
    QCoreApplication::processEvents();
    QCOMPARE(model.snapshots().size(), snapshotsBefore);

    model.dismissCleaning();
    QVERIFY(!model.cleaning());
}

void CleanUpTest::nestedProtectedAndMissingEntries() {
    FlowRig rig;
    AppEnvironment env = rig.env();
    env.cleaningMinimum = 0ms;
    AppModel model(env);
    const std::string old = rig.home.mkdir(".cache/Old");
    const std::string inside = rig.home.write(".cache/Old/a.mov", "movie");
    // Its path begins with the same text as the folder Old but does not lie inside it, so a
    // comparison without the separator would wrongly take it along.
    const std::string neighbour = rig.home.write(".cache/Older.mov", "other");
    // Protected, and inside the fixture, so that nothing real is at stake.
    const std::string key = rig.home.write(".ssh/id_test", "key");
    // Makes sure that the entry will be refused for being protected, and not for some unrelated
    // reason.
    QVERIFY(Safety::isProtected(key));
    const std::string missing = rig.home.path(".cache/gone.bin");

    Finding caches(FindingKind::caches, {entry(old, 8192), entry(inside, 4096), entry(neighbour, 4096)});
    // Holds nothing but the file inside Old, so it is the finding that runs empty once the folder
    // has moved.
    Finding large(FindingKind::largeFiles, {entry(inside, 4096)});
    model.setFindings({caches, large});
    model.setSelection({old, inside, neighbour});
    QSignalSpy cleaningChanges(&model, &AppModel::cleaningChanged);

    // Each entry meets a different end: the folder moves, the file inside goes with it, the key is
    // refused and the last is not there.
    const CleanPlan plan = planOf({entry(old, 8192), entry(inside, 4096), entry(key), entry(missing)});
    model.confirm(plan, pathsOf(plan));
    QTRY_VERIFY(finished(model));

    // The file inside the moved folder went with it and counts neither way.
    QCOMPARE(model.history().size(), 1u);
    const CleanRecord& record = model.history().at(0);
    QCOMPARE(record.items.size(), 1u);
    QCOMPARE(record.items[0].original, old);
    // The key and the missing file.
    QCOMPARE(record.failed, 2);
    QVERIFY(exists(key) && exists(neighbour) && !exists(old));
    QCOMPARE(readFile(record.items[0].trashed + "/a.mov"), std::string("movie"));
    const CleaningState& summary = *model.cleaning();
    QCOMPARE(summary.total, 4);
    // All four entries count as done although moved and failed make only 3; the nested file is the
    // difference.
    QCOMPARE(summary.done, 4);
    QCOMPARE(summary.moved, 1);
    QCOMPARE(summary.failed, 2);
    // Only the folder's size counts; adding the 4096 of the file inside would count those bytes
    // twice.
    QCOMPARE(summary.freed, 8192);
    QVERIFY(cleaningChanges.count() >= 3);  // opened, at least one report, summary

    // Old takes Old/a.mov with it but not Older.mov; a finding left empty
    // goes; only the moved path itself leaves the selection.
    QCOMPARE(model.findings().size(), 1u);
    QCOMPARE(model.findings()[0].kind, FindingKind::caches);
    QCOMPARE(model.findings()[0].items.size(), 1u);
    QCOMPARE(model.findings()[0].items[0].path, neighbour);
    QCOMPARE(model.selection(), (std::set<std::string>{inside, neighbour}));
}

// An installer that is both an old download and a large file: every total,
// the plan, the sheet's count and the overlay's count take it once.
void CleanUpTest::aPathInTwoFindingsCountsAndMovesOnce() {
    FlowRig rig;
    AppEnvironment env = rig.env();
    env.cleaningMinimum = 0ms;
    AppModel model(env);
    const std::string iso = rig.home.write("Downloads/debian.iso", "iso");
    const std::string blob = rig.home.write(".cache/app/blob", "blob");
    Finding downloads(FindingKind::oldDownloads, {entry(iso, 900'000)});
    Finding large(FindingKind::largeFiles, {entry(iso, 900'000)});
    Finding caches(FindingKind::caches, {entry(blob, 100)});
    // The ratings decide what safeBytes() adds up, so they are set before the findings are handed
    // to the model.
    for (Finding* f : {&downloads, &large, &caches}) f->rating = Rating::safe;
    model.setFindings({downloads, large, caches});
    model.setSelection({iso, blob});

    // The three findings list 1,800,100 bytes between them, but the installer's 900,000 count
    // once: 900,000 + 100.
    QCOMPARE(model.selectedTotal(), 900'100);
    QCOMPARE(model.safeBytes(), 900'100);
    QCOMPARE(model.totalFound(), 900'100);
    QCOMPARE(model.selectedSizeAt(1), 900'000);  // each finding's own figure still shows it

    // Planned in the first finding that holds it; the other has nothing left to plan.
    QVERIFY(model.openPlan());
    const CleanPlan plan = std::get<SheetKind::PlanSheet>(model.sheet()->value).plan;
    // Three findings give two sections, because the large file was already planned under
    // oldDownloads.
    QCOMPARE(plan.sections.size(), 2u);
    QCOMPARE(plan.sections[0].id, std::string("oldDownloads"));
    QCOMPARE(plan.sections[1].id, std::string("caches"));
    int listed = 0;
    for (const QVariant& s : model.planSectionsValue()) listed += s.toMap().value("entries").toList().size();
    QCOMPARE(listed, 2);

    // A plan built elsewhere that lists a path twice still chooses it once.
    CleanPlan twice = plan;
    // The plan now has three entries for two different paths, and both paths are ticked.
    twice.sections[1].entries.push_back(entry(iso, 900'000));
    QCOMPARE(chosenEntries(twice, {iso, blob}).size(), 2u);

    // Index 0 is the installer in the first section and 1 the cache file in the second, as the
    // numbering does not start again with each section.
    model.confirmOpenPlan({0, 1});
    QCOMPARE(model.cleaning()->total, 2);
    QTRY_VERIFY(finished(model));
    const CleaningState& summary = *model.cleaning();
    QCOMPARE(summary.done, 2);
    QCOMPARE(summary.moved, 2);
    QCOMPARE(summary.failed, 0);
    QCOMPARE(summary.freed, 900'100);
    QCOMPARE(model.history().at(0).items.size(), 2u);
    QVERIFY(!exists(iso) && !exists(blob));
    // One move clears the installer from both findings that listed it, which leaves all three
    // empty.
    QVERIFY(model.findings().empty());
}

void CleanUpTest::anAllFailedCleanUpAddsNoRecord() {
    FlowRig rig;
    AppEnvironment env = rig.env();
    env.cleaningMinimum = 0ms;
    AppModel model(env);
    const std::string missing = rig.home.path(".cache/gone.bin");
    const std::string kept = rig.home.write(".cache/kept.bin", "x");
    model.setFindings({Finding(FindingKind::caches, {entry(missing), entry(kept)})});
    model.setSelection({missing, kept});
    // A copy to compare with after the clean-up.
    const auto findings = model.findings();

    const std::string key = rig.home.write(".ssh/id_test", "key");
    // Both entries must fail, one because it is missing and one because it is protected. The file
    // kept.bin is selected but not planned.
    const CleanPlan plan = planOf({entry(missing), entry(key)});
    model.confirm(plan, pathsOf(plan));
    QTRY_VERIFY(finished(model));
    QCOMPARE(model.cleaning()->moved, 0);
    QCOMPARE(model.cleaning()->failed, 2);
    QCOMPARE(model.cleaning()->freed, 0);
    QVERIFY(model.history().empty());
    // The file held the clean-up while it moved; no record is left of it.
    QVERIFY(storedHistory(rig).empty());
    // An entry that failed stays in the findings and the selection, even the one whose file does
    // not exist.
    QVERIFY(model.findings() == findings);
    QCOMPARE(model.selection(), (std::set<std::string>{missing, kept}));
    QVERIFY(exists(key));
}

void CleanUpTest::nothingTickedOnlyClosesTheSheet() {
    FlowRig rig;
    AppModel model(rig.env());
    const std::string file = rig.home.write(".cache/a.bin", "a");
    model.setFindings({Finding(FindingKind::caches, {entry(file)})});
    model.setSelection({file});
    QVERIFY(model.openPlan());
    // No index is ticked, so the sheet closes and no clean-up begins.
    model.confirmOpenPlan({});
    QVERIFY(!model.sheet());
    QVERIFY(!model.cleaning());

    // Works a second time because the selection survived the closed sheet.
    QVERIFY(model.openPlan());
    // The same outcome by the other way in: the ticked path is not in the plan, so no entry is
    // chosen.
    model.confirm(std::get<SheetKind::PlanSheet>(model.sheet()->value).plan, {rig.home.path("elsewhere")});
    QVERIFY(!model.sheet());
    QVERIFY(!model.cleaning());
    // Keeps the event loop running for a while, so that a move or save started by mistake would
    // have time to show.
    QTest::qWait(50);
    QVERIFY(model.history().empty());
    // Not even an empty history may have been written.
    QVERIFY(!exists(rig.stored(Persist::historyFile)));
    QVERIFY(exists(file));
}

void CleanUpTest::ticksByIndexKeepThePathsBytes() {
    FlowRig rig;
    AppEnvironment env = rig.env();
    env.cleaningMinimum = 0ms;
    AppModel model(env);
    // A name that is not valid UTF-8 must reach the mover unchanged.
    const std::string odd = rig.home.write(std::string(".cache/caf\xe9-\xff.bin"), "odd");
    const std::string plain = rig.home.write(".cache/plain.bin", "plain");
    model.setFindings({Finding(FindingKind::caches, {entry(odd, 8192), entry(plain, 4096)})});
    model.setSelection({odd, plain});
    QVERIFY(model.openPlan());
    // Choosing by index lets the model use the path stored in its plan, so the bytes never pass
    // through display text.
    model.confirmOpenPlan({0});  // the first entry only
    QTRY_VERIFY(finished(model));
    QCOMPARE(model.history().at(0).items.size(), 1u);
    QCOMPARE(model.history()[0].items[0].original, odd);
    QVERIFY(!exists(odd));
    QVERIFY(exists(plain));
    QCOMPARE(readFile(model.history()[0].items[0].trashed), std::string("odd"));
}

void CleanUpTest::recordIsSavedBeforeTheMinimumTimeEnds() {
    FlowRig rig;
    AppEnvironment env = rig.env();
    // Long enough for the checks below to run while the overlay is still held open.
    env.cleaningMinimum = 400ms;
    AppModel model(env);
    const std::string file = rig.home.write(".cache/a.bin", "a");
    // Started before the confirmation, so the time it shows covers the whole minimum.
    QElapsedTimer clock;
    clock.start();
    const CleanPlan plan = planOf({entry(file)});
    model.confirm(plan, pathsOf(plan));
    // The move is quick: the record is in History and on disk while the
    // overlay still shows its progress.
    QTRY_COMPARE(model.history().size(), 1u);
    QTRY_COMPARE(storedHistory(rig).size(), 1u);
    QVERIFY(!finished(model));
    QVERIFY(model.findings().empty());
    QTRY_VERIFY(finished(model));
    // The bound is 10 ms under the minimum because a timer may fire slightly early.
    QVERIFY(clock.elapsed() >= 390);
}

void CleanUpTest::aSlowMoveShowsTheSummaryAtOnce() {
    FlowRig rig;
    AppEnvironment env = rig.env();
    // The move takes longer than the minimum (a stand-in clock jumps by 5 s
    // inside it), so no wait remains when it returns.
    auto steady = std::make_shared<std::atomic<std::chrono::steady_clock::rep>>(0);
    // This clock stands at 0 and moves only when the mover below pushes it, so real time plays no
    // part in working out the wait.
    env.steadyNow = [steady] {
        return std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(steady->load()));
    };
    env.trashMover = [steady](const std::vector<FileEntry>& items, const std::string& title,
                              const Cleaner::Progress& progress, const Cleaner::Moved& moved) {
        // Converts 5 s to the clock's own ticks. Against a minimum of 1.8 s nothing remains to be
        // waited for.
        steady->fetch_add(std::chrono::steady_clock::duration(5s).count());
        return Cleaner::run(items, title, progress, moved);
    };
    env.cleaningMinimum = 1800ms;
    AppModel model(env);
    const std::string file = rig.home.write(".cache/a.bin", "a");
    const CleanPlan plan = planOf({entry(file)});
    model.confirm(plan, pathsOf(plan));
    // The limit lies below the 1.8 s minimum, so a model that waited it out all the same would
    // fail here.
    QTRY_VERIFY_WITH_TIMEOUT(finished(model), 1000);
}

void CleanUpTest::modelGoingAwayMidMoveStillSavesTheRecord() {
    FlowRig rig;
    AppEnvironment env = rig.env();
    // Shared ownership keeps both latches alive for as long as the mover's closure or the
    // releasing thread still needs them.
    auto started = std::make_shared<std::latch>(1);
    auto release = std::make_shared<std::latch>(1);
    env.trashMover = [started, release](const std::vector<FileEntry>& items, const std::string& title,
                                        const Cleaner::Progress& progress, const Cleaner::Moved& moved) {
        // The files really move first; the mover is then held, which fixes the moment at which
        // they are in the Trash but the model has no record from it yet.
        CleanRecord r = Cleaner::run(items, title, progress, moved);  // moved, but not yet returned
        started->count_down();
        release->wait();
        return r;
    };
    auto model = std::make_unique<AppModel>(env);
    const std::string file = rig.home.write(".cache/a.bin", "a");
    const CleanPlan plan = planOf({entry(file)});
    model->confirm(plan, pathsOf(plan));
    // Without this wait the model could be destroyed before the move had even begun, which is a
    // different case.
    started->wait();
    // The release has to come from another thread, started before the reset: the reset blocks this
    // one until the mover returns, so releasing afterwards would never happen.
    std::thread releaser([release] {
        std::this_thread::sleep_for(150ms);
        release->count_down();
    });
    model.reset();  // waits for the move to return, then saves
    // A std::thread that is destroyed while still joinable ends the program.
    releaser.join();
    // Read once and not polled: the record has to be on disk by the time the destructor has
    // returned.
    std::vector<CleanRecord> stored = storedHistory(rig);
    QCOMPARE(stored.size(), 1u);
    QCOMPARE(stored[0].items.size(), 1u);
    QCOMPARE(stored[0].items[0].original, file);
    QVERIFY(!exists(file));
    // Reports posted to the model before it went arrive nowhere.
    QCoreApplication::processEvents();
    // Gives the event loop time to deliver anything still queued; a report that reached the
    // destroyed model would show up here.
    QTest::qWait(20);
}

void CleanUpTest::modelGoingAwayAfterTheSaveSavesNothingTwice() {
    FlowRig rig;
    AppEnvironment env = rig.env();
    // The minimum cannot run out during the test, so the model goes away while its clean-up still
    // counts as unfinished.
    env.cleaningMinimum = 1h;
    auto model = std::make_unique<AppModel>(env);
    const std::string file = rig.home.write(".cache/a.bin", "a");
    const CleanPlan plan = planOf({entry(file)});
    model->confirm(plan, pathsOf(plan));
    // Once the record is in History the move has returned, so the destructor meets a clean-up
    // whose result was already taken over.
    QTRY_COMPARE(model->history().size(), 1u);
    QVERIFY(!finished(*model));
    model.reset();
    // A second save by the destructor must not add the same record again.
    QCOMPARE(storedHistory(rig).size(), 1u);
    QCoreApplication::processEvents();
}

QTEST_GUILESS_MAIN(CleanUpTest)
#include "CleanUpTest.moc"
