// Reading image files: header sizes and camera metadata, upright thumbnails
// of every picture type, refusal of bad input, and the grey resampler.
#include "platform/image/ImageFile.h"
#include "platform/image/decode/JpegDecoder.h"
#include "support/FixtureHome.h"
#include "support/PictureFiles.h"

#include <gtest/gtest.h>

#include <libheif/heif.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

using namespace kelvo::platform;
using kelvo::testing::FixtureHome;
using kelvo::testing::readFile;
using kelvo::testing::writeFile;

// x265, the HEVC encoder behind libheif that writes the HEIC fixtures, keeps a
// few blocks for the life of the process; the sanitizer run must not count them.
extern "C" const char* __lsan_default_suppressions() { return "leak:libx265\n"; }

namespace {

// A picture whose top-left quarter is red on blue, so that a turn or a mirror
// shows where that corner went. OpenCV's matrices are BGR.
cv::Mat marked(int width, int height) {
    cv::Mat m(height, width, CV_8UC3, cv::Scalar(255, 0, 0));
    m(cv::Rect(0, 0, width / 2, height / 2)).setTo(cv::Scalar(0, 0, 255));
    return m;
}

std::string encode(const cv::Mat& m, const std::string& ext, const std::vector<int>& params = {}) {
    std::vector<std::uint8_t> out;
    EXPECT_TRUE(cv::imencode(ext, m, out, params));
    return {out.begin(), out.end()};
}

// An EXIF block (TIFF little-endian, IFD0 only) with an orientation and, when
// given, a camera maker (longer than 3 characters, so stored past the entry).
std::string exifTiff(int orientation, const std::string& make) {
    std::string t("II*\0\x08\0\0\0", 8);
    auto u16 = [&](unsigned v) { t += char(v & 0xFF); t += char(v >> 8); };
    auto u32 = [&](unsigned v) { for (int i = 0; i < 4; ++i) t += char((v >> (8 * i)) & 0xFF); };
    unsigned entries = make.empty() ? 1 : 2;
    u16(entries);
    unsigned dataAt = 8 + 2 + 12 * entries + 4;
    if (!make.empty()) {
        u16(271); u16(2); u32(unsigned(make.size() + 1)); u32(dataAt);
    }
    u16(274); u16(3); u32(1); u16(unsigned(orientation)); u16(0);
    u32(0);  // no next IFD
    if (!make.empty()) t += make + '\0';
    return t;
}

// `jpeg` with an APP1 EXIF segment right after SOI.
std::string withExif(const std::string& jpeg, int orientation, const std::string& make = {}) {
    std::string body = std::string("Exif\0\0", 6) + exifTiff(orientation, make);
    std::size_t length = body.size() + 2;
    std::string app1 = std::string("\xFF\xE1", 2) + char(length >> 8) + char(length & 0xFF) + body;
    return jpeg.substr(0, 2) + app1 + jpeg.substr(2);
}

std::string gifBytes(int width, int height, const std::string& path) {
    std::string bytes = kelvo::testing::markedGif(width, height, path);
    EXPECT_FALSE(bytes.empty());
    return bytes;
}

// A HEIC through libheif's HEVC encoder; "" when this libheif has none.
std::string heicBytes(int width, int height, const std::string& path, const std::string& make = {}) {
    heif_context* ctx = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    if (heif_context_get_encoder_for_format(ctx, heif_compression_HEVC, &encoder).code != heif_error_Ok) {
        heif_context_free(ctx);
        return {};
    }
    heif_image* image = nullptr;
    heif_image_create(width, height, heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image);
    heif_image_add_plane(image, heif_channel_interleaved, width, height, 8);
    int stride = 0;
    std::uint8_t* p = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            bool red = x < width / 2 && y < height / 2;
            std::uint8_t* px = p + y * stride + 3 * x;
            px[0] = red ? 255 : 0; px[1] = 0; px[2] = red ? 0 : 255;
        }
    heif_encoder_set_lossy_quality(encoder, 90);
    heif_image_handle* handle = nullptr;
    heif_context_encode_image(ctx, image, encoder, nullptr, &handle);
    if (!make.empty()) {
        std::string tiff = exifTiff(1, make);
        heif_context_add_exif_metadata(ctx, handle, tiff.data(), int(tiff.size()));
    }
    heif_context_write_to_file(ctx, path.c_str());
    heif_image_handle_release(handle);
    heif_image_release(image);
    heif_encoder_release(encoder);
    heif_context_free(ctx);
    return readFile(path);
}

