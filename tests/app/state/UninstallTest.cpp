// An uninstall through AppModel's clean-up road: the application goes to the
// Trash first, and when it cannot (protected, or refused as a read-only or
// foreign folder refuses it) nothing moves, History gains no record claiming
// an uninstall, and the overlay's summary says why.
#include "FlowRig.h"
#include "core/apps/AppListing.h"

#include <QTest>

#include <filesystem>

using namespace kelvo;
using namespace std::chrono_literals;
using kelvo::testing::FlowRig;

namespace {

bool exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found;
}

bool finished(const AppModel& m) { return m.cleaning() && m.cleaning()->finished; }

} // namespace

class UninstallTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theApplicationFirstAndNothingWithoutIt_data();
    void theApplicationFirstAndNothingWithoutIt();
};

void UninstallTest::theApplicationFirstAndNothingWithoutIt_data() {
    QTest::addColumn<QString>("where");  // "home", "outside" (protected) or "refused"
    QTest::addColumn<QString>("notice");
    QTest::newRow("moved") << "home" << "";
    QTest::newRow("protected") << "outside"
                               << "The application couldn't be moved: Kelvo protects the place it lies in. "
                                  "Its leftovers were left in place too.";
    QTest::newRow("not permitted") << "refused"
                                   << "The application couldn't be moved to the Trash. Its leftovers were left in "
                                      "place too.";
}

void UninstallTest::theApplicationFirstAndNothingWithoutIt() {
    QFETCH(QString, where);
    QFETCH(QString, notice);
    FlowRig rig;
    AppEnvironment env = rig.env();
    env.cleaningMinimum = 0ms;
    const std::string appPath = where == "outside" ? rig.home.root() + "/opt/Editor.AppImage"
                                                   : rig.home.path("Applications/Editor.AppImage");
    testing::writeFile(appPath, "image");
    if (where == "refused")
        env.trashMover = [appPath](const std::vector<FileEntry>& items, const std::string& title,
                                   const Cleaner::Progress& progress, const Cleaner::Moved& moved) {
            if (items.front().path != appPath) return Cleaner::run(items, title, progress, moved);
            CleanRecord refused;  // as renameat2 refuses it in a folder the user may not change
            refused.title = title;
            refused.failed = 1;
            return refused;
        };
    AppModel model(env);
    std::vector<FileEntry> leftovers{testing::entryOf(rig.home.write(".config/Editor/settings.ini", "font=12"), 4096),
                                     testing::entryOf(rig.home.write(".cache/editor/blob", "cached"), 4096)};
    const CleanPlan plan = AppListing::uninstallPlan({appPath, "Editor", "org.example.Editor", 4096}, leftovers);
    model.confirm(plan, {appPath, leftovers[0].path, leftovers[1].path});
    QTRY_VERIFY(finished(model));

    const CleaningState& summary = *model.cleaning();
    QCOMPARE(QString::fromStdString(summary.notice), notice);
    QCOMPARE(model.cleaningValue().notice, notice);
    if (where == "home") {
        QCOMPARE(summary.moved, 3);
        QCOMPARE(model.history().size(), 1u);
        QCOMPARE(model.history()[0].title, std::string("Uninstall Editor"));
        QCOMPARE(model.history()[0].items[0].original, appPath);
        QVERIFY(!exists(appPath));
        return;
    }
    QCOMPARE(summary.moved, 0);
    QCOMPARE(summary.failed, 3);
    QVERIFY(model.history().empty());
    // The file held the clean-up while it moved; no record is left of it.
    QTRY_VERIFY([&] {
        const auto stored = Persist::decodeHistory(testing::readFile(rig.stored(Persist::historyFile)));
        return !stored || stored->empty();
    }());
    QVERIFY(exists(appPath));
    for (const FileEntry& e : leftovers) QVERIFY2(exists(e.path), e.path.c_str());
}

QTEST_GUILESS_MAIN(UninstallTest)
#include "UninstallTest.moc"
