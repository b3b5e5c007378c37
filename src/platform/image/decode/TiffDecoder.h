#pragma once
// TIFF thumbnails through libtiff, read from the open file by offset. Strips
// are decoded row by row into an area shrink, with any sample format a
// picture is stored in (1 to 16-bit integers, 32-bit floats, palettes, grey,
// RGB, CMYK); other layouts (tiles, planes apart, subsampled YCbCr) go
// through libtiff's RGBA reader, which holds the picture whole.
#include "platform/image/header/ImageHeader.h"
#include "platform/image/decode/ImageInput.h"

#include <opencv2/core.hpp>

#include <optional>

namespace kelvo::platform::image {

// The first directory's size, orientation and camera tags as libtiff reads
// them (wherever the directory lies in the file), so the properties are what
// the decoder sees.
std::optional<ImageHeader> readTiffFileHeader(const ImageInput& input);

// RGB as stored (the orientation tag is the caller's), longer side at most
// `maxPixelSize`; nothing for a corrupt file or one above kMaxPixels as
// libtiff reads its first directory. Holds its working memory from the
// decode budget.
std::optional<cv::Mat> decodeTiffThumbnail(const ImageInput& input, int maxPixelSize);

} // namespace kelvo::platform::image
