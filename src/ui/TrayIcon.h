#pragma once
// The tray entry that stands for the menu-bar extra: Kelvo's icon (the drive
// on its tile, as the window shows it) and the free space followed by " free"
// as its tooltip (a tray icon carries no text). Clicking it toggles the panel; its context
// menu offers "Open Kelvo" and "Quit" for trays that only show menus.
#include <QObject>
#include <QRect>

#include <functional>
#include <memory>

class QMenu;
class QSystemTrayIcon;

namespace kelvo {
class AppModel;
}

namespace kelvo::ui {

class TrayIcon : public QObject {
    Q_OBJECT

public:
    struct Hooks {
        std::function<void()> togglePanel;
        std::function<void()> openMainWindow;
        std::function<void()> quit;
    };

    // `model` outlives this object. Shows the icon at once.
    TrayIcon(kelvo::AppModel* model, Hooks hooks, QObject* parent = nullptr);
    ~TrayIcon() override;

    // Where the icon is on screen; empty when the tray does not say.
    QRect geometry() const;

    // The tooltip's text for a free byte count.
    static QString toolTipFor(qint64 freeBytes);

private:
    void refresh();

    kelvo::AppModel* model_;
    Hooks hooks_;
    std::unique_ptr<QMenu> menu_;
    std::unique_ptr<QSystemTrayIcon> icon_;
};

} // namespace kelvo::ui
