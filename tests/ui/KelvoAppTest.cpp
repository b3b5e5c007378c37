// The real application object on a fixture home, offscreen (where there is
// no system tray): the main window's sizes, closing it quits, the panel's
// placement and buttons, the tray tooltip's text, and the Home screen's
// headline while the first measurement of the storage is still out.
#include "UiTestRig.h"
#include "platform/desktop/AppIdentity.h"
#include "platform/instance/InstanceChannel.h"
#include "platform/places/Profile.h"
#include "ui/InstanceServer.h"
#include "ui/KelvoApp.h"
#include "ui/PanelPlacement.h"
#include "ui/Preferences.h"
#include "ui/TrayIcon.h"

#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

Q_IMPORT_QML_PLUGIN(KelvoPlugin)

using namespace kelvo;

class KelvoAppTest : public QObject {
    Q_OBJECT

    std::unique_ptr<testing::FixtureHome> home_;
    // Declared after the home, so that even plain member destruction ends the application before
    // the folder it runs on.
    std::unique_ptr<ui::KelvoApp> app_;
    int quits_ = 0;
    // Holds the category measurement of a launch while false.
    std::shared_ptr<std::atomic<bool>> measureOpen_ = std::make_shared<std::atomic<bool>>(true);

    // Searches the window's whole object tree by objectName and gives null when nothing matches.
    static QQuickItem* find(QQuickWindow* window, const char* name) {
        return window->findChild<QQuickItem*>(QString::fromLatin1(name));
    }
    // Emits the button's clicked signal by name, with no mouse event, so neither the button's
    // position nor what covers it matters. A failed check here returns from this helper only; the
    // calling test carries on to its next line.
    static void press(QQuickItem* button) {
        QVERIFY(button);
        QVERIFY(QMetaObject::invokeMethod(button, "clicked"));
    }

private Q_SLOTS:
    void initTestCase() { ui::KelvoApp::prepareApplication(); }

    void init() {
        home_ = std::make_unique<testing::FixtureHome>();
        auto disk = std::make_shared<testing::StandInDisk>();
        disk->set(494'000'000'000, 187'300'000'000, {{"apps", 1'000'000}});
        ui::KelvoApp::Options options;
        options.environment.disk = testing::StandInDisk::sources(disk);
        quits_ = 0;
        // Counts instead of ending the process. The counter is zeroed above, before the
        // application exists, so a quit asked for during construction would show in the count.
        options.quit = [this] { ++quits_; };
        app_ = std::make_unique<ui::KelvoApp>(std::move(options));
    }

    void cleanup() {
        // A failed check leaves a test early, possibly with the flag still false. Opening it
        // before the application goes lets a measurement stuck in the wait loop finish.
        measureOpen_->store(true);
        app_.reset();
        home_.reset();
    }

    void mainWindowOpensAtItsDesignedSize() {
        QQuickWindow* main = app_->mainWindow();
        QVERIFY(main);
        QCOMPARE(main->objectName(), QStringLiteral("main"));
        QVERIFY(main->isVisible());
        QCOMPARE(main->size(), QSize(1080, 740));
        QCOMPARE(main->minimumSize(), QSize(980, 660));
        // A fresh home starts with onboarding.
        QVERIFY(find(main, "onboarding"));
    }

    // The window shows Kelvo's icon (the same one the tray entry and the
    // installed desktop entry use), and the desktop learns the entry's ID.
    void windowShowsKelvosIconAtEverySize() {
        QCOMPARE(QGuiApplication::desktopFileName().toStdString(), std::string(platform::kAppId));
        const QIcon icon = QGuiApplication::windowIcon();
        QVERIFY(!icon.isNull());
        // Equal cache keys mean both icons share the same data; no pixels are compared here.
        QCOMPARE(app_->mainWindow()->icon().cacheKey(), icon.cacheKey());
        for (int size : {16, 22, 48, 256}) {
            const QImage image = icon.pixmap(size, size).toImage();
            QCOMPARE(image.size(), QSize(size, size));
            // Takes fractions of the side and truncates: at size 16, 0.2 gives pixel 3 and 0.85
            // gives pixel 13. Fractions must stay below 1, since 1.0 would land one pixel outside
            // the image.
            const auto at = [&](double x, double y) { return image.pixelColor(int(x * size), int(y * size)); };
            // The tile: blue at the top-leading side, turning purple towards the bottom-trailing corner.
            const QColor topLeading = at(0.2, 0.2), bottomTrailing = at(0.85, 0.85);
            QVERIFY2(topLeading.alpha() == 255 && topLeading.blue() > topLeading.red() + 100, qPrintable(topLeading.name()));
            QVERIFY2(bottomTrailing.red() > topLeading.red() + 60, qPrintable(bottomTrailing.name()));
            // The rounded corner is clear; the drive is white.
            QCOMPARE(at(0, 0).alpha(), 0);
            if (size >= 48) QVERIFY2(at(0.5, 0.24).lightness() > 240, qPrintable(at(0.5, 0.24).name()));
        }
    }

