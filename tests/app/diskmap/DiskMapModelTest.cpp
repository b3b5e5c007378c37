// The Disk Map's state: loads measured on a pool and published only when
// newest, the stack operations, zooming, the "Open Folder" places of both
// profiles, and the status line.
#include "app/diskmap/DiskMapModel.h"
#include "platform/places/Home.h"
#include "platform/places/Profile.h"
#include "support/FixtureHome.h"

#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include <atomic>
#include <filesystem>
#include <future>
#include <map>
#include <mutex>

using namespace kelvo;
using kelvo::testing::FixtureHome;
using kelvo::testing::allocatedBytes;

namespace {

// The order follows TreeNode's members. Without the flags a node is a plain file; isOther marks
// the tile that gathers the smaller items.
TreeNode node(std::string name, std::string path, std::int64_t size, bool isDir = false, bool isOther = false) {
    return {std::move(name), std::move(path), size, isDir, isOther};
}

// Measurements that wait until the test lets their folder through.
class Gates {
public:
    // Must come before the model measures this folder, since a measurement copies the result on
    // entry, before it waits.
    void add(const std::string& folder, std::vector<TreeNode> result) {
        std::lock_guard g(lock_);
        gates_[folder].result = std::move(result);
    }
    // May come before or after the measurement arrives, but once per folder: a promise accepts its
    // value a single time and throws on a second.
    void open(const std::string& folder) {
        std::lock_guard g(lock_);
        gates_[folder].open.set_value();
    }
    int finished() const { return finished_.load(); }
    // The returned function keeps a plain pointer to this object, so the Gates must outlive the
    // pool's work. The tests declare the Gates before the pool; the pool is then destroyed first,
    // and its destructor waits for its threads.
    DiskMapModel::Measure measure() {
        return [this](const std::string& folder) {
            std::shared_future<void> wait;
            std::vector<TreeNode> result;
            {
                // The lock covers just the copying. Held during the wait below, it would keep
                // open() from ever releasing this measurement.
                std::lock_guard g(lock_);
                Gate& gate = gates_[folder];
                wait = gate.opened;
                result = gate.result;
            }
            wait.wait();
            // Counted before the result is handed back, so a test that sees the new count cannot
            // assume the model has received anything yet.
            ++finished_;
            return result;
        };
    }

private:
    struct Gate {
        std::promise<void> open;
        // Declared after the promise because members are initialised in that order. It is a shared
        // future so that each measurement of the same folder can take a copy and wait on it.
        std::shared_future<void> opened = open.get_future().share();
        std::vector<TreeNode> result;
    };
    std::mutex lock_;
    std::map<std::string, Gate> gates_;
    std::atomic<int> finished_{0};
};

// Gives the same nodes for whatever folder is asked, without waiting.
DiskMapModel::Measure fixed(std::vector<TreeNode> nodes) {
    return [nodes](const std::string&) { return nodes; };
}

} // namespace

class DiskMapModelTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startsAtHomeEmptyAndNotLoading();
    void loadPublishesTheMeasuredChildren();
    void aLinkedHomeIsMeasuredAsItsTarget();
    void onlyTheNewestLoadPublishes();
    void aFailedMeasurementPublishesNoTiles();
    void aModelThatHasGoneReceivesNothing();
    void upAtTheRootDoesNothing();
    void upAndGoToShortenTheStackAndReload();
    void zoomOnlyIntoFolders();
    void openFolderPlacesOfEachProfile_data();
    void openFolderPlacesOfEachProfile();
    void chosenFolderKeepsItsBytes();
    void breadcrumbTitles();
    void statusLine_data();
    void statusLine();
    void namesShowOnOneLine();
};

// Building the model starts no load: the generation, which rises with each load, is still 0. With
// no tiles to describe, the status text is a single space and not an empty string.
void DiskMapModelTest::startsAtHomeEmptyAndNotLoading() {
    FixtureHome home;
    DiskMapModel model;
    QCOMPARE(model.stack(), std::vector<std::string>{home.home()});
    QVERIFY(model.nodes().empty());
    QVERIFY(!model.loading());
    QVERIFY(!model.hover());
    QCOMPARE(model.generation(), 0);
    QCOMPARE(model.hoverText(), QStringLiteral(" "));
}

