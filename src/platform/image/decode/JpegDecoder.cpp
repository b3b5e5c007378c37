#include "platform/image/decode/JpegDecoder.h"

#include "platform/image/decode/DecodeBudget.h"
#include "platform/image/decode/ImageLimits.h"
#include "platform/image/pixels/Resample.h"
#include "platform/image/header/TiffTags.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <memory>
#include <optional>
#include <cstdio>  // jpeglib.h needs FILE

#include <jpeglib.h>
#include <jerror.h>

namespace kelvo::platform::image {

namespace {

// libjpeg's default error handler exits the process; this one jumps back to
// the decode. Warnings pass silently (stray bytes before a marker), except
// the one that says the picture's data ended early: libjpeg would fill the
// rest with grey, and a half-grey picture sorted like a real one is wrong.
struct ErrorJump {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

[[noreturn]] void jumpOut(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<ErrorJump*>(cinfo->err)->jump, 1); }
void stayQuiet(j_common_ptr) {}
void warningsPass(j_common_ptr cinfo, int level) {
    if (level < 0 && cinfo->err->msg_code == JWRN_HIT_MARKER) jumpOut(cinfo);
}

// A progressive file may hold any number of scans; past this many it is
// hostile rather than an image (each scan pass costs a full sweep).
constexpr int kMaxScans = 500;

void limitScans(j_common_ptr cinfo) {
    auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (d->input_scan_number > kMaxScans) ERREXIT(cinfo, JERR_NOT_COMPILED);
}

// Reads the file by offset in chunks. The end of the file before the end of
// the image is an error: a truncated photo gives no thumbnail rather than a
// grey-filled one.
struct FdSource {
    jpeg_source_mgr pub;
    const ImageInput* input;
    std::uint64_t offset;
    std::uint8_t chunk[64 * 1024];
};

void initSource(j_decompress_ptr) {}
void termSource(j_decompress_ptr) {}

boolean fillInput(j_decompress_ptr cinfo) {
    auto* src = reinterpret_cast<FdSource*>(cinfo->src);
    std::size_t n = src->input->readAt(src->offset, src->chunk, sizeof src->chunk);
    if (n == 0) ERREXIT(cinfo, JERR_INPUT_EOF);
    src->offset += n;
    src->pub.next_input_byte = src->chunk;
    src->pub.bytes_in_buffer = n;
    return TRUE;
}

void skipInput(j_decompress_ptr cinfo, long count) {
    auto* src = reinterpret_cast<FdSource*>(cinfo->src);
    if (count <= 0) return;
    auto n = static_cast<std::size_t>(count);
    if (n <= src->pub.bytes_in_buffer) {
        src->pub.next_input_byte += n;
        src->pub.bytes_in_buffer -= n;
        return;
    }
    src->offset += n - src->pub.bytes_in_buffer;
    src->pub.bytes_in_buffer = 0;
}

int exifOrientation(j_decompress_ptr cinfo) {
    for (jpeg_saved_marker_ptr m = cinfo->marker_list; m; m = m->next) {
        if (m->marker != JPEG_APP0 + 1) continue;
        Bytes data(m->data, m->data_length);
        if (!startsWith(data, 0, "Exif\0\0", 6)) continue;
        auto tags = readExifBlock(data);
        return tags ? tags->orientation : 1;
    }
    return 1;
}

// Adobe's CMYK JPEGs store the inks inverted; multiplying each by K gives RGB.
void cmykToRgb(const cv::Mat& cmyk, cv::Mat& rgb) {
    rgb.create(cmyk.rows, cmyk.cols, CV_8UC3);
    for (int y = 0; y < cmyk.rows; ++y) {
        const std::uint8_t* in = cmyk.ptr<std::uint8_t>(y);
        std::uint8_t* out = rgb.ptr<std::uint8_t>(y);
        for (int x = 0; x < cmyk.cols; ++x, in += 4, out += 3) {
            out[0] = static_cast<std::uint8_t>(in[0] * in[3] / 255);
            out[1] = static_cast<std::uint8_t>(in[1] * in[3] / 255);
            out[2] = static_cast<std::uint8_t>(in[2] * in[3] / 255);
        }
    }
}

// What a decode will hold: the coefficients of every block when the file has
// several scans (a progressive one: libjpeg decodes nothing before it has them
// all), the whole output when it is kept whole, and rows and tables beside them.
std::uint64_t jpegWorkingBytes(const jpeg_decompress_struct& cinfo, bool whole, bool cmyk) {
    std::uint64_t bytes = kDecodeOverheadBytes + std::uint64_t{cinfo.output_width} * 4 * 32;
    if (jpeg_has_multiple_scans(const_cast<j_decompress_ptr>(&cinfo)))
        for (int c = 0; c < cinfo.num_components; ++c) {
            const jpeg_component_info& comp = cinfo.comp_info[c];
            const std::uint64_t rows = (comp.height_in_blocks + comp.v_samp_factor) / comp.v_samp_factor * comp.v_samp_factor;
            bytes += std::uint64_t{comp.width_in_blocks + comp.h_samp_factor} * rows * DCTSIZE2 * sizeof(JCOEF);
        }
    if (whole) bytes += std::uint64_t{cinfo.output_width} * cinfo.output_height * (cmyk ? 4 : 3);
    return bytes;
}

// What the decode leaves: the picture whole (CMYK, or one already within the
// size), or its shrink fed row by row.
struct Decoded {
    cv::Mat pixels;
    std::optional<RowShrinker> shrink;
    int orientation = 1;
};

// The decode proper. Everything with a destructor lives in the caller, so
// the jump out of libjpeg skips no destructor.
bool decode(jpeg_decompress_struct& cinfo, ErrorJump& err, FdSource& source, jpeg_progress_mgr& progress,
            int maxPixelSize, DecodeBudget::Hold& hold, Decoded& out) {
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = jumpOut;
    err.pub.output_message = stayQuiet;
    err.pub.emit_message = warningsPass;
    if (setjmp(err.jump)) return false;
    jpeg_create_decompress(&cinfo);
    progress.progress_monitor = limitScans;
    cinfo.progress = &progress;
    source.pub.init_source = initSource;
    source.pub.fill_input_buffer = fillInput;
    source.pub.skip_input_data = skipInput;
    source.pub.resync_to_restart = jpeg_resync_to_restart;
    source.pub.term_source = termSource;
    source.pub.bytes_in_buffer = 0;
    source.pub.next_input_byte = nullptr;
    cinfo.src = &source.pub;
    jpeg_save_markers(&cinfo, JPEG_APP0 + 1, 0xFFFF);
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) return false;
    if (!withinPixelLimit(cinfo.image_width, cinfo.image_height)) return false;
    out.orientation = exifOrientation(&cinfo);
    bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    int longer = static_cast<int>(std::max(cinfo.image_width, cinfo.image_height));
    cinfo.scale_num = static_cast<unsigned>(jpegScaleNumerator(longer, maxPixelSize));
    cinfo.scale_denom = 8;
    jpeg_calc_output_dimensions(&cinfo);
    const cv::Size size(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height));
    const cv::Size target = fitWithin(size, maxPixelSize);
    const bool whole = cmyk || target == size;
    const std::uint64_t bytes = jpegWorkingBytes(cinfo, whole, cmyk);
    hold = decodeBudget().reserve(bytes);
    // libjpeg may hold what was reserved and no more (it has no backing store:
    // past this it fails rather than swap).
    cinfo.mem->max_memory_to_use = static_cast<long>(std::min<std::uint64_t>(bytes, LONG_MAX));
    jpeg_start_decompress(&cinfo);
    if (!whole) {
        // Each row goes to the shrink as it comes: a camera photo's 2/8 decode
        // (2 MB) is never held whole, and its rows are still in cache when summed.
        out.shrink.emplace(size, target, 3);
        while (cinfo.output_scanline < cinfo.output_height) {
            JSAMPROW row = out.shrink->nextRow();
            jpeg_read_scanlines(&cinfo, &row, 1);
            out.shrink->push();
        }
        return true;
    }
    out.pixels.create(size, cmyk ? CV_8UC4 : CV_8UC3);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = out.pixels.ptr<std::uint8_t>(static_cast<int>(cinfo.output_scanline));
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    // The pixels are all here; the trailer after them is not needed.
    return true;
}

} // namespace

