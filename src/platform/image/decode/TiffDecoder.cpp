/*
 * Reads TIFF headers and thumbnails by giving libtiff callbacks that work on an ImageInput instead
 * of a file handle. Both public functions open the file anew around a Reader on their own stack,
 * so no position or handle is shared between calls. For a thumbnail, scanlineLayout decides the
 * path: a layout it can describe goes row by row through toRgb into a RowShrinker, and the rest
 * goes to libtiff's RGBA reader and is shrunk afterwards. On both paths the budget is reserved
 * before the pixel buffers are allocated.
 */
#include "platform/image/decode/TiffDecoder.h"

#include "platform/image/decode/DecodeBudget.h"
#include "platform/image/decode/ImageLimits.h"
#include "platform/image/pixels/Resample.h"

#include <opencv2/imgproc.hpp>
#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace kelvo::platform::image {

namespace {

// The file position libtiff believes it has. The callbacks get it as their handle, so it must stay
// in place for as long as the TIFF is open; the input is borrowed.
struct Reader {
    const ImageInput* input;
    std::uint64_t at = 0;
};

tmsize_t readProc(thandle_t handle, void* out, tmsize_t size) {
    auto* r = static_cast<Reader*>(handle);
    // A negative size would turn into a huge count in the cast below.
    if (size <= 0) return 0;
    std::size_t n = r->input->readAt(r->at, static_cast<std::uint8_t*>(out), static_cast<std::size_t>(size));
    // Advances by what was really read, so after a short read the position still matches the bytes
    // handed over.
    r->at += n;
    return static_cast<tmsize_t>(n);
}
tmsize_t writeProc(thandle_t, void*, tmsize_t) { return 0; }
toff_t seekProc(thandle_t handle, toff_t offset, int whence) {
    auto* r = static_cast<Reader*>(handle);
    // The offset type is unsigned, so a step back arrives wrapped round, and the wrapping addition
    // puts it right: at 100, an offset of -20 gives 80.
    std::uint64_t base = whence == SEEK_CUR ? r->at : whence == SEEK_END ? r->input->size() : 0;
    r->at = base + offset;
    return r->at;
}
// Nothing to close: the input belongs to the caller and outlives the TIFF.
int closeProc(thandle_t) { return 0; }
toff_t sizeProc(thandle_t handle) { return static_cast<Reader*>(handle)->input->size(); }
// Zero tells libtiff that no mapping is to be had, so its reads go through readProc.
int mapProc(thandle_t, void**, toff_t*) { return 0; }
void unmapProc(thandle_t, void*, toff_t) {}

// libtiff prints every error and warning by default; a picture that cannot be
// read is simply left out.
int quiet(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct TiffClose { void operator()(TIFF* t) const { TIFFClose(t); } };
struct OptionsFree { void operator()(TIFFOpenOptions* o) const { TIFFOpenOptionsFree(o); } };

// No single allocation of libtiff's own may pass this: a strip or a table
// declared huge in a small file fails instead of allocating.
constexpr tmsize_t kMaxLibtiffAllocation = 256 * 1024 * 1024;

// The returned TIFF keeps the address of `reader`, so callers declare the reader first and it is
// destroyed last. The options are needed only during the open and are freed on return.
std::unique_ptr<TIFF, TiffClose> openTiff(Reader& reader) {
    std::unique_ptr<TIFFOpenOptions, OptionsFree> options(TIFFOpenOptionsAlloc());
    if (!options) return nullptr;
    // The handler returns 1, which stops libtiff from going on to its global handler, the one that
    // prints.
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), quiet, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), quiet, nullptr);
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), kMaxLibtiffAllocation);
    return std::unique_ptr<TIFF, TiffClose>(TIFFClientOpenExt("picture", "rm", &reader, readProc, writeProc, seekProc,
                                                              closeProc, sizeProc, mapProc, unmapProc, options.get()));
}

// How the samples of a stripped, interleaved picture turn into RGB.
struct Layout {
    int photometric = 0;
    int samples = 0;  // per pixel, extra ones (alpha) past the colour ones ignored
    int bits = 0;
    bool floats = false;
    std::vector<std::uint16_t> red, green, blue;  // a palette's colour map
};

