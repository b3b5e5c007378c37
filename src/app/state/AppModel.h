#pragma once
// The one application state: the storage breakdown, the Smart Scan phase and
// results, the selection, the sheet and clean-up overlay, History, snapshots,
// the Large-files threshold and the Full Disk Access state.
//
// Created once in main, handed to every screen, and alive until the process
// ends. It lives on the main thread and every field is read and written there
// only; measuring runs on the environment's pool and comes back through
// watchers owned by the model, so a model that has gone away receives nothing.
// Its destructor never waits for a running measurement or scan: it asks them
// to stop and leaves the pools (owned by main) to finish them. It waits for a
// clean-up whose move is still running, so that the move's History record is
// saved before the process goes (the move is bounded), and for the stored
// files' writer, which saves off the main thread, to finish what it was given.
//
// The aspects are split across files: AppModelStartup.cpp (start-up, volume
// timer, Full Disk Access, phase and overlay), AppModelBreakdown.cpp
// (measurement and snapshots), AppModelState.cpp (fields, derived totals and
// their QML forms), AppModelScan.cpp (the Smart Scan), AppModelClean.cpp (the
// clean-up plan and the clean-up), AppModelRestore.cpp (restoring History).
#include "app/state/AppEnvironment.h"
#include "app/state/AppValues.h"
#include "app/lists/FindingListModel.h"
#include "app/lists/HistoryListModel.h"
#include "app/state/PredictionValue.h"
#include "app/state/SerialWriter.h"
#include "app/lists/SnapshotListModel.h"
#include "core/intelligence/AskContext.h"
#include "core/model/CleanPlan.h"
#include "core/model/Finding.h"
#include "core/model/ScanProgress.h"
#include "core/model/SheetKind.h"
#include "core/model/Snapshot.h"
#include "core/model/StorageBreakdown.h"
#include "core/safety/CleanRecord.h"

#include <QDateTime>
#include <QFuture>
#include <QObject>
#include <QList>
#include <QString>
#include <QTimer>
#include <QVariantList>

#include <array>
#include <atomic>
#include <future>
#include <memory>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo {

class ScanEngine;  // the scan engine; until a scan has run, `engine` stays empty

class AppModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(kelvo::BreakdownValue breakdown READ breakdownValue NOTIFY breakdownChanged)
    Q_PROPERTY(bool breakdownReady READ breakdownReady NOTIFY breakdownReadyChanged)
    Q_PROPERTY(Phase phase READ phase WRITE setPhase NOTIFY phaseChanged)
    Q_PROPERTY(QString phaseName READ phaseName NOTIFY phaseChanged)
    Q_PROPERTY(kelvo::FindingListModel* findings READ findingsModel NOTIFY findingsChanged)
    // The photo kinds' findings, in the order of `findings`, kept with them.
    Q_PROPERTY(kelvo::FindingListModel* photoFindings READ photoFindingsModel NOTIFY findingsChanged)
    Q_PROPERTY(int selectionCount READ selectionCount NOTIFY selectionChanged)
    Q_PROPERTY(QString sheetId READ sheetId NOTIFY sheetChanged)
    Q_PROPERTY(kelvo::CleaningValue cleaning READ cleaningValue NOTIFY cleaningChanged)
    Q_PROPERTY(kelvo::HistoryListModel* history READ historyModel NOTIFY historyChanged)
    Q_PROPERTY(kelvo::SnapshotListModel* snapshots READ snapshotsModel NOTIFY snapshotsChanged)
    Q_PROPERTY(double largeThresholdMB READ largeThresholdMB WRITE setLargeThresholdMB NOTIFY largeThresholdMBChanged)
    Q_PROPERTY(bool fdaGranted READ fdaGranted WRITE setFdaGranted NOTIFY fdaGrantedChanged)
    Q_PROPERTY(kelvo::ScanProgressValue scanProgress READ scanProgressValue NOTIFY scanProgressChanged)
    Q_PROPERTY(QDateTime lastScan READ lastScanValue NOTIFY lastScanChanged)
    Q_PROPERTY(QString requestedScreen READ requestedScreenName WRITE setRequestedScreenName NOTIFY requestedScreenChanged)
    Q_PROPERTY(qint64 safeBytes READ safeBytes NOTIFY findingsChanged)
    Q_PROPERTY(qint64 totalFound READ totalFound NOTIFY findingsChanged)
    // The sum of selectedSize over all findings: the results' "Review & Clean " label.
    Q_PROPERTY(qint64 selectedTotal READ selectedTotal NOTIFY selectedTotalChanged)
    // The open plan sheet's sections (empty when no plan is open); see planSectionsValue().
    Q_PROPERTY(QVariantList planSections READ planSectionsValue NOTIFY sheetChanged)
    Q_PROPERTY(QString planTitle READ planTitleValue NOTIFY sheetChanged)
    // The forecast of the current snapshots, made afresh on every read (see AppModelAsk.cpp).
    Q_PROPERTY(kelvo::PredictionValue prediction READ predictionValue NOTIFY snapshotsChanged)

