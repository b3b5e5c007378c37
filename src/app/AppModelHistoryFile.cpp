// AppModel: reading and writing "history.json". A write that failed (a full
// disk) leaves the record only in memory; it is written again at the next
// save of either stored file and at quit, so it does not vanish at the next
// start.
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

void AppModel::saveHistory() { historyUnsaved_ = !Persist::save(filedHistory(), Persist::historyFile); }

} // namespace kelvo