// The marked picture as an 8-bit run-length coded BMP (which OpenCV cannot
// write): two palette entries, rows bottom up, each two runs and an end mark.
std::string rle8Bmp(int width, int height) {
    std::string data;
    for (int stored = 0; stored < height; ++stored) {
        const bool top = height - 1 - stored < height / 2;
        for (int x = 0; x < width;) {
            const int run = std::min(top && x < width / 2 ? width / 2 - x : width - x, 255);
            data += char(run);
            data += char(top && x < width / 2 ? 1 : 0);
            x += run;
        }
        data += std::string("\0\0", 2);
    }
    data += std::string("\0\1", 2);
    std::string b;
    auto u16 = [&](unsigned v) { b += char(v & 0xFF); b += char(v >> 8); };
    auto u32 = [&](unsigned v) { for (int i = 0; i < 4; ++i) b += char((v >> (8 * i)) & 0xFF); };
    const unsigned offset = 14 + 40 + 8;
    b += "BM"; u32(offset + unsigned(data.size())); u32(0); u32(offset);
    u32(40); u32(unsigned(width)); u32(unsigned(height)); u16(1); u16(8); u32(1); u32(unsigned(data.size()));
    u32(2835); u32(2835); u32(2); u32(0);
    b += std::string("\xFF\0\0\0\0\0\xFF\0", 8);  // blue, red (as B, G, R, 0)
    return b + data;
}

std::uint32_t crc32(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : bytes) {
        crc ^= c;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::string be32(std::uint32_t v) { return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }

// The RGB pixel of a thumbnail.
cv::Vec3b at(const Bitmap& b, int x, int y) {
    const std::uint8_t* p = b.row(y) + 3 * x;
    return {p[0], p[1], p[2]};
}

bool isRed(cv::Vec3b c) { return c[0] > 180 && c[1] < 80 && c[2] < 80; }
bool isBlue(cv::Vec3b c) { return c[0] < 80 && c[1] < 80 && c[2] > 180; }

class ImageFileTest : public ::testing::Test {
protected:
    FixtureHome fx;
    std::string put(const std::string& name, const std::string& bytes) { return fx.write("Pictures/" + name, bytes); }
};

} // namespace

// --- every type: size from the header, thumbnail from the pixels --------------

TEST_F(ImageFileTest, EveryTypeOpensWithItsSizeAndAThumbnail) {
    const cv::Mat img = marked(300, 200);
    cv::Mat grey;
    cv::cvtColor(img, grey, cv::COLOR_BGR2GRAY);
    struct Case { std::string name, bytes; bool colour = true; };
    std::vector<Case> cases = {
        {"a.jpg", encode(img, ".jpg", {cv::IMWRITE_JPEG_QUALITY, 95})},
        {"progressive.jpeg", encode(img, ".jpg", {cv::IMWRITE_JPEG_PROGRESSIVE, 1})},
        {"grey.jpg", encode(grey, ".jpg"), false},
        {"a.png", encode(img, ".png")},
        {"a.tiff", encode(img, ".tiff")},
        {"a.webp", encode(img, ".webp", {cv::IMWRITE_WEBP_QUALITY, 100})},
        {"lossy.webp", encode(img, ".webp", {cv::IMWRITE_WEBP_QUALITY, 90})},
        {"a.bmp", encode(img, ".bmp")},
        {"rle.bmp", rle8Bmp(300, 200)},
        {"a.gif", gifBytes(300, 200, fx.path("scratch.gif"))},
    };
    std::string heic = heicBytes(300, 200, fx.path("scratch.heic"));
    if (!heic.empty()) cases.push_back({"a.heic", heic});
    else ADD_FAILURE() << "libheif has no HEVC encoder here; HEIC is untested";

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = put(c.name, c.bytes);
        auto props = readImageProperties(path);
        ASSERT_TRUE(props);
        EXPECT_EQ(props->width, 300);
        EXPECT_EQ(props->height, 200);
        EXPECT_FALSE(props->cameraMetadata);
        auto thumb = readThumbnail(path, 128);
        ASSERT_TRUE(thumb);
        EXPECT_EQ(thumb->channels, 3);
        EXPECT_EQ(thumb->width, 128);
        EXPECT_EQ(thumb->height, 85);
        EXPECT_EQ(thumb->pixels.size(), std::size_t(128 * 85 * 3));
        if (c.colour) {
            EXPECT_TRUE(isRed(at(*thumb, 10, 10)));
            EXPECT_TRUE(isBlue(at(*thumb, 120, 80)));
        }
        // Read in one go, the same properties and the same pixels.
        auto picture = readPicture(path, 128);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->properties.width, 300);
        EXPECT_EQ(picture->properties.height, 200);
        EXPECT_EQ(picture->thumbnail.pixels, thumb->pixels);
    }
}

