/*
 * Matrices are copied out into packed bitmaps, while bitmaps are only viewed as matrices in place.
 */
#include "platform/image/pixels/MatBitmap.h"

#include <opencv2/imgproc.hpp>

namespace kelvo::platform {

Bitmap bitmapFromRgb(const cv::Mat& rgb) {
    Bitmap out;
    // A region of a wider matrix has gaps between its rows; cloning closes them, so 4 x 2 pixels
    // are one run of 8 * 3 = 24 bytes.
    cv::Mat packed = rgb.isContinuous() ? rgb : rgb.clone();
    out.width = packed.cols;
    out.height = packed.rows;
    out.channels = 3;
    out.pixels.assign(packed.data, packed.data + packed.total() * packed.elemSize());
    return out;
}

Bitmap bitmapFromBgr(const cv::Mat& bgr) {
    cv::Mat rgb;
    cv::cvtColor(bgr, rgb, cv::COLOR_BGR2RGB);
    return bitmapFromRgb(rgb);
}

cv::Mat matOver(const Bitmap& bitmap) {
    // With no step given, OpenCV takes the rows as packed, as a Bitmap keeps them.
    return cv::Mat(bitmap.height, bitmap.width, bitmap.channels == 3 ? CV_8UC3 : CV_8UC1,
                   const_cast<std::uint8_t*>(bitmap.pixels.data()));
}

cv::Mat greyOf(const Bitmap& bitmap) {
    const cv::Mat pixels = matOver(bitmap);
    // Still tied to the bitmap's lifetime, unlike the converted matrix below, which owns its
    // pixels.
    if (bitmap.channels != 3) return pixels;
    cv::Mat grey;
    cv::cvtColor(pixels, grey, cv::COLOR_RGB2GRAY);
    return grey;
}

} // namespace kelvo::platform