void DiskMapModelTest::loadPublishesTheMeasuredChildren() {
    FixtureHome home;
    home.allocate("Documents/report.pdf", 65536);
    home.allocate("notes.txt", 8192);
    home.write("empty.txt");
    QThreadPool pool;
    // With an empty Measure the model measures the real folder, here the fixture home.
    DiskMapModel model(DiskMapModel::Measure{}, &pool);
    QSignalSpy published(&model, &DiskMapModel::nodesChanged);
    model.load();
    // Holds however fast the pool is, as long as the result is published through this thread's
    // event loop, which has not run since load().
    QVERIFY(model.loading());
    QVERIFY(model.nodes().empty());
    QTRY_VERIFY(!model.loading());
    // empty.txt takes no space and gets no tile. The other two come largest first, 64 KiB before 8
    // KiB.
    QCOMPARE(model.nodes().size(), 2u);
    QCOMPARE(model.nodes()[0].name, std::string("Documents"));
    QVERIFY(model.nodes()[0].isDir);
    // The folder counts for exactly what its one file occupies; the blocks of the directory itself
    // are not added.
    QCOMPARE(model.nodes()[0].size, allocatedBytes(home.path("Documents/report.pdf")));
    QCOMPARE(model.nodes()[1].path, home.path("notes.txt"));
    QVERIFY(model.hoverText().startsWith(QStringLiteral("~ \u2014 ")));
    QVERIFY(model.hoverText().endsWith(QStringLiteral(" in 2 items")));
}

// HOME names a symbolic link here. The model's stack starts at the link's target, and the
// breadcrumb still shows that target as "~".
void DiskMapModelTest::aLinkedHomeIsMeasuredAsItsTarget() {
    FixtureHome home;
    home.allocate("notes.txt", 8192);
    const std::string linked = home.root() + "/linked-home";
    std::filesystem::create_directory_symlink(home.home(), linked);
    qputenv("HOME", QByteArray::fromStdString(linked));
    // Follows each change of HOME, so that the platform code works with the new value.
    platform::reloadHomeFolder();
    QThreadPool pool;
    DiskMapModel model(DiskMapModel::Measure{}, &pool);
    QCOMPARE(model.stack(), std::vector<std::string>{home.home()});
    QCOMPARE(model.breadcrumb(), QStringList{QStringLiteral("~")});
    model.load();
    QTRY_VERIFY(!model.loading());
    QCOMPARE(model.nodes().size(), 1u);
    QCOMPARE(model.nodes()[0].path, home.path("notes.txt"));
    // The environment belongs to the whole process, so the fixture's own home is put back for what
    // runs next.
    qputenv("HOME", QByteArray::fromStdString(home.home()));
    platform::reloadHomeFolder();
}

// Two loads overlap, and the older one finishes first. It must neither show its tiles nor end the
// loading state, which now belongs to the second.
void DiskMapModelTest::onlyTheNewestLoadPublishes() {
    FixtureHome home;
    Gates gates;
    gates.add(home.home(), {node("first", home.path("first"), 10)});
    gates.add("/second", {node("second", "/second/x", 20)});
    QThreadPool pool;
    DiskMapModel model(gates.measure(), &pool);
    model.load();
    // Changing the stack starts no load of its own: the generation is 2 after the two calls of
    // load().
    model.setStack({"/second"});
    model.load();
    QCOMPARE(model.generation(), 2);

    // The first finishes: dropped, and the second is still awaited.
    gates.open(home.home());
    QTRY_COMPARE(gates.finished(), 1);
    // finished() rises before the result reaches the model, and a dropped result sends no signal,
    // so the test allows some time for a wrong delivery.
    QTest::qWait(50);
    QVERIFY(model.loading());
    QVERIFY(model.nodes().empty());

    gates.open("/second");
    QTRY_VERIFY(!model.loading());
    QCOMPARE(model.nodes().size(), 1u);
    QCOMPARE(model.nodes()[0].name, std::string("second"));
}

