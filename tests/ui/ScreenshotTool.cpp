// Runs the application on a fixture home with a stand-in disk and a few
// findings, then saves pictures of the main window (the Home screen in its
// three phases, the clean-up overlay moving files and its summary), the tray
// panel and a grid of finding cards for people to look at.
//
//   ui_screenshots OUTPUT_DIR light|dark
//
// Needs a display (tests/ui/screenshots.sh runs it under Xvfb). Exits 0 when
// all pictures were written.
#include "ScreenshotRig.h"
#include "app/state/AppModel.h"
#include "core/model/CleanPlan.h"
#include "ui/KelvoApp.h"
#include "ui/Preferences.h"

#include <QApplication>
#include <QDir>
#include <QPalette>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <set>

Q_IMPORT_QML_PLUGIN(KelvoPlugin)

using namespace kelvo;
using kelvo::testing::findNamed;
using kelvo::testing::settle;

namespace {

const char* cardsQml = R"(
import QtQuick
import QtQuick.Window
import Kelvo

Window {
    width: 1100
    height: 760
    color: Theme.window
    Backdrop { anchors.fill: parent }
    Flow {
        anchors.fill: parent
        anchors.margins: 28
        spacing: 16
        Repeater {
            model: AppModel.findings
            delegate: FindingCard {
                required property var model
                width: 336
                finding: model
            }
        }
    }
}
)";


// A scan half way through, for the picture of the scanning view (a real
// scan of the fixture home ends before anything could be seen).
QVariantMap scanHalfWay(const std::string& home) {
    const char* names[] = {"Caches & logs",  "Backups & updates", "Developer tools",   "Package caches",  "Trash & mail",
                           "Language packs", "Downloads",         "Large & old files", "Duplicate files", "Photos"};
    const char* states[] = {"done", "done", "done", "done", "done", "running", "done", "running", "pending", "pending"};
    QVariantList steps;
    for (int i = 0; i < 10; ++i) steps.append(QVariantMap{{"name", names[i]}, {"state", states[i]}});
    return QVariantMap{{"files", 48213},
                       {"current", QString::fromStdString(home + "/Projects/kelvo/build/src/core/CMakeFiles/kelvo_core.dir/scanner/HomeWalk.cpp.o")},
                       {"steps", steps}};
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    auto session = testing::ScreenshotSession::open(argc, argv);
    if (!session) return 2;
    testing::FixtureHome& home = session->home;
    ui::KelvoApp& kelvo = *session->kelvo;

    const auto item = testing::findingItem;
    const auto finding = testing::findingDescription;
    const QVariantList findings = {
        finding("caches", "safe", "Apps rebuild their caches when they need them.",
                {item(".cache/thumbnails", 2'340'000'000), item(".cache/mozilla", 812'000'000)}),
        finding("npm", "safe", "Packages download again on the next install.", {item(".npm/_cacache", 1'460'000'000)}),
        finding("largeFiles", "review", "Big files you may still want; look before you clean.",
                {item("Videos/holiday.mkv", 4'200'000'000), item("Downloads/debian.iso", 3'900'000'000),
                 item("Videos/talk.mp4", 1'100'000'000)}),
        finding("duplicates", "review", "One copy of each set stays where it is.", {item("Pictures/copy.jpg", 36'000'000)}),
        finding("trash", "safe", "Already in the Trash.", {item(".local/share/Trash/files/old", 640'000'000)}),
        finding("oldDownloads", "keep", "Installers and documents you may need again.", {item("Downloads/setup.run", 230'000'000)}),
    };
    kelvo.model().setFindings(testing::findingsFrom(findings, home.home()));

    settle(2600);  // measurement, reveal and card entrances
    bool ok = session->save(kelvo.mainWindow(), "home");

    // The Home screen while a scan runs: the highlight turning over the ring
    // and the live progress.
    kelvo.model().setPhase(AppModel::Phase::scanning);
    settle(150);
    if (QObject* list = findNamed(kelvo.mainWindow(), "scanningHome"))
        if (auto* progress = list->property("progressList").value<QObject*>())
            progress->setProperty("progress", scanHalfWay(home.home()));
    settle(1300);
    ok = session->save(kelvo.mainWindow(), "scanning") && ok;

    // The results, with the safe findings selected as a scan leaves them.
    std::set<std::string> safe;
    for (const Finding& f : kelvo.model().findings())
        if (f.cleanable && f.rating == Rating::safe)
            for (const FileEntry& e : f.items) safe.insert(e.path);
    kelvo.model().setSelection(safe);
    kelvo.model().setPhase(AppModel::Phase::results);
    settle(2200);
    ok = session->save(kelvo.mainWindow(), "results") && ok;

    // The clean-up overlay: a real move of fixture files into the fixture
    // Trash, shown half way, then its summary.
    CleanPlan plan;
    plan.title = "Smart Scan clean-up";
    PlanSection section{"caches", "App caches", "internaldrive.fill", {}};
    for (int i = 0; i < 12; ++i) {
        const std::string rel = ".cache/pictures-run/cache-" + std::to_string(i) + ".bin";
        home.write(rel, "cache");  // small on disk; the plan carries the sizes shown
        section.entries.push_back(FileEntry{home.path(rel), 180'000'000 + i * 7'000'000, {}, {}, {}, {}});
    }
    plan.sections.push_back(section);
    std::set<std::string> chosen;
    for (const FileEntry& e : section.entries) chosen.insert(e.path);
    kelvo.model().confirm(plan, chosen);
    settle(250);
    if (QObject* overlay = findNamed(kelvo.mainWindow(), "overlay"))
        if (auto* item = overlay->property("item").value<QObject*>())
            item->setProperty("cleaning", QVariantMap{{"shown", true}, {"total", 12}, {"done", 7},
                                                      {"current", "cache-7.bin"}, {"finished", false}});
    settle(900);
    ok = session->save(kelvo.mainWindow(), "overlay-moving") && ok;
    settle(2200);  // the minimum display time, then the summary's entrance
    ok = session->save(kelvo.mainWindow(), "overlay-summary") && ok;
    kelvo.model().dismissCleaning();
    kelvo.model().setPhase(AppModel::Phase::idle);
    settle(800);

    kelvo.showPanelAt(QPoint(40, 40));
    settle(600);
    ok = session->save(kelvo.panelWindow(), "panel") && ok;
    kelvo.panelWindow()->hide();

    QQmlApplicationEngine cardsEngine;
    cardsEngine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    cardsEngine.loadData(cardsQml);
    auto* cards = cardsEngine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(cardsEngine.rootObjects().front());
    if (cards) cards->show();
    settle(1600);
    ok = session->save(cards, "cards") && ok;
    return ok ? 0 : 1;
}
