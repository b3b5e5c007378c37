#pragma once
// How large an image may be before it is refused unread. Each limit is
// checked against the header's pixel size before any pixel is decoded, so a
// decompression bomb (a small file declaring 30,000 x 30,000 pixels) costs
// nothing. The photo analyser decodes on eight threads at once within a
// 400 MB goal, so one decode should stay near 50 MB:
// - JPEG decodes at 1/8 to 8/8 scale straight from the file, never copied
//   whole, so its output stays small (a 100 MP photo takes about 3 MB); the
//   limit admits 100-megapixel medium-format photos with room. libjpeg's own
//   allocations, chiefly the coefficient buffer of a progressive file (3 bytes
//   a pixel at 4:2:0), are capped apart: progressive files above about 16 MP
//   are refused.
// - HEIF decodes at full size in its YCbCr planes (1.5 bytes a pixel at
//   4:2:0) and shrinks before turning RGB; 25 MP admits the 24 MP photos of
//   current phones (one such decode peaks near 100 MB with the HEVC decoder's
//   own frames).
// - PNG, TIFF, WebP, BMP and GIF are read whole (up to 64 MB a file) and
//   decode to full-size pixels: 16 MP admits 4K and 5K screenshots. At that
//   size a decode peaks near 75 MB (WebP, which decodes through BGRA, 120 MB).
// At the limits, eight decodes at once can pass the goal; typical photos
// (12 MP JPEG or HEIC, screenshots up to 8 MP) stay well within it.
#include <cstdint>

namespace kelvo::platform::image {

inline constexpr std::uint64_t kMaxJpegPixels = 128ull * 1024 * 1024;
inline constexpr long kMaxJpegWorkingBytes = 48l * 1024 * 1024;
inline constexpr std::uint64_t kMaxHeifPixels = 25ull * 1024 * 1024;
inline constexpr std::uint64_t kMaxDecodedPixels = 16ull * 1024 * 1024;
inline constexpr std::uint64_t kMaxWholeFileBytes = 64ull * 1024 * 1024;

} // namespace kelvo::platform::image
