#pragma once
// Reading image files: the pixel size from the header alone, and a small
// upright thumbnail decoded from the full image. Every type the home walk
// counts as a picture opens here (JPEG, PNG, HEIC/HEIF, TIFF, WebP, BMP, GIF).
// Safe on any file: a truncated, corrupt, mislabelled, oversized or
// unreadable file, or something that is not a regular file, gives nothing.
// Thread-safe; many threads read images at once.
#include "platform/image/pixels/Bitmap.h"

#include <optional>
#include <string>

namespace kelvo::platform {

struct ImageProperties {
    int width = 0;   // of the full image, as stored; 0 when the header does not say
    int height = 0;
    // The file carries a camera's metadata (an EXIF maker or model).
    bool cameraMetadata = false;
};

// The properties read from the file's header without decoding its pixels;
// nothing when the file cannot be opened as an image.
std::optional<ImageProperties> readImageProperties(const std::string& path);

// An RGB thumbnail whose longer side is at most `maxPixelSize`, made from the
// full image (never an embedded preview) and turned upright by its EXIF
// orientation; nothing when the image cannot be decoded or is larger than
// 200 megapixels. Large pictures wait for room in the decode budget.
std::optional<Bitmap> readThumbnail(const std::string& path, int maxPixelSize);

// A picture as the photo analyser reads it: its properties and its thumbnail.
struct Picture {
    ImageProperties properties;
    Bitmap thumbnail;
};

// Both, from one opening of the file (a format decoded from the whole file is
// read once for its header and its pixels); nothing when either fails.
std::optional<Picture> readPicture(const std::string& path, int maxPixelSize);

// `image` stretched to `width` by `height` grey pixels with medium-quality
// resampling (area when shrinking, bilinear when growing). An empty image or
// a size under 1 gives a zero-filled bitmap of the asked size (or empty).
Bitmap drawGrey(const Bitmap& image, int width, int height);

} // namespace kelvo::platform