// A reduced decode keeps only the lowest frequencies of each block, so at the
// target size itself it is visibly softer than the picture shrunk by
// averaging; from about twice the size, the area shrink gives the crisp
// thumbnail the sharpness score and the labels are calibrated on ("about":
// 15/16 of it, so that a 4000-pixel picture needs no more than 2/8).
// Only the 1/8, 2/8, 4/8 and 8/8 scales have libjpeg's vector transforms; the
// others cost more than the full decode (on a camera photo 3/8 takes 60 ms,
// 4/8 42 and 8/8 51), and the rows go to the shrink as they come, so a larger
// scale costs no memory.
// 1/8 is the exception to "twice": each pixel is then its block's mean, just
// what the shrink by eight would make, so a picture whose 1/8 scale already
// comes near the target (a camera photo) decodes straight to it, with no
// inverse transform at all: on camera photos 1.15x the pictures per second of
// 2/8, with the same labels on the calibration set.
int jpegScaleNumerator(int longer, int target) {
    const long long enough = static_cast<long long>(target) * 2 * 15 / 16;
    if ((static_cast<long long>(longer) + 7) / 8 >= enough / 2) return 1;
    for (int m : {2, 4})
        if ((static_cast<long long>(longer) * m + 7) / 8 >= enough) return m;
    return 8;
}

std::optional<JpegThumbnail> decodeJpegThumbnail(const ImageInput& input, int maxPixelSize) {
    jpeg_decompress_struct cinfo {};
    ErrorJump err {};
    jpeg_progress_mgr progress {};
    auto source = std::make_unique<FdSource>();  // 64 KB: kept off the worker thread's stack
    source->input = &input;
    Decoded decoded;
    DecodeBudget::Hold hold;
    bool ok = decode(cinfo, err, *source, progress, maxPixelSize, hold, decoded);
    jpeg_destroy_decompress(&cinfo);
    if (!ok) return std::nullopt;
    if (decoded.shrink) return JpegThumbnail{decoded.shrink->result(), decoded.orientation};
    cv::Mat pixels = decoded.pixels;
    if (pixels.empty()) return std::nullopt;
    if (pixels.channels() == 4) {
        cv::Mat rgb;
        cmykToRgb(pixels, rgb);
        pixels = rgb;
    }
    return JpegThumbnail{resampleTo(pixels, fitWithin(pixels.size(), maxPixelSize)), decoded.orientation};
}

} // namespace kelvo::platform::image