// Nothing here means "use the RGBA reader", not "the file is bad". What it does return is a
// promise to sampleAt and toRgb, which check nothing again: a known depth, enough samples per
// pixel, and colour maps long enough for every index.
std::optional<Layout> scanlineLayout(TIFF* tif) {
    std::uint16_t planar = PLANARCONFIG_CONTIG, photometric = 0, samples = 1, bits = 1, format = SAMPLEFORMAT_UINT;
    std::uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &format);
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    // Photometric has no default value in libtiff, unlike the tags above, so a file without it
    // cannot be described here.
    if (!TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric)) return std::nullopt;
    if (TIFFIsTiled(tif) || planar != PLANARCONFIG_CONTIG || compression == COMPRESSION_OJPEG) return std::nullopt;
    // This must come before TIFFScanlineSize is asked for, since the colour mode changes how long
    // a decoded row is.
    if (photometric == PHOTOMETRIC_YCBCR && compression == COMPRESSION_JPEG) {
        // The JPEG codec turns its own YCbCr into RGB.
        TIFFSetField(tif, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
        photometric = PHOTOMETRIC_RGB;
    }
    Layout l;
    l.photometric = photometric;
    l.samples = samples;
    l.bits = bits;
    l.floats = format == SAMPLEFORMAT_IEEEFP;
    const bool intBits = format == SAMPLEFORMAT_UINT && (bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16);
    if (!(intBits || (l.floats && bits == 32))) return std::nullopt;
    switch (photometric) {
    case PHOTOMETRIC_MINISBLACK:
    case PHOTOMETRIC_MINISWHITE:
        // Below 8 bits sampleAt finds pixels by bit position, which is worked out for one sample
        // per pixel only.
        if (samples < 1 || (bits < 8 && samples != 1)) return std::nullopt;
        return l;
    case PHOTOMETRIC_RGB:
        if (samples < 3 || bits < 8) return std::nullopt;
        return l;
    case PHOTOMETRIC_SEPARATED: {
        std::uint16_t inks = INKSET_CMYK;
        TIFFGetFieldDefaulted(tif, TIFFTAG_INKSET, &inks);
        if (inks != INKSET_CMYK || samples < 4 || bits < 8) return std::nullopt;
        return l;
    }
    case PHOTOMETRIC_PALETTE: {
        std::uint16_t *r = nullptr, *g = nullptr, *b = nullptr;
        if (samples != 1 || l.floats || bits > 8 || !TIFFGetField(tif, TIFFTAG_COLORMAP, &r, &g, &b)) return std::nullopt;
        // One entry per possible index: 4 bits give 16 entries. The arrays belong to libtiff,
        // hence the copies.
        const std::size_t n = std::size_t{1} << bits;
        l.red.assign(r, r + n);
        l.green.assign(g, g + n);
        l.blue.assign(b, b + n);
        return l;
    }
    default: return std::nullopt;
    }
}

// Sample `i` of a row, from 0 to 1 (a palette's index as it stands).
float sampleAt(const std::uint8_t* row, std::size_t i, const Layout& l) {
    switch (l.bits) {
    case 8: return row[i] / 255.0f;
    case 16: {
        std::uint16_t v;
        std::memcpy(&v, row + 2 * i, 2);  // libtiff hands samples over in the machine's order
        return v / 65535.0f;
    }
    case 32: {
        float v;
        std::memcpy(&v, row + 4 * i, 4);
        // Clamped because level() casts to a byte and needs a value from 0 to 1.
        return v >= 0 ? (v <= 1 ? v : 1.0f) : 0.0f;  // NaN too reads as 0
    }
    default: {
        // Pixels are packed from the high bit down. With 2 bits, sample 5 starts at bit 10: byte
        // 1, shift 8 - 2 - 2 = 4, mask 3.
        const std::size_t bit = i * std::size_t(l.bits);
        const int shift = 8 - l.bits - int(bit % 8);
        const int v = (row[bit / 8] >> shift) & ((1 << l.bits) - 1);
        return float(v) / float((1 << l.bits) - 1);
    }
    }
}

