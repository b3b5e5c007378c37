#pragma once
// The first frame of a GIF through giflib, composed on its logical screen:
// the screen's background colour shows wherever the frame does not reach or
// is transparent. Later frames of an animation are never read.
#include "platform/image/ImageBytes.h"

#include <opencv2/core.hpp>

#include <optional>

namespace kelvo::platform::image {

// Full-size RGB; nothing for a corrupt file or a screen over kMaxDecodedPixels.
std::optional<cv::Mat> decodeGifFirstFrame(Bytes file);

} // namespace kelvo::platform::image
