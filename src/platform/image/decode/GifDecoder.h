#pragma once
// The first frame of a GIF through giflib, composed on its logical screen:
// the screen's background colour shows wherever the frame does not reach or
// is transparent. Later frames of an animation are never read.
#include "platform/image/decode/DecodeBudget.h"
#include "platform/image/decode/ImageInput.h"

#include <opencv2/core.hpp>

#include <optional>

namespace kelvo::platform::image {

// Full-size RGB; nothing for a corrupt file or a screen over kMaxPixels. The
// screen is held from the decode budget through `hold`, which the caller keeps
// while it uses the pixels.
std::optional<cv::Mat> decodeGifFirstFrame(const ImageInput& input, DecodeBudget::Hold& hold);

} // namespace kelvo::platform::image
