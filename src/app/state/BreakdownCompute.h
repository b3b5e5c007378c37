#pragma once
// Measuring the storage breakdown: one job on a low-priority pool measures the
// six category groups of the profile's folder table side by side, then reads
// the volume; `system` takes the used space the groups leave over.
#include "core/model/StorageBreakdown.h"
#include "platform/places/BreakdownFolders.h"

#include <QFuture>

#include <cstdint>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

class QThreadPool;

namespace kelvo {

// Where a measurement reads the disk. Each function is called on pool threads,
// several at once, so it must be thread-safe; copies travel with each job.
struct BreakdownSources {
    // (total, free) of the breakdown's volume.
    std::function<std::pair<std::int64_t, std::int64_t>()> volume;
    // Allocated bytes below one folder; 0 when missing.
    std::function<std::int64_t(const std::string&)> measure;
    // The folder groups to measure, in ring order.
    std::function<std::vector<platform::BreakdownGroup>()> folders;

    // The real disk: StorageBreakdown::volume(), FS::allocatedSize() and the
    // current profile's table (on linux only the folders on the volume).
    static BreakdownSources disk();
};

// Measures off the calling thread on `pool` (the global pool when null). The
// result holds all seven categories. Once `stop` is requested the remaining
// folders are skipped and the result is meaningless; callers that stop drop it.
// Nothing here throws across threads: a folder whose measuring fails counts 0,
// and a measurement that fails as a whole finishes with no result
// (resultCount() == 0), which callers treat as "nothing new".
QFuture<StorageBreakdown> computeBreakdown(const BreakdownSources& sources, QThreadPool* pool,
                                           std::stop_token stop = {});

// The pure last step: each group's bytes under its category, `system` =
// total - free - their sum, or 0 when that is negative (no overflow on any
// stored values). Groups whose category is unknown count nowhere.
StorageBreakdown assembleBreakdown(const std::vector<platform::BreakdownGroup>& groups,
                                   const std::vector<std::int64_t>& groupBytes, std::int64_t total,
                                   std::int64_t free);

// A pool for measuring: low thread priority, as the measuring is background work.
std::unique_ptr<QThreadPool> makeMeasurePool();

} // namespace kelvo
