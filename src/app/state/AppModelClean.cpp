// AppModel: the clean-up plan and the clean-up. The move runs on a thread of
// its own (never a pool thread, so it starts at once and the one wait of the
// destructor is bounded by the move alone) and reports back by posting to the
// model; the model keeps the record in History as soon as the move returns,
// then waits out the overlay's minimum time before showing the summary. An
// uninstall plan moves its application first and its leftovers only once the
// application is in the Trash (core/apps/Uninstall.h).
// While the move goes on, "history.json" holds the clean-up's record as it
// stands (what has moved, and what is still to move) from before the first
// item moves, saved again as items move, so a process killed mid-move leaves
// a record that the next start finishes from the Trash.
#include "app/state/AppModel.h"

#include "app/state/CleanUpRules.h"
#include "core/apps/Uninstall.h"
#include "core/safety/Persist.h"

#include <QMetaObject>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <unordered_set>

namespace kelvo {

// Shared by the model (main thread) and the mover thread. `lock` guards
// `receiver` and `record`; the rest is written before the thread starts or
// used on the main thread only.
struct AppModel::CleanRun {
    std::vector<FileEntry> chosen;
    std::string title;
    std::chrono::steady_clock::time_point started;

    std::mutex lock;
    std::condition_variable returned;
    AppModel* receiver = nullptr;       // null once the model is going away: nothing more is posted
    std::optional<CleanRecord> record;  // set once, when the move has returned

    bool kept = false;  // main thread: the record has been handled (kept in History, or had nothing to keep)
    std::string notice;  // written by the mover before `record`: why an uninstall moved nothing
    std::chrono::steady_clock::time_point nextCheckpoint;  // main thread
    std::shared_future<void> firstSaved;  // the record with every entry still to move is on disk

    // The record as the file holds it while the move goes on. `lock` guards
    // `soFar` and `movedPaths`, which the mover thread adds to.
    CleanRecord soFar;  // id, start date and title; the items moved so far
    std::unordered_set<std::string> movedPaths;

    CleanRecord moving() {
        std::lock_guard g(lock);
        CleanRecord r = soFar;
        std::unordered_set<std::string> listed = movedPaths;
        for (const FileEntry& e : chosen)
            if (listed.insert(e.path).second) r.pending.push_back(TrashedItem{e.path, "", e.size, false});
        return r;
    }

