#pragma once
// Between OpenCV's matrices and our bitmaps: OpenCV keeps colour as blue,
// green, red; a Bitmap as red, green, blue.
#include "platform/image/pixels/Bitmap.h"

#include <opencv2/core.hpp>

namespace kelvo::platform {

// An 8-bit, three-channel RGB matrix as a bitmap (its rows packed).
Bitmap bitmapFromRgb(const cv::Mat& rgb);
// The same from OpenCV's own BGR order.
Bitmap bitmapFromBgr(const cv::Mat& bgr);

// A well-formed 8-bit bitmap of one or three channels as a matrix over its
// own pixels, not a copy: the bitmap must outlive it, and nothing may write
// through it.
cv::Mat matOver(const Bitmap& bitmap);
// Its grey copy (the bitmap's own pixels when it is grey already).
cv::Mat greyOf(const Bitmap& bitmap);

} // namespace kelvo::platform
