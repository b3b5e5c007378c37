#pragma once
// JPEG thumbnails through libjpeg's reduced-scale decoding: the file is read
// straight from its descriptor and decoded at the smallest 1/8 to 8/8 scale
// whose longer side is about twice the asked size, so that a camera photo
// costs a fraction of a full decode in time and memory.
#include "platform/image/decode/ImageInput.h"

#include <opencv2/core.hpp>

#include <optional>

namespace kelvo::platform::image {

struct JpegThumbnail {
    cv::Mat rgb;          // as stored (not yet turned upright), longer side at most the asked size
    int orientation = 1;  // from the first EXIF segment
};

// The numerator M of the M/8 scale a picture whose longer side is `longer`
// decodes at for a thumbnail of `target`: the smallest that gives nearly
// twice the target (15/16 of it), so that the shrink after it averages.
int jpegScaleNumerator(int longer, int target);

// Nothing for a corrupt or truncated file, or one larger than kMaxPixels.
// Holds its working memory from the decode budget while it decodes.
std::optional<JpegThumbnail> decodeJpegThumbnail(const ImageInput& input, int maxPixelSize);

} // namespace kelvo::platform::image
