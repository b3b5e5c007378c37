#pragma once
// Finishing, at start-up, the History records of clean-ups that were cut
// short (the process killed, the power gone). Such a record still holds the
// entries it had not yet moved when it was last saved; whatever of those now
// lies in the Trash under an info file naming its place, written since the
// clean-up began, was moved by it and joins the record's items, so it can be
// restored. An info file that such a clean-up left without its item (killed
// between the two steps, the item still in its place) is removed.
#include "core/safety/CleanRecord.h"

#include <vector>

namespace kelvo {

// Finishes every record that has pending entries: their pending list is
// cleared, the items found are appended, and a record that then holds no
// item is dropped. True when anything changed, so the caller saves. Blocking
// (it reads the Trash); any thread.
bool finishInterruptedCleanUps(std::vector<CleanRecord>& records);

} // namespace kelvo
