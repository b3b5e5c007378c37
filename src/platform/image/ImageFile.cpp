#include "platform/image/ImageFile.h"

#include "platform/image/decode/BmpDecoder.h"
#include "platform/image/decode/DecodeBudget.h"
#include "platform/image/decode/GifDecoder.h"
#include "platform/image/decode/HeifImage.h"
#include "platform/image/header/ImageFormat.h"
#include "platform/image/header/ImageHeader.h"
#include "platform/image/decode/ImageInput.h"
#include "platform/image/decode/ImageLimits.h"
#include "platform/image/decode/JpegDecoder.h"
#include "platform/image/pixels/MatBitmap.h"
#include "platform/image/pixels/Orientation.h"
#include "platform/image/decode/PngDecoder.h"
#include "platform/image/pixels/Resample.h"
#include "platform/image/decode/TiffDecoder.h"
#include "platform/image/decode/WebPDecoder.h"

#include <opencv2/imgproc.hpp>

namespace kelvo::platform {

using namespace image;

namespace {

// A JPEG's header lies in its first segments; the rest of a large photo is
// read only if the frame header is not among them. The one large segment
// before it is mostly a camera's EXIF block, at most 64 KB: the first 64 KB
// are read first, and the wider prefix only when they do not hold it.
constexpr std::size_t kJpegFirstPrefix = 64 * 1024;
constexpr std::size_t kJpegHeaderPrefix = 256 * 1024;
// A WebP is looked at up to this far for its EXIF.
constexpr std::uint64_t kHeaderPrefixBytes = 64ull * 1024 * 1024;
// GIF and BMP headers lie in their first bytes.
constexpr std::size_t kSmallHeader = 4096;
constexpr std::uint32_t kMaxExifBytes = 1024 * 1024;

std::optional<ImageFormat> formatOf(const ImageInput& input) {
    auto head = input.read(0, 64);  // room for a HEIF's compatible brands
    return sniffImageFormat(head);
}

// A PNG's chunks walked by offset: IHDR and an eXIf chunk, wherever it
// stands before IEND, are read; the pixels' chunks are passed over unread.
std::optional<ImageHeader> pngHeaderOf(const ImageInput& input) {
    std::vector<std::uint8_t> kept = input.read(0, 8);
    for (std::uint64_t at = 8; at + 12 <= input.size();) {
        const std::vector<std::uint8_t> head = input.read(at, 8);
        auto length = be32(head, 0);
        if (!length || *length > input.size() - at - 12) break;
        const bool wanted = startsWith(head, 4, "IHDR", 4) || startsWith(head, 4, "eXIf", 4);
        if (wanted && *length <= kMaxExifBytes) {
            const std::vector<std::uint8_t> chunk = input.read(at, std::size_t{*length} + 12);
            kept.insert(kept.end(), chunk.begin(), chunk.end());
        }
        if (startsWith(head, 4, "IEND", 4) || startsWith(head, 4, "eXIf", 4)) break;
        at += 12 + std::uint64_t{*length};
    }
    return readPngHeader(kept);
}

std::optional<ImageHeader> headerOf(const ImageInput& input, ImageFormat format) {
    if (format == ImageFormat::Heif) return readHeifHeader(input);
    if (format == ImageFormat::Jpeg) {
        // The header is read segment by segment from the start, so a prefix
        // that holds the frame header gives the same header as any longer one.
        auto first = input.read(0, kJpegFirstPrefix);
        if (auto header = readJpegHeader(first)) return header;
        if (input.size() <= first.size()) return std::nullopt;
        auto prefix = input.read(0, kJpegHeaderPrefix);
        if (auto header = readJpegHeader(prefix)) return header;
        if (input.size() <= prefix.size()) return std::nullopt;
    }
    if (format == ImageFormat::Tiff) return readTiffFileHeader(input);
    if (format == ImageFormat::Png) return pngHeaderOf(input);
    if (format == ImageFormat::Gif || format == ImageFormat::Bmp) return readHeader(format, input.read(0, kSmallHeader));
    // A WebP may keep its EXIF after the pixels: read up to a cap, held like
    // a decode.
    const std::uint64_t length = std::min(input.size(), kHeaderPrefixBytes);
    DecodeBudget::Hold hold = decodeBudget().reserve(length);
    return readHeader(format, input.read(0, static_cast<std::size_t>(length)));
}

// The thumbnail as stored of the types decoded here (all but JPEG and HEIF).
std::optional<cv::Mat> decodeOther(const ImageInput& input, ImageFormat format, int maxPixelSize) {
    switch (format) {
    case ImageFormat::Png: return decodePngThumbnail(input, maxPixelSize);
    case ImageFormat::Tiff: return decodeTiffThumbnail(input, maxPixelSize);
    case ImageFormat::Bmp: return decodeBmpThumbnail(input, maxPixelSize);
    case ImageFormat::WebP: {
        auto file = readWebPFile(input);
        if (!file) return std::nullopt;
        return decodeWebPThumbnail(*file, maxPixelSize);
    }
    case ImageFormat::Gif: {
        DecodeBudget::Hold hold;
        auto screen = decodeGifFirstFrame(input, hold);
        if (!screen) return std::nullopt;
        return resampleTo(*screen, fitWithin(screen->size(), maxPixelSize)).clone();
    }
    case ImageFormat::Jpeg:
    case ImageFormat::Heif: break;
    }
    return std::nullopt;
}

// The upright thumbnail of an opened file; `header` is its header, which the
// types decoded here need for their orientation (read here when not given).
std::optional<Bitmap> thumbnailOf(const ImageInput& input, ImageFormat format, int maxPixelSize,
                                  std::optional<ImageHeader> header) {
    cv::Mat stored;
    int orientation = 1;
    if (format == ImageFormat::Jpeg) {
        auto jpeg = decodeJpegThumbnail(input, maxPixelSize);
        if (!jpeg) return std::nullopt;
        stored = jpeg->rgb;
        orientation = jpeg->orientation;
    } else if (format == ImageFormat::Heif) {
        auto heif = decodeHeifThumbnail(input, maxPixelSize);
        if (!heif) return std::nullopt;
        stored = *heif;  // already upright
    } else {
        if (!header) header = headerOf(input, format);
        if (!header) return std::nullopt;
        auto decoded = decodeOther(input, format, maxPixelSize);
        if (!decoded) return std::nullopt;
        stored = *decoded;
        orientation = header->orientation;
    }
    if (stored.empty()) return std::nullopt;
    return bitmapFromRgb(applyOrientation(stored, orientation));
}

ImageProperties propertiesOf(const ImageHeader& header) {
    return ImageProperties{header.width, header.height, header.cameraMetadata};
}

// A regular file whose content is one of the image types.
struct OpenImage {
    ImageInput input;
    ImageFormat format;
};

std::optional<OpenImage> openImage(const std::string& path) {
    auto input = ImageInput::open(path);
    if (!input) return std::nullopt;
    auto format = formatOf(*input);
    if (!format) return std::nullopt;
    return OpenImage{std::move(*input), *format};
}

} // namespace

std::optional<ImageProperties> readImageProperties(const std::string& path) {
    auto image = openImage(path);
    if (!image) return std::nullopt;
    auto header = headerOf(image->input, image->format);
    if (!header) return std::nullopt;
    return propertiesOf(*header);
}

std::optional<Bitmap> readThumbnail(const std::string& path, int maxPixelSize) {
    if (maxPixelSize < 1) return std::nullopt;
    auto image = openImage(path);
    if (!image) return std::nullopt;
    return thumbnailOf(image->input, image->format, maxPixelSize, std::nullopt);
}

std::optional<Picture> readPicture(const std::string& path, int maxPixelSize) {
    if (maxPixelSize < 1) return std::nullopt;
    auto image = openImage(path);
    if (!image) return std::nullopt;
    auto header = headerOf(image->input, image->format);
    if (!header) return std::nullopt;
    auto thumbnail = thumbnailOf(image->input, image->format, maxPixelSize, header);
    if (!thumbnail) return std::nullopt;
    return Picture{propertiesOf(*header), std::move(*thumbnail)};
}

Bitmap drawGrey(const Bitmap& image, int width, int height) {
    Bitmap out;
    if (width < 1 || height < 1) return out;
    out.width = width;
    out.height = height;
    out.channels = 1;
    const bool usable = !image.empty() && (image.channels == 1 || image.channels == 3) &&
                        image.pixels.size() >= std::size_t(image.width) * image.height * image.channels;
    if (!usable) {
        out.pixels.assign(std::size_t(width) * height, 0);
        return out;
    }
    const cv::Mat grey = greyOf(image);
    // OpenCV's own shrink, which the sharpness score was calibrated on.
    cv::Mat drawn;
    if (grey.size() == cv::Size(width, height)) drawn = grey;
    else cv::resize(grey, drawn, {width, height}, 0, 0,
                    width <= grey.cols && height <= grey.rows ? cv::INTER_AREA : cv::INTER_LINEAR);
    cv::Mat packed = drawn.isContinuous() ? drawn : drawn.clone();
    out.pixels.assign(packed.data, packed.data + packed.total());
    return out;
}

} // namespace kelvo::platform
