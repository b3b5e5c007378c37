// "history.json" around a clean-up: the record on disk while the move goes
// on, a clean-up cut short finished at the next start, and a write that
// failed written again later.
#include "FlowRig.h"
#include "core/safety/Persist.h"
#include "platform/trash/Trash.h"
#include "platform/trash/TrashInfo.h"

#include <QTest>

#include <filesystem>
#include <sys/stat.h>
#include <latch>

using namespace kelvo;
using namespace kelvo::testing;
using namespace std::chrono_literals;

namespace {

std::vector<CleanRecord> storedHistory() {
    auto decoded = Persist::decodeHistory(readFile(Persist::dir() + "/" + Persist::historyFile));
    return decoded ? *decoded : std::vector<CleanRecord>{};
}

std::vector<Snapshot> storedSnapshots() {
    auto decoded = Persist::decodeSnapshots(readFile(Persist::dir() + "/" + Persist::scansFile));
    return decoded ? *decoded : std::vector<Snapshot>{};
}

bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

CleanPlan planOf(const std::vector<FileEntry>& entries) {
    PlanSection section;
    section.id = "caches";
    section.entries = entries;
    CleanPlan plan;
    plan.title = "Smart Scan clean-up";
    plan.sections.push_back(section);
    return plan;
}

std::set<std::string> pathsOf(const std::vector<FileEntry>& entries) {
    std::set<std::string> out;
    for (const FileEntry& e : entries) out.insert(e.path);
    return out;
}

bool finished(const AppModel& m) { return m.cleaning() && m.cleaning()->finished; }

CleanRecord oldRecord(int items) {
    CleanRecord r;
    r.date = std::chrono::floor<std::chrono::seconds>(Clock::now() - 48h);  // as a file holds it
    r.title = "an older clean-up";
    for (int i = 0; i < items; ++i)
        r.items.push_back({"/home/u/old/" + std::to_string(i) + std::string(60, 'x'), "", 10, false});
    return r;
}

} // namespace

class HistoryFileTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theRecordIsOnDiskWhileTheMoveGoesOn();
    void theNextStartFinishesACleanUpCutShort();
    void aFailedWriteIsWrittenAgainAtTheNextSaveAndAtQuit();
};

void HistoryFileTest::theRecordIsOnDiskWhileTheMoveGoesOn() {
    FlowRig rig;
    Persist::save(std::vector<CleanRecord>{oldRecord(1)});
    AppEnvironment env = rig.env();
    env.cleaningCheckpoint = 0ms;
    auto halfway = std::make_shared<std::latch>(1);
    auto release = std::make_shared<std::latch>(1);
    auto atStart = std::make_shared<std::vector<CleanRecord>>();
    // Notes the file as the move begins, and holds the move after its second
    // item, until released.
    env.trashMover = [halfway, release, atStart](const std::vector<FileEntry>& items, const std::string& title,
                                                 const Cleaner::Progress& progress, const Cleaner::Moved& moved) {
        *atStart = storedHistory();
        int count = 0;
        return Cleaner::run(items, title, progress, [&](const TrashedItem& item) {
            moved(item);
            if (++count == 2) {
                halfway->count_down();
                release->wait();
            }
        });
    };
    AppModel model(env);
    std::vector<FileEntry> entries;
    for (const char* name : {"a", "b", "c", "d"}) entries.push_back(entryOf(rig.home.write(std::string(".cache/") + name, name), 7));
    model.confirm(planOf(entries), pathsOf(entries));
    halfway->wait();
    // Before anything moved, the file already named every entry.
    QCOMPARE(atStart->size(), 2u);
    QCOMPARE((*atStart)[0].pending.size(), 4u);
    QVERIFY((*atStart)[0].items.empty());
    // What has moved, and what is still to move, are on disk mid-move; the
    // published History does not show the clean-up yet.
    QTRY_VERIFY(storedHistory().size() == 2 && storedHistory()[0].items.size() == 2);
    std::vector<CleanRecord> stored = storedHistory();
    QCOMPARE(stored[0].items[0].original, entries[0].path);
    QVERIFY(exists(stored[0].items[1].trashed));
    QCOMPARE(stored[0].pending.size(), 2u);
    QCOMPARE(stored[0].pending[0].original, entries[2].path);
    QCOMPARE(stored[0].pending[0].size, 7);
    QCOMPARE(stored[1].title, std::string("an older clean-up"));
    QCOMPARE(model.history().size(), 1u);
    release->count_down();
    QTRY_VERIFY(finished(model));
    // At the end: the record first, finished, as the published one.
    QTRY_VERIFY(!storedHistory().empty() && storedHistory()[0].pending.empty());
    stored = storedHistory();
    QCOMPARE(stored.size(), 2u);
    QVERIFY(stored[0].pending.empty());
    QCOMPARE(stored[0].items.size(), 4u);
    QCOMPARE(stored[0].id, model.history()[0].id);
    QVERIFY(stored[0].items == model.history()[0].items);
}

