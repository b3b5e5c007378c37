// Restoring a History record through AppModel on a fixture home: files back
// byte for byte, an occupied original refused and then restored once free,
// History and "history.json" updated, and the summary's words.
#include "FlowRig.h"
#include "app/state/CleanUpRules.h"
#include "platform/places/Home.h"

#include <QTest>

#include <filesystem>

using namespace kelvo;
using namespace std::chrono_literals;
using kelvo::testing::FlowRig;
using kelvo::testing::readFile;

namespace {

// Spelled out in full instead of being built with restoreMessage, so a change to that function's
// wording fails the tests that compare against this text.
const QString oneFailed = "Restored 0; 1 couldn't be restored (already emptied from the Trash, or something exists "
                          "at the original location).";

// The rig's environment with no minimum display time for the clean-up.
AppEnvironment withoutMinimum(FlowRig& rig) {
    AppEnvironment env = rig.env();
    env.cleaningMinimum = 0ms;
    return env;
}

// One record, every item of it restored.
bool allRestored(const std::vector<CleanRecord>& stored) {
    // The size check has to come first: storedHistory gives an empty list when the file doesn't
    // decode, and stored[0] would then be out of range. A record without items would pass, because
    // all_of is true for an empty range.
    return stored.size() == 1 &&
           std::all_of(stored[0].items.begin(), stored[0].items.end(), [](const TrashedItem& i) { return i.restored; });
}

std::vector<CleanRecord> storedHistory(const FlowRig& rig) {
    // Content that doesn't decode becomes an empty list, so a caller polling with QTRY_VERIFY
    // simply tries again until the saved record is there.
    auto decoded = Persist::decodeHistory(readFile(rig.stored(Persist::historyFile)));
    return decoded ? *decoded : std::vector<CleanRecord>{};
}

// Moves the files through a real clean-up and waits for its summary.
bool cleanUp(AppModel& model, const std::vector<std::string>& paths) {
    CleanPlan plan;
    plan.title = "Smart Scan clean-up";
    PlanSection section{"caches", "Caches", "folder", {}};
    std::set<std::string> selected;
    for (const std::string& p : paths) {
        FileEntry e;
        e.path = p;
        // A nominal size, whatever the file really holds; the tests here never compare it.
        e.size = 4096;
        section.entries.push_back(e);
        // Every entry is selected, so the clean-up is asked to move all the given paths.
        selected.insert(p);
    }
    plan.sections.push_back(section);
    model.confirm(plan, selected);
    // Waiting this way keeps the event loop running, and a timeout gives false, hence the QVERIFY
    // around each call. True means only that the clean-up ended, not that each file moved; tests
    // that depend on that check it themselves.
    return QTest::qWaitFor([&] { return model.cleaning() && model.cleaning()->finished; });
}

} // namespace

// The tests that clean up first share one pattern: a fresh rig and model, a real move to the Trash
// through cleanUp, a change made to the disk behind the model's back, then restore(0) on the one
// record. Each compares the returned message as well as the files, since a right count alone would
// not show a wrong file put back.
class RestoreTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void messages_data();
    void messages();
    void putsTheFilesBackByteForByte();
    void refusesAnOccupiedPathThenSucceedsOnceItIsFree();
    void savesHistoryEvenWhenNoRecordMatches();
    void neverRestoresThroughALinkedFolder();
    void neverRestoresAnotherItemOfTheSameTrashName();
    void looseSpellingsOfHomeAndDataFolderStillRestore_data();
    void looseSpellingsOfHomeAndDataFolderStillRestore();
};

void RestoreTest::messages_data() {
    QTest::addColumn<int>("restored");
    QTest::addColumn<int>("failed");
    QTest::addColumn<QString>("message");
    // Starts with a space because it is joined straight after the failed count. With a failure the
    // message drops the word "items": 2 and 1 give "Restored 2; 1 couldn't be restored" and so on.
    const QString tail = " couldn't be restored (already emptied from the Trash, or something exists at the original location).";
    QTest::newRow("one") << 1 << 0 << "Restored 1 item.";
    QTest::newRow("none") << 0 << 0 << "Restored 0 items.";
    QTest::newRow("three") << 3 << 0 << "Restored 3 items.";
    QTest::newRow("two and one failed") << 2 << 1 << "Restored 2; 1" + tail;
    QTest::newRow("none and all failed") << 0 << 4 << "Restored 0; 4" + tail;
}

