#pragma once
// The whole input of one question to the answer engine, copied when the
// question is asked, so later changes of the application state never reach
// an answer in progress.
#include "core/intelligence/Prediction.h"
#include "core/model/Finding.h"
#include "core/model/StorageBreakdown.h"

#include <vector>

namespace kelvo {

struct AskContext {
    std::vector<Finding> findings;  // the last scan's, in result order; empty before the first scan
    StorageBreakdown breakdown;     // the current storage breakdown
    Prediction prediction;          // the forecast of the current snapshots

    bool operator==(const AskContext&) const = default;
};

} // namespace kelvo
