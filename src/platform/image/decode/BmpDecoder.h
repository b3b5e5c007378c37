#pragma once
// BMP thumbnails decoded by their rows, each read from the open file by
// offset (bottom-up files from the end) into an area shrink, so a large
// bitmap is never held whole: rows of 1, 4, 8, 16, 24 or 32 bits, with a
// palette or bit masks. A run-length coded bitmap (RLE8, RLE4) is expanded to
// one palette index a pixel first.
#include "platform/image/decode/ImageInput.h"

#include <opencv2/core.hpp>

#include <optional>

namespace kelvo::platform::image {

// RGB, longer side at most `maxPixelSize`; nothing for a file whose rows it
// does not hold, or a size above kMaxPixels.
std::optional<cv::Mat> decodeBmpThumbnail(const ImageInput& input, int maxPixelSize);

} // namespace kelvo::platform::image
