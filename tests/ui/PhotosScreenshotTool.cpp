// Runs the application on a fixture home and saves pictures of the Smart
// Photos screen for people to look at: the empty card before any scan, then
// the grid of photo findings (among others that it leaves out), in the
// window's usual size and in a wide one.
//
//   ui_photos_screenshots OUTPUT_DIR light|dark
//
// Needs a display (screenshots.sh runs it under Xvfb). Exits 0 when all
// pictures were written.
#include "ScreenshotRig.h"
#include "app/state/AppModel.h"
#include "ui/KelvoApp.h"

#include <QApplication>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(KelvoPlugin)

using namespace kelvo;
using kelvo::testing::settle;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    auto session = testing::ScreenshotSession::open(argc, argv);
    if (!session) return 2;
    testing::FixtureHome& home = session->home;
    AppModel& model = session->kelvo->model();
    QQuickWindow* window = session->kelvo->mainWindow();

    model.setRequestedScreen(AppModel::Screen::photos);
    settle(1200);
    bool ok = session->save(window, "photos-empty");

    const auto item = testing::findingItem;
    const auto finding = testing::findingDescription;
    model.setFindings(testing::findingsFrom(
        {finding("caches", "safe", "Apps rebuild their caches automatically.", {item(".cache/thumbnails", 2'340'000'000)}),
         finding("photoDuplicates", "review", "Kelvo keeps the sharpest shot of each set; the rest are listed.",
                 {item("Pictures/Trip/IMG_2041.jpg", 4'100'000), item("Pictures/Trip/IMG_2042.jpg", 4'000'000),
                  item("Pictures/Trip/IMG_2044.jpg", 3'900'000)}),
         finding("screenshots", "review", "Screenshots are usually kept for a moment, not for ever.",
                 {item("Desktop/Screenshot 2026-11-02.png", 1'200'000), item("Pictures/Screenshots/s1.png", 900'000)}),
         finding("largeFiles", "review", "Only you know whether you still need these. Check each one.",
                 {item("Videos/holiday.mkv", 4'200'000'000)}),
         finding("receipts", "review", "Paperwork you may need for your records.", {item("Downloads/receipt.jpg", 650'000)}),
         finding("memes", "review", "Forwarded pictures with captions.", {item("Downloads/meme.jpg", 320'000)}),
         finding("blurry", "review", "Out of focus or smudged; look before you clean.",
                 {item("Pictures/Trip/IMG_2050.jpg", 3'600'000)})},
        home.home()));
    model.setLastScan(Clock::now());
    settle(1500);
    ok = session->save(window, "photos") && ok;

    window->resize(1560, window->height());
    settle(1200);
    ok = session->save(window, "photos-wide") && ok;

    window->resize(980, 660);  // the smallest window
    settle(1200);
    ok = session->save(window, "photos-narrow") && ok;
    return ok ? 0 : 1;
}
