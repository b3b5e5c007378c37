// AppModel: putting a History record back. Runs on the main thread and blocks
// it while the items are moved back (each is one rename on the same disk).
#include "app/state/AppModel.h"

#include "app/state/CleanUpRules.h"
#include "core/safety/Cleaner.h"

namespace kelvo {

std::string AppModel::restore(const CleanRecord& record) {
    ensureLoaded();
    Cleaner::RestoreOutcome outcome = Cleaner::restore(record);
    // Only the restored record's row changes: its card stays as it is, open or closed.
    for (std::size_t i = 0; i < history_.size(); ++i)
        if (history_[i].id == outcome.record.id) {
            historyModel_.changeRow(i, [&] { history_[i] = outcome.record; });
            Q_EMIT historyChanged();
            break;
        }
    saveHistory();  // also when no record matched
    refreshVolume();
    return restoreMessage(outcome.restored, outcome.failed);
}

QString AppModel::restore(int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= history_.size()) return {};
    const CleanRecord record = history_[static_cast<std::size_t>(row)];  // restore() replaces the row
    return QString::fromStdString(restore(record));
}

} // namespace kelvo
