// The Applications screen's state on fixture applications: the listing
// published before any measuring, at most four measurings at once, the
// search, and the leftover search that starts over on every change of the
// selected application and delivers only while the selection still equals it.
#include "app/apps/AppsModel.h"
#include "support/AppImageFixture.h"
#include "support/FixtureHome.h"

#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>

using namespace kelvo;
using platform::ProfileKind;

namespace {

// Work that waits until the test lets it through, by key.
class Gates {
public:
    // The key stays in the set, so opening it before its worker arrives lets that worker straight
    // through. Everyone is woken because each waiter tests its own key, and waking just one could
    // pick a thread whose key is still shut.
    void open(const std::string& key) {
        std::lock_guard g(m_);
        open_.insert(key);
        cv_.notify_all();
    }
    // There is no way back from this: later calls of pass() no longer block, whatever their key.
    void openAll() {
        std::lock_guard g(m_);
        all_ = true;
        cv_.notify_all();
    }
    // Holds the calling pool thread until its key, or everything, is open. The count rises before
    // the wait and falls after it, so waiting() gives the callers inside and peak() the highest
    // number seen together. The wait releases the mutex, which is what lets open() and the other
    // callers in.
    void pass(const std::string& key) {
        std::unique_lock g(m_);
        ++waiting_;
        peak_ = std::max(peak_, waiting_);
        cv_.wait(g, [&] { return all_ || open_.count(key) > 0; });
        --waiting_;
    }
    int peak() {
        std::lock_guard g(m_);
        return peak_;
    }
    int waiting() {
        std::lock_guard g(m_);
        return waiting_;
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    std::set<std::string> open_;
    bool all_ = false;
    int waiting_ = 0, peak_ = 0;
};

} // namespace

class AppsModelTest : public QObject {
    Q_OBJECT

    std::unique_ptr<testing::FixtureHome> fx_;
    QThreadPool pool_;
    // Shared, because the functions given to the model copy the pointer: work still running after
    // the model has gone keeps its gates alive.
    std::shared_ptr<Gates> sizes_;
    std::shared_ptr<Gates> searches_;
    // Numbers the leftover searches from 1; the number is also the key that search waits for in
    // searches_.
    std::shared_ptr<std::atomic<int>> searchCalls_;

    // Builds a model over empty application folders in the fixture. Both work functions copy the
    // gates as they are now, so init() must have run first. A measured size is the path's length
    // times 1000, so a path of 40 characters gives 40000.
    std::unique_ptr<AppsModel> model(const std::vector<std::string>& names) {
        const std::string folder = fx_->path("Applications");
        for (const std::string& n : names) fx_->mkdir("Applications/" + n + ".app");
        AppsEnvironment env;
        env.catalogue = platform::appCatalogue(ProfileKind::mac, {folder});
        env.pool = &pool_;
        env.measure = [gates = sizes_](const std::string& path) -> std::int64_t {
            gates->pass(path);
            return static_cast<std::int64_t>(path.size()) * 1000;
        };
        // The gate is keyed by call number, not by application, so a test can release an older
        // search while a newer one for the same application waits. The second call for Alpha
        // yields "/left/Alpha-2" with 200 bytes.
        env.findLeftovers = [gates = searches_, calls = searchCalls_](const std::string&, const std::string& name) {
            const int call = ++*calls;
            gates->pass(std::to_string(call));
            FileEntry e;
            e.path = "/left/" + name + "-" + std::to_string(call);
            e.size = 100 * call;
            return std::vector<FileEntry>{e};
        };
        return std::make_unique<AppsModel>(std::move(env));
    }
    static QStringList names(const AppsModel& m) {
        QStringList out;
        for (int r = 0; r < m.rowCount(); ++r) out << m.data(m.index(r), AppsModel::nameRole).toString();
        return out;
    }

private Q_SLOTS:
    void init() {
        fx_ = std::make_unique<testing::FixtureHome>(ProfileKind::mac);
        // Far more threads than four, so that the limit the tests see is the model's own and not
        // the pool's.
        pool_.setMaxThreadCount(16);
        sizes_ = std::make_shared<Gates>();
        searches_ = std::make_shared<Gates>();
        searchCalls_ = std::make_shared<std::atomic<int>>(0);
    }
    void cleanup() {
        // The gates open before the wait, because a worker still held at one would keep
        // waitForDone() from returning. Qt Test runs this after a failed check too. The fixture
        // goes last, when no worker can still be using its folders.
        sizes_->openAll();
        searches_->openAll();
        pool_.waitForDone();
        fx_.reset();
    }

