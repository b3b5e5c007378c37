// What the Applications screen's tests need, as the QML singleton
// `AppsSupport` (module KelvoAppsTest): AppImages built into the fixture's
// "/opt" stand-in and "~/Applications", and measurings the test can hold so
// that "…" shows until it lets them through. On first use it points the
// screen's default environment at the fixture (by then the rig's fixture
// home exists); tests touch it in init() before they make the screen.
#include "app/apps/AppsModel.h"
#include "core/apps/Leftovers.h"
#include "core/scanner/FS.h"
#include "platform/places/Home.h"
#include "support/AppImageFixture.h"
#include "support/FixtureHome.h"

#include <QCoreApplication>
#include <QQmlEngine>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>

using namespace kelvo;

namespace {

// Shared with the pool's threads, so it outlives any model.
struct Holds {
    std::mutex m;
    std::condition_variable cv;
    bool holding = false;
    std::atomic<int> searches{0};
};

class AppsSupport : public QObject {
    Q_OBJECT
    Q_PROPERTY(int leftoverSearches READ leftoverSearches NOTIFY changed)

public:
    AppsSupport() {
        home_ = platform::homeFolder();
        opt_ = std::filesystem::path(home_).parent_path().parent_path().string() + "/opt";
        AppsEnvironment env;
        env.catalogue = platform::appCatalogue(platform::ProfileKind::linux, {opt_, home_ + "/Applications"});
        env.measure = [holds = holds_](const std::string& path) {
            std::unique_lock g(holds->m);
            holds->cv.wait(g, [&] { return !holds->holding; });
            g.unlock();
            return FS::allocatedSize(path);
        };
        env.findLeftovers = [holds = holds_](const std::string& id, const std::string& name) {
            ++holds->searches;
            return Leftovers::find(id, name);
        };
        AppsModel::setDefaultEnvironment(std::move(env));
    }

    int leftoverSearches() const { return holds_->searches.load(); }

    // An AppImage named `fileName` in "opt" or "home" (~/Applications) whose
    // desktop entry is "<desktopId>.desktop" with the Name `name` (the file
    // name without ".AppImage" when none is given); an empty id gives a
    // truncated image.
    Q_INVOKABLE void addApp(const QString& where, const QString& fileName, const QString& desktopId,
                            const QString& name = {}) {
        const std::string folder = where == "opt" ? opt_ : home_ + "/Applications";
        const std::string path = folder + "/" + fileName.toStdString();
        QString shown = name.isEmpty() ? fileName : name;
        if (name.isEmpty() && shown.endsWith(QStringLiteral(".AppImage"))) shown.chop(9);
        if (desktopId.isEmpty()) testing::writeFile(path, testing::elfStub() + "hsqs");
        else testing::writeAppImage(path, testing::typicalAppImageFiles(desktopId.toStdString(), "PNGDATA", shown.toStdString()));
    }
    Q_INVOKABLE void holdSizes(bool hold) {
        {
            std::lock_guard g(holds_->m);
            holds_->holding = hold;
        }
        holds_->cv.notify_all();
    }
    Q_INVOKABLE void reset() {
        holdSizes(false);
        std::error_code ec;
        std::filesystem::remove_all(opt_, ec);
        std::filesystem::remove_all(home_ + "/Applications", ec);
        holds_->searches = 0;
        Q_EMIT changed();
    }
    Q_INVOKABLE void refresh() { Q_EMIT changed(); }

Q_SIGNALS:
    void changed();

private:
    std::shared_ptr<Holds> holds_ = std::make_shared<Holds>();
    std::string home_;
    std::string opt_;
};

void registerAppsSupport() {
    qmlRegisterSingletonType<AppsSupport>("KelvoAppsTest", 1, 0, "AppsSupport", [](QQmlEngine*, QJSEngine*) -> QObject* {
        static AppsSupport* support = new AppsSupport;  // lives as long as the process
        QJSEngine::setObjectOwnership(support, QJSEngine::CppOwnership);
        return support;
    });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(registerAppsSupport)

#include "AppsTestSupport.moc"
