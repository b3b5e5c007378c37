#pragma once
// The first image directory (IFD0) of a TIFF-structured block: a TIFF file
// itself, or the EXIF block that JPEG, PNG, WebP and HEIF files carry.
// Only what the image services use is read; every offset is bounds-checked.
#include "platform/image/header/ImageBytes.h"

namespace kelvo::platform::image {

struct TiffTags {
    int width = 0;  // ImageWidth and ImageLength (256, 257); 0 when absent
    int height = 0;
    int orientation = 1;  // 1 to 8 as EXIF numbers them; anything else reads as 1
    bool cameraMetadata = false;  // a non-empty Make (271) or Model (272)
};

// `tiff` begins with the byte-order mark ("II*\0" or "MM\0*"); nothing when it
// does not or IFD0 lies outside the block.
std::optional<TiffTags> readTiffTags(Bytes tiff);

// `block` is EXIF as stored in a JPEG APP1 segment or a WebP chunk, with or
// without the leading "Exif\0\0"; facts as for a plain TIFF block.
std::optional<TiffTags> readExifBlock(Bytes block);

} // namespace kelvo::platform::image
