#pragma once
// Picture files written the way some cameras and programs write them, where
// OpenCV's encoders cannot: progressive JPEGs with a chosen colour resolution
// and GIFs through giflib. For the image tests and the picture benchmarks.
#include "support/FixtureHome.h"

#include <gif_lib.h>
#include <opencv2/core.hpp>

#include <cstdint>
#include <cstdio>  // jpeglib.h needs FILE
#include <cstdlib>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace kelvo::testing {

// A progressive JPEG of a BGR picture; `fullColour` keeps colour at full
// resolution (4:4:4, for which libjpeg holds 6 bytes of coefficients a
// pixel), else at half (4:2:0, 3 bytes).
inline std::string progressiveJpeg(const cv::Mat& bgr, bool fullColour, int quality = 90) {
    jpeg_compress_struct cinfo {};
    jpeg_error_mgr err {};
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = JDIMENSION(bgr.cols);
    cinfo.image_height = JDIMENSION(bgr.rows);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    if (fullColour)
        for (int c = 0; c < 3; ++c) cinfo.comp_info[c].h_samp_factor = cinfo.comp_info[c].v_samp_factor = 1;
    jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(bgr.ptr<std::uint8_t>(int(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::string bytes(reinterpret_cast<const char*>(out), size);
    std::free(out);
    return bytes;
}

// A GIF of two colours whose top-left quarter is red on blue, written through
// `scratch` (giflib writes to a file); its bytes, or "" when it failed.
inline std::string markedGif(int width, int height, const std::string& scratch) {
    int error = 0;
    GifFileType* gif = EGifOpenFileName(scratch.c_str(), false, &error);
    if (!gif) return {};
    GifColorType colours[2] = {{0, 0, 255}, {255, 0, 0}};  // blue, red
    ColorMapObject* map = GifMakeMapObject(2, colours);
    EGifSetGifVersion(gif, true);
    bool ok = EGifPutScreenDesc(gif, width, height, 1, 0, map) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;
    std::vector<GifPixelType> line(static_cast<std::size_t>(width));
    for (int y = 0; ok && y < height; ++y) {
        for (int x = 0; x < width; ++x) line[std::size_t(x)] = (x < width / 2 && y < height / 2) ? 1 : 0;
        ok = EGifPutLine(gif, line.data(), width) == GIF_OK;
    }
    ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
    GifFreeMapObject(map);
    return ok ? readFile(scratch) : std::string();
}

} // namespace kelvo::testing