TEST_F(ImageFileTest, ThumbnailsKeepSmallImagesAndShrinkLargeJpegsToTheLimit) {
    auto small = readThumbnail(put("small.png", encode(marked(40, 30), ".png")), 512);
    ASSERT_TRUE(small);
    EXPECT_EQ(small->width, 40);
    EXPECT_EQ(small->height, 30);
    // The decoder's smallest scale that reaches about twice 512, then a
    // shrink to the limit: 2000 decodes at 4/8 (1000), 3000 at 3/8 (1125), 513 whole.
    for (auto [w, h, ew, eh] : {std::tuple{2000, 1500, 512, 384}, std::tuple{1500, 2000, 384, 512},
                                std::tuple{3000, 2250, 512, 384}, std::tuple{513, 100, 512, 100}}) {
        auto t = readThumbnail(put("big" + std::to_string(w) + ".jpg", encode(marked(w, h), ".jpg")), 512);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->width, ew);
        EXPECT_EQ(t->height, eh);
    }
}

TEST_F(ImageFileTest, JpegsDecodeAtTheSmallestFastScaleOfAboutTwiceTheThumbnail) {
    // Twice 512 less a sixteenth is 960, from 1/8, 2/8, 4/8 or 8/8: a
    // 3000-pixel picture decodes at 4/8 (1500). From 3833 pixels on, 1/8
    // already gives 480, and a block's mean is what the shrink would make: a
    // camera photo decodes at 1/8 (500 or 504). The scaled side is rounded up,
    // as libjpeg does.
    struct Case { int longer, target, numerator; };
    const Case cases[] = {
        {4000, 512, 1}, {4032, 512, 1}, {3833, 512, 1}, {3832, 512, 4}, {1919, 512, 4},
        {3000, 512, 4}, {1918, 512, 8}, {1100, 512, 8}, {1024, 512, 8}, {513, 512, 8},
        {8000, 512, 1}, {4000, 1280, 8}, {4032, 768, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.longer) + " for " + std::to_string(c.target));
        EXPECT_EQ(image::jpegScaleNumerator(c.longer, c.target), c.numerator);
    }
}

// --- orientation and camera metadata ----------------------------------------

TEST_F(ImageFileTest, JpegThumbnailsComeOutUprightByTheirExifOrientation) {
    const std::string jpeg = encode(marked(120, 60), ".jpg", {cv::IMWRITE_JPEG_QUALITY, 95});
    struct Case { int orientation; int width, height; int redX, redY; };
    // The stored red corner is top-left; where it lands once upright.
    const Case cases[] = {
        {1, 120, 60, 5, 5},   {2, 120, 60, 114, 5}, {3, 120, 60, 114, 54}, {4, 120, 60, 5, 54},
        {5, 60, 120, 5, 5},   {6, 60, 120, 54, 5},  {7, 60, 120, 54, 114}, {8, 60, 120, 5, 114},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        std::string path = put("o" + std::to_string(c.orientation) + ".jpg", withExif(jpeg, c.orientation));
        auto props = readImageProperties(path);
        ASSERT_TRUE(props);
        EXPECT_EQ(props->width, 120);  // as stored, never swapped
        EXPECT_EQ(props->height, 60);
        auto t = readThumbnail(path, 512);
        ASSERT_TRUE(t);
        ASSERT_EQ(t->width, c.width);
        ASSERT_EQ(t->height, c.height);
        EXPECT_TRUE(isRed(at(*t, c.redX, c.redY)));
        EXPECT_TRUE(isBlue(at(*t, c.width - 1 - c.redX, c.height - 1 - c.redY)));
    }
}

