#pragma once
// Showing a file in the desktop's file manager ("Reveal"): asks the file
// manager over D-Bus (org.freedesktop.FileManager1.ShowItems) to open a window
// with the file selected; when none answers, opens the file's folder (the
// nearest one that exists) instead. It never opens the file itself, so an
// executable is never run. Files are named by their finding and position or
// their plan position: paths stay bytes, and go out only as file URLs.
// One instance per process (a default one unless a test sets its own); main
// thread only.
#include "app/state/AppModel.h"
#include "app/diskmap/DiskMapModel.h"

#include <QObject>
#include <QQmlEngine>
#include <QUrl>

#include <functional>
#include <string>

namespace kelvo::ui {

class FileActions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    struct Hooks {
        // Asks the file manager to show `file` selected; calls `done` with
        // whether it agreed (possibly later, on the main thread).
        std::function<void(const QUrl& file, std::function<void(bool)> done)> showItem;
        // Opens a folder in the file manager.
        std::function<void(const QUrl& folder)> openFolder;
    };
    // D-Bus and the desktop's URL handler.
    static Hooks desktopHooks();

    explicit FileActions(Hooks hooks, QObject* parent = nullptr);

    Q_INVOKABLE void revealFindingItem(kelvo::AppModel* app, const QString& findingId, int index);
    Q_INVOKABLE void revealPlanEntry(kelvo::AppModel* app, int index);
    // A Disk Map tile; the bucket stands for the folder shown, which is revealed.
    Q_INVOKABLE void revealDiskMapTile(kelvo::DiskMapModel* map, int index);
    // The file URL of the folder a map shows, where its folder chooser opens.
    Q_INVOKABLE QUrl diskMapFolder(kelvo::DiskMapModel* map) const;
    void reveal(const std::string& path);

    // The file URL of a path, its bytes percent-encoded as they are (no
    // detour through text, so any file name survives).
    static QUrl fileUrl(const std::string& path);
    // The folder the fallback opens: the path's parent, or the nearest
    // ancestor of it that is an existing folder.
    static std::string folderToOpen(const std::string& path);

    static void setInstance(FileActions* actions);
    static FileActions* create(QQmlEngine* qml, QJSEngine* js);

private:
    Hooks hooks_;
};

} // namespace kelvo::ui
