// What the Smart Photos tests need beyond TestSupport, as the QML singleton
// `PhotosSupport` (module KelvoPhotosTest): the last-scan time set or cleared
// without running a scan, a clean-up's removal of paths from the findings,
// and which scan engine is current, so a test sees whether a second scan
// started. Registered when the application object is made; the singleton
// itself is made on first use, once the rig's AppModel exists.
#include "app/state/AppModel.h"
#include "platform/places/Home.h"
#include "ui/ModelTypes.h"
#include "SupportSingleton.h"

#include <QCoreApplication>
#include <QQmlEngine>
#include <QStringList>

#include <chrono>
#include <cmath>
#include <set>
#include <string>

using namespace kelvo;

namespace {

class PhotosSupport : public QObject {
    Q_OBJECT

public:
    AppModel* app = nullptr;  // the rig's model, taken when the singleton is first made

    // The last finished scan at `ms` since the epoch; none when `ms` is not finite.
    Q_INVOKABLE void setLastScan(double ms) {
        if (!std::isfinite(ms)) {
            app->setLastScan(std::nullopt);
            return;
        }
        app->setLastScan(Date(std::chrono::milliseconds(static_cast<std::int64_t>(ms))));
    }
    // What a clean-up does to the findings once it has moved these paths (below home).
    Q_INVOKABLE void removeFromFindings(const QStringList& rels) {
        std::set<std::string> moved;
        for (const QString& r : rels) moved.insert(platform::homeFolder() + "/" + r.toStdString());
        app->removeFromFindings(moved);
    }
    // The current scan engine's address, "" before the first scan: each start makes a fresh one.
    Q_INVOKABLE QString engine() const {
        return app->engine() ? QString::number(reinterpret_cast<quintptr>(app->engine().get()), 16) : QString();
    }
};

PhotosSupport* support = nullptr;  // main thread; lives as long as the process

void registerPhotosSupport() {
    support = testing::registerSupportSingleton<PhotosSupport>("KelvoPhotosTest", "PhotosSupport");
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(registerPhotosSupport)

#include "PhotosTestSupport.moc"
