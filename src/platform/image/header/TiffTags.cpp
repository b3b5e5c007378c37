/*
 * Walks the first directory of a TIFF-structured block and keeps the size, the orientation and
 * whether a camera make or model is named. The byte-order mark decides how every later number is
 * read, and offsets count from that mark, so readExifBlock strips a leading "Exif" prefix before
 * calling readTiffTags. Numbers go through the bounds check of readUint, and an entry with an
 * unusable value is passed over without failing the rest.
 */
#include "platform/image/header/TiffTags.h"

namespace kelvo::platform::image {

namespace {

constexpr std::uint32_t kImageWidth = 256, kImageLength = 257, kMake = 271, kModel = 272, kOrientation = 274;
constexpr std::uint32_t kTypeAscii = 2, kTypeShort = 3, kTypeLong = 4;

// Whether an ASCII entry holds any visible character (cameras pad with
// spaces or NULs; an empty Make says nothing about a camera).
bool hasText(Bytes tiff, std::size_t entry, bool big) {
    auto count = readUint(tiff, entry + 4, 4, big);
    if (!count || *count == 0) return false;
    std::size_t at = entry + 8;
    // Up to 4 bytes of text sit in the entry itself; longer text lies at an offset from the
    // block's start.
    if (*count > 4) {
        auto offset = readUint(tiff, entry + 8, 4, big);
        if (!offset) return false;
        at = *offset;
    }
    if (at > tiff.size() || *count > tiff.size() - at) return false;
    for (std::size_t i = 0; i < *count; ++i) {
        std::uint8_t c = tiff[at + i];
        if (c > ' ' && c < 0x7F) return true;
    }
    return false;
}

std::optional<std::uint32_t> numberOf(Bytes tiff, std::size_t entry, bool big) {
    auto type = readUint(tiff, entry + 2, 2, big);
    if (!type) return std::nullopt;
    // A SHORT fills the first two of the four value bytes in either byte order. Read as 4
    // big-endian bytes, a 6 followed by zeros would come out as 0x00060000.
    if (*type == kTypeShort) return readUint(tiff, entry + 8, 2, big);
    if (*type == kTypeLong) return readUint(tiff, entry + 8, 4, big);
    return std::nullopt;
}

} // namespace

std::optional<TiffTags> readTiffTags(Bytes tiff) {
    bool big;
    if (startsWith(tiff, 0, "II*\0", 4)) big = false;
    else if (startsWith(tiff, 0, "MM\0*", 4)) big = true;
    else return std::nullopt;
    auto ifd = readUint(tiff, 4, 4, big);
    if (!ifd) return std::nullopt;
    auto count = readUint(tiff, *ifd, 2, big);
    if (!count) return std::nullopt;
    TiffTags tags;
    for (std::uint32_t i = 0; i < *count; ++i) {
        // A 2-byte count precedes the 12-byte entries (tag 2, type 2, count 4, value or offset 4):
        // with the directory at 8, entry 2 starts at 8 + 2 + 24 = 34.
        std::size_t entry = std::size_t{*ifd} + 2 + std::size_t{i} * 12;
        auto tag = readUint(tiff, entry, 2, big);
        if (!tag) break;  // a directory cut short keeps what was read
        switch (*tag) {
        case kImageWidth:
        case kImageLength: {
            // A repeated tag keeps its first value, as libtiff reads it.
            int& side = *tag == kImageWidth ? tags.width : tags.height;
            auto v = numberOf(tiff, entry, big);
            if (v && *v <= 0x7FFFFFFF && side == 0) side = static_cast<int>(*v);
            break;
        }
        case kMake:
        case kModel: {
            auto type = readUint(tiff, entry + 2, 2, big);
            if (type && *type == kTypeAscii && hasText(tiff, entry, big)) tags.cameraMetadata = true;
            break;
        }
        case kOrientation: {
            auto v = numberOf(tiff, entry, big);
            if (v && *v >= 1 && *v <= 8) tags.orientation = static_cast<int>(*v);
            break;
        }
        default: break;
        }
    }
    return tags;
}

std::optional<TiffTags> readExifBlock(Bytes block) {
    if (startsWith(block, 0, "Exif\0\0", 6)) block = block.subspan(6);
    return readTiffTags(block);
}

} // namespace kelvo::platform::image
