// AppModel: reading the stored files at start-up and writing "history.json".
// Both go through the serial writer, off the main thread. A write that failed
// (a full disk) leaves the record only in memory; it is written again at the
// next save of either stored file and at quit, so it does not vanish at the
// next start.
#include "app/state/AppModel.h"

#include "core/safety/InterruptedCleanUp.h"
#include "core/safety/Persist.h"

#include <QMetaObject>

#include <mutex>

namespace kelvo {

// Filled on the writer thread; `lock` guards it and `receiver`.
struct AppModel::StoredLists {
    std::mutex lock;
    AppModel* receiver = nullptr;  // null once the model is going: nothing is posted
    bool ready = false;
    std::vector<CleanRecord> history;
    std::vector<Snapshot> snapshots;
};

void AppModel::loadStoredFiles() {
    loaded_ = std::make_shared<StoredLists>();
    loaded_->receiver = this;
    // First in the writer's queue: every save comes after it.
    writer_.save("", [lists = loaded_, unsaved = historyUnsaved_] {
        std::vector<CleanRecord> history = Persist::loadHistory(Persist::historyFile);
        // A clean-up cut short is finished now, and saved at once, before
        // anything else can change the Trash.
        if (finishInterruptedCleanUps(history)) *unsaved = !Persist::save(history, Persist::historyFile);
        std::vector<Snapshot> snapshots = Persist::loadSnapshots(Persist::scansFile);
        std::lock_guard g(lists->lock);
        lists->history = std::move(history);
        lists->snapshots = std::move(snapshots);
        lists->ready = true;
        if (AppModel* model = lists->receiver)
            QMetaObject::invokeMethod(model, [model] { model->applyLoaded(); }, Qt::QueuedConnection);
    });
}

void AppModel::settleLoading() {
    {
        std::lock_guard g(loaded_->lock);
        loaded_->receiver = nullptr;
    }
    writer_.drain();
    if (listsLoaded_) return;
    std::lock_guard g(loaded_->lock);
    if (!loaded_->ready) return;
    listsLoaded_ = true;
    history_ = std::move(loaded_->history);
    snapshots_ = std::move(loaded_->snapshots);
}

void AppModel::ensureLoaded() {
    if (listsLoaded_) return;
    writer_.drain();
    applyLoaded();
}

void AppModel::applyLoaded() {
    if (listsLoaded_) return;
    std::vector<CleanRecord> history;
    std::vector<Snapshot> snapshots;
    {
        std::lock_guard g(loaded_->lock);
        if (!loaded_->ready) return;
        history = std::move(loaded_->history);
        snapshots = std::move(loaded_->snapshots);
    }
    listsLoaded_ = true;
    setHistory(std::move(history));
    setSnapshots(std::move(snapshots));
}

std::shared_future<void> AppModel::saveHistory() {
    ensureLoaded();  // never a list without the stored records
    return saveHistoryAs(filedHistory());
}

std::shared_future<void> AppModel::saveHistoryAs(std::vector<CleanRecord> records) {
    return writer_.save(Persist::historyFile, [records = std::move(records), unsaved = historyUnsaved_] {
        *unsaved = !Persist::save(records, Persist::historyFile);
    });
}

} // namespace kelvo
