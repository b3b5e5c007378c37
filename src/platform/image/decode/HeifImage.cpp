/*
 * Reads the size and camera flag of a HEIF's primary image, or decodes that image to a small RGB
 * matrix. Both paths first open the file through the same helper, which gives libheif a set of
 * callbacks over the input and keeps the reader, context and handle together. Decoding then checks
 * the size, reserves memory, obtains the YCbCr planes, shrinks each to one common size and only
 * then mixes them into RGB. The input is borrowed throughout and must stay alive until the call
 * returns.
 */
#include "platform/image/decode/HeifImage.h"

#include "platform/image/decode/DecodeBudget.h"
#include "platform/image/decode/ImageLimits.h"
#include "platform/image/pixels/Resample.h"
#include "platform/image/header/TiffTags.h"

#include <libheif/heif.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace kelvo::platform::image {

namespace {

// The file cursor that libheif's callbacks share; each opened context has its own.
struct Reader {
    const ImageInput* input;
    std::int64_t position = 0;
};

std::int64_t getPosition(void* user) { return static_cast<Reader*>(user)->position; }

// All or nothing: a short read reports failure and leaves the position where it was.
int readBytes(void* data, std::size_t size, void* user) {
    auto* r = static_cast<Reader*>(user);
    if (r->input->readAt(static_cast<std::uint64_t>(r->position), static_cast<std::uint8_t*>(data), size) != size)
        return 1;
    r->position += static_cast<std::int64_t>(size);
    return 0;
}

int seekTo(std::int64_t position, void* user) {
    auto* r = static_cast<Reader*>(user);
    // The end of the file itself is a valid position; one byte further is not.
    if (position < 0 || static_cast<std::uint64_t>(position) > r->input->size()) return 1;
    r->position = position;
    return 0;
}

// The input's size is fixed, so this answers at once: a target is either already there or beyond
// the end.
heif_reader_grow_status waitForSize(std::int64_t target, void* user) {
    auto* r = static_cast<Reader*>(user);
    return target >= 0 && static_cast<std::uint64_t>(target) <= r->input->size() ? heif_reader_grow_status_size_reached
                                                                                 : heif_reader_grow_status_size_beyond_eof;
}

constexpr heif_reader kReader{1, getPosition, readBytes, seekTo, waitForSize};

struct ContextFree { void operator()(heif_context* c) const { heif_context_free(c); } };
struct HandleFree { void operator()(heif_image_handle* h) const { heif_image_handle_release(h); } };
struct ImageFree { void operator()(heif_image* i) const { heif_image_release(i); } };
struct OptionsFree { void operator()(heif_decoding_options* o) const { heif_decoding_options_free(o); } };
struct NclxFree { void operator()(heif_color_profile_nclx* n) const { heif_nclx_color_profile_free(n); } };

// An open file and its primary image handle; the reader must outlive both.
struct Primary {
    // Members are destroyed in reverse order, so the handle goes first, then the context, and the
    // reader they call back into last. Keep this order.
    Reader reader;
    std::unique_ptr<heif_context, ContextFree> context;
    std::unique_ptr<heif_image_handle, HandleFree> handle;
};

std::unique_ptr<Primary> openPrimary(const ImageInput& input) {
    // On the heap, so the reader's address given to libheif stays the same when the pointer is
    // returned.
    auto p = std::make_unique<Primary>();
    p->reader.input = &input;
    p->context.reset(heif_context_alloc());
    if (!p->context) return nullptr;
    // Tiles decode on the calling thread: the analyser already keeps every
    // core busy with one image each, and extra threads would only add memory.
    heif_context_set_max_decoding_threads(p->context.get(), 0);
    if (heif_context_read_from_reader(p->context.get(), &kReader, &p->reader, nullptr).code != heif_error_Ok)
        return nullptr;
    heif_image_handle* handle = nullptr;
    if (heif_context_get_primary_image_handle(p->context.get(), &handle).code != heif_error_Ok) return nullptr;
    p->handle.reset(handle);
    return p;
}

bool exifNamesCamera(const heif_image_handle* handle) {
    heif_item_id id = 0;
    if (heif_image_handle_get_list_of_metadata_block_IDs(handle, "Exif", &id, 1) < 1) return false;
    std::size_t size = heif_image_handle_get_metadata_size(handle, id);
    // At least 4 bytes are needed for the offset field, and the upper bound of 1 MiB limits the
    // allocation below.
    if (size < 4 || size > 1024 * 1024) return false;
    std::vector<std::uint8_t> block(size);
    if (heif_image_handle_get_metadata(handle, id, block.data()).code != heif_error_Ok) return false;
    // The block opens with the offset of the TIFF header past these 4 bytes.
    std::uint32_t skip = *be32(Bytes(block), 0);
    // With a block of 100 bytes, an offset of 6 puts the TIFF header at byte 10, and the largest
    // accepted offset, 96, leaves an empty span. The size check above keeps the subtraction from
    // wrapping.
    if (skip > size - 4) return false;
    auto tags = readTiffTags(Bytes(block).subspan(4 + skip));
    return tags && tags->cameraMetadata;
}

// A plane as an OpenCV matrix (shared, not copied); deeper than 8 bits
// becomes 16-bit samples.
cv::Mat planeOf(const heif_image* image, heif_channel channel) {
    int stride = 0;
    const std::uint8_t* data = heif_image_get_plane_readonly(image, channel, &stride);
    // An absent plane becomes an empty matrix, which the callers test for.
    if (!data) return {};
    int w = heif_image_get_width(image, channel), h = heif_image_get_height(image, channel);
    int bits = heif_image_get_bits_per_pixel_range(image, channel);
    // The cast only satisfies cv::Mat's constructor: the pixels belong to the libheif image, so
    // they must not be written to, nor used after it is released.
    return cv::Mat(h, w, bits > 8 ? CV_16UC1 : CV_8UC1, const_cast<std::uint8_t*>(data), static_cast<std::size_t>(stride));
}

cv::Mat to8Bit(const cv::Mat& plane, int bits) {
    if (plane.depth() == CV_8U) return plane;
    cv::Mat out;
    // Scales by the extra bits: for 10-bit samples the divisor is 4, so 512 becomes 128, and 1023
    // gives 255.75, which saturates to 255.
    plane.convertTo(out, CV_8U, 1.0 / (1 << (bits - 8)));
    return out;
}

struct YCbCrMatrix {
    double kr = 0.299, kb = 0.114;  // BT.601, libheif's default without an nclx profile
    bool fullRange = true;
};

// Without a profile the defaults stand. Other matrix codes keep the BT.601 weights but still take
// the profile's range flag.
YCbCrMatrix matrixOf(const heif_image_handle* handle) {
    YCbCrMatrix m;
    heif_color_profile_nclx* raw = nullptr;
    if (heif_image_handle_get_nclx_color_profile(handle, &raw).code != heif_error_Ok || !raw) return m;
    std::unique_ptr<heif_color_profile_nclx, NclxFree> nclx(raw);
    switch (nclx->matrix_coefficients) {
    case heif_matrix_coefficients_ITU_R_BT_709_5: m.kr = 0.2126; m.kb = 0.0722; break;
    case heif_matrix_coefficients_ITU_R_BT_2020_2_non_constant_luminance: m.kr = 0.2627; m.kb = 0.0593; break;
    default: break;
    }
    m.fullRange = nclx->full_range_flag != 0;
    return m;
}

// The three planes must be 8-bit and of equal size, since one row and column index serves them
// all.
cv::Mat ycbcrToRgb(const cv::Mat& y, const cv::Mat& cb, const cv::Mat& cr, const YCbCrMatrix& m) {
    const double kg = 1.0 - m.kr - m.kb;
    // Limited range stores luma in 16 to 235 and chroma in 224 steps around 128; both are
    // stretched, so luma 235 becomes (235 - 16) * 255 / 219 = 255.
    const double ys = m.fullRange ? 1.0 : 255.0 / 219.0, cs = m.fullRange ? 1.0 : 255.0 / 224.0;
    const double y0 = m.fullRange ? 0.0 : 16.0;
    cv::Mat rgb(y.rows, y.cols, CV_8UC3);
    for (int row = 0; row < y.rows; ++row) {
        const auto* py = y.ptr<std::uint8_t>(row);
        const auto* pb = cb.ptr<std::uint8_t>(row);
        const auto* pr = cr.ptr<std::uint8_t>(row);
        auto* out = rgb.ptr<std::uint8_t>(row);
        for (int x = 0; x < y.cols; ++x, out += 3) {
            double l = (py[x] - y0) * ys, b = (pb[x] - 128.0) * cs, r = (pr[x] - 128.0) * cs;
            double red = l + 2 * (1 - m.kr) * r, blue = l + 2 * (1 - m.kb) * b;
            // Green is what remains of the luma once red and blue have taken their weighted
            // shares. With full-range BT.601, Y 100, Cb 128 and Cr 178 give red 170.1, blue 100
            // and green about 64.3, stored as 170, 64, 100.
            double green = (l - m.kr * red - m.kb * blue) / kg;
            out[0] = cv::saturate_cast<std::uint8_t>(red);
            out[1] = cv::saturate_cast<std::uint8_t>(green);
            out[2] = cv::saturate_cast<std::uint8_t>(blue);
        }
    }
    return rgb;
}

} // namespace