    void withoutATrayClosingTheWindowQuits() {
        QVERIFY(!app_->hasTray());
        QCOMPARE(quits_, 0);
        // The count is read straight after this call with no event loop in between, so the quit
        // hook has to run inside close().
        app_->mainWindow()->close();
        QCOMPARE(quits_, 1);
    }

    void panelOpensWhereAskedAndToggles() {
        QQuickWindow* panel = app_->panelWindow();
        QVERIFY(panel);
        QVERIFY(!panel->isVisible());
        QCOMPARE(panel->width(), 260);
        app_->showPanelAt(QPoint(40, 50));
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->position(), QPoint(40, 50));
        app_->togglePanel();
        QVERIFY(!panel->isVisible());
        // Without a tray icon to stand against: the screen's top-trailing corner.
        app_->togglePanel();
        QVERIFY(panel->isVisible());
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        // The expected point comes from the same placement function, given an empty icon
        // rectangle. This checks what the application passes to it and that the earlier (40, 50)
        // is not kept.
        QCOMPARE(panel->position(), ui::panelPosition(QRect(), panel->size(), available));
    }

    void panelButtonsReachTheApplication() {
        QQuickWindow* main = app_->mainWindow();
        QQuickWindow* panel = app_->panelWindow();
        main->hide();
        QCOMPARE(quits_, 1);  // no tray: a hidden window means quitting
        app_->showPanelAt(QPoint(10, 10));
        press(find(panel, "openKelvo"));
        QVERIFY(main->isVisible());
        QVERIFY(!panel->isVisible());
        // Opening the main window hid the panel, so it is shown again before its second button is
        // pressed.
        app_->showPanelAt(QPoint(10, 10));
        press(find(panel, "quit"));
        QCOMPARE(quits_, 2);
    }

    // Ctrl+Q ends Kelvo from either window; Q and Ctrl+Shift+Q do not.
    void ctrlQQuitsFromEveryWindow() {
        QQuickWindow* main = app_->mainWindow();
        QQuickWindow* panel = app_->panelWindow();
        // The combinations that must not quit go first, while the count is still 0; after a real
        // quit they could not be told apart as clearly.
        QTest::keyClick(main, Qt::Key_Q);
        QTest::keyClick(main, Qt::Key_Q, Qt::ShiftModifier | Qt::ControlModifier);
        QCOMPARE(quits_, 0);
        QTest::keyClick(main, Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(quits_, 1);
        app_->showPanelAt(QPoint(10, 10));
        QTest::keyClick(panel, Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(quits_, 2);
    }

    // "Open Kelvo" brings the window back as it was: shown, in the state it had
    // before it was minimised.
    void openingTheWindowKeepsItsState_data() {
        QTest::addColumn<int>("before");  // Qt::WindowStates when last shown
        QTest::addColumn<bool>("minimise");
        QTest::addColumn<bool>("hide");
        QTest::newRow("maximised") << int(Qt::WindowMaximized) << false << false;
        QTest::newRow("maximised, hidden") << int(Qt::WindowMaximized) << false << true;
        QTest::newRow("maximised, minimised") << int(Qt::WindowMaximized) << true << false;
        QTest::newRow("normal, minimised") << int(Qt::WindowNoState) << true << false;
        QTest::newRow("full screen, minimised") << int(Qt::WindowFullScreen) << true << false;
    }
    void openingTheWindowKeepsItsState() {
        QFETCH(int, before);
        QFETCH(bool, minimise);
        QFETCH(bool, hide);
        QQuickWindow* main = app_->mainWindow();
        main->setWindowStates(Qt::WindowStates(before));
        QTRY_COMPARE(int(main->windowStates()), before);
        // This replaces the whole set of states, so a maximised window no longer carries that flag
        // while minimised. Opening it must bring back a state remembered from before.
        if (minimise) main->setWindowStates(Qt::WindowMinimized);  // what showMinimized() asks
        if (hide) main->hide();
        app_->openMainWindow();
        QVERIFY(main->isVisible());
        QTRY_COMPARE(int(main->windowStates()), before);
    }

    // A second start's show request reaches the running application's window.
    void aShowRequestBringsTheWindowForward() {
        const std::string storage = platform::currentProfile().storageDir();
        // Local to the test, so it is gone before cleanup resets the application its callback
        // uses.
        ui::InstanceServer server(platform::InstanceListener::open(storage), [this] { app_->openMainWindow(); });
        QQuickWindow* main = app_->mainWindow();
        main->setWindowStates(Qt::WindowMaximized);
        main->setWindowStates(Qt::WindowMinimized);
        QTRY_VERIFY(main->windowStates() & Qt::WindowMinimized);
        // The request blocks until it is answered or five seconds pass, so it runs on its own
        // thread with its own copy of the path.
        auto asked = std::async(std::launch::async, [storage] {
            return platform::askToShow(storage, std::chrono::seconds(5));
        });
        // Polling with a zero wait keeps this thread's event loop turning, so the server can
        // answer. Calling get() at once would block the loop until the request gave up.
        QTRY_VERIFY(asked.wait_for(std::chrono::seconds(0)) == std::future_status::ready);
        QCOMPARE(asked.get(), platform::AskResult::shown);
        QVERIFY(main->isVisible());
        QCOMPARE(main->windowStates(), Qt::WindowStates(Qt::WindowMaximized));
    }

    void idleHeadlineLooksAtTheStorageUntilTheFirstMeasurement() {
        // Replaces the application made by init() but keeps its home, so the onboarded preference
        // is stored before the new one starts and the Home screen opens instead of onboarding.
        app_.reset();
        ui::Preferences().setOnboarded(true);
        auto disk = std::make_shared<testing::StandInDisk>();
        disk->set(494'000'000'000, 187'300'000'000, {{"apps", 1'000'000}});
        ui::KelvoApp::Options options;
        options.environment.disk = testing::StandInDisk::sources(disk);
        // Shut before the application is built, so that a measurement begun at launch cannot slip
        // through.
        measureOpen_->store(false);
        // The capture copies the original function before the assignment replaces it; looking it
        // up at call time would make the wrapper call itself. The flag is captured as a shared
        // pointer, so the waiting code does not reach into the test object.
        options.environment.disk.measure = [measure = options.environment.disk.measure,
                                            open = measureOpen_](const std::string& folder) {
            while (!open->load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return measure(folder);
        };
        options.quit = [this] { ++quits_; };
        app_ = std::make_unique<ui::KelvoApp>(std::move(options));

        QQuickItem* headline = find(app_->mainWindow(), "headline");
        QVERIFY(headline);
        QCOMPARE(headline->property("text").toString(), QStringLiteral("Looking at your storage\u2026"));
        QTest::qWait(100);  // still out: nothing has changed it
        QCOMPARE(headline->property("text").toString(), QStringLiteral("Looking at your storage\u2026"));
        QVERIFY(!find(app_->mainWindow(), "showLastResults")->isVisible());

        measureOpen_->store(true);
        // The wait loop looks at the flag about every millisecond, and the result then needs the
        // event loop to reach the headline, hence the retrying comparison.
        QTRY_COMPARE(headline->property("text").toString(),
                     QStringLiteral("Run a Smart Scan to see what you can safely free"));
    }

    void trayToolTipIsTheFreeSpace() {
        // Units are powers of 1000: 187,310,000,000 / 1,000,000,000 is 187.31, where powers of
        // 1024 would give about 174.45. Zero and negative amounts share one text.
        QCOMPARE(ui::TrayIcon::toolTipFor(187'310'000'000), QStringLiteral("187.31 GB free"));
        QCOMPARE(ui::TrayIcon::toolTipFor(0), QStringLiteral("Zero KB free"));
        QCOMPARE(ui::TrayIcon::toolTipFor(-4096), QStringLiteral("Zero KB free"));
    }
};

QTEST_MAIN(KelvoAppTest)
#include "KelvoAppTest.moc"
