#pragma once
// The Smart Scan's "Photos" step: looks at the walk's pictures and sorts them
// into the five photo findings (similar shots, screenshots, receipts, memes,
// blurry shots). Made for one scan; reads that scan's progress and cancel flag.
//
// The image analysis itself is not built yet: run() examines nothing and
// gives no finding, so the step runs, reaches done and yields nothing.
#include "core/model/Finding.h"
#include "core/model/ScanFlag.h"
#include "core/model/ScanProgress.h"
#include "core/scanner/Cand.h"

#include <vector>

namespace kelvo {

class PhotoAnalyzer {
public:
    PhotoAnalyzer(ScanProgress& progress, const ScanFlag& flag) : progress_(progress), flag_(flag) {}

    // Either nothing (no pictures, a cancelled scan) or the five photo
    // findings in the order photoDuplicates, screenshots, receipts, memes,
    // blurry, each possibly without items.
    std::vector<Finding> run(const std::vector<Cand>& images);

private:
    ScanProgress& progress_;
    const ScanFlag& flag_;
};

} // namespace kelvo
