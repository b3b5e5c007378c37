#pragma once
// How large a picture may be, and how much memory its decodes may hold.
// Each decoder reads the pixel size from its own codec (libjpeg's header,
// libpng's IHDR, libtiff's fields, libwebp's features, libheif's handle,
// giflib's screen, the BMP header it decodes by) and refuses a picture above
// kMaxPixels before it allocates anything, so a decompression bomb (a small
// file declaring 30,000 x 30,000 pixels) costs nothing, and no disagreement
// between the header reader and a codec can let one through.
// Below that, nothing is refused for its size: each decode reserves the bytes
// it expects to hold from the shared DecodeBudget, and large ones wait their
// turn. Most decode row by row into a shrink and hold little whatever the
// size (JPEG at a reduced scale, PNG, TIFF, BMP, lossy WebP at a reduced
// scale); a progressive JPEG holds its coefficients (2 bytes a sample), HEIF
// its planes and the HEVC decoder's frames, GIF its screen, lossless WebP its
// pixels.
#include <cstdint>

namespace kelvo::platform::image {

inline constexpr std::uint64_t kMaxPixels = 200'000'000;
// What the decodes of all threads hold at once: with the thumbnails, labels
// and OCR engines beside it, the photo step stays under 400 MB.
inline constexpr std::uint64_t kDecodeBudgetBytes = 160ull * 1024 * 1024;
// What a decode holds beyond what it reserves for its size: the codec's
// own state, row buffers, the shrink.
inline constexpr std::uint64_t kDecodeOverheadBytes = 1ull * 1024 * 1024;

inline bool withinPixelLimit(std::uint64_t width, std::uint64_t height) {
    return width > 0 && height > 0 && width <= kMaxPixels && height <= kMaxPixels && width * height <= kMaxPixels;
}

} // namespace kelvo::platform::image
