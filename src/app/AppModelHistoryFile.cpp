// AppModel: reading and writing "history.json". Writes go to the serial
// writer, off the main thread. A write that failed (a full disk) leaves the
// record only in memory; it is written again at the next save of either
// stored file and at quit, so it does not vanish at the next start.
#include "app/AppModel.h"

#include "core/safety/InterruptedCleanUp.h"
#include "core/safety/Persist.h"

namespace kelvo {

void AppModel::loadHistory() {
    history_ = Persist::loadHistory(Persist::historyFile);
    // A clean-up cut short is finished now, and saved at once, before
    // anything else can change the Trash.
    if (finishInterruptedCleanUps(history_)) saveHistory();
}

std::shared_future<void> AppModel::saveHistory() { return saveHistoryAs(filedHistory()); }

std::shared_future<void> AppModel::saveHistoryAs(std::vector<CleanRecord> records) {
    return writer_.save(Persist::historyFile, [records = std::move(records), unsaved = historyUnsaved_] {
        *unsaved = !Persist::save(records, Persist::historyFile);
    });
}

} // namespace kelvo