public:
    // The phase of the Smart Scan (Home) screen.
    enum class Phase { idle, scanning, results };
    Q_ENUM(Phase)
    // The main window's destinations, in sidebar order; raw values are the case names.
    enum class Screen { home, photos, ask, predict, diskMap, apps, startup, history, safety };
    Q_ENUM(Screen)
    static const std::array<Screen, 9> allScreens;

    // Start-up, in order: the volume's figures (all used space as system),
    // History and snapshots read from the storage folder off the main thread
    // (published when read, or at once by the first call that needs them),
    // threshold 500, the Full Disk Access probe, an idle scan progress, the
    // start-up measurement (which records a snapshot when none is newer than
    // 12 hours), the volume timer.
    explicit AppModel(AppEnvironment env = {}, QObject* parent = nullptr);
    ~AppModel() override;

    // ---- fields ----
    const StorageBreakdown& breakdown() const { return breakdown_; }
    bool breakdownReady() const { return breakdownReady_; }
    Phase phase() const { return phase_; }
    void setPhase(Phase p);
    const std::vector<Finding>& findings() const { return findings_; }
    void setFindings(std::vector<Finding> findings);
    const std::set<std::string>& selection() const { return selection_; }
    void setSelection(std::set<std::string> selection);
    const std::optional<SheetKind>& sheet() const { return sheet_; }
    void setSheet(std::optional<SheetKind> sheet);
    const std::optional<CleaningState>& cleaning() const { return cleaning_; }
    const std::vector<CleanRecord>& history() const { return history_; }
    const std::vector<Snapshot>& snapshots() const { return snapshots_; }
    double largeThresholdMB() const { return largeThresholdMB_; }
    void setLargeThresholdMB(double mb);
    bool fdaGranted() const { return fdaGranted_; }
    void setFdaGranted(bool granted);
    const std::shared_ptr<ScanProgress>& scanProgress() const { return scanProgress_; }
    const std::optional<Date>& lastScan() const { return lastScan_; }
    void setLastScan(std::optional<Date> date);
    const std::optional<Screen>& requestedScreen() const { return requestedScreen_; }
    void setRequestedScreen(std::optional<Screen> screen);
    const std::shared_ptr<ScanEngine>& engine() const { return engine_; }

    // ---- derived ----
    // Bytes of the cleanable findings' items whose own rating, or else their finding's, is safe.
    qint64 safeBytes() const;
    // Bytes of all items of the cleanable findings.
    qint64 totalFound() const;
    // The photo kinds' findings, in the order of `findings`.
    const std::vector<Finding>& photoFindings() const { return photoFindings_; }
    // Bytes of the finding's items that are in the selection; ratings and protection play no part.
    std::int64_t selectedSize(const Finding& finding) const;
    Q_INVOKABLE qint64 selectedSizeAt(int findingRow) const;
    qint64 selectedTotal() const;

    // ---- operations ----
    // Whether Full Disk Access looks granted: on the mac profile, when
    // "~/Library/Safari" does not exist or can be listed; on linux there is no
    // such permission and it counts as granted. Any thread.
    static bool checkFDA();
    // checkFDA() stored in `fdaGranted` (the onboarding screen's check).
    Q_INVOKABLE void recheckFDA();
    Q_INVOKABLE void resetToIdle();
    Q_INVOKABLE void dismissCleaning();
    // Clears the sheet once the window has closed it.
    Q_INVOKABLE void closeSheet();

    // ---- Smart Scan (AppModelScan.cpp) ----
    // Ignored while scanning. Probes Full Disk Access, makes a fresh engine
    // with the Large-files threshold, publishes its progress and turns the
    // phase to scanning; the scan, then the rating, run on the scan pool while
    // the breakdown is measured alongside. When all three are back: a
    // cancelled scan returns to idle and drops everything (no snapshot);
    // otherwise findings (in result order), the default selection, the
    // breakdown and the last-scan time are published, a snapshot is recorded
    // and the phase turns to results. Findings, selection and the last-scan
    // time keep the previous scan's values until then.
    Q_INVOKABLE void startScan();
    // The scanning view's Cancel: sets the current engine's flag; nothing
    // more. The scan winds down and returns the phase to idle.
    Q_INVOKABLE void cancelScan();

    // ---- clean-up (AppModelClean.cpp) ----
    // The Smart Scan plan, "Smart Scan clean-up": one section per cleanable
    // finding with selected, unprotected items. Changes nothing.
    CleanPlan scanPlan() const;
    // scanPlan() opened as the sheet when it has a section; false (and
    // nothing opened) when it has none.
    Q_INVOKABLE bool openPlan();
    // Closes the sheet; when some entry of `plan` is in `selected`, shows the
    // overlay and moves the chosen entries to the Trash on a thread of their
    // own, reporting each step. When the move returns, a record that moved
    // anything goes first in History and "history.json" is saved at once;
    // once the overlay has shown its progress for the minimum time, the moved
    // paths leave the findings and the selection (files below a moved folder
    // leave the findings too), the overlay shows its summary, the volume is
    // read and the breakdown measured again (no snapshot). Returns at once.
    void confirm(const CleanPlan& plan, const std::set<std::string>& selected);
    // confirm() for the open plan sheet, with the ticked entries given by
    // their position in the plan, counted across sections in order (the
    // `index` of planSections). Paths never pass through QML. With no plan
    // open, only the sheet is closed.
    Q_INVOKABLE void confirmOpenPlan(const QList<int>& tickedEntries);
    // Removes the paths and everything below them from the findings (findings
    // left empty disappear), and exactly the paths from the selection.
    void removeFromFindings(const std::set<std::string>& moved);

    // ---- restore (AppModelRestore.cpp) ----
    // Moves the record's files back from the Trash, replaces the record in
    // History by the updated one, saves "history.json" (also when no record
    // matched), reads the volume, and returns the summary. Blocks the caller
    // until every item is handled.
    std::string restore(const CleanRecord& record);
    // restore() of History's row `row`; "" when there is no such row.
    Q_INVOKABLE QString restore(int row);

    // Measures the breakdown off the main thread and publishes it (with
    // `breakdownReady`); then, when asked, records a snapshot if there is none
    // or the newest is more than 43,200 seconds old. Returns at once.
    void refreshBreakdown(bool recordIfStale);
    // Appends a snapshot of the current breakdown, keeps the newest 400 and
    // saves "scans.json" (a failed write is silent).
    void recordSnapshot();

    // ---- the sheets' reach into the state (AppModelSelection.cpp) ----
    // The finding whose kind's raw value is `id`; null when there is none.
    const Finding* findingById(std::string_view id) const;
    // Item `index` of that finding; empty when either is missing.
    std::optional<FileEntry> findingItem(std::string_view id, int index) const;
    // Entry `index` of the open plan, counted across sections in order (the
    // `index` of planSections); empty without an open plan or such an entry.
    std::optional<FileEntry> planEntry(int index) const;
    // Ticks or unticks one item of a finding in the selection: the item's
    // path is the selection element, so every finding holding that path sees
    // the change. Unknown findings or items change nothing.
    Q_INVOKABLE void setItemSelected(const QString& findingId, int index, bool selected);
    // Adds every item whose own rating, or else the finding's, is safe; never removes.
    Q_INVOKABLE void selectSafe(const QString& findingId);
    // Adds every item of the finding.
    Q_INVOKABLE void selectAll(const QString& findingId);
    // Removes every item of the finding; other findings' paths stay selected.
    Q_INVOKABLE void selectNone(const QString& findingId);
    // The finding sheet: sets the sheet to the finding's identity.
    Q_INVOKABLE void openFinding(const QString& findingId);
    // Replaces History as published (views follow); saves nothing.
    void setHistory(std::vector<CleanRecord> history);

    // ---- Ask and Predict (AppModelAsk.cpp) ----
    // The whole input of one question: the current findings and breakdown and
    // the forecast of the current snapshots, made afresh on every call.
    AskContext askContext() const;
    PredictionValue predictionValue() const;
    // Replaces the snapshots as published (views follow); saves nothing.
    void replaceSnapshots(std::vector<Snapshot> snapshots);

    // ---- QML forms ----
    BreakdownValue breakdownValue() const { return BreakdownValue::from(breakdown_); }
    QString phaseName() const;
    FindingListModel* findingsModel() { return &findingsModel_; }
    FindingListModel* photoFindingsModel() { return &photoFindingsModel_; }
    int selectionCount() const { return static_cast<int>(selection_.size()); }
    QString sheetId() const;
    CleaningValue cleaningValue() const { return CleaningValue::from(cleaning_); }
    HistoryListModel* historyModel() { return &historyModel_; }
    SnapshotListModel* snapshotsModel() { return &snapshotsModel_; }
    // One consistent copy of the scan progress, taken when the scan starts,
    // at every poll while it runs (scanProgressChanged then fires if anything
    // changed) and when it ends; every read between two polls sees the same copy.
    ScanProgressValue scanProgressValue() const { return scanProgressCopy_; }
    QDateTime lastScanValue() const;
    QString requestedScreenName() const;
    // A screen's raw value; any other text (including "") clears the request.
    void setRequestedScreenName(const QString& raw);
    // The open plan's sections, each {id, title, symbol, size, entries}, each
    // entry {index, name, path (for display, "~" for home), size, rating
    // (its own, else "review"), note, modified}. Empty unless a plan is open.
    QVariantList planSectionsValue() const;
    QString planTitleValue() const;

