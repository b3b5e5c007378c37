// Runs the application on a fixture home holding folders and files of many
// sizes, opens the Disk Map, and saves pictures of its map: as it first
// shows, with the pointer over a folder, zoomed into that folder, and deep
// in a tree, where the breadcrumb folds its middle.
//
//   ui_diskmap_screenshots OUTPUT_DIR light|dark
//
// Needs a display (tests/ui/screenshots.sh runs it under Xvfb). Exits 0 when
// all pictures were written.
#include "ScreenshotRig.h"
#include "app/state/AppModel.h"
#include "app/diskmap/DiskMapModel.h"

#include <QApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <string>

Q_IMPORT_QML_PLUGIN(KelvoPlugin)

using namespace kelvo;
using kelvo::testing::findNamed;
using kelvo::testing::settle;

namespace {

constexpr std::int64_t MB = 1'000'000;

void fillHome(const testing::FixtureHome& home) {
    home.allocate("Videos/holiday.mkv", 38 * MB);
    home.allocate("Videos/talk.mp4", 9 * MB);
    for (int i = 0; i < 14; ++i) home.allocate("Projects/kelvo/build/obj-" + std::to_string(i) + ".o", (1 + i % 5) * MB);
    home.allocate("Projects/site/assets/hero.png", 4 * MB);
    home.allocate("Projects/notes/draft.md", MB / 2);
    home.allocate("Pictures/2026/beach.jpg", 7 * MB);
    home.allocate("Pictures/2026/city.jpg", 5 * MB);
    home.allocate("Music/album/01.flac", 11 * MB);
    home.allocate("Documents/taxes.pdf", 3 * MB);
    home.allocate("Downloads/debian.iso", 16 * MB);
    home.allocate(".cache/thumbnails/big", 6 * MB);
    home.allocate(".local/share/app/data", 2 * MB);
    home.allocate("backup.tar", 12 * MB);
    home.allocate("notes.txt", 40'000);
    home.allocate("meeting\nnotes.txt", 10 * MB);  // a name with a line break
    home.allocate("Archive/2019/photos from the old camera/raw files/exports for printing/holiday in the mountains/day two/big.tif", 14 * MB);
}

// Zooms into the largest folder of the folder shown until none is left.
void zoomToTheBottom(DiskMapModel& map) {
    for (int depth = 0; depth < 20; ++depth) {
        int folder = 0;
        while (folder < map.count() && !map.nodes()[static_cast<std::size_t>(folder)].isDir) ++folder;
        if (!map.zoomInto(folder)) return;
        for (int wait = 0; wait < 50 && map.loading(); ++wait) settle(100);
    }
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    auto session = testing::ScreenshotSession::open(argc, argv);
    if (!session) return 2;
    fillHome(session->home);
    ui::KelvoApp& kelvo = *session->kelvo;
    QQuickWindow* window = kelvo.mainWindow();

    settle(600);
    kelvo.model().setRequestedScreen(AppModel::Screen::diskMap);
    settle(2500);  // the screen's entrance and the measuring of home
    bool ok = session->save(window, "diskmap");

    auto* canvas = findNamed(window, "mapCanvas", true);
    auto* map = canvas ? canvas->property("model").value<DiskMapModel*>() : nullptr;
    if (!canvas || !map || map->nodes().empty()) {
        std::fprintf(stderr, "the Disk Map shows no tiles\n");
        return 1;
    }
    // The pointer over the largest folder.
    int folder = 0;
    while (folder < map->count() && !map->nodes()[static_cast<std::size_t>(folder)].isDir) ++folder;
    QRectF r;
    QMetaObject::invokeMethod(canvas, "tileRect", Q_RETURN_ARG(QRectF, r), Q_ARG(int, folder));
    const QPoint at = canvas->mapToScene(r.center()).toPoint();
    QTest::mouseMove(window, at);
    settle(400);
    ok = session->save(window, "diskmap-hover") && ok;

    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at);
    settle(2000);
    ok = session->save(window, "diskmap-zoomed") && ok;

    map->goTo(0);
    settle(1500);
    int archive = 0;
    while (archive < map->count() && map->tileName(archive) != QLatin1String("Archive")) ++archive;
    if (map->zoomInto(archive)) {
        settle(800);
        zoomToTheBottom(*map);
    }
    settle(1500);
    ok = session->save(window, "diskmap-deep") && ok;
    return ok ? 0 : 1;
}
