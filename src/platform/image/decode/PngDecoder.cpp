#include "platform/image/decode/PngDecoder.h"

#include "platform/image/decode/DecodeBudget.h"
#include "platform/image/decode/ImageLimits.h"
#include "platform/image/pixels/Resample.h"

#include <png.h>

#include <csetjmp>
#include <optional>

namespace kelvo::platform::image {

namespace {

struct Reader {
    const ImageInput* input;
    std::uint64_t at = 0;
};

// The end of the file before the end of the pixels is an error.
void readBytes(png_structp png, png_bytep out, png_size_t length) {
    auto* reader = static_cast<Reader*>(png_get_io_ptr(png));
    if (reader->input->readAt(reader->at, out, length) != length) png_error(png, "cut short");
    reader->at += length;
}

// libpng prints its errors and warnings by default; a picture that cannot be
// read is simply left out.
[[noreturn]] void failQuietly(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void warnQuietly(png_structp, png_const_charp) {}

struct Decoded {
    cv::Mat pixels;                   // the picture whole, when it is kept whole
    std::optional<RowShrinker> shrink;  // else its shrink, fed row by row
};

// The decode proper. Everything with a destructor lives in the caller, so
// the jump out of libpng skips no destructor.
bool decode(png_structp png, png_infop info, int maxPixelSize, DecodeBudget::Hold& hold, Decoded& out) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int depth = 0, colour = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colour, &interlace, nullptr, nullptr);
    if (!withinPixelLimit(width, height)) return false;
    if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (!(colour & PNG_COLOR_MASK_COLOR) && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (depth == 16) png_set_strip_16(png);
    png_set_strip_alpha(png);
    if (!(colour & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != std::size_t(width) * 3) return false;

    const cv::Size size(static_cast<int>(width), static_cast<int>(height));
    const cv::Size target = fitWithin(size, maxPixelSize);
    const bool whole = passes > 1 || target == size;
    // libpng keeps the row before (up to 8 bytes a pixel at 16-bit RGBA);
    // the shrink keeps the rows one output row covers.
    std::uint64_t bytes = kDecodeOverheadBytes + std::uint64_t{width} * 8 * 2;
    if (whole) bytes += std::uint64_t{width} * height * 3;
    else bytes += std::uint64_t{width} * 3 * (std::uint64_t{height} / std::uint64_t(target.height) + 2);
    hold = decodeBudget().reserve(bytes);

    if (whole) {
        out.pixels.create(size, CV_8UC3);
        for (int pass = 0; pass < passes; ++pass)
            for (int y = 0; y < size.height; ++y) png_read_row(png, out.pixels.ptr<std::uint8_t>(y), nullptr);
        return true;
    }
    out.shrink.emplace(size, target, 3);
    for (int y = 0; y < size.height; ++y) {
        png_read_row(png, out.shrink->nextRow(), nullptr);
        out.shrink->push();
    }
    return true;
}

} // namespace

std::optional<cv::Mat> decodePngThumbnail(const ImageInput& input, int maxPixelSize) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, failQuietly, warnQuietly);
    if (!png) return std::nullopt;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return std::nullopt;
    }
    Reader reader{&input};
    png_set_read_fn(png, &reader, readBytes);
    DecodeBudget::Hold hold;
    Decoded decoded;
    const bool ok = decode(png, info, maxPixelSize, hold, decoded);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok) return std::nullopt;
    if (decoded.shrink) return decoded.shrink->result();
    return resampleTo(decoded.pixels, fitWithin(decoded.pixels.size(), maxPixelSize));
}

} // namespace kelvo::platform::image
