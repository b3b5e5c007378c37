#pragma once
// The application itself: makes the one AppModel, hands it to QML, and opens
// the two places Kelvo shows itself: the main window "main" (1080 by 740,
// content at least 980 by 660) and the tray entry with its panel. Made once in
// main after the QApplication, alive until the process ends; main thread only.
//
// Without a system tray there is no way back to a closed window, so closing
// the main window then quits the application. Ctrl+Q quits from either window.
#include "app/state/AppEnvironment.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QQmlApplicationEngine>

#include <functional>
#include <memory>

class QQuickWindow;
class QThreadPool;

namespace kelvo {
class AppModel;
}

namespace kelvo::ui {

class Actions;
class TrayIcon;

class KelvoApp : public QObject {
    Q_OBJECT

public:
    struct Options {
        AppEnvironment environment;  // the real disk, clock and timer unless replaced
        bool trayIcon = true;        // false: never show a tray entry (screenshot runs)
        // Ends the application ("Quit", or closing the window without a tray).
        std::function<void()> quit = [] { QCoreApplication::quit(); };
    };

    // Sets up fonts and the application's names once per process; call before
    // the first KelvoApp and before any QML loads. Needs the QApplication.
    static void prepareApplication();

    KelvoApp();
    explicit KelvoApp(Options options);
    ~KelvoApp() override;

    kelvo::AppModel& model() { return *model_; }
    QQuickWindow* mainWindow() const { return main_; }
    QQuickWindow* panelWindow() const { return panel_; }
    bool hasTray() const { return tray_ != nullptr; }

    // Brings the main window forward as it was: shown, a minimised window in
    // the state it had before (a maximised one stays maximised), raised and
    // activated.
    void openMainWindow();
    // Ends the application: the road of "Quit", Ctrl+Q and the quit signals.
    void quit();
    // Opens the panel beside the tray icon, or closes it when open.
    void togglePanel();
    // Opens the panel with its top-left corner at `topLeft`.
    void showPanelAt(const QPoint& topLeft);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QQuickWindow* load(const char* file);

    std::function<void()> quit_;
    // Order matters for destruction: the engine goes first, then the tray,
    // the actions and the model; the pool last, since it waits for a running
    // measurement that the model no longer receives.
    std::unique_ptr<QThreadPool> pool_;
    std::unique_ptr<kelvo::AppModel> model_;
    std::unique_ptr<Actions> actions_;
    std::unique_ptr<TrayIcon> tray_;
    std::unique_ptr<QQmlApplicationEngine> engine_;
    QQuickWindow* main_ = nullptr;
    QQuickWindow* panel_ = nullptr;
    // The main window's states when it was last not minimised.
    Qt::WindowStates shownStates_;
    // Since the panel last closed itself. A click on the tray icon first takes
    // the focus from an open panel (which then closes); that click must not
    // open it again.
    QElapsedTimer panelClosed_;
};

} // namespace kelvo::ui