// An exception on the pool thread counts as an empty result, and loading still ends. The old tile
// is set first so that the empty list shows it was removed.
void DiskMapModelTest::aFailedMeasurementPublishesNoTiles() {
    FixtureHome home;
    QThreadPool pool;
    DiskMapModel model([](const std::string&) -> std::vector<TreeNode> { throw std::runtime_error("no"); }, &pool);
    model.setNodes({node("old", "/old", 5)});
    model.load();
    QTRY_VERIFY(!model.loading());
    QVERIFY(model.nodes().empty());
    QCOMPARE(model.hoverText(), QStringLiteral(" "));
}

void DiskMapModelTest::aModelThatHasGoneReceivesNothing() {
    FixtureHome home;
    Gates gates;
    gates.add(home.home(), {node("late", "/late", 1)});
    QThreadPool pool;
    {
        // The inner block destroys the model while its measurement is held at the gate, so the
        // destructor must return without waiting for it. The pool and the gates live on outside
        // the block.
        DiskMapModel model(gates.measure(), &pool);
        model.load();
    }
    gates.open(home.home());
    pool.waitForDone();
    QCoreApplication::processEvents();
    // The measurement ran to its end although nobody was left to receive it.
    QCOMPARE(gates.finished(), 1);
}

// The stack keeps at least one folder. With just home on it, up() starts no load and sends no
// stackChanged.
void DiskMapModelTest::upAtTheRootDoesNothing() {
    FixtureHome home;
    QThreadPool pool;
    DiskMapModel model(fixed({}), &pool);
    QSignalSpy stack(&model, &DiskMapModel::stackChanged);
    model.up();
    QCOMPARE(model.generation(), 0);
    QVERIFY(!model.loading());
    QCOMPARE(stack.count(), 0);
    QCOMPARE(model.stack().size(), 1u);
}

void DiskMapModelTest::upAndGoToShortenTheStackAndReload() {
    FixtureHome home;
    QThreadPool pool;
    DiskMapModel model(fixed({node("x", "/x", 3)}), &pool);
    // Three levels: up() leaves two, goTo(1) keeps both, and goTo(0) leaves home. Each of the
    // three reloads, taking the generation from 0 to 3.
    model.setStack({home.home(), home.path("a"), home.path("a/b")});

    model.up();
    QCOMPARE(model.stack(), (std::vector<std::string>{home.home(), home.path("a")}));
    QCOMPARE(model.generation(), 1);
    QVERIFY(model.loading());
    QTRY_VERIFY(!model.loading());

    // The last index reloads the same folder.
    model.goTo(1);
    QCOMPARE(model.stack(), (std::vector<std::string>{home.home(), home.path("a")}));
    QCOMPARE(model.generation(), 2);
    QVERIFY(model.loading());
    // The load before this one published tile "x", so the empty list shows that a new load clears
    // the tiles at once instead of when its result comes.
    QVERIFY(model.nodes().empty());
    QTRY_COMPARE(model.nodes().size(), 1u);

    model.goTo(0);
    QCOMPARE(model.stack(), std::vector<std::string>{home.home()});
    QCOMPARE(model.generation(), 3);
    // One folder is left, so index 0 is the valid one; 5 and -1 change nothing and start no load.
    model.goTo(5);
    model.goTo(-1);
    QCOMPARE(model.generation(), 3);
    QTRY_VERIFY(!model.loading());
}

