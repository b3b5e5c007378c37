#pragma once
// Turning decoded pixels upright by their EXIF orientation: 1 is upright;
// 2 to 8 are the mirrorings and quarter turns that the camera recorded
// instead of moving the pixels.
#include <opencv2/core.hpp>

namespace kelvo::platform::image {

cv::Mat applyOrientation(const cv::Mat& stored, int orientation);

} // namespace kelvo::platform::image