TEST_F(ImageFileTest, OrientationOfPngExifIsAppliedToo) {
    // An eXIf chunk right after IHDR (8 + 25 bytes).
    std::string png = encode(marked(120, 60), ".png");
    std::string body = "eXIf" + exifTiff(6, {});
    std::string chunk = be32(std::uint32_t(body.size() - 4)) + body + be32(crc32(body));
    std::string path = put("turned.png", png.substr(0, 33) + chunk + png.substr(33));
    auto t = readThumbnail(path, 512);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width, 60);
    EXPECT_EQ(t->height, 120);
    EXPECT_TRUE(isRed(at(*t, 54, 5)));
}

// A lossy WebP rewritten in the extended layout: VP8X (with the EXIF flag and
// the canvas size), the image's own VP8 chunk, then an EXIF chunk.
std::string extendedWebP(const std::string& simple, int width, int height, const std::string& tiff) {
    auto le = [](std::uint32_t v, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += char((v >> (8 * i)) & 0xFF);
        return out;
    };
    std::string vp8x = "VP8X" + le(10, 4) + char(0x08) + std::string(3, '\0') + le(unsigned(width - 1), 3) +
                       le(unsigned(height - 1), 3);
    std::string exif = "EXIF" + le(unsigned(tiff.size()), 4) + tiff + (tiff.size() % 2 ? std::string(1, '\0') : "");
    std::string body = "WEBP" + vp8x + simple.substr(12) + exif;
    return "RIFF" + le(unsigned(body.size()), 4) + body;
}

TEST_F(ImageFileTest, WebPExifTurnsItUprightAndNamesTheCamera) {
    std::string simple = encode(marked(120, 60), ".webp", {cv::IMWRITE_WEBP_QUALITY, 90});
    ASSERT_EQ(simple.substr(12, 4), "VP8 ");
    std::string path = put("phone.webp", extendedWebP(simple, 120, 60, exifTiff(6, "Pixel maker")));
    auto props = readImageProperties(path);
    ASSERT_TRUE(props);
    EXPECT_EQ(props->width, 120);
    EXPECT_EQ(props->height, 60);
    EXPECT_TRUE(props->cameraMetadata);
    auto t = readThumbnail(path, 512);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width, 60);
    EXPECT_EQ(t->height, 120);
    EXPECT_TRUE(isRed(at(*t, 54, 5)));
}

TEST_F(ImageFileTest, CameraMakerOrModelSetsCameraMetadata) {
    const std::string jpeg = encode(marked(64, 48), ".jpg");
    auto camera = readImageProperties(put("camera.jpg", withExif(jpeg, 1, "Camera maker")));
    ASSERT_TRUE(camera);
    EXPECT_TRUE(camera->cameraMetadata);
    auto blankMaker = readImageProperties(put("blank.jpg", withExif(jpeg, 1, "        ")));
    ASSERT_TRUE(blankMaker);
    EXPECT_FALSE(blankMaker->cameraMetadata);
    auto noMaker = readImageProperties(put("plain.jpg", withExif(jpeg, 6)));
    ASSERT_TRUE(noMaker);
    EXPECT_FALSE(noMaker->cameraMetadata);

    std::string heic = heicBytes(64, 48, fx.path("scratch.heic"), "Phone maker");
    if (heic.empty()) GTEST_SKIP() << "no HEVC encoder";
    auto phone = readImageProperties(put("phone.heic", heic));
    ASSERT_TRUE(phone);
    EXPECT_TRUE(phone->cameraMetadata);
    EXPECT_EQ(phone->width, 64);
}

