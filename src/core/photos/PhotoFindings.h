#pragma once
// Sorting analysed pictures into the five photo findings: near-identical
// groups first (the sharpest of each kept), then the rest by file name, labels
// and sharpness. Pure: everything it needs is in the infos.
#include "core/model/Finding.h"
#include "core/photos/PhotoInfo.h"

#include <vector>

namespace kelvo {

// Exactly five findings, in the order photoDuplicates, screenshots, receipts,
// memes, blurry, each possibly without items. A print whose distance cannot be
// computed (nothing, or an exception) counts as no match.
std::vector<Finding> photoFindings(const std::vector<PhotoInfo>& infos);

} // namespace kelvo