void DiskMapModelTest::zoomOnlyIntoFolders() {
    FixtureHome home;
    QThreadPool pool;
    DiskMapModel model(fixed({}), &pool);
    model.setNodes({node("dir", home.path("dir"), 30, true), node("file", home.path("file"), 20),
                    node("3 smaller items", home.home(), 10, false, true)});
    // Index 1 is a file, 2 the gathered small items, 3 one past the end and -1 no tile. The
    // gathered tile carries the path of the folder being shown, so zooming into it would put home
    // on the stack twice.
    QVERIFY(!model.zoomInto(1));
    QVERIFY(!model.zoomInto(2));
    QVERIFY(!model.zoomInto(3));
    QVERIFY(!model.zoomInto(-1));
    QCOMPARE(model.generation(), 0);
    QVERIFY(model.zoomInto(0));
    QCOMPARE(model.stack(), (std::vector<std::string>{home.home(), home.path("dir")}));
    QCOMPARE(model.generation(), 1);
    QTRY_VERIFY(!model.loading());
}

// Qt Test fills the table here and runs the test below once for each row. The same place name
// leads to different folders: "library" is .local/share on linux and Library on mac.
void DiskMapModelTest::openFolderPlacesOfEachProfile_data() {
    QTest::addColumn<bool>("mac");
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("folder");  // below home unless absolute
    QTest::addColumn<QString>("crumb");
    QTest::newRow("linux home") << false << "home" << "" << "~";
    QTest::newRow("linux applications") << false << "applications" << "/usr" << "/usr";
    QTest::newRow("linux library") << false << "library" << ".local/share" << "~/.local/share";
    QTest::newRow("mac applications") << true << "applications" << "/Applications" << "/Applications";
    QTest::newRow("mac library") << true << "library" << "Library" << "~/Library";
}

void DiskMapModelTest::openFolderPlacesOfEachProfile() {
    QFETCH(bool, mac);
    QFETCH(QString, place);
    QFETCH(QString, folder);
    QFETCH(QString, crumb);
    FixtureHome home(mac ? platform::ProfileKind::mac : platform::ProfileKind::linux);
    QThreadPool pool;
    DiskMapModel model(fixed({}), &pool);
    // Two levels deep, to show that opening a place replaces the whole stack instead of adding to
    // it.
    model.setStack({home.home(), home.path("deep")});
    model.openPlace(place);
    const std::string f = folder.toStdString();
    // An absolute folder is taken as it stands, anything else is put below home, and the empty one
    // means home itself.
    QCOMPARE(model.stack(), std::vector<std::string>{!f.empty() && f[0] == '/' ? f : home.path(f)});
    QCOMPARE(model.breadcrumb(), QStringList{crumb});
    QCOMPARE(model.generation(), 1);
    // An unknown place is ignored, so the generation stays at 1.
    model.openPlace(QStringLiteral("elsewhere"));
    QCOMPARE(model.generation(), 1);
    QTRY_VERIFY(!model.loading());
}

void DiskMapModelTest::chosenFolderKeepsItsBytes() {
    FixtureHome home;
    QThreadPool pool;
    DiskMapModel model(fixed({}), &pool);
    // The bytes FF FE are not valid UTF-8. The percent codes must become raw bytes directly,
    // because passing through a QString would replace them and the path would name another folder.
    QVERIFY(model.openFolderUrl(QUrl::fromEncoded("file:///srv/caf%C3%A9/%FF%FE")));
    QCOMPARE(model.stack(), std::vector<std::string>{"/srv/caf\xC3\xA9/\xFF\xFE"});
    QCOMPARE(model.generation(), 1);
    // An empty address and one that is not a local file are refused: the call returns false and no
    // load starts.
    QVERIFY(!model.openFolderUrl(QUrl()));
    QVERIFY(!model.openFolderUrl(QUrl(QStringLiteral("https://example.org/x"))));
    QCOMPARE(model.generation(), 1);
    QTRY_VERIFY(!model.loading());
}

