#pragma once
// What every screenshot program shares: its arguments (OUTPUT_DIR light|dark),
// the dark palette, a fixture home with a stand-in disk and the real
// application on it, and the helpers that wait, find items and save pictures.
#include "UiTestRig.h"
#include "ui/KelvoApp.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QString>

#include <memory>

namespace kelvo::testing {

class ScreenshotSession {
public:
    // Null, after a usage line on stderr, when the arguments are not
    // OUTPUT_DIR light|dark. Call after the QApplication exists.
    static std::unique_ptr<ScreenshotSession> open(int argc, char** argv);

    // OUTPUT_DIR/<name>-<scheme>.png; prints what it wrote, false on failure.
    bool save(QQuickWindow* window, const QString& name) const;

    QString outDir;
    QString scheme;  // "light" or "dark"
    FixtureHome home;
    std::unique_ptr<ui::KelvoApp> kelvo;
};

// Runs the event loop for `ms` milliseconds (animations, measurements).
void settle(int ms);

// The first item called `name` below `from` (searched through the visual
// children: delegates are not QObject children of their view), or null. With
// `visibleOnly`, hidden items and what lies below them are passed over.
QQuickItem* findNamed(QQuickItem* from, const char* name, bool visibleOnly = false);
QQuickItem* findNamed(QQuickWindow* window, const char* name, bool visibleOnly = false);

// Presses a button as a click would (its clicked signal); nothing for null.
void click(QQuickItem* button);

} // namespace kelvo::testing