// The header is read from the first 64 KB, then from a wider prefix, then
// from the whole file: wherever the frame header lies, the same properties.
TEST_F(ImageFileTest, JpegHeaderIsFoundPastLargeSegments) {
    const std::string jpeg = withExif(encode(marked(64, 48), ".jpg"), 1, "Camera maker");
    // An APP2 segment of the largest size, as an ICC profile may fill, after the EXIF block.
    const std::string app2 = std::string("\xFF\xE2\xFF\xFF", 4) + std::string(0xFFFF - 2, '\x11');
    for (int segments : {0, 1, 3, 5}) {
        std::string padded = jpeg;
        const std::size_t afterExif = 2 + 4 + std::size_t(std::uint8_t(jpeg[4])) * 256 + std::uint8_t(jpeg[5]) - 2;
        for (int i = 0; i < segments; ++i) padded.insert(afterExif, app2);
        const std::string path = put("padded" + std::to_string(segments) + ".jpg", padded);
        auto props = readImageProperties(path);
        ASSERT_TRUE(props) << segments;
        EXPECT_EQ(props->width, 64) << segments;
        EXPECT_EQ(props->height, 48) << segments;
        EXPECT_TRUE(props->cameraMetadata) << segments;
        auto picture = readPicture(path, 512);
        ASSERT_TRUE(picture) << segments;
        EXPECT_EQ(picture->properties.width, 64) << segments;
        EXPECT_EQ(picture->thumbnail.width, 64) << segments;
    }
}

// --- bad input: nothing, never a crash or a wait ------------------------------

TEST_F(ImageFileTest, BadInputGivesNothing) {
    const std::string jpeg = encode(marked(300, 200), ".jpg");
    const std::string progressive = encode(marked(300, 200), ".jpg", {cv::IMWRITE_JPEG_PROGRESSIVE, 1});
    const std::string png = encode(marked(300, 200), ".png");
    std::string corruptPng = png;
    for (std::size_t i = 60; i < corruptPng.size() - 12; ++i) corruptPng[i] = char(i * 7);

    // PNG signature and IHDR of 30,000 x 30,000 (an 8-bit RGB canvas of 2.7 GB) and no pixels.
    std::string bombPng = png.substr(0, 16) + std::string("\0\0\x75\x30\0\0\x75\x30", 8) + png.substr(24);
    std::string bombJpeg = jpeg;
    std::size_t sof = bombJpeg.find("\xFF\xC0");
    ASSERT_NE(sof, std::string::npos);
    bombJpeg.replace(sof + 5, 4, "\xFD\xE8\xFD\xE8");  // 65000 x 65000
    std::string bombGif = gifBytes(20, 20, fx.path("scratch.gif"));
    bombGif.replace(6, 4, "\xFF\xFF\xFF\xFF");

    struct Case { std::string name, bytes; bool headerReadable; };
    const Case cases[] = {
        {"empty.jpg", "", false},
        {"cut-in-header.jpg", jpeg.substr(0, 100), false},
        {"truncated.jpg", jpeg.substr(0, jpeg.size() / 2), true},
        // Cut, then an end marker: libjpeg would fill the rest with grey.
        {"cut-then-ended.jpg", jpeg.substr(0, jpeg.size() / 2) + "\xFF\xD9", true},
        {"cut-then-ended-progressive.jpg", progressive.substr(0, progressive.size() * 3 / 4) + "\xFF\xD9", true},
        {"truncated.png", png.substr(0, png.size() / 2), true},
        {"corrupt.png", corruptPng, true},
        {"bomb.png", bombPng, true},
        {"bomb.jpg", bombJpeg, true},
        {"bomb.gif", bombGif, true},
        {"text.jpg", "just some words, no picture\n", false},
        {"archive.jpg", std::string("PK\x03\x04\x14\0\0\0\0\0", 10) + std::string(200, 'x'), false},
        {"bm-text.bmp", "BM is how this note begins", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = put(c.name, c.bytes);
        EXPECT_EQ(readImageProperties(path).has_value(), c.headerReadable);
        EXPECT_FALSE(readThumbnail(path, 512));
        EXPECT_FALSE(readPicture(path, 512));
    }
}

TEST_F(ImageFileTest, HeifDeclaringAHugeImageIsRefusedBeforeDecoding) {
    std::string heic = heicBytes(64, 48, fx.path("scratch.heic"));
    if (heic.empty()) GTEST_SKIP() << "no HEVC encoder";
    // Every 'ispe' (the encoder may write more than one): box header, version
    // and flags, then width and height.
    std::size_t boxes = 0;
    for (std::size_t at = heic.find("ispe"); at != std::string::npos; at = heic.find("ispe", at + 4), ++boxes)
        heic.replace(at + 8, 8, std::string("\0\0\x75\x30\0\0\x75\x30", 8));  // 30,000 x 30,000
    ASSERT_GT(boxes, 0u);
    std::string path = put("bomb.heic", heic);
    auto props = readImageProperties(path);
    ASSERT_TRUE(props);
    EXPECT_EQ(props->width, 30000);
    EXPECT_FALSE(readThumbnail(path, 512));
}

TEST_F(ImageFileTest, CutOrScrambledPixelsGiveNoThumbnailInAnyType) {
    const cv::Mat img = marked(300, 200);
    std::vector<std::pair<std::string, std::string>> files = {
        {"a.jpg", encode(img, ".jpg")},           {"p.jpg", encode(img, ".jpg", {cv::IMWRITE_JPEG_PROGRESSIVE, 1})},
        {"a.png", encode(img, ".png")},           {"a.tiff", encode(img, ".tiff")},
        {"a.webp", encode(img, ".webp")},         {"a.bmp", encode(img, ".bmp")},
        {"rle.bmp", rle8Bmp(300, 200)},           {"a.gif", gifBytes(300, 200, fx.path("scratch.gif"))},
    };
    std::string heic = heicBytes(300, 200, fx.path("scratch.heic"));
    if (!heic.empty()) files.emplace_back("a.heic", heic);
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(readThumbnail(put("cut-" + name, bytes.substr(0, bytes.size() * 2 / 3)), 512));
        // The signature and header stay; what follows is noise (which a BMP's
        // raw rows would take for pixels, and its runs may too).
        if (name.ends_with(".bmp")) continue;
        std::string scrambled = bytes.substr(0, 40) + kelvo::testing::pseudoRandomBytes(bytes.size() - 40, 7);
        EXPECT_FALSE(readThumbnail(put("noise-" + name, scrambled), 512));
    }
}

