// Writes pictures that are large for their type, as users have them, into a
// folder: progressive JPEGs with full-resolution colour (12 MP) and with
// half-resolution colour (24 MP), 6016 x 3384 PNG screen captures named
// "Screenshot ...", 27 MP HEICs (when libheif has an HEVC encoder), 22 MP
// GIFs and TIFFs of 32-bit floats, `count` of each kind (default 3). For the
// photo step's memory over pictures that each need tens of megabytes.
//
//   gen_photo_large <folder> [count=3]
#include "support/PictureFiles.h"

#include <gif_lib.h>
#include <libheif/heif.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Coarse shapes under grain: no flat field a codec would make small.
cv::Mat scene(int width, int height, int seed) {
    // Scalar values are clamped to 0-255, so from seed 11 on (40 + 220 = 260) the blue of the
    // background stays at 255 and only the random shapes and grain tell pictures apart.
    cv::Mat m(height, width, CV_8UC3, cv::Scalar(40 + 20 * seed, 90, 160));
    cv::RNG rng(static_cast<std::uint64_t>(seed) + 1);
    for (int i = 0; i < 12; ++i)
        cv::circle(m, {rng.uniform(0, width), rng.uniform(0, height)}, rng.uniform(height / 20, height / 4),
                   cv::Scalar(rng.uniform(0, 256), rng.uniform(0, 256), rng.uniform(0, 256)), cv::FILLED);
    cv::Mat grain(height, width, CV_8UC3);
    rng.fill(grain, cv::RNG::UNIFORM, 0, 20);
    // The sum saturates at 255 per channel, so grain (0 to 19) on a bright shape flattens out
    // instead of wrapping to dark.
    return m + grain;
}

bool writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    // Flushing before the test brings out write errors still hidden in the buffer, such as a full
    // disk. A failed open also ends up here as false.
    return bool(out.flush());
}

bool writeGif(const std::string& path, const cv::Mat& bgr) {
    int error = 0;
    // The false lets an existing file be overwritten, so a second run into the same folder works.
    GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
    if (!gif) return false;
    // A 6x6x6 colour cube: each pixel its nearest entry.
    std::vector<GifColorType> colours(256);
    // Entry i stands for 36r + 6g + b with levels 0 to 5, each 51 apart: 157 is (4, 2, 1), colour
    // (204, 102, 51). Entries 216 to 255 stay black; they are there because giflib takes only
    // powers of two as map sizes.
    for (int i = 0; i < 216; ++i)
        colours[std::size_t(i)] = {GifByteType(i / 36 * 51), GifByteType(i / 6 % 6 * 51), GifByteType(i % 6 * 51)};
    ColorMapObject* map = GifMakeMapObject(256, colours.data());
    bool ok = EGifPutScreenDesc(gif, bgr.cols, bgr.rows, 8, 0, map) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, bgr.cols, bgr.rows, false, nullptr) == GIF_OK;
    std::vector<GifPixelType> line(std::size_t(bgr.cols));
    for (int y = 0; ok && y < bgr.rows; ++y) {
        const auto* p = bgr.ptr<cv::Vec3b>(y);
        // Adding 25 before dividing by 51 rounds to the nearest level. Red 200, green 100, blue 30
        // give 4, 2, 1 and so index 157. OpenCV stores blue first, hence red from p[x][2].
        for (int x = 0; x < bgr.cols; ++x)
            line[std::size_t(x)] = GifPixelType((p[x][2] + 25) / 51 * 36 + (p[x][1] + 25) / 51 * 6 + (p[x][0] + 25) / 51);
        ok = EGifPutLine(gif, line.data(), bgr.cols) == GIF_OK;
    }
    // The close stands left of && so that it runs even after a failed line; it also frees gif.
    ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
    // giflib keeps its own copy of the map, so this one is still ours to free.
    GifFreeMapObject(map);
    return ok;
}

bool writeHeic(const std::string& path, const cv::Mat& bgr) {
    heif_context* ctx = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    if (heif_context_get_encoder_for_format(ctx, heif_compression_HEVC, &encoder).code != heif_error_Ok) {
        heif_context_free(ctx);
        return false;
    }
    heif_image* image = nullptr;
    heif_image_create(bgr.cols, bgr.rows, heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image);
    heif_image_add_plane(image, heif_channel_interleaved, bgr.cols, bgr.rows, 8);
    int stride = 0;
    std::uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    for (int y = 0; y < bgr.rows; ++y) {
        // Wraps the plane's memory without copying. Size and type already match what cvtColor
        // needs, so it writes straight into the image. Rows are stepped by stride, which may be
        // larger than 3 * width.
        cv::Mat row(1, bgr.cols, CV_8UC3, plane + std::size_t(y) * std::size_t(stride));
        cv::cvtColor(bgr.row(y), row, cv::COLOR_BGR2RGB);
    }
    heif_encoder_set_lossy_quality(encoder, 80);
    heif_image_handle* handle = nullptr;
    // The file is written only if encoding worked; the releases below run either way.
    bool ok = heif_context_encode_image(ctx, image, encoder, nullptr, &handle).code == heif_error_Ok &&
              heif_context_write_to_file(ctx, path.c_str()).code == heif_error_Ok;
    heif_image_handle_release(handle);
    heif_image_release(image);
    heif_encoder_release(encoder);
    heif_context_free(ctx);
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: gen_photo_large <folder> [count=3]\n");
        return 2;
    }
    const fs::path dir = argv[1];
    const int count = argc > 2 ? std::atoi(argv[2]) : 3;
    fs::create_directories(dir);
    int written = 0;
    auto made = [&](bool ok, const fs::path& p) {
        if (ok) ++written;
        else std::fprintf(stderr, "not written: %s\n", p.c_str());
    };
    // Each kind adds its own multiple of 10 to i, so up to a count of 10 no two pictures share a
    // seed.
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i + 1);
        const fs::path full = dir / ("progressive-444-" + n + ".jpg"), half = dir / ("progressive-420-" + n + ".jpg");
        made(writeBytes(full, kelvo::testing::progressiveJpeg(scene(4000, 3000, i), true)), full);
        made(writeBytes(half, kelvo::testing::progressiveJpeg(scene(6000, 4000, i + 10), false)), half);
        const fs::path png = dir / ("Screenshot 2024-05-0" + n + " at 10.00.00.png");
        cv::Mat screen(3384, 6016, CV_8UC3, cv::Scalar(236, 236, 236));
        // The rectangle must have the scene's exact size and lie inside the screen for the copy to
        // land in it.
        scene(2400, 1600, i + 20).copyTo(screen(cv::Rect(800, 600, 2400, 1600)));
        made(cv::imwrite(png, screen), png);
        const fs::path gif = dir / ("animation-" + n + ".gif");
        made(writeGif(gif, scene(5600, 4000, i + 30)), gif);
        cv::Mat floats;
        // Maps 0-255 to 0-1 and keeps 32-bit floats, 12 bytes a pixel: 72 MB for the 6 million
        // pixels.
        scene(3000, 2000, i + 40).convertTo(floats, CV_32FC3, 1.0 / 255);
        const fs::path tiff = dir / ("float-" + n + ".tiff");
        made(cv::imwrite(tiff, floats), tiff);
        const fs::path heic = dir / ("phone-" + n + ".heic");
        if (writeHeic(heic, scene(6048, 4536, i + 50))) ++written;
        else std::fprintf(stderr, "no HEIC: libheif has no HEVC encoder, or it failed\n");
    }
    std::printf("written=%d\n", written);
    // One written picture is enough for success; single failures show only on stderr and in the
    // count.
    return written > 0 ? 0 : 1;
}
