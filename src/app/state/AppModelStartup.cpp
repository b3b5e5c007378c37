// AppModel: start-up, the volume timer, the Full Disk Access probe, and the
// small phase and overlay operations.
#include "app/state/AppModel.h"

#include "core/safety/Persist.h"
#include "core/safety/Safety.h"
#include "core/scanner/ScanEngine.h"
#include "platform/places/Profile.h"

#include <filesystem>
#include <system_error>

namespace kelvo {

AppModel::AppModel(AppEnvironment env, QObject* parent) : QObject(parent), env_(std::move(env)) {
    // 1. All used space counts as system until the categories are measured.
    const auto [total, free] = env_.disk.volume();
    const StorageBreakdown seeded = assembleBreakdown({}, {}, total, free);  // system = used, clamped at 0
    breakdown_ = {total, free, {{KelvoCategory::system, seeded.cats.at(KelvoCategory::system)}}};
    // 2. breakdownReady, phase, findings, selection, sheet and cleaning start empty.
    // 3, 4. Missing or undecodable files read as empty lists. Read off the
    // main thread; they arrive through the event loop, or at once when
    // something needs them first.
    loadStoredFiles();
    // 5. largeThresholdMB_ is 500 by its initialiser.
    // 6.
    fdaGranted_ = checkFDA();
    // 7.
    scanProgress_ = std::make_shared<ScanProgress>();
    scanProgressCopy_ = ScanProgressValue::from(*scanProgress_);
    // 8. lastScan, requestedScreen, engine and scanTask start empty.
    // 9. Not awaited.
    refreshBreakdown(true);
    // 10. The first tick comes one interval after start-up; never stopped.
    volumeTimer_.setInterval(env_.volumeInterval);
    connect(&volumeTimer_, &QTimer::timeout, this, &AppModel::refreshVolume);
    volumeTimer_.start();

    connect(&progressPoll_, &QTimer::timeout, this, &AppModel::pollScanProgress);
    connect(this, &AppModel::findingsChanged, this, &AppModel::selectedTotalChanged);
    connect(this, &AppModel::selectionChanged, this, &AppModel::selectedTotalChanged);
}

AppModel::~AppModel() {
    // A running measurement skips its remaining folders and a running scan
    // winds down; their watchers go with this object, so the results reach
    // nobody. A scan left running would also hold up the pool's wait at exit.
    stop_.request_stop();
    settleLoading();
    if (engine_) engine_->flag().cancel();
    // The one wait: a clean-up whose move is still running is waited for and
    // its History record saved, so quitting mid-clean-up loses no record.
    settleCleanUps();
}

void AppModel::refreshVolume() {
    const auto [total, free] = env_.disk.volume();
    setBreakdownTotal(total);
    setBreakdownFree(free);
}

bool AppModel::checkFDA() {
    if (platform::currentProfile().kind != platform::ProfileKind::mac) return true;
    const std::string& home = Safety::home();
    if (home.empty()) return true;  // nothing to probe
    const std::filesystem::path safari = home + "/Library/Safari";
    std::error_code ec;
    if (!std::filesystem::exists(safari, ec)) return true;
    std::filesystem::directory_iterator listing(safari, ec);
    return !ec;
}

void AppModel::recheckFDA() { setFdaGranted(checkFDA()); }

void AppModel::resetToIdle() { setPhase(Phase::idle); }

void AppModel::dismissCleaning() { setCleaning(std::nullopt); }

void AppModel::closeSheet() { setSheet(std::nullopt); }

} // namespace kelvo