void DiskMapModelTest::breadcrumbTitles() {
    FixtureHome home;
    // No pool is needed, because this test never loads.
    DiskMapModel model(fixed({}), nullptr);
    model.setStack({home.home(), home.path("Projects"), home.path("Projects/kelvo")});
    // The first title is the whole path with home shortened to "~"; those after it show just their
    // last component.
    QCOMPARE(model.breadcrumb(), (QStringList{"~", "Projects", "kelvo"}));
    QCOMPARE(model.currentName(), QStringLiteral("kelvo"));
    model.setStack({"/usr", "/usr/share"});
    QCOMPARE(model.breadcrumb(), (QStringList{"/usr", "share"}));
    // A plain prefix test: a sibling that begins with home's text reads "~" too.
    model.setStack({home.home() + "2/x"});
    QCOMPARE(model.breadcrumb(), QStringList{"~2/x"});
}

// Sizes are shown in decimal units, so 3'000'000 bytes read "3 MB", and the folder's line adds up
// the tiles: 3 + 2 + 1 = 6 MB. Only the folder tile invites a click, as the other two cannot be
// opened. Index 3 is one past the last tile and falls back to the folder's line.
void DiskMapModelTest::statusLine_data() {
    QTest::addColumn<int>("hover");
    QTest::addColumn<QString>("text");
    QTest::newRow("folder") << 0 << "Music \u2014 3 MB \u00B7 click to open";
    QTest::newRow("file") << 1 << "song.flac \u2014 2 MB";
    QTest::newRow("bucket") << 2 << "7 smaller items \u2014 1 MB";
    QTest::newRow("no hover") << -1 << "~/Media \u2014 6 MB in 3 items";
    QTest::newRow("stale hover") << 3 << "~/Media \u2014 6 MB in 3 items";
}

void DiskMapModelTest::statusLine() {
    QFETCH(int, hover);
    QFETCH(QString, text);
    FixtureHome home;
    DiskMapModel model(fixed({}), nullptr);
    model.setStack({home.home(), home.path("Media")});
    model.setNodes({node("Music", home.path("Media/Music"), 3'000'000, true),
                    node("song.flac", home.path("Media/song.flac"), 2'000'000),
                    node("7 smaller items", home.path("Media"), 1'000'000, false, true)});
    // Attached after the tiles are set, so that it counts just what setHoverIndex() sends.
    QSignalSpy changed(&model, &DiskMapModel::hoverTextChanged);
    model.setHoverIndex(hover);
    QCOMPARE(model.hoverText(), text);
    // -1 is the value the model starts with, so setting it changes nothing and sends no signal.
    // Index 3 does send one, although the text it leads to is the one for no hover.
    QCOMPARE(changed.count(), hover < 0 ? 0 : 1);
}

// A name's line breaks are drawn as spaces wherever one line shows it; "/",
// which has no last component, is named as itself.
void DiskMapModelTest::namesShowOnOneLine() {
    FixtureHome home;
    DiskMapModel model(fixed({}), nullptr);
    model.setStack({home.home(), home.path("two\nlines")});
    QCOMPARE(model.breadcrumb(), (QStringList{"~", "two lines"}));
    QCOMPARE(model.currentName(), QStringLiteral("two lines"));
    // The folder has a name by now, but without tiles the status text is still a single space.
    QCOMPARE(model.hoverText(), QStringLiteral(" "));
    // The path keeps its real line breaks; only the shown text changes. The pair "\r\n" becomes
    // one space, not two.
    model.setNodes({node("a\r\nb", home.path("two\nlines/a\r\nb"), 2'000'000, true)});
    QCOMPARE(model.tileName(0), QStringLiteral("a b"));
    QCOMPARE(model.hoverText(), QStringLiteral("~/two lines \u2014 2 MB in 1 items"));
    model.setHoverIndex(0);
    QCOMPARE(model.hoverText(), QStringLiteral("a b \u2014 2 MB \u00B7 click to open"));
    model.setStack({"/"});
    QCOMPARE(model.currentName(), QStringLiteral("/"));
    QCOMPARE(model.breadcrumb(), QStringList{"/"});
}

QTEST_GUILESS_MAIN(DiskMapModelTest)
#include "DiskMapModelTest.moc"
