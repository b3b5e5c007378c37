#pragma once
// The header bar of a captured window: a band of one flat colour across the
// top of the picture, below it another colour. A page of print, a photo or a
// drawing seldom starts so.
#include <opencv2/core.hpp>

namespace kelvo::platform::labels {

// The bar's height in rows of `rgb` (an 8-bit, 3-channel thumbnail), 0 when
// the picture has none.
int headerBarRows(const cv::Mat& rgb);

} // namespace kelvo::platform::labels
