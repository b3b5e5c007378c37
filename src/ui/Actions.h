#pragma once
// What the views ask of the application beyond the state itself: open a
// finding's sheet, show the Trash folder, bring the main window forward, quit.
// One instance, made by KelvoApp (or a test) and handed to every engine as the
// singleton `Actions`; main thread only.
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QUrl>

#include <functional>

namespace kelvo {
class AppModel;
}

namespace kelvo::ui {

class Actions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    struct Hooks {
        // Brings the main window "main" forward (shown, raised, activated).
        std::function<void()> openMainWindow;
        // Ends the application.
        std::function<void()> quit;
        // Asks the desktop to open a URL; the result is ignored.
        std::function<void(const QUrl&)> openUrl;
    };

    // `model` outlives this object.
    Actions(kelvo::AppModel* model, Hooks hooks, QObject* parent = nullptr);

    // The finding sheet of one finding (its kind's raw value).
    Q_INVOKABLE void review(const QString& findingId);
    // Shows the user's Trash folder (the profile's) in the file manager.
    Q_INVOKABLE void openTrash();
    Q_INVOKABLE void openMainWindow();
    Q_INVOKABLE void quit();
    // Asks the desktop to open the settings page that grants Full Disk Access
    // (the profile's); nothing where there is none. The result is not awaited.
    Q_INVOKABLE void openPrivacySettings();

    // The Trash folder that openTrash shows.
    static QUrl trashUrl();

    static void setInstance(Actions* actions);
    static Actions* create(QQmlEngine* qml, QJSEngine* js);

private:
    kelvo::AppModel* model_;
    Hooks hooks_;
};

} // namespace kelvo::ui
