// Measures a folder's children the way the Disk Map's load() does (each child
// with FS::allocatedSize, side by side, off the main thread) through a real
// DiskMapModel on a Qt event loop, and prints the tiles and the time from
// load() to the published tiles. Meanwhile a 1 ms timer on the main thread
// records the longest gap between its ticks: how long the main thread was
// ever kept from its events during a load.
//
//   diskmap <folder> [--runs R]
//
// Output: one "tile<TAB>name<TAB>size<TAB>folder|file|bucket" line per tile
// of the last run, then one "key=value" per line for the comparison script:
//   tiles, total      the tiles of the last run and the sum of their sizes
//   seconds           median over R runs (default 5) of load() to publish
//   stall_ms          the longest main-thread gap seen in any run
//   idle_stall_ms     the longest gap of the same ticker with nothing loading,
//                     as long as all the runs together: the machine's own share
//   load_call_ms      the longest time a load() call itself took
#include "app/diskmap/DiskMapModel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace kelvo;

namespace {

// The longest gap of the same ticker over `ms` with nothing loading: what the
// machine itself costs the main thread, to set beside stall_ms.
double idleStallMs(int ms) {
    double longest = 0;
    QEventLoop loop;
    QElapsedTimer sinceTick;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longest = std::max(longest, sinceTick.nsecsElapsed() / 1e6);
        sinceTick.restart();
    });
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    sinceTick.start();
    ticker.start();
    loop.exec();
    return longest;
}

struct Run {
    double seconds = 0;
    double stallMs = 0;
    double loadCallMs = 0;
};

Run loadOnce(DiskMapModel& model) {
    Run run;
    QEventLoop loop;
    QObject::connect(&model, &DiskMapModel::loadingChanged, &loop, [&] {
        if (!model.loading()) loop.quit();
    });

    QElapsedTimer sinceTick;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        run.stallMs = std::max(run.stallMs, sinceTick.nsecsElapsed() / 1e6);
        sinceTick.restart();
    });

    QElapsedTimer clock;
    clock.start();
    sinceTick.start();
    ticker.start();
    model.load();
    run.loadCallMs = clock.nsecsElapsed() / 1e6;
    if (model.loading()) loop.exec();
    run.seconds = clock.nsecsElapsed() / 1e9;
    ticker.stop();
    // The last gap, up to the publish.
    run.stallMs = std::max(run.stallMs, sinceTick.nsecsElapsed() / 1e6);
    return run;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: diskmap <folder> [--runs R]\n");
        return 2;
    }
    const std::string folder = argv[1];
    int runs = 5;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--runs" && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
        else {
            std::fprintf(stderr, "unknown argument %s\n", a.c_str());
            return 2;
        }
    }

    QThreadPool pool;
    DiskMapModel model(DiskMapModel::Measure{}, &pool);
    model.setStack({folder});
    std::vector<double> seconds;
    double stall = 0, loadCall = 0;
    for (int i = 0; i < runs; ++i) {
        const Run r = loadOnce(model);
        seconds.push_back(r.seconds);
        stall = std::max(stall, r.stallMs);
        loadCall = std::max(loadCall, r.loadCallMs);
    }
    std::sort(seconds.begin(), seconds.end());
    const double idle = idleStallMs(static_cast<int>(seconds.back() * 1000 * runs) + 100);

    std::int64_t total = 0;
    for (const TreeNode& n : model.nodes()) {
        std::printf("tile\t%s\t%lld\t%s\n", n.name.c_str(), static_cast<long long>(n.size),
                    n.isOther ? "bucket" : n.isDir ? "folder" : "file");
        total += n.size;
    }
    std::printf("tiles=%zu\ntotal=%lld\nseconds=%.4f\nstall_ms=%.2f\nidle_stall_ms=%.2f\nload_call_ms=%.3f\n",
                model.nodes().size(), static_cast<long long>(total), seconds[seconds.size() / 2], stall, idle, loadCall);
    return 0;
}
