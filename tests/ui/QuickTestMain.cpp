// Qt Quick Test over the real QML module with a real AppModel on a fixture
// home and a stand-in disk. `TestSupport` lets the QML tests set findings and
// disk figures and see what the views asked of the application.
#include "UiTestRig.h"
#include "app/state/AppModel.h"
#include "core/model/CleanPlan.h"
#include "platform/places/Profile.h"
#include "ui/Actions.h"
#include "ui/KelvoApp.h"
#include "ui/ModelTypes.h"
#include "ui/Preferences.h"

#include <QFile>
#include <QQmlEngine>
#include <QSettings>
#include <QThreadPool>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

Q_IMPORT_QML_PLUGIN(KelvoPlugin)

using namespace kelvo;

class TestSupport : public QObject {
    Q_OBJECT
    Q_PROPERTY(int mainWindowOpens MEMBER mainWindowOpens NOTIFY recorded)
    Q_PROPERTY(int quits MEMBER quits NOTIFY recorded)
    Q_PROPERTY(QStringList openedUrls MEMBER openedUrls NOTIFY recorded)

public:
    TestSupport(AppModel* model, std::shared_ptr<testing::StandInDisk> disk, std::string home,
                std::shared_ptr<std::atomic<bool>> scanHold)
        : model_(model), disk_(std::move(disk)), home_(std::move(home)), scanHold_(std::move(scanHold)) {}

    int mainWindowOpens = 0;
    int quits = 0;
    QStringList openedUrls;

    ui::Actions::Hooks hooks() {
        ui::Actions::Hooks h;
        h.openMainWindow = [this] { ++mainWindowOpens; Q_EMIT recorded(); };
        h.quit = [this] { ++quits; Q_EMIT recorded(); };
        h.openUrl = [this](const QUrl& url) { openedUrls << url.toString(); Q_EMIT recorded(); };
        return h;
    }

    // While held, a scan waits before its engine runs until it is cancelled, so
    // a test can press Cancel during a scan however fast the machine is.
    Q_INVOKABLE void holdScans(bool hold) { scanHold_->store(hold); }

    // Replaces the findings (see testing::findingsFrom for the form).
    Q_INVOKABLE void setFindings(const QVariantList& descriptions) {
        model_->setFindings(testing::findingsFrom(descriptions, home_));
    }
    // Sets the disk's figures and measures the breakdown again (it arrives
    // asynchronously, like a real measurement).
    Q_INVOKABLE void setDisk(qint64 total, qint64 free, const QVariantMap& categoryBytes) {
        std::map<std::string, std::int64_t> bytes;
        for (auto it = categoryBytes.begin(); it != categoryBytes.end(); ++it)
            bytes[it.key().toStdString()] = it.value().toLongLong();
        disk_->set(total, free, std::move(bytes));
        model_->refreshBreakdown(false);
    }
    Q_INVOKABLE void openPlanSheet() {
        CleanPlan plan;
        plan.title = "Smart Scan clean-up";
        model_->setSheet(SheetKind::plan(plan));
    }
    // Back to a first launch: no findings, sheet or request, nothing recorded,
    // and no stored "onboarded".
    Q_INVOKABLE void reset() {
        model_->setFindings({});
        model_->setSelection({});
        model_->closeSheet();
        model_->setRequestedScreen(std::nullopt);
        scanHold_->store(false);
        mainWindowOpens = quits = 0;
        openedUrls.clear();
        QFile::remove(ui::Preferences::storePath());
        platform::selectProfile(platform::ProfileKind::linux);
        setSafari("none");
        model_->recheckFDA();
        Q_EMIT recorded();
    }
    // "onboarded" as the store holds it now (read afresh, as a later launch would).
    Q_INVOKABLE bool storedOnboarded() const {
        return QSettings(ui::Preferences::storePath(), QSettings::IniFormat).value("onboarded", false).toBool();
    }
    // The profile in force: "mac" or "linux" (reset() brings back linux).
    Q_INVOKABLE void useProfile(const QString& name) {
        platform::selectProfile(name == "mac" ? platform::ProfileKind::mac : platform::ProfileKind::linux);
    }
    // What "~/Library/Safari" is, the folder the mac profile's Full Disk Access
    // probe lists: "none", "folder" (listable: access granted) or "file" (a
    // file where the folder should be: listing fails, as it does without
    // access, even for root).
    Q_INVOKABLE void setSafari(const QString& what) {
        namespace fs = std::filesystem;
        const fs::path safari = home_ + "/Library/Safari";
        std::error_code ec;
        fs::remove_all(safari, ec);
        if (what == "folder") fs::create_directories(safari, ec);
        if (what == "file") testing::writeFile(safari.string(), "");
    }
    Q_INVOKABLE QString trashUrl() const { return ui::Actions::trashUrl().toString(); }
    Q_INVOKABLE QString home() const { return QString::fromStdString(home_); }

Q_SIGNALS:
    void recorded();

private:
    AppModel* model_;
    std::shared_ptr<testing::StandInDisk> disk_;
    std::string home_;
    std::shared_ptr<std::atomic<bool>> scanHold_;
};

class Setup : public QObject {
    Q_OBJECT

public Q_SLOTS:
    void applicationAvailable() {
        home_ = std::make_unique<testing::FixtureHome>(platform::ProfileKind::linux);
        ui::KelvoApp::prepareApplication();
        disk_->set(500'000'000'000, 200'000'000'000, {{"apps", 60'000'000'000}, {"documents", 40'000'000'000}});
        AppEnvironment env;
        env.disk = testing::StandInDisk::sources(disk_);
        env.measurePool = &pool_;
        env.volumeInterval = std::chrono::hours(1);
        env.beforeScan = [hold = scanHold_](const ScanFlag& flag) {
            while (hold->load() && !flag.cancelled()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        };
        model_ = std::make_unique<AppModel>(std::move(env));
        support_ = std::make_unique<TestSupport>(model_.get(), disk_, home_->home(), scanHold_);
        actions_ = std::make_unique<ui::Actions>(model_.get(), support_->hooks());
        ui::AppModelForeign::setInstance(model_.get());
        ui::Actions::setInstance(actions_.get());
        qmlRegisterSingletonInstance("KelvoTest", 1, 0, "TestSupport", support_.get());
    }

    void qmlEngineAvailable(QQmlEngine* engine) {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    }

    void cleanupTestCase() {
        pool_.waitForDone();
    }

private:
    // Destroyed bottom up: the model before the pool, the fixture last.
    std::unique_ptr<testing::FixtureHome> home_;
    std::shared_ptr<testing::StandInDisk> disk_ = std::make_shared<testing::StandInDisk>();
    std::shared_ptr<std::atomic<bool>> scanHold_ = std::make_shared<std::atomic<bool>>(false);
    QThreadPool pool_;
    std::unique_ptr<AppModel> model_;
    std::unique_ptr<TestSupport> support_;
    std::unique_ptr<ui::Actions> actions_;
};

QUICK_TEST_MAIN_WITH_SETUP(kelvo_ui, Setup)

#include "QuickTestMain.moc"