std::optional<ImageHeader> readHeifHeader(const ImageInput& input) {
    auto primary = openPrimary(input);
    if (!primary) return std::nullopt;
    const heif_image_handle* handle = primary->handle.get();
    ImageHeader header;
    header.width = heif_image_handle_get_ispe_width(handle);
    header.height = heif_image_handle_get_ispe_height(handle);
    // The handle's own size stands in when the file states no usable 'ispe' size.
    if (header.width <= 0 || header.height <= 0) {
        header.width = heif_image_handle_get_width(handle);
        header.height = heif_image_handle_get_height(handle);
    }
    if (header.width <= 0 || header.height <= 0) return std::nullopt;
    // Missing or unreadable EXIF only leaves the flag false; the header is still returned.
    header.cameraMetadata = exifNamesCamera(handle);
    return header;
}

std::optional<cv::Mat> decodeHeifThumbnail(const ImageInput& input, int maxPixelSize) {
    auto primary = openPrimary(input);
    if (!primary) return std::nullopt;
    const heif_image_handle* handle = primary->handle.get();
    // The larger of the two stated sizes counts on each axis, so a small one cannot hide a large
    // one from the limit. A negative value turns into a huge unsigned one and is refused.
    std::uint64_t w = static_cast<std::uint64_t>(std::max(heif_image_handle_get_ispe_width(handle), heif_image_handle_get_width(handle)));
    std::uint64_t h = static_cast<std::uint64_t>(std::max(heif_image_handle_get_ispe_height(handle), heif_image_handle_get_height(handle)));
    if (!withinPixelLimit(w, h)) return std::nullopt;
    // The planes (1.5 samples a pixel at 4:2:0) and the HEVC decoder's own
    // frames and tables, about twice as much again (measured: 130 MB for
    // 27 megapixels); deeper samples take two bytes each.
    const int bits = std::max(heif_image_handle_get_luma_bits_per_pixel(handle), 8);
    // An 8-bit image of 12,000,000 pixels reserves 60,000,000 bytes plus the overhead. Declared
    // before the decoded image, the hold is released after that image is freed.
    DecodeBudget::Hold hold = decodeBudget().reserve(w * h * (bits > 8 ? 9 : 5) + kDecodeOverheadBytes);

    // Asked for 4:2:0 YCbCr, libheif hands over the HEVC decoder's own planes
    // (the usual coding of photos) instead of a full-size RGB copy.
    std::unique_ptr<heif_decoding_options, OptionsFree> options(heif_decoding_options_alloc());
    heif_image* raw = nullptr;
    if (heif_decode_image(handle, &raw, heif_colorspace_YCbCr, heif_chroma_420, options.get()).code != heif_error_Ok)
        return std::nullopt;
    std::unique_ptr<heif_image, ImageFree> image(raw);
    cv::Mat luma = planeOf(image.get(), heif_channel_Y);
    if (luma.empty()) return std::nullopt;
    // The luma size sets the target for all three planes. With 4000 x 3000 luma, 2000 x 1500
    // chroma and a 400 x 300 target, luma shrinks by 10 and chroma by 5, so the pixels line up.
    const cv::Size target = fitWithin(luma.size(), maxPixelSize);
    auto shrink = [&](heif_channel channel) -> cv::Mat {
        cv::Mat plane = planeOf(image.get(), channel);
        if (plane.empty()) return {};
        // The clone owns its pixels, so the result does not depend on the libheif image's memory.
        return to8Bit(resampleTo(plane, target), heif_image_get_bits_per_pixel_range(image.get(), channel)).clone();
    };
    cv::Mat y = shrink(heif_channel_Y), cb = shrink(heif_channel_Cb), cr = shrink(heif_channel_Cr);
    if (y.empty() || cb.empty() || cr.empty()) return std::nullopt;
    return ycbcrToRgb(y, cb, cr, matrixOf(handle));
}

} // namespace kelvo::platform::image
