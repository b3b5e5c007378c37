#pragma once
// Shrinking and stretching decoded pixels: area averaging when a side
// shrinks (no aliasing, the look of a downscaled photo), bilinear when it grows.
#include <opencv2/core.hpp>

namespace kelvo::platform::image {

// The size whose longer side is at most `maxPixelSize`, keeping the aspect
// (each side at least 1); the size itself when it already fits.
cv::Size fitWithin(cv::Size size, int maxPixelSize);

// `src` resampled to `size`; `src` itself when the size is already right.
cv::Mat resampleTo(const cv::Mat& src, cv::Size size);

} // namespace kelvo::platform::image