void RestoreTest::messages() {
    QFETCH(int, restored);
    QFETCH(int, failed);
    QFETCH(QString, message);
    QCOMPARE(QString::fromStdString(restoreMessage(restored, failed)), message);
}

void RestoreTest::putsTheFilesBackByteForByte() {
    FlowRig rig;
    AppModel model(withoutMinimum(rig));
    // The length is explicit because the data starts with a zero byte: 4 raw bytes plus the 8 of "
    // payload" make 12. Built from the literal alone, the string would end at that first byte and
    // be empty.
    const std::string binary("\x00\x01\xfe\xff payload", 12);
    const std::string a = rig.home.write(".cache/app/a.bin", binary);
    const std::string b = rig.home.write(".cache/app/deep/b.txt", "bee");
    QVERIFY(cleanUp(model, {a, b}));
    QVERIFY(!std::filesystem::exists(a) && !std::filesystem::exists(b));
    // The folders they came from are gone too: restore re-creates them.
    std::filesystem::remove_all(rig.home.path(".cache/app"));
    // Set only after the clean-up, so the breakdown compared below can't show these figures from
    // an earlier measurement. They are compared without waiting, so they have to be in place when
    // restore returns.
    rig.disk->setVolume(5'000, 1'234);

    QCOMPARE(model.restore(0), QString("Restored 2 items."));
    QCOMPARE(readFile(a), binary);
    QCOMPARE(readFile(b), std::string("bee"));
    QCOMPARE(model.history().size(), 1u);
    for (const TrashedItem& item : model.history()[0].items) {
        QVERIFY(item.restored);
        // The record keeps the Trash path after a restore; only the file behind it is gone.
        QVERIFY(!std::filesystem::exists(item.trashed));
    }
    QCOMPARE(model.breakdown().total, 5'000);
    QCOMPARE(model.breakdown().free, 1'234);
    QTRY_VERIFY(allRestored(storedHistory(rig)));

    // Nothing is left to restore.
    QCOMPARE(model.restore(0), QString("Restored 0 items."));
    // An index past the end of History gives an empty message, unlike a record with nothing left
    // to restore, which reports 0 items.
    QCOMPARE(model.restore(7), QString());
}

void RestoreTest::refusesAnOccupiedPathThenSucceedsOnceItIsFree() {
    FlowRig rig;
    AppModel model(withoutMinimum(rig));
    const std::string a = rig.home.write(".cache/a.txt", "original a");
    const std::string b = rig.home.write(".cache/b.txt", "original b");
    QVERIFY(cleanUp(model, {a, b}));
    rig.home.write(".cache/b.txt", "newcomer");

    QCOMPARE(model.restore(0),
             QString("Restored 1; 1 couldn't be restored (already emptied from the Trash, or something exists at "
                     "the original location)."));
    QCOMPARE(readFile(a), std::string("original a"));
    QCOMPARE(readFile(b), std::string("newcomer"));  // nothing is overwritten

    std::filesystem::remove(b);
    // Only b is counted. The item for a is already marked restored, so it is neither tried again
    // nor reported as failed, although its original path is now occupied by the restored file
    // itself.
    QCOMPARE(model.restore(0), QString("Restored 1 item."));
    QCOMPARE(readFile(b), std::string("original b"));
    QTRY_VERIFY(allRestored(storedHistory(rig)));
}

void RestoreTest::savesHistoryEvenWhenNoRecordMatches() {
    FlowRig rig;
    AppModel model(rig.env());
    CleanRecord stray;
    stray.title = "Elsewhere";
    // This record is not in the model's History, and its empty Trash path leaves nothing to put
    // back, so its one item counts as failed.
    stray.items = {{rig.home.path("x"), "", 1, false}};
    QVERIFY(!std::filesystem::exists(rig.stored(Persist::historyFile)));
    QCOMPARE(QString::fromStdString(model.restore(stray)), oneFailed);
    QVERIFY(model.history().empty());
    // The file did not exist before, so "[]" shows that a save ran although History stayed empty.
    QTRY_COMPARE(readFile(rig.stored(Persist::historyFile)), std::string("[]"));
}

void RestoreTest::neverRestoresThroughALinkedFolder() {
    FlowRig rig;
    AppModel model(withoutMinimum(rig));
    const std::string file = rig.home.write("proj/sub/file.txt", "mine");
    QVERIFY(cleanUp(model, {file}));
    // The folder it came from is now a link to a folder outside home.
    std::filesystem::remove_all(rig.home.path("proj"));
    std::filesystem::create_directories(rig.home.root() + "/outside");
    // From here on proj/sub/file.txt would resolve to outside/sub/file.txt.
    std::filesystem::create_directory_symlink(rig.home.root() + "/outside", rig.home.path("proj"));

    QCOMPARE(model.restore(0), oneFailed);
    // Restore re-creates missing parent folders, so checking for the file alone would not be
    // enough: a refusal that came after creating "sub" would already have written through the
    // link.
    QVERIFY(!std::filesystem::exists(rig.home.root() + "/outside/sub"));
    // The item stays unrestored and its file stays in the Trash, so nothing is lost by the
    // refusal.
    QVERIFY(!model.history()[0].items[0].restored);
    QCOMPARE(readFile(model.history()[0].items[0].trashed), std::string("mine"));
}

void RestoreTest::neverRestoresAnotherItemOfTheSameTrashName() {
    FlowRig rig;
    AppModel model(withoutMinimum(rig));
    const std::string report = rig.home.write("work/report.pdf", "first");
    QVERIFY(cleanUp(model, {report}));
    const std::string trashed = model.history()[0].items[0].trashed;
    const std::string info = rig.home.path(".local/share/Trash/info/report.pdf.trashinfo");
    QVERIFY(std::filesystem::exists(info));
    // Put back by the file manager and deleted; then another report.pdf was
    // trashed by another program under the same name.
    std::filesystem::rename(trashed, report);
    std::filesystem::remove(info);
    // The original path is free again, so the refusal below can't be put down to an occupied path.
    std::filesystem::remove(report);
    kelvo::testing::writeFile(trashed, "second");
    // The Trash name is the same as before; what tells the two items apart is the info file, whose
    // Path now names other/report.pdf instead of work/report.pdf.
    kelvo::testing::writeFile(info, "[Trash Info]\nPath=" + rig.home.path("other/report.pdf") +
                                        "\nDeletionDate=2026-01-02T03:04:05\n");

    QCOMPARE(model.restore(0), oneFailed);
    QVERIFY(!std::filesystem::exists(report));
    QCOMPARE(readFile(trashed), std::string("second"));
    QVERIFY(std::filesystem::exists(info));
}

void RestoreTest::looseSpellingsOfHomeAndDataFolderStillRestore_data() {
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QString>("spelling");  // "H" = the fixture's home folder
    QTest::newRow("data home with //") << "XDG_DATA_HOME" << "H/.local//share";
    QTest::newRow("data home with /./") << "XDG_DATA_HOME" << "H/./.local/share";
    QTest::newRow("data home with a trailing /") << "XDG_DATA_HOME" << "H/.local/share/";
    QTest::newRow("home with //") << "HOME" << "H//";
    // "R" stands for the fixture's root folder, needed here because the doubled slash falls inside
    // the home path itself.
    QTest::newRow("home with a doubled inner /") << "HOME" << "R/home//user";
}

void RestoreTest::looseSpellingsOfHomeAndDataFolderStillRestore() {
    QFETCH(QString, variable);
    QFETCH(QString, spelling);
    FlowRig rig;
    std::string value = spelling.toStdString();
    if (value[0] == 'H') value.replace(0, 1, rig.home.home());
    if (value[0] == 'R') value.replace(0, 1, rig.home.root());
    // The variable has to change before the reload and before the model is built, so that clean-up
    // and restore both run under the loose spelling. The file's own path still comes from the
    // fixture, so the two spellings differ.
    setenv(variable.toStdString().c_str(), value.c_str(), 1);
    platform::reloadHomeFolder();
    AppModel model(withoutMinimum(rig));
    const std::string file = rig.home.write(".cache/app/a.txt", "a");
    QVERIFY(cleanUp(model, {file}));
    // cleanUp only waits for the end, so this makes sure the file really moved before its restore
    // is tested.
    QCOMPARE(model.cleaning()->moved, 1);
    QCOMPARE(model.history().size(), 1u);

    QCOMPARE(model.restore(0), QString("Restored 1 item."));
    QCOMPARE(readFile(file), std::string("a"));
}

QTEST_GUILESS_MAIN(RestoreTest)
#include "RestoreTest.moc"
