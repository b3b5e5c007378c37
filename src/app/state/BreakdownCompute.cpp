#include "app/state/BreakdownCompute.h"

#include "core/scanner/FS.h"
#include "platform/places/Profile.h"

#include <QThreadPool>
#include <QtConcurrent>

#include <algorithm>
#include <limits>
#include <map>
#include <thread>

namespace kelvo {
namespace {

std::int64_t clampBytes(__int128 v) {
    return static_cast<std::int64_t>(std::clamp<__int128>(v, 0, std::numeric_limits<std::int64_t>::max()));
}

std::int64_t measureGroup(const BreakdownSources& sources, const platform::BreakdownGroup& group,
                          const std::stop_token& stop) {
    __int128 sum = 0;
    for (const std::string& folder : group.folders) {
        if (stop.stop_requested()) break;
        try {
            sum += sources.measure(folder);
        } catch (...) {
            // A folder that cannot be measured counts like a missing one.
        }
    }
    return clampBytes(sum);
}

// The six groups side by side: one thread each, the calling pool thread taking
// the first. Not the pool itself: a pool job that blocks on work queued to its
// own pool would wait forever once the pool is full.
std::vector<std::int64_t> measureGroups(const BreakdownSources& sources,
                                        const std::vector<platform::BreakdownGroup>& groups,
                                        const std::stop_token& stop) {
    std::vector<std::int64_t> bytes(groups.size(), 0);  // one slot per group; each thread writes only its own
    {
        std::vector<std::jthread> threads;
        for (std::size_t i = 1; i < groups.size(); ++i) {
            auto work = [&, i] { bytes[i] = measureGroup(sources, groups[i], stop); };
            try {
                threads.emplace_back(work);
            } catch (...) {
                work();  // no thread to be had: measure it here
            }
        }
        if (!groups.empty()) bytes[0] = measureGroup(sources, groups[0], stop);
    }  // joins
    return bytes;
}

StorageBreakdown measureAll(const BreakdownSources& sources, const std::stop_token& stop) {
    std::vector<platform::BreakdownGroup> groups;
    try {
        groups = sources.folders();
    } catch (...) {
        groups.clear();
    }
    std::vector<std::int64_t> bytes = measureGroups(sources, groups, stop);
    // The volume is read after the folders, so files written meanwhile show in both.
    std::pair<std::int64_t, std::int64_t> volume{0, 0};
    try {
        volume = sources.volume();
    } catch (...) {
    }
    return assembleBreakdown(groups, bytes, volume.first, volume.second);
}

} // namespace

BreakdownSources BreakdownSources::disk() {
    BreakdownSources s;
    s.volume = [] { return StorageBreakdown::volume(); };
    s.measure = [](const std::string& path) { return FS::allocatedSize(path); };
    s.folders = [] {
        const platform::Profile& profile = platform::currentProfile();
        std::vector<platform::BreakdownGroup> groups = platform::breakdownFolders(profile.kind);
        // The mac table stands as designed; on linux /opt and the like may lie
        // on another partition than home.
        if (profile.kind == platform::ProfileKind::linux) platform::keepOnVolume(groups, profile.volumePath());
        return groups;
    };
    return s;
}

QFuture<StorageBreakdown> computeBreakdown(const BreakdownSources& sources, QThreadPool* pool,
                                           std::stop_token stop) {
    if (!pool) pool = QThreadPool::globalInstance();
    return QtConcurrent::run(pool, [sources, stop](QPromise<StorageBreakdown>& promise) {
        try {
            promise.addResult(measureAll(sources, stop));
        } catch (...) {
            // Out of memory, say: the future finishes with no result, and the
            // caller keeps the breakdown it had.
        }
    });
}

StorageBreakdown assembleBreakdown(const std::vector<platform::BreakdownGroup>& groups,
                                   const std::vector<std::int64_t>& groupBytes, std::int64_t total,
                                   std::int64_t free) {
    StorageBreakdown b;
    b.total = total;
    b.free = free;
    // In 128 bits: sums of hand-made figures must not overflow.
    std::map<KelvoCategory, __int128> sums;
    __int128 measured = 0;
    for (std::size_t i = 0; i < groups.size() && i < groupBytes.size(); ++i) {
        auto c = categoryFromRaw(groups[i].category);
        if (!c || *c == KelvoCategory::system) continue;
        sums[*c] += groupBytes[i];
        measured += groupBytes[i];
    }
    sums[KelvoCategory::system] = static_cast<__int128>(total) - free - measured;
    for (KelvoCategory c : allCategories) b.cats[c] = clampBytes(sums[c]);
    return b;
}

std::unique_ptr<QThreadPool> makeMeasurePool() {
    auto pool = std::make_unique<QThreadPool>();
    pool->setThreadPriority(QThread::LowPriority);
    return pool;
}

} // namespace kelvo