// Kelvo reports nothing for a picture it cannot read: no codec may print to
// stderr either (libpng, libtiff and OpenCV print by default).
TEST_F(ImageFileTest, NothingIsPrintedForAPictureThatCannotBeRead) {
    const cv::Mat img = marked(300, 200);
    std::vector<std::pair<std::string, std::string>> files = {
        {"a.jpg", encode(img, ".jpg")}, {"a.png", encode(img, ".png")},   {"a.tiff", encode(img, ".tiff")},
        {"a.webp", encode(img, ".webp")}, {"a.bmp", encode(img, ".bmp")}, {"a.gif", gifBytes(300, 200, fx.path("scratch.gif"))},
    };
    std::vector<std::string> paths;
    for (const auto& [name, bytes] : files) {
        paths.push_back(put("cut-" + name, bytes.substr(0, bytes.size() / 2)));
        paths.push_back(put("noise-" + name, bytes.substr(0, 40) + kelvo::testing::pseudoRandomBytes(bytes.size(), 3)));
    }
    const std::string log = fx.path("stderr.txt");
    std::fflush(stderr);
    const int saved = ::dup(2);
    const int file = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(file, 0);
    ::dup2(file, 2);
    for (const std::string& p : paths) (void)readPicture(p, 512);
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    ::close(file);
    EXPECT_EQ(readFile(log), "");
}

TEST_F(ImageFileTest, ContentDecidesTheTypeNotTheName) {
    auto t = readThumbnail(put("really-a-png.jpg", encode(marked(30, 20), ".png")), 512);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width, 30);
}

TEST_F(ImageFileTest, OnlyRegularFilesAreRead) {
    const std::string jpeg = encode(marked(30, 20), ".jpg");
    std::string real = put("real.jpg", jpeg);
    std::string fifo = fx.path("Pictures/pipe.jpg");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    std::string dir = fx.mkdir("Pictures/folder.jpg");
    std::string link = fx.path("Pictures/link.jpg");
    ASSERT_EQ(::symlink(real.c_str(), link.c_str()), 0);
    for (const std::string& path : {fifo, dir, link, fx.path("Pictures/missing.jpg")}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(readImageProperties(path));  // a FIFO without a writer must not block
        EXPECT_FALSE(readThumbnail(path, 512));
        EXPECT_FALSE(readPicture(path, 512));
    }
    EXPECT_TRUE(readThumbnail(real, 512));
}

