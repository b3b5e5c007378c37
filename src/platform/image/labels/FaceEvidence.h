#pragma once
// Frontal faces on a thumbnail, from OpenCV's Haar cascade (opencv-data),
// one classifier per thread, loaded on first use. Without the cascade file
// no faces are ever found.
#include <opencv2/core.hpp>

#include <vector>

namespace kelvo::platform::labels {

// Face boxes in the pixels of `grey` (8-bit, one channel).
std::vector<cv::Rect> findFaces(const cv::Mat& grey);

} // namespace kelvo::platform::labels