    void publishesBeforeMeasuringAndMeasuresFourAtOnce() {
        std::vector<std::string> apps;
        for (int k = 0; k < 10; ++k) apps.push_back("App " + std::to_string(k));
        auto m = model(apps);
        QVERIFY(m->loading());
        m->load();
        QTRY_VERIFY(!m->loading());
        QCOMPARE(m->count(), 10);
        QTRY_COMPARE(sizes_->waiting(), 4);
        // All four running measurings are held at their gates, so no row can have a size yet.
        for (int r = 0; r < 10; ++r) QVERIFY(!m->data(m->index(r), AppsModel::sizeKnownRole).toBool());
        // Sizes fill in one by one, the order of the list unchanged.
        const QStringList before = names(*m);
        // This relies on row 2 being among the four already started: no other gate is open, so a
        // measuring still queued would get no free place.
        sizes_->open(m->apps()[2].path);
        QTRY_VERIFY(m->data(m->index(2), AppsModel::sizeKnownRole).toBool());
        QCOMPARE(m->data(m->index(2), AppsModel::sizeRole).toLongLong(),
                 static_cast<qint64>(m->apps()[2].path.size()) * 1000);
        QTRY_COMPARE(sizes_->waiting(), 4);  // the next one started in its place
        sizes_->openAll();
        QTRY_VERIFY(std::all_of(m->apps().begin(), m->apps().end(), [](const AppInfo& a) { return a.size.has_value(); }));
        QCOMPARE(names(*m), before);
        // The peak covers the whole run, including the rush after openAll() with four held and
        // five not yet started.
        QCOMPARE(sizes_->peak(), 4);
    }

    void searchIsCaseInsensitiveContainmentWithoutTrimming() {
        auto m = model({"Text Edit", "textmate", "Zed", "Chess"});
        sizes_->openAll();
        m->load();
        QTRY_VERIFY(!m->loading());
        struct Case { QString search; QStringList shown; };
        for (const Case& c : {Case{"", {"Chess", "Text Edit", "textmate", "Zed"}}, Case{"TEXT", {"Text Edit", "textmate"}},
                              Case{" ", {"Text Edit"}}, Case{"q", {}}}) {
            // The list is sorted without regard to case: by plain character codes "Zed" would come
            // before "textmate". The single space finds just "Text Edit"; if it were trimmed away,
            // the search would be empty and show all four.
            m->setSearch(c.search);
            QCOMPARE(names(*m), c.shown);
        }
        // The selection follows the application, not the row.
        m->setSearch("");
        // Zed is row 3 of the full list, becomes row 0 when "z" leaves it alone, and has no row
        // under "chess", yet it stays selected.
        m->select(3);
        QCOMPARE(m->selectedName(), QString("Zed"));
        m->setSearch("z");
        QCOMPARE(m->selectedRow(), 0);
        m->setSearch("chess");
        QCOMPARE(m->selectedRow(), -1);
        QVERIFY(m->hasSelection());
    }

    void leftoverSearchStartsOverWhenTheSelectionChanges() {
        auto m = model({"Alpha", "Beta"});
        m->load();
        QTRY_VERIFY(!m->loading());
        // Alpha's measuring is still held at its gate, so its size reads as 0 while search 1
        // starts.
        m->select(0);  // Alpha, not measured yet
        QVERIFY(m->loadingLeft());
        QCOMPARE(m->appSize(), 0);
        QTRY_COMPARE(searchCalls_->load(), 1);
        // Its size arrives: a changed value, so a second search starts.
        sizes_->open(m->apps()[0].path);
        QTRY_COMPARE(searchCalls_->load(), 2);
        QVERIFY(m->appSize() > 0);
        searches_->open("1");
        // A dropped result gives no signal to wait for, so this pause gives a wrong delivery time
        // to show itself.
        QTest::qWait(50);
        QVERIFY(m->loadingLeft());  // the first search's result was dropped
        QVERIFY(m->leftovers().empty());
        searches_->open("2");
        QTRY_VERIFY(!m->loadingLeft());
        QCOMPARE(m->leftovers().size(), 1u);
        QCOMPARE(m->leftovers()[0].path, std::string("/left/Alpha-2"));
        // Search 2 reported 200 bytes, which are added to the application's own size.
        QCOMPARE(m->totalSize(), m->appSize() + 200);

        // Another application empties the card until its own search ends.
        m->select(1);
        // Checked before the event loop runs again, so it is select() itself that clears the old
        // leftovers.
        QVERIFY(m->leftovers().empty());
        QVERIFY(m->loadingLeft());
        searches_->openAll();
        QTRY_VERIFY(!m->loadingLeft());
        // Just the start of the path is compared, which leaves open which search number delivered
        // it.
        QCOMPARE(m->leftovers()[0].path.rfind("/left/Beta-", 0), 0u);
        m->select(-1);
        QVERIFY(!m->hasSelection());
        QVERIFY(m->leftovers().empty());
    }

