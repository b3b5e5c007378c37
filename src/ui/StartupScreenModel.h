#pragma once
// The Startup Items screen's model as QML makes it: `StartupModel {}` inside
// the screen, so a new one (with everything read afresh) comes with every
// showing of the screen and goes with it. Its environment comes from one
// process-wide source, the system's own for the profile in force unless a
// test installs another; the same for the two things only the interface can
// do, revealing an agent's file and opening the login-items settings (on the
// mac profile the system's settings pane, on linux the user's autostart
// folder in the file manager). Main thread only.
#include "app/startup/StartupModel.h"

#include <QObject>
#include <QQmlEngine>
#include <QUrl>

#include <functional>
#include <string>

namespace kelvo::ui {

class StartupScreenModel : public kelvo::StartupModel {
    Q_OBJECT
    QML_NAMED_ELEMENT(StartupModel)

public:
    struct Hooks {
        // Makes the environment of a new model.
        std::function<kelvo::StartupEnvironment()> environment;
        // Shows a file in the file manager.
        std::function<void(const std::string& path)> reveal;
        // Asks the desktop to open a URL.
        std::function<void(const QUrl&)> openUrl;
    };
    // The system's: the profile's environment, FileActions' reveal, the
    // desktop's URL handler.
    static Hooks systemHooks();
    // Replaces the hooks for every model made later.
    static void setHooks(Hooks hooks);

    explicit StartupScreenModel(QObject* parent = nullptr);

    // The reveal button of one agent's row.
    Q_INVOKABLE void reveal(int row) const;
    // "Open Login Items Settings".
    Q_INVOKABLE void openLoginItemsSettings() const;
    // The URL that opens: the settings pane, or the autostart folder (the
    // nearest folder of it that exists).
    QUrl loginItemsSettingsUrl() const;
};

} // namespace kelvo::ui
