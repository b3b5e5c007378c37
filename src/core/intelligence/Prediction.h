#pragma once
// A forecast of disk growth made from the stored snapshots: the verdict texts,
// growth per category and the free-space history for a sparkline.
#include "core/model/KelvoCategory.h"

#include <string>
#include <utility>
#include <vector>

namespace kelvo {

struct Prediction {
    bool enoughData = false;  // false with fewer than two snapshots or less than six hours between them
    std::string headline;
    std::string detail;
    bool warn = false;        // the disk is predicted full in under 60 days
    std::vector<std::pair<KelvoCategory, double>> perCategory;  // bytes per day, steepest first
    std::vector<double> freeSeries;                             // free bytes of every snapshot, oldest first

    bool operator==(const Prediction&) const = default;
};

} // namespace kelvo
