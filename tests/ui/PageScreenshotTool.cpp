// Runs the application on a fixture home and saves pictures of the first-run
// page and of How Kelvo Works for people to look at: onboarding in its
// granted look (the linux profile) and in its access-missing look (the mac
// profile, whose probe fails on a file where ~/Library/Safari should be), at
// the smallest window; the trust page in the main window and in a narrow
// window, where every text wraps.
//
//   ui_page_screenshots OUTPUT_DIR light|dark
//
// Needs a display (screenshots.sh runs it under Xvfb). Exits 0 when all
// pictures were written.
#include "ScreenshotRig.h"
#include "app/state/AppModel.h"
#include "platform/places/Profile.h"
#include "ui/KelvoApp.h"

#include <QApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(KelvoPlugin)

using namespace kelvo;
using kelvo::testing::settle;

namespace {

// A window of the given size holding one page over the backdrop.
const char* pageQml = R"(
import QtQuick
import QtQuick.Window
import Kelvo

Window {
    property alias source: loader.source
    color: Theme.window
    Backdrop { anchors.fill: parent }
    Loader { id: loader; anchors.fill: parent }
}
)";

// Shows `page` (a file of the module) in a window of w by h and saves it.
bool shoot(const testing::ScreenshotSession& session, const char* page, int w, int h, const QString& name) {
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.loadData(pageQml);
    auto* window = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(engine.rootObjects().front());
    if (!window) return false;
    window->resize(w, h);
    window->setProperty("source", QStringLiteral("qrc:/qt/qml/Kelvo/qml/") + QLatin1String(page));
    window->show();
    settle(1200);
    return session.save(window, name);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    auto session = testing::ScreenshotSession::open(argc, argv);
    if (!session) return 2;
    ui::KelvoApp& kelvo = *session->kelvo;
    kelvo.mainWindow()->hide();

    bool ok = shoot(*session, "onboarding/OnboardingView.qml", 980, 660, "onboarding-linux");

    platform::selectProfile(platform::ProfileKind::mac);
    session->home.write("Library/Safari", "");
    kelvo.model().recheckFDA();
    ok = shoot(*session, "onboarding/OnboardingView.qml", 980, 660, "onboarding-mac-no-access") && ok;
    platform::selectProfile(platform::ProfileKind::linux);
    kelvo.model().recheckFDA();

    kelvo.openMainWindow();
    kelvo.model().setRequestedScreen(AppModel::Screen::safety);
    settle(1500);
    ok = session->save(kelvo.mainWindow(), "safety") && ok;
    kelvo.mainWindow()->hide();

    ok = shoot(*session, "safety/SafetyView.qml", 400, 900, "safety-narrow") && ok;
    return ok ? 0 : 1;
}