    // Runs `f` on the model's thread, unless the model is going away. Posting
    // under the lock is what makes this safe: the destructor clears `receiver`
    // under the same lock, and Qt discards events posted to a deleted object.
    template <class F> void post(F f) {
        std::lock_guard g(lock);
        if (!receiver) return;
        AppModel* model = receiver;
        QMetaObject::invokeMethod(model, [model, f = std::move(f)] { f(*model); }, Qt::QueuedConnection);
    }
};

// The mover thread's whole work. Nothing is thrown out of it.
void AppModel::moveToTrash(const std::shared_ptr<CleanRun>& run, const TrashMover& mover) {
    run->firstSaved.wait();  // nothing moves before the file names it
    CleanRecord record;
    try {
        record = mover(
            run->chosen, run->title,
            [run](int done, int, const std::string& name) {
                run->post([done, name](AppModel& m) { m.applyCleanProgress(done, name); });
            },
            [run](const TrashedItem& item) {
                {
                    std::lock_guard g(run->lock);
                    run->soFar.items.push_back(item);
                    run->movedPaths.insert(item.original);
                }
                run->post([run](AppModel& m) { m.checkpointCleanUp(*run); });
            });
    } catch (...) {
        // What was moved before the failure is not known: report the whole
        // clean-up as failed rather than as a success.
        record = CleanRecord{};
        record.title = run->title;
        record.date = Clock::now();
        record.failed = static_cast<std::int64_t>(run->chosen.size());
    }
    {
        std::lock_guard g(run->lock);
        run->record = std::move(record);
    }
    run->returned.notify_all();
    run->post([run](AppModel& m) { m.moveReturned(run); });
}

CleanPlan AppModel::scanPlan() const { return buildScanPlan(findings_, selection_); }

bool AppModel::openPlan() {
    CleanPlan plan = scanPlan();
    if (plan.sections.empty()) return false;
    setSheet(SheetKind::plan(std::move(plan)));
    return true;
}

void AppModel::confirm(const CleanPlan& plan, const std::set<std::string>& selected) {
    std::vector<FileEntry> chosen = chosenEntries(plan, selected);
    setSheet(std::nullopt);
    if (chosen.empty()) return;
    ensureLoaded();  // the record goes in front of the stored ones

    CleaningState state;
    state.total = static_cast<int>(chosen.size());
    state.planTitle = plan.title;
    setCleaning(state);

    auto run = std::make_shared<CleanRun>();
    run->chosen = std::move(chosen);
    run->title = plan.title;
    run->started = env_.steadyNow();
    run->receiver = this;
    run->soFar.date = Clock::now();  // the Trash's deletion dates go by the real clock
    run->soFar.title = plan.title;
    cleanRuns_.push_back(run);
    // Before anything moves: the entries still to move are on disk, so
    // whatever a kill cuts short can be found again.
    run->firstSaved = saveHistory();
    run->nextCheckpoint = env_.steadyNow() + env_.cleaningCheckpoint;
    TrashMover mover = env_.trashMover;
    if (auto application = Uninstall::application(plan, selected))
        mover = [mover, application = *application, notice = &run->notice](
                    const std::vector<FileEntry>& items, const std::string& title, const Cleaner::Progress& progress,
                    const Cleaner::Moved& moved) {
            Uninstall::Outcome out = Uninstall::moveApplicationFirst(items, application, title, progress, moved, mover);
            *notice = std::move(out.notice);
            return std::move(out.record);
        };
    auto work = [run, mover = std::move(mover)] { moveToTrash(run, mover); };
    try {
        std::thread(work).detach();
    } catch (...) {
        work();  // no thread to be had: move here; the results still arrive as posted events
    }
}

void AppModel::confirmOpenPlan(const QList<int>& tickedEntries) {
    const auto* open = sheet_ ? std::get_if<SheetKind::PlanSheet>(&sheet_->value) : nullptr;
    if (!open) {
        setSheet(std::nullopt);
        return;
    }
    const CleanPlan plan = open->plan;  // the sheet is cleared below
    std::set<int> ticked(tickedEntries.begin(), tickedEntries.end());
    std::set<std::string> selected;
    int index = 0;
    for (const PlanSection& s : plan.sections)
        for (const FileEntry& e : s.entries)
            if (ticked.count(index++)) selected.insert(e.path);
    confirm(plan, selected);
}

void AppModel::applyCleanProgress(int done, const std::string& name) {
    if (!cleaning_) return;
    CleaningState next = *cleaning_;
    next.done = done;
    next.current = name;
    setCleaning(std::move(next));
}

void AppModel::checkpointCleanUp(CleanRun& run) {
    if (run.kept) return;
    const auto now = env_.steadyNow();
    if (now < run.nextCheckpoint) return;
    // The writer keeps only the newest of the saves waiting for their turn.
    saveHistory();
    run.nextCheckpoint = now + env_.cleaningCheckpoint;
}

std::vector<CleanRecord> AppModel::filedHistory() {
    std::vector<CleanRecord> out;
    for (auto it = cleanRuns_.rbegin(); it != cleanRuns_.rend(); ++it)
        if (!(*it)->kept) out.push_back((*it)->moving());
    out.insert(out.end(), history_.begin(), history_.end());
    return out;
}

void AppModel::moveReturned(const std::shared_ptr<CleanRun>& run) {
    keepRecord(*run);
    const auto elapsed = env_.steadyNow() - run->started;
    const auto rest = std::chrono::ceil<std::chrono::milliseconds>(env_.cleaningMinimum - elapsed);
    if (rest <= std::chrono::milliseconds::zero()) {
        finishCleanUp(run);
        return;
    }
    // The timer belongs to the model: a model that goes meanwhile gets nothing.
    QTimer::singleShot(rest, Qt::PreciseTimer, this, [this, run] { finishCleanUp(run); });
}

void AppModel::keepRecord(CleanRun& run) {
    if (run.kept) return;
    ensureLoaded();
    run.kept = true;
    CleanRecord record;
    {
        std::lock_guard g(run.lock);
        record = *run.record;
    }
    if (!record.items.empty()) {  // a clean-up that moved nothing is not kept
        std::vector<CleanRecord> next = history_;
        next.insert(next.begin(), std::move(record));
        setHistory(std::move(next));
    }
    saveHistory();  // in either case the file no longer holds the clean-up as moving
}

void AppModel::finishCleanUp(const std::shared_ptr<CleanRun>& run) {
    std::erase(cleanRuns_, run);
    const CleanRecord& record = *run->record;  // set for good before moveReturned was posted
    std::set<std::string> moved;
    for (const TrashedItem& item : record.items) moved.insert(item.original);
    removeFromFindings(moved);
    if (cleaning_) {
        CleaningState summary = *cleaning_;
        summary.finished = true;
        summary.freed = record.freed();
        summary.moved = static_cast<int>(record.items.size());
        summary.failed = static_cast<int>(record.failed);  // a new record's: at most the chosen entries
        summary.done = summary.total;
        summary.notice = run->notice;
        setCleaning(std::move(summary));
    }
    refreshVolume();
    refreshBreakdown(false);
}

void AppModel::removeFromFindings(const std::set<std::string>& moved) {
    std::vector<Finding> next = findings_;
    if (removeMoved(next, moved)) setFindings(std::move(next));
    std::set<std::string> selection = selection_;
    for (const std::string& path : moved) selection.erase(path);
    setSelection(std::move(selection));
}

void AppModel::settleCleanUps() {
    // First stop every run from posting, then wait for each move to return.
    for (const auto& run : cleanRuns_) {
        std::lock_guard g(run->lock);
        run->receiver = nullptr;
    }
    std::vector<CleanRecord> history = history_;
    bool changed = false;
    for (const auto& run : cleanRuns_) {
        {
            std::unique_lock g(run->lock);
            run->returned.wait(g, [&] { return run->record.has_value(); });
        }
        if (run->kept) continue;  // already in History and saved
        run->kept = true;
        changed = true;  // the file still holds it as moving
        if (!run->record->items.empty()) history.insert(history.begin(), *run->record);
    }
    cleanRuns_.clear();
    // Written without touching the published list: its views are going too.
    // A History write that failed earlier is tried once more here.
    writer_.drain();
    if (changed || *historyUnsaved_) saveHistoryAs(std::move(history));
}

} // namespace kelvo
