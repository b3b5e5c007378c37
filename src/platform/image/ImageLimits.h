#pragma once
// How large an image may be before it is refused unread. Each limit is
// checked against the header's pixel size before any pixel is decoded, so a
// decompression bomb (a small file declaring 30,000 x 30,000 pixels) costs
// nothing. The figures keep one decode near 50 MB so that the eight decodes
// the photo analyser runs at once stay within its 400 MB goal:
// - JPEG decodes at 1/2 to 1/8 scale straight from the file, so its output
//   stays small; the limit admits 100-megapixel medium-format photos with
//   room, and libjpeg's own allocations (the coefficient buffer of a
//   progressive file, 3 bytes a pixel at 4:2:0) are capped separately.
// - HEIF decodes at full size in its own YCbCr planes (1.5 bytes a pixel
//   at 4:2:0) and shrinks before turning RGB: 32 MP admits the 24 MP photos
//   of current phones.
// - PNG, TIFF, WebP, BMP and GIF decode to full-size RGB (3 bytes a pixel,
//   GIF one more for its index canvas): 16 MP.
// - Those formats are read whole into memory first, up to 64 MB a file.
#include <cstdint>

namespace kelvo::platform::image {

inline constexpr std::uint64_t kMaxJpegPixels = 128ull * 1024 * 1024;
inline constexpr long kMaxJpegWorkingBytes = 48l * 1024 * 1024;
inline constexpr std::uint64_t kMaxHeifPixels = 32ull * 1024 * 1024;
inline constexpr std::uint64_t kMaxDecodedPixels = 16ull * 1024 * 1024;
inline constexpr std::uint64_t kMaxWholeFileBytes = 64ull * 1024 * 1024;

} // namespace kelvo::platform::image
