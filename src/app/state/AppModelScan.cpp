// AppModel: the Smart Scan. The scan and its rating run as one job on the scan
// pool while the breakdown is measured on the measuring pool; both come back
// through watchers owned by the model, and the results are published once both
// are in, on the main thread.
#include "app/state/AppModel.h"

#include "app/state/ScanResults.h"
#include "core/intelligence/Rater.h"
#include "core/scanner/ScanEngine.h"

#include <QFutureWatcher>
#include <QPromise>
#include <QThreadPool>
#include <QtConcurrent>

namespace kelvo {
namespace {

// Moves the result out, so that the scan task's handle does not keep a
// second copy of the findings alive until the next scan.
template <class T> std::optional<T> resultOf(QFutureWatcher<T>* watcher) {
    QFuture<T> f = watcher->future();
    if (f.resultCount() == 0) return std::nullopt;
    return f.takeResult();
}

} // namespace

void AppModel::startScan() {
    if (phase_ == Phase::scanning) return;
    setFdaGranted(checkFDA());
    ScanOptions opts;
    opts.largeThreshold = largeThresholdBytes(largeThresholdMB_);
    // Held by the job as well: the engine lives at least until its scan ends,
    // whatever happens to the model.
    auto engine = std::make_shared<ScanEngine>(opts, env_.scanThreads);
    engine_ = engine;
    setScanProgress(std::shared_ptr<ScanProgress>(engine, &engine->progress()));
    setPhase(Phase::scanning);
    progressPoll_.start(env_.progressInterval);

    // Both watchers are children of the model: when the model goes first,
    // they go with it and the results reach nobody.
    auto* measuring = new QFutureWatcher<StorageBreakdown>(this);
    auto* scanning = new QFutureWatcher<std::vector<Finding>>(this);
    auto outstanding = std::make_shared<int>(2);
    auto bothIn = [this, engine, measuring, scanning, outstanding] {
        if (--*outstanding > 0) return;
        measuring->deleteLater();
        scanning->deleteLater();
        finishScan(engine, resultOf(scanning), resultOf(measuring));
    };
    connect(measuring, &QFutureWatcherBase::finished, this, bothIn);
    connect(scanning, &QFutureWatcherBase::finished, this, bothIn);

    measuring->setFuture(computeBreakdown(env_.disk, env_.measurePool, stop_.get_token()));
    QThreadPool* pool = env_.scanPool ? env_.scanPool : QThreadPool::globalInstance();
    QFuture<std::vector<Finding>> job =
        QtConcurrent::run(pool, [engine, before = env_.beforeScan](QPromise<std::vector<Finding>>& promise) {
            try {
                if (before) before(engine->flag());
                promise.addResult(Rater::rate(engine->run()));
            } catch (...) {
                // Nothing crosses the thread: the job ends with no result,
                // which the model takes as a scan that gave nothing to publish.
            }
        });
    scanning->setFuture(job);
    scanTask_ = QFuture<void>(job);
}

void AppModel::cancelScan() {
    if (engine_) engine_->flag().cancel();
}

void AppModel::finishScan(const std::shared_ptr<ScanEngine>& engine, std::optional<std::vector<Finding>> rated,
                          std::optional<StorageBreakdown> measured) {
    progressPoll_.stop();
    pollScanProgress();  // the final state of the steps
    // The flag is read once, now that the scan, the rating and the measurement
    // have all returned.
    if (engine->flag().cancelled() || !rated) {
        setPhase(Phase::idle);
        return;
    }
    std::vector<Finding> found = std::move(*rated);
    sortByResultOrder(found);
    std::set<std::string> selection = defaultSelection(found);
    setFindings(std::move(found));
    setSelection(std::move(selection));
    if (measured) {
        setBreakdown(std::move(*measured));
        setBreakdownReady(true);
    }
    setLastScan(env_.now());
    recordSnapshot();  // after every finished scan, however recent the newest one is
    setPhase(Phase::results);
}

void AppModel::pollScanProgress() {
    ScanProgressValue copy = ScanProgressValue::from(*scanProgress_);
    if (copy == scanProgressCopy_) return;
    scanProgressCopy_ = std::move(copy);
    Q_EMIT scanProgressChanged();
}

} // namespace kelvo
