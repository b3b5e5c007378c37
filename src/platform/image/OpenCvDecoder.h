#pragma once
// PNG, TIFF, WebP and BMP through OpenCV's codecs, decoded whole from the
// file's bytes. The EXIF orientation is left to the caller, which reads it
// from the header, so that no codec turns the pixels a second time.
#include "platform/image/ImageBytes.h"

#include <opencv2/core.hpp>

#include <optional>

namespace kelvo::platform::image {

// RGB, longer side at most `maxPixelSize`, as stored; nothing when the codec fails.
std::optional<cv::Mat> decodeWithOpenCv(Bytes file, int maxPixelSize);

} // namespace kelvo::platform::image
