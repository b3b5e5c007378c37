// Runs the application on a fixture home with a stand-in disk, a few findings
// and a History, and saves pictures of the sheets for people to look at: the
// finding sheet, the review sheet, the previewer over a sheet, and the
// History screen with an open card and a Restore message.
//
//   ui_sheet_screenshots OUTPUT_DIR light|dark
//
// Needs a display (sheet_screenshots.sh runs it under Xvfb). Exits 0 when all
// pictures were written.
#include "UiTestRig.h"
#include "app/AppModel.h"
#include "ui/FilePreview.h"
#include "ui/KelvoApp.h"
#include "ui/Preferences.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPalette>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(KelvoPlugin)

using namespace kelvo;

namespace {

QPalette darkPalette() {
    QPalette p;
    p.setColor(QPalette::Window, QColor(0x1b, 0x1b, 0x1e));
    p.setColor(QPalette::WindowText, QColor(0xf5, 0xf5, 0xf7));
    p.setColor(QPalette::Base, QColor(0x24, 0x24, 0x28));
    p.setColor(QPalette::Text, QColor(0xf5, 0xf5, 0xf7));
    p.setColor(QPalette::Button, QColor(0x3a, 0x3a, 0x3f));
    p.setColor(QPalette::ButtonText, QColor(0xf5, 0xf5, 0xf7));
    return p;
}

bool save(QQuickWindow* window, const QString& path) {
    if (!window) return false;
    const QImage image = window->grabWindow();
    const bool ok = !image.isNull() && image.save(path);
    std::fprintf(ok ? stdout : stderr, "%s %s\n", ok ? "wrote" : "could not write", qPrintable(path));
    return ok;
}

void settle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The first visible item below `item` named `name`, by the item tree (delegates
// are not QObject children of their view), or null.
QQuickItem* namedBelow(QQuickItem* item, const QString& name) {
    for (QQuickItem* child : item->childItems()) {
        if (!child->isVisible()) continue;
        if (child->objectName() == name) return child;
        if (QQuickItem* found = namedBelow(child, name)) return found;
    }
    return nullptr;
}
QQuickItem* named(QQuickWindow* window, const char* name) {
    return window ? namedBelow(window->contentItem(), QString::fromLatin1(name)) : nullptr;
}

// Presses a button as a click would (its clicked signal).
void click(QQuickItem* button) {
    if (button) QMetaObject::invokeMethod(button, "clicked");
}

QImage sample(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(40 + 120 * x / w, 110 + 80 * y / h, 200 - 60 * x / w));
    return image;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 3 || (qstrcmp(argv[2], "light") != 0 && qstrcmp(argv[2], "dark") != 0)) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR light|dark\n", argv[0]);
        return 2;
    }
    const QString outDir = QString::fromLocal8Bit(argv[1]);
    const QString scheme = QString::fromLatin1(argv[2]);
    QDir().mkpath(outDir);
    if (scheme == QLatin1String("dark")) QApplication::setPalette(darkPalette());

    testing::FixtureHome home;
    ui::KelvoApp::prepareApplication();
    ui::Preferences().setOnboarded(true);

    auto disk = std::make_shared<testing::StandInDisk>();
    disk->set(494'384'795'648, 187'312'442'368,
              {{"apps", 61'234'000'000}, {"photos", 48'120'000'000}, {"media", 35'400'000'000},
               {"documents", 41'800'000'000}, {"developer", 58'650'000'000}, {"caches", 12'300'000'000}});
    ui::KelvoApp::Options options;
    options.environment.disk = testing::StandInDisk::sources(disk);
    options.trayIcon = false;
    ui::KelvoApp kelvo(std::move(options));
    AppModel& model = kelvo.model();
    QQuickWindow* window = kelvo.mainWindow();

    home.mkdir("Pictures");
    sample(1200, 800).save(QString::fromStdString(home.path("Pictures/Lake at dusk.png")));
    home.write("Documents/meeting-notes.txt",
               "Planning meeting\n================\n\n- Ship the new onboarding\n- Review the storage ring colours\n"
               "- Budget for Q3\n\nNext steps: Ana drafts the plan, Joe checks the numbers.\n");
    home.write("Downloads/setup.run", "#!/bin/sh\n");

    auto item = [](const char* path, qint64 size, const char* rating = nullptr) {
        QVariantMap m{{"path", path}, {"size", size}};
        if (rating) m.insert("rating", rating);
        return m;
    };
    const QVariantList findings = {
        QVariantMap{{"kind", "largeFiles"}, {"rating", "review"},
                    {"reason", "Big files you may still want; look before you clean."},
                    {"items", QVariantList{item("Videos/holiday-2024.mkv", 4'200'000'000),
                                           item("Downloads/debian-12.5-amd64-DVD-1.iso", 3'900'000'000, "safe"),
                                           item("Videos/conference-talk.mp4", 1'100'000'000),
                                           item("Pictures/Lake at dusk.png", 612'000'000),
                                           item("Documents/meeting-notes.txt", 88'000'000, "keep"),
                                           item("Downloads/setup.run", 230'000'000)}}},
        QVariantMap{{"kind", "caches"}, {"rating", "safe"}, {"reason", "Apps rebuild their caches when they need them."},
                    {"items", QVariantList{item(".cache/thumbnails", 2'340'000'000), item(".cache/mozilla", 812'000'000),
                                           item(".cache/fontconfig", 4'200'000)}}},
    };
    std::vector<Finding> found = testing::findingsFrom(findings, home.home());
    for (FileEntry& e : found[0].items)
        if (e.path.ends_with("meeting-notes.txt")) e.note = "Opened 3 days ago";
    model.setFindings(found);
    model.setSelection({home.path(".cache/thumbnails"), home.path(".cache/mozilla"),
                        home.path("Downloads/debian-12.5-amd64-DVD-1.iso")});
    settle(2000);

    bool ok = true;
    model.setSheet(SheetKind::finding("largeFiles"));
    settle(900);
    ok = save(window, outDir + "/sheet-finding-" + scheme + ".png") && ok;

    // The previewer over the finding sheet: a picture, then the start of a text file.
    auto previews = window->findChildren<ui::FilePreview*>();
    if (previews.isEmpty()) std::fprintf(stderr, "no previewer in the sheet\n");
    if (!previews.isEmpty()) {
        previews.front()->showFindingItem(&model, "largeFiles", 3);
        settle(500);
        ok = save(window, outDir + "/preview-image-" + scheme + ".png") && ok;
        previews.front()->showFindingItem(&model, "largeFiles", 5);
        settle(500);
        ok = save(window, outDir + "/preview-text-" + scheme + ".png") && ok;
        previews.front()->close();
    } else {
        ok = false;
    }

    model.openPlan();
    settle(900);
    ok = save(window, outDir + "/sheet-review-" + scheme + ".png") && ok;
    model.closeSheet();
    settle(400);

    // History: two older records and one real clean-up, restored.
    const Date now = Clock::now();
    CleanRecord older;
    older.title = "Smart Scan clean-up";
    older.date = now - std::chrono::hours(24 * 9);
    for (const char* p : {".cache/pip/http/a1", ".cache/pip/http/b7", ".npm/_cacache/index-v5"})
        older.items.push_back({home.path(p), "", 180'000'000, false});
    CleanRecord uninstall;
    uninstall.title = "Uninstall Sketchbook";
    uninstall.date = now - std::chrono::hours(24 * 30);
    uninstall.items.push_back({home.path(".local/share/applications/sketchbook.desktop"), "", 8'000, true});
    uninstall.items.push_back({home.path(".config/sketchbook"), "", 14'000'000, true});
    model.setHistory({older, uninstall});

    home.write("Cleanup/old-build.log", std::string(9000, 'x'));
    home.write("Cleanup/report-draft.tmp", std::string(5000, 'y'));
    CleanPlan plan;
    plan.title = "Smart Scan clean-up";
    PlanSection section{"logs", "Log files", "doc.text.fill", {}};
    for (const char* p : {"Cleanup/old-build.log", "Cleanup/report-draft.tmp"}) {
        FileEntry e;
        e.path = home.path(p);
        e.size = 12'288;
        section.entries.push_back(e);
    }
    plan.sections.push_back(section);
    model.confirm(plan, {home.path("Cleanup/old-build.log"), home.path("Cleanup/report-draft.tmp")});
    QTest::qWaitFor([&] { return model.cleaning() && model.cleaning()->finished; }, 5000);
    model.dismissCleaning();

    model.setRequestedScreen(AppModel::Screen::history);
    settle(1200);
    ok = save(window, outDir + "/history-" + scheme + ".png") && ok;
    click(named(window, "details"));
    click(named(window, "restore"));
    settle(1200);
    ok = save(window, outDir + "/history-open-" + scheme + ".png") && ok;
    return ok ? 0 : 1;
}