// Rounds to nearest: 0.5 gives 128, and 1 gives 255.5, which the cast cuts to 255.
std::uint8_t level(float v) { return static_cast<std::uint8_t>(v * 255.0f + 0.5f); }

void toRgb(const std::uint8_t* row, int width, const Layout& l, std::uint8_t* out) {
    for (int x = 0; x < width; ++x, out += 3) {
        // Stepping by all the samples is what passes over alpha and other extras.
        const std::size_t at = std::size_t(x) * std::size_t(l.samples);
        switch (l.photometric) {
        case PHOTOMETRIC_MINISBLACK:
        case PHOTOMETRIC_MINISWHITE: {
            float g = sampleAt(row, at, l);
            out[0] = out[1] = out[2] = level(l.photometric == PHOTOMETRIC_MINISWHITE ? 1 - g : g);
            break;
        }
        case PHOTOMETRIC_RGB:
            for (int c = 0; c < 3; ++c) out[c] = level(sampleAt(row, at + std::size_t(c), l));
            break;
        case PHOTOMETRIC_SEPARATED: {
            // Ink is the lack of light: cyan 0.2 and black 0.5 leave red at 0.8 * 0.5 = 0.4, level
            // 102.
            const float k = 1 - sampleAt(row, at + 3, l);
            for (int c = 0; c < 3; ++c) out[c] = level((1 - sampleAt(row, at + std::size_t(c), l)) * k);
            break;
        }
        case PHOTOMETRIC_PALETTE: {
            // Undoes the division in sampleAt. The added half absorbs float error, so 4-bit index
            // 9 comes back as 9.5 and is cut to 9, not to 8.
            const std::size_t index = std::size_t(sampleAt(row, at, l) * float((1 << l.bits) - 1) + 0.5f);
            // Colour map entries are 16-bit; the high byte is the 8-bit level.
            out[0] = static_cast<std::uint8_t>(l.red[index] >> 8);
            out[1] = static_cast<std::uint8_t>(l.green[index] >> 8);
            out[2] = static_cast<std::uint8_t>(l.blue[index] >> 8);
            break;
        }
        }
    }
}

// The largest strip as stored: libtiff reads a whole strip before it decodes
// its rows.
std::uint64_t largestStrip(TIFF* tif, std::uint64_t fileSize) {
    // Byte counts are the file's own claims, so the answer is capped at the file size, and the
    // scan stops once a strip reaches it: a strip claiming 4 GB in a 1 MB file counts as 1 MB.
    std::uint64_t largest = 0;
    const std::uint32_t strips = TIFFNumberOfStrips(tif);
    for (std::uint32_t s = 0; s < strips && largest < fileSize; ++s)
        largest = std::max(largest, TIFFGetStrileByteCount(tif, s));
    return std::min(largest, fileSize);
}

std::optional<cv::Mat> byScanlines(TIFF* tif, const Layout& l, cv::Size size, int maxPixelSize, std::uint64_t fileSize) {
    const cv::Size target = fitWithin(size, maxPixelSize);
    const tmsize_t scanline = TIFFScanlineSize(tif);
    if (scanline <= 0) return std::nullopt;
    // The last term is for the source rows behind one output row, with two to spare: 4000 rows
    // shrunk to 400 give 4000 / 400 + 2 = 12 rows of RGB.
    const std::uint64_t bytes = kDecodeOverheadBytes + std::uint64_t(scanline) * 2 + largestStrip(tif, fileSize) +
                                std::uint64_t(size.width) * 3 * (std::uint64_t(size.height) / std::uint64_t(target.height) + 2);
    // Declared before the buffers, so it is released after they are freed.
    DecodeBudget::Hold hold = decodeBudget().reserve(bytes);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(scanline));
    RowShrinker shrink(size, target, 3);
    for (int y = 0; y < size.height; ++y) {
        // Rows are asked for strictly in order, as compressed strips cannot be entered at any row.
        // One failed row drops the whole thumbnail.
        if (TIFFReadScanline(tif, row.data(), static_cast<std::uint32_t>(y), 0) < 0) return std::nullopt;
        toRgb(row.data(), size.width, l, shrink.nextRow());
        shrink.push();
    }
    return shrink.result();
}

