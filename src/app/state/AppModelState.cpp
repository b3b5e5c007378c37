// AppModel: the fields' setters (each notifies only on a real change), the
// derived totals, and the text forms QML reads.
#include "app/state/AppModel.h"

#include "app/state/QtDate.h"
#include "core/model/FindingTotals.h"
#include "platform/stored/Saturating.h"

namespace kelvo {

// screenFromRaw() searches this list, so a screen left out of it cannot be requested by name.
const std::array<AppModel::Screen, 9> AppModel::allScreens = {
    Screen::home, Screen::photos, Screen::ask,     Screen::predict, Screen::diskMap,
    Screen::apps, Screen::startup, Screen::history, Screen::safety,
};

std::string_view rawValue(AppModel::Screen s) {
    using S = AppModel::Screen;
    switch (s) {
    case S::home: return "home";
    case S::photos: return "photos";
    case S::ask: return "ask";
    case S::predict: return "predict";
    case S::diskMap: return "diskMap";
    case S::apps: return "apps";
    case S::startup: return "startup";
    case S::history: return "history";
    case S::safety: return "safety";
    }
    // Reached only by a value outside the enumerators; each of them returns above.
    return "home";
}

// Inverts rawValue() by comparing its output for each screen, so names are spelled in one place.
// The match is exact, case included.
std::optional<AppModel::Screen> screenFromRaw(std::string_view raw) {
    for (AppModel::Screen s : AppModel::allScreens)
        if (rawValue(s) == raw) return s;
    return std::nullopt;
}

// ---- setters ----

void AppModel::setBreakdown(StorageBreakdown b) {
    // An equal value returns before the signal, and a new one is stored before it, so slots run
    // only on a change and already read the new state. The setters with this same test work alike.
    if (b == breakdown_) return;
    breakdown_ = std::move(b);
    Q_EMIT breakdownChanged();
}

// Changes the total alone: refreshVolume() calls this between measurements, and the categories
// keep their last measured sizes.
void AppModel::setBreakdownTotal(std::int64_t total) {
    if (total == breakdown_.total) return;
    breakdown_.total = total;
    Q_EMIT breakdownChanged();
}

void AppModel::setBreakdownFree(std::int64_t free) {
    if (free == breakdown_.free) return;
    breakdown_.free = free;
    Q_EMIT breakdownChanged();
}

void AppModel::setBreakdownReady(bool ready) {
    if (ready == breakdownReady_) return;
    breakdownReady_ = ready;
    Q_EMIT breakdownReadyChanged();
}

void AppModel::setPhase(Phase p) {
    if (p == phase_) return;
    phase_ = p;
    Q_EMIT phaseChanged();
}

// Notifies without comparing, even for an equal list. The photo list is copied from findings_, so
// it must be rebuilt after the new findings are in place; the signal waits until both lists agree.
void AppModel::setFindings(std::vector<Finding> findings) {
    findingsModel_.change([&] { findings_ = std::move(findings); });
    photoFindingsModel_.change([&] {
        photoFindings_.clear();
        for (const Finding& f : findings_)
            if (isPhotoKind(f.kind)) photoFindings_.push_back(f);
    });
    Q_EMIT findingsChanged();
}

void AppModel::setSelection(std::set<std::string> selection) {
    if (selection == selection_) return;
    selection_ = std::move(selection);
    Q_EMIT selectionChanged();
}

void AppModel::setSheet(std::optional<SheetKind> sheet) {
    if (sheet == sheet_) return;
    sheet_ = std::move(sheet);
    Q_EMIT sheetChanged();
}

void AppModel::setCleaning(std::optional<CleaningState> cleaning) {
    if (cleaning == cleaning_) return;
    cleaning_ = std::move(cleaning);
    Q_EMIT cleaningChanged();
}

// applyLoaded() calls this too. It sets listsLoaded_ beforehand, so the nested ensureLoaded()
// returns at once instead of recursing.
void AppModel::setHistory(std::vector<CleanRecord> history) {
    ensureLoaded();  // the stored list, arriving later, must not replace this one
    historyModel_.change([&] { history_ = std::move(history); });
    Q_EMIT historyChanged();
}

// Does not load the stored list itself: replaceSnapshots() and recordSnapshot() call
// ensureLoaded() first, and a new caller has to do the same, or the stored list replaces this one
// when it arrives.
void AppModel::setSnapshots(std::vector<Snapshot> snapshots) {
    snapshotsModel_.change([&] { snapshots_ = std::move(snapshots); });
    Q_EMIT snapshotsChanged();
}

// startScan() reads the threshold once, so a change during a scan takes effect with the next one.
void AppModel::setLargeThresholdMB(double mb) {
    if (mb == largeThresholdMB_) return;
    largeThresholdMB_ = mb;
    Q_EMIT largeThresholdMBChanged();
}

void AppModel::setFdaGranted(bool granted) {
    if (granted == fdaGranted_) return;
    fdaGranted_ = granted;
    Q_EMIT fdaGrantedChanged();
}

void AppModel::setScanProgress(std::shared_ptr<ScanProgress> progress) {
    // A null is ignored because pollScanProgress() dereferences scanProgress_ unchecked. The
    // comparison is by pointer, not by content.
    if (!progress || progress == scanProgress_) return;
    scanProgress_ = std::move(progress);
    // Taken afresh so that the next poll compares with this scan's steps and not with those of the
    // previous one.
    scanProgressCopy_ = ScanProgressValue::from(*scanProgress_);
    Q_EMIT scanProgressChanged();
}

void AppModel::setLastScan(std::optional<Date> date) {
    if (date == lastScan_) return;
    lastScan_ = date;
    Q_EMIT lastScanChanged();
}

void AppModel::setRequestedScreen(std::optional<Screen> screen) {
    if (screen == requestedScreen_) return;
    requestedScreen_ = screen;
    Q_EMIT requestedScreenChanged();
}

// ---- derived ----

// A path in two findings counts once in every total.
qint64 AppModel::safeBytes() const { return safeBytesOnce(findings_); }

qint64 AppModel::totalFound() const { return cleanableBytesOnce(findings_); }

// Looks at one finding alone, so these sums can exceed selectedTotal(): a ticked 10-byte file
// listed in two findings gives 10 in each, but 10 in the total.
std::int64_t AppModel::selectedSize(const Finding& finding) const {
    std::int64_t sum = 0;
    for (const FileEntry& e : finding.items)
        if (selection_.count(e.path)) sum = platform::addSaturating(sum, e.size);
    return sum;
}

qint64 AppModel::selectedTotal() const { return selectedBytesOnce(findings_, selection_); }

qint64 AppModel::selectedSizeAt(int findingRow) const {
    // The negative test comes first because the cast would turn -1 into a huge unsigned number. A
    // row that no longer exists counts as 0.
    if (findingRow < 0 || static_cast<std::size_t>(findingRow) >= findings_.size()) return 0;
    return selectedSize(findings_[static_cast<std::size_t>(findingRow)]);
}

// ---- QML forms ----

QString AppModel::phaseName() const {
    switch (phase_) {
    case Phase::idle: return QStringLiteral("idle");
    case Phase::scanning: return QStringLiteral("scanning");
    case Phase::results: return QStringLiteral("results");
    }
    return QStringLiteral("idle");
}

QString AppModel::sheetId() const { return sheet_ ? QString::fromStdString(sheet_->id()) : QString(); }

QDateTime AppModel::lastScanValue() const { return lastScan_ ? toQDateTime(*lastScan_) : QDateTime(); }

QString AppModel::requestedScreenName() const {
    if (!requestedScreen_) return {};
    std::string_view raw = rawValue(*requestedScreen_);
    // The length is passed along because a string_view need not end in a null character. The names
    // are plain ASCII, so Latin-1 converts them exactly.
    return QString::fromLatin1(raw.data(), static_cast<qsizetype>(raw.size()));
}

void AppModel::setRequestedScreenName(const QString& raw) {
    // A name that matches no screen comes back as nullopt and so clears a pending request.
    setRequestedScreen(screenFromRaw(raw.toStdString()));
}

QVariantList AppModel::planSectionsValue() const {
    // get_if yields null when another kind of sheet is open, so that case and no sheet at all both
    // give an empty list.
    const auto* open = sheet_ ? std::get_if<SheetKind::PlanSheet>(&sheet_->value) : nullptr;
    return open ? planSections(open->plan) : QVariantList();
}

QString AppModel::planTitleValue() const {
    const auto* open = sheet_ ? std::get_if<SheetKind::PlanSheet>(&sheet_->value) : nullptr;
    return open ? QString::fromStdString(open->plan.title) : QString();
}

} // namespace kelvo