    // The match respects case and needs the dot after "com.apple", which rules out
    // "com.applesauce.x". model() lists with the mac catalogue in each case, so the linux case has
    // the same identifier read and differs in the active profile alone.
    void appleWarningOnlyForTheSystemsOwnIdentifiersOnTheMacProfile() {
        struct Case { ProfileKind profile; std::string id; bool warns; };
        for (const Case& c : {Case{ProfileKind::mac, "com.apple.Notes", true}, Case{ProfileKind::mac, "Com.apple.Notes", false},
                              Case{ProfileKind::mac, "com.applesauce.x", false},
                              Case{ProfileKind::linux, "com.apple.Notes", false}}) {
            // Assigning without this reset would build the new fixture first and destroy the old
            // one afterwards, undoing the profile just chosen.
            fx_.reset();  // a fixture going away selects the linux profile again
            fx_ = std::make_unique<testing::FixtureHome>(c.profile);
            fx_->write("Applications/Notes.app/Contents/Info.plist",
                       "<plist><dict><key>CFBundleIdentifier</key><string>" + c.id + "</string></dict></plist>");
            auto m = model({});
            sizes_->openAll();
            searches_->openAll();
            m->load();
            QTRY_VERIFY(!m->loading());
            m->select(0);
            QCOMPARE(m->selectedBundleID(), QString::fromStdString(c.id));
            QCOMPARE(m->appleWarning(), c.warns);
        }
    }

    void iconsArriveAfterTheNames() {
        fx_.reset();
        fx_ = std::make_unique<testing::FixtureHome>(ProfileKind::linux);
        testing::writeAppImage(fx_->path("Applications/Editor.AppImage"),
                               testing::typicalAppImageFiles("org.example.Editor", "icon bytes"));
        testing::writeFile(fx_->path("Applications/Cut.AppImage"), testing::elfStub());
        AppsEnvironment env;
        env.catalogue = platform::appCatalogue(ProfileKind::linux, {fx_->path("Applications")});
        env.pool = &pool_;
        AppsModel m(std::move(env));
        // Attached before load(), so that no signal is missed; the icons of the whole list come
        // with a single one.
        QSignalSpy icons(&m, &AppsModel::iconsChanged);
        m.load();
        QTRY_COMPARE(icons.count(), 1);
        QCOMPARE(names(m), (QStringList{"Cut", "Editor"}));
        // Cut is a bare program stub without an icon, so its row gives empty bytes.
        QCOMPARE(m.data(m.index(0), AppsModel::iconRole).toByteArray(), QByteArray());
        QCOMPARE(m.data(m.index(1), AppsModel::iconRole).toByteArray(), QByteArray("icon bytes"));
        m.select(1);
        QCOMPARE(m.selectedIcon(), QByteArray("icon bytes"));
        QCOMPARE(m.identifierName(), QString("desktop-file ID"));
    }

    // The model is destroyed while its measuring and its search may be held, so its destructor
    // must not wait for them. There is no value to compare: the test passes by reaching its end.
    void aModelThatGoesAwayReceivesNothing() {
        auto m = model({"Alpha"});
        m->load();
        QTRY_VERIFY(!m->loading());
        m->select(0);
        m.reset();
        sizes_->openAll();
        searches_->openAll();
        // Waiting first means that whatever the workers post is queued by the time the events are
        // processed.
        pool_.waitForDone();
        QCoreApplication::processEvents();
    }
};

QTEST_GUILESS_MAIN(AppsModelTest)

#include "AppsModelTest.moc"
