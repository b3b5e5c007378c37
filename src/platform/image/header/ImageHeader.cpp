/*
 * Reads pixel size, orientation and the camera flag from the leading bytes of a picture, without
 * decoding any pixels. readHeader picks the reader by format. JPEG, PNG and extended WebP walk
 * their segments or chunks and pass EXIF met on the way through takeExif to readExifBlock, while
 * TIFF takes all its facts from readTiffTags. The JPEG, GIF and BMP readers take the file
 * signature for granted, so the format has to be sniffed first. Sizes pass through sized, which
 * turns a zero or negative side into nothing.
 */
#include "platform/image/header/ImageHeader.h"

#include <cstdlib>

namespace kelvo::platform::image {

namespace {

// An unreadable block leaves the defaults, orientation 1 and no camera, so damaged EXIF does not
// cost the caller the picture's size.
void takeExif(ImageHeader& header, Bytes block) {
    if (auto tags = readExifBlock(block)) {
        header.orientation = tags->orientation;
        header.cameraMetadata = tags->cameraMetadata;
    }
}

std::optional<ImageHeader> sized(ImageHeader header) {
    if (header.width <= 0 || header.height <= 0) return std::nullopt;
    return header;
}

bool isStartOfFrame(std::uint8_t marker) {
    // SOF0-SOF15 except DHT (C4), JPG (C8) and DAC (CC).
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

} // namespace

std::optional<ImageHeader> readJpegHeader(Bytes b) {
    ImageHeader header;
    bool sawExif = false;  // the first EXIF segment is the image's own
    std::size_t at = 2;  // after SOI
    while (at + 4 <= b.size()) {
        if (b[at] != 0xFF) return std::nullopt;
        std::uint8_t marker = b[at + 1];
        if (marker == 0xFF) { ++at; continue; }  // fill byte
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) { at += 2; continue; }  // no length
        if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // image data before any frame
        auto length = be16(b, at + 2);
        // The length counts its own two bytes but not the marker: 16 leaves a 14-byte body, with
        // the next marker right after it. Below 2, bodySize would wrap around.
        if (!length || *length < 2) return std::nullopt;
        std::size_t body = at + 4, bodySize = *length - 2;
        if (isStartOfFrame(marker)) {
            // The body opens with one byte of sample precision, then height before width. Only
            // these five bytes of the segment have to be present.
            auto height = be16(b, body + 1), width = be16(b, body + 3);
            if (!height || !width) return std::nullopt;
            header.width = static_cast<int>(*width);
            header.height = static_cast<int>(*height);
            return sized(header);
        }
        // A segment cut short is not parsed; the jump below then passes the end, and the loop
        // stops with nothing.
        if (marker == 0xE1 && !sawExif && body + bodySize <= b.size() && startsWith(b, body, "Exif\0\0", 6)) {
            takeExif(header, b.subspan(body, bodySize));
            sawExif = true;
        }
        at = body + bodySize;
    }
    return std::nullopt;
}

std::optional<ImageHeader> readPngHeader(Bytes b) {
    if (!startsWith(b, 12, "IHDR", 4)) return std::nullopt;
    auto width = be32(b, 16), height = be32(b, 20);
    // The sides are kept as int, so larger values are refused before the cast could turn them
    // negative.
    if (!width || !height || *width > 0x7FFFFFFF || *height > 0x7FFFFFFF) return std::nullopt;
    ImageHeader header;
    header.width = static_cast<int>(*width);
    header.height = static_cast<int>(*height);
    // An eXIf chunk may stand anywhere before IEND.
    for (std::size_t at = 8; at + 8 <= b.size();) {
        auto length = be32(b, at);
        // The loop condition keeps this subtraction from wrapping. A chunk running past the bytes
        // ends the search, and the size from IHDR is still returned.
        if (!length || *length > b.size() - at - 8) break;
        if (startsWith(b, at + 4, "eXIf", 4)) {
            takeExif(header, b.subspan(at + 8, *length));
            break;
        }
        if (startsWith(b, at + 4, "IEND", 4)) break;
        // Length, type and the CRC after the data take 4 bytes each: from IHDR at 8, with 13 bytes
        // of data, the next chunk is at 8 + 12 + 13 = 33.
        at += 12 + std::size_t{*length};
    }
    return sized(header);
}

std::optional<ImageHeader> readGifHeader(Bytes b) {
    auto width = le16(b, 6), height = le16(b, 8);
    if (!width || !height) return std::nullopt;
    return sized({static_cast<int>(*width), static_cast<int>(*height)});
}

std::optional<ImageHeader> readBmpHeader(Bytes b) {
    auto dibSize = le32(b, 14);
    if (!dibSize) return std::nullopt;
    // The 12-byte header stores its sides as unsigned 16-bit values, the longer ones as signed
    // 32-bit values.
    if (*dibSize == 12) {
        auto width = le16(b, 18), height = le16(b, 20);
        if (!width || !height) return std::nullopt;
        return sized({static_cast<int>(*width), static_cast<int>(*height)});
    }
    auto width = le32(b, 18), height = le32(b, 22);
    if (!width || !height) return std::nullopt;
    // A negative height marks rows stored top-down.
    auto w = static_cast<std::int32_t>(*width), h = static_cast<std::int32_t>(*height);
    // INT32_MIN has no positive counterpart in 32 bits, so std::abs must not see it; -600 becomes
    // 600.
    if (w <= 0 || h == 0 || h == INT32_MIN) return std::nullopt;
    return sized({w, std::abs(h)});
}

std::optional<ImageHeader> readWebPHeader(Bytes b) {
    ImageHeader header;
    if (startsWith(b, 12, "VP8 ", 4)) {
        // Key frame: 3-byte frame tag, start code 9D 01 2A, then 14-bit sizes.
        if (b.size() < 30 || b[23] != 0x9D || b[24] != 0x01 || b[25] != 0x2A) return std::nullopt;
        // The top two bits of each field are a scaling hint, which the mask drops. The 30 bytes
        // checked above cover both reads, so the optionals hold values.
        header.width = static_cast<int>(*le16(b, 26) & 0x3FFF);
        header.height = static_cast<int>(*le16(b, 28) & 0x3FFF);
        return sized(header);
    }
    if (startsWith(b, 12, "VP8L", 4)) {
        auto bits = le32(b, 21);
        if (b.size() < 25 || b[20] != 0x2F || !bits) return std::nullopt;
        // Each side is stored less one in 14 bits, width lowest: bits of 0x4003 give width 3 + 1 =
        // 4 and height 1 + 1 = 2.
        header.width = static_cast<int>((*bits & 0x3FFF) + 1);
        header.height = static_cast<int>(((*bits >> 14) & 0x3FFF) + 1);
        return sized(header);
    }
    if (!startsWith(b, 12, "VP8X", 4)) return std::nullopt;
    auto width = le24(b, 24), height = le24(b, 27);
    if (!width || !height) return std::nullopt;
    header.width = static_cast<int>(*width + 1);
    header.height = static_cast<int>(*height + 1);
    // The EXIF chunk, flagged in VP8X, usually follows the image data.
    constexpr std::uint8_t kExifFlag = 0x08;
    // The height read at 27 succeeded, so at least 30 bytes are present and b[20] is in range.
    if (b[20] & kExifFlag) {
        for (std::size_t at = 12; at + 8 <= b.size();) {
            auto length = le32(b, at + 4);
            if (!length || *length > b.size() - at - 8) break;
            if (startsWith(b, at, "EXIF", 4)) {
                takeExif(header, b.subspan(at + 8, *length));
                break;
            }
            // RIFF pads odd chunks to an even length: 5 bytes of data move on by 8 + 5 + 1 = 14.
            at += 8 + std::size_t{*length} + (*length & 1);
        }
    }
    return sized(header);
}

std::optional<ImageHeader> readTiffHeader(Bytes b) {
    auto tags = readTiffTags(b);
    if (!tags) return std::nullopt;
    // The values are positional and must follow the field order of ImageHeader. A missing size tag
    // leaves a 0 side, which sized rejects.
    return sized({tags->width, tags->height, tags->orientation, tags->cameraMetadata});
}

std::optional<ImageHeader> readHeader(ImageFormat format, Bytes file) {
    switch (format) {
    case ImageFormat::Jpeg: return readJpegHeader(file);
    case ImageFormat::Png: return readPngHeader(file);
    case ImageFormat::Gif: return readGifHeader(file);
    case ImageFormat::Bmp: return readBmpHeader(file);
    case ImageFormat::WebP: return readWebPHeader(file);
    case ImageFormat::Tiff: return readTiffHeader(file);
    case ImageFormat::Heif: return std::nullopt;
    }
    return std::nullopt;
}

} // namespace kelvo::platform::image
