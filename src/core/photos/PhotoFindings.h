#pragma once
// Sorting analysed pictures into the five photo findings: near-identical
// groups first (the sharpest of each kept), then the rest by file name, labels
// and sharpness. Pure: everything it needs is in the infos.
#include "core/model/Finding.h"
#include "core/photos/PhotoInfo.h"

#include <string>
#include <vector>

namespace kelvo {

// Exactly five findings, in the order photoDuplicates, screenshots, receipts,
// memes, blurry, each possibly without items. A print whose distance cannot be
// computed (nothing, or an exception) counts as no match. Of two shots alike
// in sharpness and size, the one the duplicate finder would keep is kept
// (`home` places its Downloads folder), so byte-identical copies keep the
// same copy in both findings. Pairs of pages are measured on up to `threads`
// threads (0: one per core).
std::vector<Finding> photoFindings(const std::vector<PhotoInfo>& infos, const std::string& home = {},
                                   unsigned threads = 0);

} // namespace kelvo
