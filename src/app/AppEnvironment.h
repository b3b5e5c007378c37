#pragma once
// What AppModel reads from the world, gathered so that main passes the real
// ones and tests pass their own: the clock, the volume timer's interval, the
// disk the breakdown measures, and the pool it measures on.
#include "app/BreakdownCompute.h"
#include "core/model/Date.h"

#include <chrono>
#include <functional>

class QThreadPool;

namespace kelvo {

struct AppEnvironment {
    // Now; used for snapshot dates and their 12-hour staleness test.
    std::function<Date()> now = [] { return Clock::now(); };
    // The repeating refresh of the volume's total and free bytes.
    std::chrono::milliseconds volumeInterval = std::chrono::seconds(60);
    BreakdownSources disk = BreakdownSources::disk();
    // Not owned, and must outlive the model's measurements: its destructor is
    // what waits for a running one (the model itself never waits). Null means
    // the global pool.
    QThreadPool* measurePool = nullptr;
};

} // namespace kelvo
