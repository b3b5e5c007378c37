#pragma once
// Where a sheet of paper lies on a thumbnail: the largest bright, unsaturated
// blob, with the print on it closed over. A receipt or page photographed on a
// table shows as one; its print is often too small to see at thumbnail size.
#include <opencv2/core.hpp>

namespace kelvo::platform::labels {

struct PaperRegion {
    cv::Rect box;        // in thumbnail pixels; empty when there is no sheet
    double share = 0;    // of the picture covered by the blob
    double inkShare = 0; // of the blob's pixels darker than the paper around them
};

// `rgb` is an 8-bit, 3-channel thumbnail.
PaperRegion findPaper(const cv::Mat& rgb);

} // namespace kelvo::platform::labels
