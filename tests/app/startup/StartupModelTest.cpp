// The Startup Items state: the login items System Events answers on the mac
// profile, the one line of the service manager's tool runs (a reload never
// reads a switch still under way, whichever screen asked; only the latest
// request of an item runs; quitting does not wait for the line), folders
// that are links, and the registration's message on failure.
#include "app/startup/StartupModel.h"
#include "support/FixtureHome.h"
#include "support/StandInTool.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <mutex>
#include <unistd.h>

using namespace kelvo;
using kelvo::testing::FixtureHome;
using kelvo::testing::StandInTool;

namespace {

ScriptValue text(const char* t) { return ScriptValue{std::string(t), {}}; }

// A registration that fails while `failing` holds, and otherwise reports the
// state last asked for.
class StandInRegistration : public SelfRegistration {
public:
    LoginItemStatus status() override {
        std::lock_guard g(lock);
        return state;
    }
    std::optional<std::string> change(bool on) override {
        std::lock_guard g(lock);
        if (failing) return std::string("The operation couldn't be completed.");
        state = on ? LoginItemStatus::enabled : LoginItemStatus::notRegistered;
        return std::nullopt;
    }
    std::mutex lock;
    bool failing = false;
    LoginItemStatus state = LoginItemStatus::requiresApproval;
};

// Units in a fixture folder and a stand-in systemctl, on a line of their own.
struct Units {
    FixtureHome home;
    StandInTool tool{home.mkdir("bin"), "systemctl"};
    StartupEnvironment env;

    explicit Units(const std::vector<std::string>& names) {
        for (const std::string& name : names) home.write("units/" + name, "[Service]\nExecStart=/usr/bin/" + name + "\n");
        env.launch.manager = platform::ServiceManager::systemdUser;
        env.launch.tool = tool.path();
        env.launch.folders = {{home.path("units"), "Your account", false}};
        env.toolQueue = std::make_shared<ServiceToolQueue>();
    }
    static bool enabled(StartupModel& model, int row) {
        return model.items()->data(model.items()->index(row), StartupItemListModel::enabledRole).toBool();
    }
};

const std::string kList = "[--user] [list-unit-files] [--type=service] [--no-legend] [--no-pager]";

} // namespace

Q_DECLARE_METATYPE(kelvo::ScriptRun)
Q_DECLARE_METATYPE(kelvo::LoginItemsAnswer)
Q_DECLARE_METATYPE(kelvo::platform::ProfileKind)

class StartupModelTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void loginItemsFromTheScript_data() {
        QTest::addColumn<ScriptRun>("run");
        QTest::addColumn<LoginItemsAnswer>("answer");
        using Names = std::vector<std::string>;
        const auto answer = [](std::optional<Names> names, std::optional<std::string> error) {
            return LoginItemsAnswer{std::move(names), std::move(error)};
        };
        ScriptRun notMade;
        notMade.created = false;
        QTest::newRow("script not made") << notMade << answer(Names{}, std::nullopt);
        ScriptRun failed;
        failed.failed = true;
        failed.errorMessage = "Not authorized to send Apple events to System Events.";
        QTest::newRow("failed with a message") << failed << answer(std::nullopt, failed.errorMessage);
        failed.errorMessage.reset();
        QTest::newRow("failed without one") << failed << answer(std::nullopt, "Couldn't read login items.");
        ScriptRun list;
        list.result = ScriptValue{std::nullopt, {text("Mail"), ScriptValue{}, text("Notes")}};
        QTest::newRow("a list; an element without text is skipped") << list << answer(Names{"Mail", "Notes"}, std::nullopt);
        ScriptRun single;
        single.result = text("Mail");
        QTest::newRow("a single name") << single << answer(Names{"Mail"}, std::nullopt);
        ScriptRun empty;
        empty.result = ScriptValue{};
        QTest::newRow("an empty list") << empty << answer(Names{}, std::nullopt);
        QTest::newRow("no result") << ScriptRun{} << answer(Names{}, std::nullopt);
    }
    void loginItemsFromTheScript() {
        QFETCH(ScriptRun, run);
        QFETCH(LoginItemsAnswer, answer);
        QVERIFY(loginItemsFromScript(run) == answer);
    }

    // A second screen's reading waits for the first screen's switch: one line
    // for the whole process.
    void aReloadWaitsForTheSwitchBeforeItWhicheverScreenAsked() {
        Units u({"sync.service"});
        u.env.toolQueue.reset();  // the process's own line
        StartupModel first(u.env);
        first.reload();
        QTRY_COMPARE(first.itemCount(), 1);
        QCOMPARE(first.items()->data(first.items()->index(0), StartupItemListModel::programRole).toString(),
                 QStringLiteral("/usr/bin/sync.service"));
        u.tool.clearCalls();

        u.tool.setDelaySeconds(1);  // a slow service manager
        first.setItemEnabled(0, false);
        QCOMPARE(Units::enabled(first, 0), false);
        StartupModel second(u.env);  // the screen shown again
        second.reload();
        QTRY_COMPARE_WITH_TIMEOUT(u.tool.calls().size(), std::size_t(3), 10000);
        QCOMPARE(u.tool.calls(), (std::vector<std::string>{"[--user] [disable] [--] [sync.service]",
                                                           "[--user] [stop] [--no-block] [--] [sync.service]", kList}));
        // The stand-in reports nothing disabled: the reload shows it on.
        QTRY_COMPARE_WITH_TIMEOUT(second.itemCount(), 1, 10000);
        QCOMPARE(Units::enabled(second, 0), true);
    }

    // Flipping a switch again while its first flip still waits replaces it.
    void onlyTheLatestRequestOfAnItemRuns() {
        Units u({"a.service", "b.service"});
        StartupModel model(u.env);
        model.reload();
        QTRY_COMPARE(model.itemCount(), 2);
        u.tool.clearCalls();
        u.tool.setDelaySeconds(1);
        model.setItemEnabled(0, false);  // runs while the others wait
        QTRY_COMPARE_WITH_TIMEOUT(u.tool.calls().size(), std::size_t(1), 5000);
        model.setItemEnabled(1, false);
        model.setItemEnabled(1, true);
        model.setItemEnabled(1, false);
        model.setItemEnabled(1, true);
        QCOMPARE(Units::enabled(model, 1), true);
        QTRY_COMPARE_WITH_TIMEOUT(u.tool.calls().size(), std::size_t(3), 10000);
        QTest::qWait(1500);  // nothing else comes
        QCOMPARE(u.tool.calls(), (std::vector<std::string>{"[--user] [disable] [--] [a.service]",
                                                           "[--user] [stop] [--no-block] [--] [a.service]",
                                                           "[--user] [enable] [--] [b.service]"}));
    }

    // Three switches queued behind a tool that hangs: quitting drops the
    // waiting ones and gives the running one 2 s, so it is over within 3 s.
    void quittingDoesNotWaitForAHangingTool() {
        Units u({"a.service", "b.service", "c.service"});
        u.env.launch.timeLimit = std::chrono::seconds(15);
        StartupModel model(u.env);
        model.reload();
        QTRY_COMPARE(model.itemCount(), 3);
        u.tool.clearCalls();
        u.tool.setDelaySeconds(60);
        for (int row = 0; row < 3; ++row) model.setItemEnabled(row, false);
        QTRY_COMPARE_WITH_TIMEOUT(u.tool.calls().size(), std::size_t(1), 5000);
        QElapsedTimer clock;
        clock.start();
        u.env.toolQueue->shutDown();
        const qint64 took = clock.elapsed();
        qInfo("shut down in %lld ms", took);
        QVERIFY2(took < 3000, QByteArray::number(took));
        QVERIFY2(took >= 1500, QByteArray::number(took));  // the running call had its grace
        QCOMPARE(u.tool.calls(), std::vector<std::string>{"[--user] [disable] [--] [a.service]"});
        model.reload();  // after quitting, nothing more runs
        QTest::qWait(300);
        QCOMPARE(u.tool.calls().size(), std::size_t(1));
    }

    // The process's line shuts down when the application is about to quit
    // (that of this test program too: tests after this one use lines of their own).
    void theApplicationsQuitEndsTheLine() {
        Units u({"a.service"});
        u.env.toolQueue->shutDownWhenQuitting(QCoreApplication::instance());
        StartupModel model(u.env);
        model.reload();
        QTRY_COMPARE(model.itemCount(), 1);
        u.tool.setDelaySeconds(60);
        model.setItemEnabled(0, false);
        model.reload();
        QTRY_COMPARE_WITH_TIMEOUT(u.tool.calls().size(), std::size_t(2), 5000);
        QElapsedTimer clock;
        clock.start();
        QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
        QCoreApplication::exec();
        const qint64 took = clock.elapsed();
        qInfo("quit in %lld ms", took);
        QVERIFY2(took < 3000, QByteArray::number(took));
        QCOMPARE(u.tool.calls().size(), std::size_t(2));
    }

    // A units folder that is a link (a dotfiles set-up) is listed where it
    // leads, unless that is a protected place.
    void aLinkedFolderIsFollowedWhenItsTargetIsNotProtected() {
        Units u({});
        u.home.write("dotfiles/systemd/sync.service", "[Service]\nExecStart=/usr/bin/sync\n");
        u.home.write(".ssh/units/key.service", "[Service]\nExecStart=/usr/bin/key\n");
        QCOMPARE(::symlink(u.home.path("dotfiles/systemd").c_str(), u.home.path("linked").c_str()), 0);
        QCOMPARE(::symlink(u.home.path(".ssh/units").c_str(), u.home.path("secret").c_str()), 0);
        u.env.launch.folders = {{u.home.path("linked"), "Your account", false}, {u.home.path("secret"), "All users", true}};
        StartupModel model(u.env);
        model.reload();
        QTRY_COMPARE(model.itemCount(), 1);
        QCOMPARE(model.itemPath(0), std::optional(u.home.path("dotfiles/systemd/sync.service")));
    }

    // A program path an autostart entry cannot carry: the designed message,
    // no entry, and the switch off.
    void aProgramPathTheEntryCannotCarryIsRefused() {
        FixtureHome home;
        StartupEnvironment env;
        env.registration = std::make_shared<AutostartRegistration>(
            "/opt/Kelvo $HOME/kelvo", std::vector<std::string>{home.path(".config/autostart")});
        StartupModel model(env);
        model.setOpenAtLogin(true);
        QTRY_VERIFY(model.hasSelfError());
        QCOMPARE(model.selfError(), QStringLiteral("Kelvo couldn't change this: the path of Kelvo's program holds the "
                                                   "character $, which an autostart entry cannot carry"));
        QVERIFY(!model.openAtLogin());
        QVERIFY(::access(home.path(".config/autostart/app.kelvo.Kelvo.desktop").c_str(), F_OK) != 0);
        QThreadPool::globalInstance()->waitForDone();
    }

    void aFailedRegistrationSaysSoUntilALaterChangeSucceeds_data() {
        QTest::addColumn<platform::ProfileKind>("profile");
        QTest::addColumn<QString>("message");
        QTest::newRow("mac") << platform::ProfileKind::mac
                             << "macOS couldn't change this (it works for the packaged app): The operation couldn't be completed.";
        QTest::newRow("linux") << platform::ProfileKind::linux
                               << "Kelvo couldn't change this: The operation couldn't be completed.";
    }
    void aFailedRegistrationSaysSoUntilALaterChangeSucceeds() {
        QFETCH(platform::ProfileKind, profile);
        QFETCH(QString, message);
        auto registration = std::make_shared<StandInRegistration>();
        StartupEnvironment env;
        env.profile = profile;
        env.registration = registration;
        StartupModel model(env);
        QSignalSpy changed(&model, &StartupModel::selfChanged);
        QTRY_COMPARE(changed.count(), 1);  // the status read at the start
        QVERIFY(!model.openAtLogin());    // requires approval: off

        registration->failing = true;
        model.setOpenAtLogin(true);
        QVERIFY(model.openAtLogin());  // the requested state while the change runs
        QTRY_VERIFY(model.hasSelfError());
        QCOMPARE(model.selfError(), message);
        QVERIFY(!model.openAtLogin());  // the status read afterwards

        registration->failing = false;
        model.setOpenAtLogin(true);
        QTRY_VERIFY(!model.hasSelfError());
        QVERIFY(model.openAtLogin());
        QThreadPool::globalInstance()->waitForDone();
    }
};

QTEST_GUILESS_MAIN(StartupModelTest)
#include "StartupModelTest.moc"
