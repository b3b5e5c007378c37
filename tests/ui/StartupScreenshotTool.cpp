// Runs the application on a fixture home and saves pictures of the Startup
// Items screen for people to look at: a few user services (one switched off),
// the login items once shown, and Kelvo's open-at-login switch; then the same
// screen with the messages of a failed ask and a failed change.
//
//   ui_startup_screenshots OUTPUT_DIR light|dark
//
// Needs a display (screenshots.sh runs it under Xvfb). The service manager is
// a stand-in, and the "all users" folders lie in the fixture too: nothing of
// the system is read or changed. Exits 0 when all pictures were written.
#include "ScreenshotRig.h"
#include "app/state/AppModel.h"
#include "app/startup/StartupServices.h"
#include "support/StandInTool.h"
#include "ui/KelvoApp.h"
#include "ui/StartupScreenModel.h"

#include <QApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(KelvoPlugin)

using namespace kelvo;
using kelvo::testing::click;
using kelvo::testing::findNamed;
using kelvo::testing::settle;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    auto session = testing::ScreenshotSession::open(argc, argv);
    if (!session) return 2;
    testing::FixtureHome& home = session->home;
    AppModel& model = session->kelvo->model();
    QQuickWindow* window = session->kelvo->mainWindow();

    testing::StandInTool tool(home.mkdir("stand-in"), "systemctl");
    tool.setOutput("syncthing.service enabled enabled\nbackup-photos.service disabled enabled\ngvfs-daemon.service static -\n");
    auto unit = [&](const std::string& rel, const std::string& exec) {
        home.write(rel, "[Unit]\nDescription=x\n\n[Service]\nExecStart=" + exec + "\n\n[Install]\nWantedBy=default.target\n");
    };
    unit(".config/systemd/user/syncthing.service", "/usr/bin/syncthing serve --no-browser");
    unit(".config/systemd/user/backup-photos.service", "-" + home.path(".local/bin/backup-photos") + " --quiet");
    unit(".config/systemd/user/notes-sync.service", home.path("Projects/notes/sync.sh"));
    unit("system/user/pipewire-pulse.service", "/usr/bin/pipewire-pulse");
    unit("system/user/gvfs-daemon.service", "/usr/libexec/gvfsd");
    home.write(".config/autostart/nextcloud.desktop", "[Desktop Entry]\nType=Application\nName=Nextcloud\n");
    home.write("system/autostart/print-applet.desktop", "[Desktop Entry]\nType=Application\nName=Print Queue Applet\n");
    home.write("system/autostart/tracker.desktop", "[Desktop Entry]\nType=Application\nName=Search Indexer\n");

    ui::StartupScreenModel::Hooks hooks = ui::StartupScreenModel::systemHooks();
    hooks.environment = [&] {
        StartupEnvironment env = StartupEnvironment::forProfile(platform::ProfileKind::linux);
        env.launch.tool = tool.path();
        env.launch.folders.back().path = home.path("system/user");
        env.loginItems = std::make_shared<AutostartLoginItems>(
            std::vector<std::string>{home.path(".config/autostart"), home.path("system/autostart")});
        env.registration = std::make_shared<AutostartRegistration>(
            "/opt/Kelvo/kelvo", std::vector<std::string>{home.path(".config/autostart"), home.path("system/autostart")});
        return env;
    };
    hooks.reveal = [](const std::string&) {};
    hooks.openUrl = [](const QUrl&) {};
    ui::StartupScreenModel::setHooks(hooks);

    bool ok = true;
    model.setRequestedScreen(AppModel::Screen::startup);
    settle(1200);
    click(findNamed(window, "showLoginItems", true));
    settle(600);
    ok = session->save(window, "startup") && ok;

    // A failed ask and a failed change: a file where the autostart folder should be.
    std::rename(home.path(".config/autostart").c_str(), home.path(".config/autostart-moved").c_str());
    home.write(".config/autostart", "not a folder");
    click(findNamed(window, "showLoginItems", true));
    click(findNamed(window, "openAtLogin", true));
    settle(900);
    ok = session->save(window, "startup-messages") && ok;
    return ok ? 0 : 1;
}