// The old-file and old-download steps go by access times: looking at a
// picture must not make it look opened today.
TEST_F(ImageFileTest, ReadingAPictureLeavesItsAccessTime) {
    std::string path = put("old.png", encode(marked(60, 40), ".png"));
    const struct timespec times[2] = {{1'600'000'000, 0}, {1'600'000'000, 0}};  // accessed and modified in 2020
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    ASSERT_TRUE(readPicture(path, 512));
    ASSERT_TRUE(readImageProperties(path));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_atim.tv_sec, 1'600'000'000);
}

TEST_F(ImageFileTest, UnreadableFileGivesNothing) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads any file";
    std::string path = put("locked.jpg", encode(marked(30, 20), ".jpg"));
    ::chmod(path.c_str(), 0);
    EXPECT_FALSE(readImageProperties(path));
    EXPECT_FALSE(readThumbnail(path, 512));
}

TEST_F(ImageFileTest, ManyThreadsReadAtOnceWithTheSameResults) {
    std::vector<std::string> paths = {put("t.jpg", withExif(encode(marked(400, 300), ".jpg"), 6)),
                                      put("t.png", encode(marked(400, 300), ".png")),
                                      put("t.gif", gifBytes(400, 300, fx.path("scratch.gif")))};
    std::string heic = heicBytes(400, 300, fx.path("scratch.heic"));
    if (!heic.empty()) paths.push_back(put("t.heic", heic));
    std::vector<Bitmap> expected;
    for (const auto& p : paths) expected.push_back(*readThumbnail(p, 128));
    std::vector<std::thread> threads;
    std::vector<int> mismatches(8, 0);
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 10; ++round)
                for (std::size_t i = 0; i < paths.size(); ++i) {
                    auto got = readThumbnail(paths[i], 128);
                    if (!got || got->pixels != expected[i].pixels) ++mismatches[std::size_t(t)];
                }
        });
    for (auto& th : threads) th.join();
    for (int m : mismatches) EXPECT_EQ(m, 0);
}

// --- the grey resampler --------------------------------------------------------

TEST(DrawGreyTest, StretchesToTheAskedSizeAndKeepsAFlatColourFlat) {
    Bitmap flat{100, 50, 3, {}};
    for (int i = 0; i < 100 * 50; ++i) flat.pixels.insert(flat.pixels.end(), {200, 100, 50});
    for (auto [w, h] : {std::pair{10, 5}, std::pair{40, 30}, std::pair{300, 200}, std::pair{1, 1}}) {
        Bitmap g = drawGrey(flat, w, h);
        EXPECT_EQ(g.width, w);
        EXPECT_EQ(g.height, h);
        EXPECT_EQ(g.channels, 1);
        ASSERT_EQ(g.pixels.size(), std::size_t(w * h));
        // Luma 0.299 R + 0.587 G + 0.114 B.
        for (std::uint8_t v : g.pixels) EXPECT_NEAR(v, 124, 1);
    }
}

TEST(DrawGreyTest, AveragesWhenShrinking) {
    // Alternate black and white columns average to mid-grey, not to one of them.
    Bitmap stripes{64, 8, 1, {}};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 64; ++x) stripes.pixels.push_back(x % 2 ? 255 : 0);
    Bitmap g = drawGrey(stripes, 8, 1);
    for (std::uint8_t v : g.pixels) EXPECT_NEAR(v, 128, 1);
}

TEST(DrawGreyTest, EmptyInputOrSizeUnderOne) {
    Bitmap zero = drawGrey(Bitmap{}, 4, 3);
    EXPECT_EQ(zero.width, 4);
    EXPECT_EQ(zero.height, 3);
    EXPECT_EQ(zero.pixels, std::vector<std::uint8_t>(12, 0));
    Bitmap one{1, 1, 1, {7}};
    EXPECT_TRUE(drawGrey(one, 0, 5).empty());
    EXPECT_TRUE(drawGrey(one, 5, -1).empty());
}