Q_SIGNALS:
    void breakdownChanged();
    void breakdownReadyChanged();
    void phaseChanged();
    void findingsChanged();
    void selectionChanged();
    void sheetChanged();
    void cleaningChanged();
    void historyChanged();
    void snapshotsChanged();
    void largeThresholdMBChanged();
    void fdaGrantedChanged();
    void scanProgressChanged();
    void lastScanChanged();
    void requestedScreenChanged();
    void selectedTotalChanged();

private:
    void setBreakdown(StorageBreakdown b);
    void setBreakdownReady(bool ready);
    void setBreakdownTotal(std::int64_t total);
    void setBreakdownFree(std::int64_t free);
    void setSnapshots(std::vector<Snapshot> snapshots);
    void setCleaning(std::optional<CleaningState> cleaning);
    void setScanProgress(std::shared_ptr<ScanProgress> progress);
    void refreshVolume();
    void publishMeasurement(const StorageBreakdown& measured, bool recordIfStale);
    bool newestSnapshotIsStale() const;

    // Smart Scan
    void finishScan(const std::shared_ptr<ScanEngine>& engine, std::optional<std::vector<Finding>> rated,
                    std::optional<StorageBreakdown> measured);
    void pollScanProgress();

    // Clean-up. One CleanRun per clean-up in flight, shared with its mover thread.
    struct CleanRun;
    using TrashMover = decltype(AppEnvironment::trashMover);
    static void moveToTrash(const std::shared_ptr<CleanRun>& run, const TrashMover& mover);
    void applyCleanProgress(int done, const std::string& name);
    void moveReturned(const std::shared_ptr<CleanRun>& run);
    void keepRecord(CleanRun& run);
    void finishCleanUp(const std::shared_ptr<CleanRun>& run);
    // Saves the clean-up's record as it stands, when its turn has come.
    void checkpointCleanUp(CleanRun& run);
    // History as "history.json" holds it: the records of clean-ups still
    // moving (newest first, with what they have yet to move), then `history`.
    std::vector<CleanRecord> filedHistory();
    // Queues a write of filedHistory() on the writer; ready once written. A
    // write that fails is tried again at the next save of either stored file
    // and at quit (AppModelHistoryFile.cpp).
    std::shared_future<void> saveHistory();
    // Queues a write of the given list as "history.json".
    std::shared_future<void> saveHistoryAs(std::vector<CleanRecord> records);
    // Start-up: History (clean-ups cut short finished from the Trash) and
    // snapshots read on the writer, then published on the main thread.
    void loadStoredFiles();
    // What needs the stored lists calls this first: once they are read, it
    // publishes them now if their event has not come yet.
    void ensureLoaded();
    void applyLoaded();
    // Destruction: the load's result reaches nobody, but the lists are taken
    // as read (unpublished) for the last save.
    void settleLoading();
    // Destruction: waits for every move still running and saves its record.
    void settleCleanUps();

    AppEnvironment env_;
    // Asked to stop on destruction; every measurement checks it between folders.
    std::stop_source stop_;

    StorageBreakdown breakdown_;
    bool breakdownReady_ = false;
    Phase phase_ = Phase::idle;
    std::vector<Finding> findings_;
    std::vector<Finding> photoFindings_;  // copied from findings_ on every change
    std::set<std::string> selection_;
    std::optional<SheetKind> sheet_;
    std::optional<CleaningState> cleaning_;
    std::vector<CleanRecord> history_;  // newest first
    std::vector<Snapshot> snapshots_;   // oldest first, at most 400 once one is added
    double largeThresholdMB_ = 500;
    bool fdaGranted_ = true;
    std::shared_ptr<ScanProgress> scanProgress_;
    std::optional<Date> lastScan_;
    std::optional<Screen> requestedScreen_;
    std::shared_ptr<ScanEngine> engine_;  // kept so the scanning view reaches its progress and flag
    QFuture<void> scanTask_;              // written when a scan starts; never read or cancelled
    ScanProgressValue scanProgressCopy_;
    QTimer progressPoll_{this};
    std::vector<std::shared_ptr<CleanRun>> cleanRuns_;  // until each has finished or been settled
    // The lists read at start-up, handed from the writer to the main thread.
    struct StoredLists;
    std::shared_ptr<StoredLists> loaded_;
    bool listsLoaded_ = false;
    // Set by the writer: the last write of "history.json" failed.
    std::shared_ptr<std::atomic<bool>> historyUnsaved_ = std::make_shared<std::atomic<bool>>(false);

    FindingListModel findingsModel_{findings_, this};
    FindingListModel photoFindingsModel_{photoFindings_, this};
    HistoryListModel historyModel_{history_, this};
    SnapshotListModel snapshotsModel_{snapshots_, this};
    QTimer volumeTimer_{this};
    // Writes the stored files in order, off the main thread; destroyed first,
    // so quitting waits for every save asked for.
    SerialWriter writer_;
};

std::string_view rawValue(AppModel::Screen s);
std::optional<AppModel::Screen> screenFromRaw(std::string_view raw);

} // namespace kelvo
