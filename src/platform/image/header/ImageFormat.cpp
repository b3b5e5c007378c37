#include "platform/image/header/ImageFormat.h"

#include <array>
#include <string_view>

namespace kelvo::platform::image {

namespace {

// The ISO base media brands of HEIF still images (HEVC-coded or the generic
// image brands); libheif decides later whether it can read the coding.
bool isHeifBrand(Bytes b, std::size_t at) {
    static constexpr std::array<std::string_view, 9> brands{"heic", "heix", "heim", "heis", "hevc",
                                                            "hevx", "mif1", "msf1", "heif"};
    for (std::string_view brand : brands)
        if (startsWith(b, at, brand.data(), 4)) return true;
    return false;
}

bool isHeif(Bytes b) {
    if (!startsWith(b, 4, "ftyp", 4)) return false;
    auto boxSize = be32(b, 0);
    if (!boxSize || *boxSize < 16) return false;
    if (isHeifBrand(b, 8)) return true;
    // The compatible brands follow the major brand and its minor version.
    std::size_t end = std::min<std::size_t>(*boxSize, b.size());
    for (std::size_t at = 16; at + 4 <= end; at += 4)
        if (isHeifBrand(b, at)) return true;
    return false;
}

bool isBmp(Bytes b) {
    if (!startsWith(b, 0, "BM", 2)) return false;
    // "BM" alone is too weak (a text may begin so): the DIB header size must be
    // one of the known header versions.
    auto dibSize = le32(b, 14);
    return dibSize && (*dibSize == 12 || *dibSize == 40 || *dibSize == 52 || *dibSize == 56 ||
                       *dibSize == 64 || *dibSize == 108 || *dibSize == 124);
}

} // namespace

std::optional<ImageFormat> sniffImageFormat(Bytes b) {
    if (b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) return ImageFormat::Jpeg;
    if (startsWith(b, 0, "\x89PNG\r\n\x1a\n", 8)) return ImageFormat::Png;
    if (startsWith(b, 0, "GIF87a", 6) || startsWith(b, 0, "GIF89a", 6)) return ImageFormat::Gif;
    if (startsWith(b, 0, "II*\0", 4) || startsWith(b, 0, "MM\0*", 4)) return ImageFormat::Tiff;
    if (startsWith(b, 0, "RIFF", 4) && startsWith(b, 8, "WEBP", 4)) return ImageFormat::WebP;
    if (isBmp(b)) return ImageFormat::Bmp;
    if (isHeif(b)) return ImageFormat::Heif;
    return std::nullopt;
}

} // namespace kelvo::platform::image
