#pragma once
// HEIC and HEIF through libheif, read from the open file by offset (libheif
// asks for the boxes it needs; a photo is never copied whole). The primary
// image is the picture; its thumbnails and auxiliary images are not used.
#include "platform/image/header/ImageHeader.h"
#include "platform/image/decode/ImageInput.h"

#include <opencv2/core.hpp>

#include <optional>

namespace kelvo::platform::image {

// The primary image's stored size (its 'ispe', before rotation) and whether
// its EXIF names a camera; nothing is decoded.
std::optional<ImageHeader> readHeifHeader(const ImageInput& input);

// An upright RGB thumbnail (libheif applies the file's rotation and mirroring;
// the EXIF orientation of a HEIF is informative only). The image decodes in
// its own YCbCr planes, which shrink before the conversion to RGB, so a
// large photo never exists at full size in RGB. Nothing above kMaxPixels;
// the planes are held from the decode budget.
std::optional<cv::Mat> decodeHeifThumbnail(const ImageInput& input, int maxPixelSize);

} // namespace kelvo::platform::image
