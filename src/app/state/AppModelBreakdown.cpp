// AppModel: measuring and publishing the storage breakdown, and the disk
// snapshots kept in "scans.json".
#include "app/state/AppModel.h"

#include "core/safety/Persist.h"

#include <QFutureWatcher>

namespace kelvo {
namespace {

constexpr std::chrono::seconds stale{43'200};  // 12 hours
constexpr std::size_t maxSnapshots = 400;

__int128 ticks(Date d) { return d.time_since_epoch().count(); }

} // namespace

void AppModel::refreshBreakdown(bool recordIfStale) {
    // The watcher is a child of the model: when the model goes first, the
    // watcher goes with it and the finished measurement reaches nobody.
    auto* watcher = new QFutureWatcher<StorageBreakdown>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, recordIfStale] {
        watcher->deleteLater();
        QFuture<StorageBreakdown> f = watcher->future();
        if (f.resultCount() == 0) return;  // the measurement failed: keep what we have
        publishMeasurement(f.result(), recordIfStale);
    });
    watcher->setFuture(computeBreakdown(env_.disk, env_.measurePool, stop_.get_token()));
}

void AppModel::publishMeasurement(const StorageBreakdown& measured, bool recordIfStale) {
    ensureLoaded();  // staleness goes by the stored snapshots
    setBreakdown(measured);
    setBreakdownReady(true);
    if (recordIfStale && newestSnapshotIsStale()) recordSnapshot();
}

bool AppModel::newestSnapshotIsStale() const {
    if (snapshots_.empty()) return true;
    // In 128 bits: two far-apart time points (a hand-edited date) could
    // overflow a 64-bit difference. A newest snapshot in the future is not stale.
    const __int128 limit = std::chrono::duration_cast<Date::duration>(stale).count();
    return ticks(env_.now()) - ticks(snapshots_.back().date) > limit;
}

void AppModel::recordSnapshot() {
    ensureLoaded();
    Snapshot s;
    s.date = env_.now();
    s.free = breakdown_.free;
    s.total = breakdown_.total;
    for (const auto& [category, bytes] : breakdown_.cats) s.cats[std::string(rawValue(category))] = bytes;

    std::vector<Snapshot> next = snapshots_;
    next.push_back(std::move(s));
    if (next.size() > maxSnapshots) next.erase(next.begin(), next.end() - maxSnapshots);
    setSnapshots(std::move(next));
    writer_.save(Persist::scansFile, [snapshots = snapshots_] { Persist::save(snapshots, Persist::scansFile); });
    if (*historyUnsaved_) saveHistory();  // a History write that failed is tried again with any save
}

} // namespace kelvo
