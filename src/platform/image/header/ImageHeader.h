#pragma once
// Pixel size and EXIF facts from a file's header alone, one small reader a
// format (HEIF is read through libheif instead, in HeifImage). Each reader
// takes the file's leading bytes; nothing means the header is invalid or
// lies beyond them (the caller may retry with the whole file).
#include "platform/image/header/ImageBytes.h"
#include "platform/image/header/ImageFormat.h"
#include "platform/image/header/TiffTags.h"

namespace kelvo::platform::image {

struct ImageHeader {
    int width = 0;  // as stored, before any orientation is applied
    int height = 0;
    int orientation = 1;  // EXIF, 1 to 8
    bool cameraMetadata = false;
};

std::optional<ImageHeader> readJpegHeader(Bytes file);   // SOFn, APP1 EXIF
std::optional<ImageHeader> readPngHeader(Bytes file);    // IHDR, eXIf
std::optional<ImageHeader> readGifHeader(Bytes file);    // logical screen
std::optional<ImageHeader> readBmpHeader(Bytes file);    // core or info header
std::optional<ImageHeader> readWebPHeader(Bytes file);   // VP8, VP8L or VP8X, EXIF chunk
std::optional<ImageHeader> readTiffHeader(Bytes file);   // IFD0 tags 256, 257

// The reader for `format`; never for HEIF (nothing).
std::optional<ImageHeader> readHeader(ImageFormat format, Bytes file);

} // namespace kelvo::platform::image
