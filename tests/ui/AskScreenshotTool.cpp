// Runs the application on a fixture home with a few findings and two weeks of
// snapshots, then saves pictures of the Predict screen and of the Ask screen
// (its suggestions, then a conversation longer than the view, which keeps its
// newest message in view) for people to look at.
//
//   ui_ask_screenshots OUTPUT_DIR light|dark
//
// Needs a display (tests/ui/screenshots.sh runs it under Xvfb). Exits 0 when
// all pictures were written.
#include "ScreenshotRig.h"
#include "app/state/AppModel.h"
#include "ui/KelvoApp.h"

#include <QApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(KelvoPlugin)

using namespace kelvo;
using kelvo::testing::findNamed;
using kelvo::testing::settle;

namespace {

// Fourteen daily snapshots: used space and most categories growing, media shrinking.
std::vector<Snapshot> twoWeeks() {
    const Date start = Clock::now() - std::chrono::hours(24 * 14);
    std::vector<Snapshot> out;
    for (std::int64_t d = 0; d < 14; ++d) {
        Snapshot s;
        s.date = start + std::chrono::hours(24 * d);
        s.total = 500'000'000'000;
        s.free = 61'000'000'000 - d * 1'150'000'000 + (d % 3) * 300'000'000;
        s.cats = {{"apps", 60'000'000'000 + d * 90'000'000},     {"photos", 40'000'000'000 + d * 310'000'000},
                  {"media", 30'000'000'000 - d * 120'000'000},   {"documents", 20'000'000'000 + d * 40'000'000},
                  {"developer", 45'000'000'000 + d * 650'000'000}, {"caches", 9'000'000'000}};
        out.push_back(std::move(s));
    }
    return out;
}

// The screen now shown by the window's detail area.
QObject* shownScreen(QQuickWindow* window, const char* name) {
    QQuickItem* frame = findNamed(window, name, true);
    return frame ? frame->property("item").value<QObject*>() : nullptr;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    auto session = testing::ScreenshotSession::open(argc, argv);
    if (!session) return 2;
    testing::FixtureHome& home = session->home;
    AppModel& model = session->kelvo->model();
    QQuickWindow* window = session->kelvo->mainWindow();

    const auto item = testing::findingItem;
    const auto finding = testing::findingDescription;
    model.setFindings(testing::findingsFrom(
        {finding("caches", "safe", "Apps rebuild their caches automatically.", {item(".cache/thumbnails", 2'340'000'000)}),
         finding("largeFiles", "review", "Only you know whether you still need these. Check each one.",
                 {item("Videos/holiday.mkv", 4'200'000'000), item("Downloads/debian.iso", 3'900'000'000)}),
         finding("oldDownloads", "review", "Downloads you haven't touched in a month.",
                 {item("Downloads/debian.iso", 3'900'000'000), item("Downloads/setup.run", 230'000'000)}),
         finding("duplicates", "review", "Identical content exists elsewhere.", {item("Pictures/copy.jpg", 36'000'000)})},
        home.home()));
    settle(1500);
    model.replaceSnapshots(twoWeeks());

    model.setRequestedScreen(AppModel::Screen::predict);
    settle(1200);
    bool ok = session->save(window, "predict");

    model.setRequestedScreen(AppModel::Screen::ask);
    settle(1200);
    ok = session->save(window, "ask") && ok;
    if (QObject* ask = shownScreen(window, "screen-ask")) {
        // Enough rounds to outgrow the view, one of them typed with markup.
        for (const char* q : {"What can I delete from my Downloads folder?", "What is using the most space?",
                              "Are there duplicate files?", "Is <b>this</b> &lt;bold&gt;? <img src=\"http://127.0.0.1:9/x.png\">",
                              "When will my disk be full?"}) {
            QMetaObject::invokeMethod(ask, "ask", Q_ARG(QString, QString::fromUtf8(q)));
            settle(900);
        }
    }
    ok = session->save(window, "ask-conversation") && ok;
    return ok ? 0 : 1;
}