void HistoryFileTest::theNextStartFinishesACleanUpCutShort() {
    FlowRig rig;
    const std::string a = rig.home.write(".cache/a.bin", "a");
    const std::string b = rig.home.write(".cache/b.bin", "b");
    const std::string c = rig.home.write(".cache/c.bin", "c");
    const std::string d = rig.home.path(".cache/never-there.bin");
    // An earlier b, trashed by another program long before the clean-up.
    const std::string earlierB = rig.home.write(".local/share/Trash/files/b.bin", "earlier b");
    rig.home.write(".local/share/Trash/info/b.bin.trashinfo",
                   platform::formatTrashInfo(b, "2020-01-01T10:00:00"));
    CleanRecord cut;
    cut.date = std::chrono::floor<std::chrono::seconds>(Clock::now() - 1s);
    cut.title = "Smart Scan clean-up";
    // The clean-up had saved a moved, then moved b, and put c's info in place
    // before it was killed.
    const platform::TrashOutcome movedA = platform::moveToTrash(a);
    QVERIFY(movedA.ok());
    cut.items = {{a, movedA.path, 1, false}};
    cut.pending = {{b, "", 2, false}, {c, "", 3, false}, {d, "", 4, false}};
    const platform::TrashOutcome movedB = platform::moveToTrash(b);
    QVERIFY(movedB.ok());
    const platform::TrashOutcome movedC = platform::moveToTrash(c);
    QVERIFY(movedC.ok());
    std::filesystem::rename(movedC.path, c);  // as if the move never came
    const std::string orphan = rig.home.path(".local/share/Trash/info/c.bin.trashinfo");
    QVERIFY(exists(orphan));
    // One cut short before anything moved, and one older record that stays as it is.
    CleanRecord nothing;
    nothing.date = std::chrono::floor<std::chrono::seconds>(Clock::now());
    nothing.pending = {{rig.home.write(".cache/e.bin", "e"), "", 5, false}};
    const CleanRecord older = oldRecord(2);
    Persist::save(std::vector<CleanRecord>{nothing, cut, older});

    AppModel model(rig.env());
    QTRY_COMPARE(model.history().size(), 2u);
    const CleanRecord& finishedCut = model.history()[0];
    QCOMPARE(finishedCut.id, cut.id);
    QVERIFY(finishedCut.pending.empty());
    QCOMPARE(finishedCut.items.size(), 2u);
    QVERIFY(movedB.path != earlierB);
    QVERIFY((finishedCut.items[1] == TrashedItem{b, movedB.path, 2, false}));
    QVERIFY(model.history()[1] == older);
    QVERIFY(!exists(orphan));  // its item never left its place
    QVERIFY(exists(c));
    QTRY_VERIFY(storedHistory() == model.history());  // saved at once
    // What it found can be put back.
    QCOMPARE(model.restore(0).toStdString(), std::string("Restored 2 items."));
    QCOMPARE(readFile(b), std::string("b"));
}

void HistoryFileTest::aFailedWriteIsWrittenAgainAtTheNextSaveAndAtQuit() {
    for (const bool atQuit : {false, true}) {
        FlowRig rig;
        // Large enough that no write of History fits under the limit below,
        // while the Trash's info files and "scans.json" do.
        Persist::save(std::vector<CleanRecord>{oldRecord(40)});
        AppEnvironment env = rig.env();
        env.cleaningMinimum = 0ms;
        auto model = std::make_unique<AppModel>(env);
        QTRY_VERIFY(model->breakdownReady());
        const std::string file = rig.home.write(".cache/a.bin", "a");
        {
            FileSizeLimit limit(2048);
            QVERIFY(limit.active());
            model->confirm(planOf({entryOf(file, 1)}), {file});
            QTRY_VERIFY(finished(*model));
            // A small save after it: once it is on disk, the writer has
            // tried History's under the limit too.
            const std::size_t snapshots = model->snapshots().size() + 1;
            model->recordSnapshot();
            QTRY_COMPARE(storedSnapshots().size(), snapshots);
        }
        QCOMPARE(model->history().size(), 2u);
        QCOMPARE(storedHistory().size(), 1u);  // the disk was full
        if (atQuit) {
            model.reset();
        } else {
            model->recordSnapshot();  // any later save
        }
        QTRY_COMPARE(storedHistory().size(), 2u);
        const std::vector<CleanRecord> stored = storedHistory();
        QCOMPARE(stored.size(), 2u);
        QCOMPARE(stored[0].items.at(0).original, file);
        QVERIFY(stored[0].pending.empty());
    }
}

QTEST_GUILESS_MAIN(HistoryFileTest)
#include "HistoryFileTest.moc"
