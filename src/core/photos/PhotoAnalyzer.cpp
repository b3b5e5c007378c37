#include "core/photos/PhotoAnalyzer.h"

namespace kelvo {

std::vector<Finding> PhotoAnalyzer::run(const std::vector<Cand>& images) {
    (void)images;
    (void)progress_;
    (void)flag_;
    return {};
}

} // namespace kelvo
