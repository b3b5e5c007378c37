#pragma once
// PNG thumbnails through libpng, read from the open file in order: each row
// goes to an area shrink as it is decoded, so a large screen capture is never
// held whole (an interlaced file is, its passes need every row).
#include "platform/image/decode/ImageInput.h"

#include <opencv2/core.hpp>

#include <optional>

namespace kelvo::platform::image {

// RGB as stored, longer side at most `maxPixelSize`; nothing for a corrupt or
// truncated file or one above kMaxPixels (as libpng reads its IHDR). Colour
// as OpenCV gave it: palettes and grey expanded, 16-bit samples cut to 8,
// alpha dropped. Holds its working memory from the decode budget.
std::optional<cv::Mat> decodePngThumbnail(const ImageInput& input, int maxPixelSize);

} // namespace kelvo::platform::image
