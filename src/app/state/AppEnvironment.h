#pragma once
// What AppModel reads from the world, gathered so that main passes the real
// ones and tests pass their own: the clock, the timers' intervals, the disk the
// breakdown measures, the pools the work runs on, and the Trash mover.
#include "app/state/BreakdownCompute.h"
#include "core/model/Date.h"
#include "core/model/FileEntry.h"
#include "core/model/ScanFlag.h"
#include "core/safety/CleanRecord.h"
#include "core/safety/Cleaner.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

class QThreadPool;

namespace kelvo {

struct AppEnvironment {
    // Now; used for snapshot dates, their 12-hour staleness test and the last-scan time.
    std::function<Date()> now = [] { return Clock::now(); };
    // A clock that never jumps; the clean-up's minimum display time counts on it.
    std::function<std::chrono::steady_clock::time_point()> steadyNow = [] {
        return std::chrono::steady_clock::now();
    };
    // The repeating refresh of the volume's total and free bytes.
    std::chrono::milliseconds volumeInterval = std::chrono::seconds(60);
    // How often the scanning view's copy of the scan progress is refreshed.
    std::chrono::milliseconds progressInterval = std::chrono::milliseconds(150);
    // The clean-up overlay shows its progress at least this long before the summary.
    std::chrono::milliseconds cleaningMinimum = std::chrono::milliseconds(1800);
    BreakdownSources disk = BreakdownSources::disk();
    // Not owned, and must outlive the model's measurements: its destructor is
    // what waits for a running one (the model itself never waits). Null means
    // the global pool.
    QThreadPool* measurePool = nullptr;
    // Where a scan job blocks for the whole scan (the engine brings its own
    // step threads). Not owned; the same lifetime rule as measurePool. Null
    // means the global pool.
    QThreadPool* scanPool = nullptr;
    // Called on the scan job before the engine runs, with the scan's cancel
    // flag; tests hold a scan here until they have pressed Cancel. Must not throw.
    std::function<void(const ScanFlag&)> beforeScan = [](const ScanFlag&) {};
    // Threads of the scan's walk, duplicate finder and photo analyser; 0: one per core.
    unsigned scanThreads = 0;
    // Moves a clean-up's entries to the Trash; blocking, called on the
    // clean-up's own thread, progress and each moved item reported on that thread.
    std::function<CleanRecord(const std::vector<FileEntry>&, const std::string&, const Cleaner::Progress&,
                              const Cleaner::Moved&)>
        trashMover = [](const std::vector<FileEntry>& items, const std::string& title,
                        const Cleaner::Progress& progress, const Cleaner::Moved& moved) {
            return Cleaner::run(items, title, progress, moved);
        };
    // A clean-up's record is saved while its move goes on, at most this often.
    std::chrono::milliseconds cleaningCheckpoint = std::chrono::milliseconds(250);
};

} // namespace kelvo