// libtiff's RGBA reader over the whole picture, rows as stored.
std::optional<cv::Mat> byRgba(TIFF* tif, cv::Size size, int maxPixelSize) {
    char message[1024] = {};
    if (!TIFFRGBAImageOK(tif, message)) return std::nullopt;
    // Seven bytes a pixel: four for the RGBA raster and three for the RGB copy, which exist
    // together during the conversion.
    DecodeBudget::Hold hold =
        decodeBudget().reserve(kDecodeOverheadBytes + std::uint64_t(size.width) * std::uint64_t(size.height) * 7);
    TIFFRGBAImage image {};
    if (!TIFFRGBAImageBegin(&image, tif, 0, message)) return std::nullopt;
    // Without this libtiff would deliver the rows bottom first, its default for this reader.
    image.req_orientation = image.orientation;  // the caller turns it upright
    cv::Mat rgba(size, CV_8UC4);
    const int ok = TIFFRGBAImageGet(&image, reinterpret_cast<std::uint32_t*>(rgba.data),
                                    static_cast<std::uint32_t>(size.width), static_cast<std::uint32_t>(size.height));
    // Comes before the check of `ok`, so the reader's own buffers are freed on failure too.
    TIFFRGBAImageEnd(&image);
    if (!ok) return std::nullopt;
    cv::Mat rgb;
    cv::cvtColor(rgba, rgb, cv::COLOR_RGBA2RGB);  // libtiff packs R first in memory
    // Frees the larger buffer before the resample allocates its output.
    rgba.release();
    return resampleTo(rgb, fitWithin(size, maxPixelSize));
}

} // namespace

std::optional<ImageHeader> readTiffFileHeader(const ImageInput& input) {
    Reader reader{&input};
    auto tif = openTiff(reader);
    if (!tif) return std::nullopt;
    std::uint32_t width = 0, height = 0;
    // The upper bound keeps the casts to int below from turning negative.
    if (!TIFFGetField(tif.get(), TIFFTAG_IMAGEWIDTH, &width) || !TIFFGetField(tif.get(), TIFFTAG_IMAGELENGTH, &height) ||
        width == 0 || height == 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF)
        return std::nullopt;
    ImageHeader header;
    header.width = static_cast<int>(width);
    header.height = static_cast<int>(height);
    std::uint16_t orientation = ORIENTATION_TOPLEFT;
    // A value outside 1 to 8 is ignored and the header keeps its default.
    if (TIFFGetField(tif.get(), TIFFTAG_ORIENTATION, &orientation) && orientation >= 1 && orientation <= 8)
        header.orientation = orientation;
    for (ttag_t tag : {TIFFTAG_MAKE, TIFFTAG_MODEL}) {
        const char* text = nullptr;
        // Either tag is enough, but one that is present and empty does not count.
        if (TIFFGetField(tif.get(), tag, &text) && text && *text) header.cameraMetadata = true;
    }
    return header;
}

std::optional<cv::Mat> decodeTiffThumbnail(const ImageInput& input, int maxPixelSize) {
    Reader reader{&input};
    auto tif = openTiff(reader);
    if (!tif) return std::nullopt;
    std::uint32_t width = 0, height = 0;
    if (!TIFFGetField(tif.get(), TIFFTAG_IMAGEWIDTH, &width) || !TIFFGetField(tif.get(), TIFFTAG_IMAGELENGTH, &height))
        return std::nullopt;
    // Checked on the unsigned values, before they are narrowed to int and before anything is sized
    // from them.
    if (!withinPixelLimit(width, height)) return std::nullopt;
    const cv::Size size(static_cast<int>(width), static_cast<int>(height));
    if (auto layout = scanlineLayout(tif.get())) return byScanlines(tif.get(), *layout, size, maxPixelSize, input.size());
    return byRgba(tif.get(), size, maxPixelSize);
}

} // namespace kelvo::platform::image
