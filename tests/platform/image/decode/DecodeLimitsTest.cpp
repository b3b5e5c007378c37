// How large a picture may be and what its decodes may hold: a picture above
// 200 megapixels is refused by its own codec before anything is allocated,
// whatever the header reader made of it; every picture below is decoded,
// large ones waiting for room in the shared decode budget.
#include "platform/image/decode/DecodeBudget.h"
#include "platform/image/ImageFile.h"
#include "platform/image/decode/ImageLimits.h"
#include "support/FixtureHome.h"
#include "support/PictureFiles.h"

#include <gtest/gtest.h>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <chrono>
#include <cstdint>
#include <atomic>
#include <future>
#include <thread>
#include <string>
#include <vector>

using namespace kelvo::platform;
using image::decodeBudget;
using kelvo::testing::FixtureHome;
using kelvo::testing::markedGif;
using kelvo::testing::progressiveJpeg;

namespace {

// The process's budget at a capacity of the test's, and back afterwards.
class BudgetOf {
public:
    explicit BudgetOf(std::uint64_t bytes) : saved_(decodeBudget().stats().capacity) { decodeBudget().setCapacity(bytes); }
    ~BudgetOf() { decodeBudget().setCapacity(saved_); }

private:
    std::uint64_t saved_;
};

// A little-endian TIFF of `width` by `height` 8-bit grey pixels in one strip,
// with the tags given as (tag, value) in this order ahead of the usual ones.
std::string greyTiff(int width, int height, const std::vector<std::pair<int, std::uint32_t>>& sizeTags) {
    struct Entry { std::uint16_t tag, type; std::uint32_t count, value; };
    constexpr std::uint16_t kShort = 3, kLong = 4;
    std::vector<Entry> entries;
    for (auto [tag, value] : sizeTags) entries.push_back({std::uint16_t(tag), kLong, 1, value});
    const std::uint32_t pixels = std::uint32_t(width) * std::uint32_t(height);
    const std::uint32_t stripAt = 8 + 2 + 12 * std::uint32_t(sizeTags.size() + 7) + 4;
    entries.push_back({258, kShort, 1, 8});                       // BitsPerSample
    entries.push_back({259, kShort, 1, 1});                       // no compression
    entries.push_back({262, kShort, 1, 1});                       // black is zero
    entries.push_back({273, kLong, 1, stripAt});                  // StripOffsets
    entries.push_back({277, kShort, 1, 1});                       // SamplesPerPixel
    entries.push_back({278, kLong, 1, std::uint32_t(height)});    // RowsPerStrip
    entries.push_back({279, kLong, 1, pixels});                   // StripByteCounts
    std::string t("II*\0\x08\0\0\0", 8);
    auto u16 = [&](unsigned v) { t += char(v & 0xFF); t += char(v >> 8); };
    auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) t += char((v >> (8 * i)) & 0xFF); };
    u16(unsigned(entries.size()));
    for (const Entry& e : entries) {
        u16(e.tag); u16(e.type); u32(e.count);
        if (e.type == kShort) { u16(e.value); u16(0); } else u32(e.value);
    }
    u32(0);
    for (std::uint32_t i = 0; i < pixels; ++i) t += char((i % std::uint32_t(width)) * 255 / std::uint32_t(width));
    return t;
}

std::string encode(const cv::Mat& m, const std::string& ext, const std::vector<int>& params = {}) {
    std::vector<std::uint8_t> out;
    EXPECT_TRUE(cv::imencode(ext, m, out, params));
    return {out.begin(), out.end()};
}

// Coarse shapes under fine grain, so that the picture is no flat field.
cv::Mat scene(int width, int height) {
    cv::Mat m(height, width, CV_8UC3, cv::Scalar(40, 90, 160));
    cv::rectangle(m, {0, 0, width / 2, height / 2}, cv::Scalar(20, 30, 220), cv::FILLED);
    cv::circle(m, {width * 3 / 4, height * 3 / 4}, height / 5, cv::Scalar(230, 230, 230), cv::FILLED);
    cv::Mat grain(height, width, CV_8UC3);
    cv::randu(grain, 0, 16);
    return m + grain;
}

class DecodeLimitsTest : public ::testing::Test {
protected:
    FixtureHome fx;
    std::string put(const std::string& name, const std::string& bytes) { return fx.write("Pictures/" + name, bytes); }
};

} // namespace

// libtiff reads the first of two ImageWidth/ImageLength pairs; a reader that
// kept the last would pass 100 x 100 and let libtiff decode 30,000 x 30,000
// (2.7 GB). The size is libtiff's own, so the bomb is refused unread, and the
// properties say what the decoder sees.
TEST_F(DecodeLimitsTest, RepeatedSizeTagsInATiffCannotOpenABomb) {
    BudgetOf budget(image::kDecodeBudgetBytes);
    const std::string path = put("bomb.tiff", greyTiff(100, 100, {{256, 30000}, {257, 30000}, {256, 100}, {257, 100}}));
    auto props = readImageProperties(path);
    ASSERT_TRUE(props);
    EXPECT_EQ(props->width, 30000);
    EXPECT_EQ(props->height, 30000);
    EXPECT_FALSE(readThumbnail(path, 512));
    EXPECT_FALSE(readPicture(path, 512));
    // Only the header's few bytes were ever held, never the picture's.
    EXPECT_LT(decodeBudget().stats().peakHeld, 1u << 20);

    // The other way round the picture is the 100 x 100 one, and it decodes.
    const std::string fine = put("fine.tiff", greyTiff(100, 100, {{256, 100}, {257, 100}, {256, 30000}, {257, 30000}}));
    auto picture = readPicture(fine, 512);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->properties.width, 100);
    EXPECT_EQ(picture->thumbnail.width, 100);
}

// Pictures a user really has that fixed caps once left out: a progressive
// camera photo with full-resolution colour (its coefficients alone 72 MB), a
// 22-megapixel GIF, a 6016 x 3384 screen capture, a TIFF of 32-bit floats.
TEST_F(DecodeLimitsTest, LargePicturesOfEveryKindAreDecoded) {
    cv::Mat floats;
    scene(600, 400).convertTo(floats, CV_32FC3, 1.0 / 255);
    struct Case { std::string name, bytes; int width, height, longer; };
    const Case cases[] = {
        // 1/8 of a camera photo comes near enough to 512: it decodes straight to it.
        {"progressive.jpg", progressiveJpeg(scene(4000, 3000), true), 4000, 3000, 500},
        {"capture.png", encode(scene(6016, 3384), ".png", {cv::IMWRITE_PNG_COMPRESSION, 1}), 6016, 3384, 512},
        {"float.tiff", encode(floats, ".tiff"), 600, 400, 512},
        {"wide.gif", markedGif(5600, 4000, fx.path("scratch.gif")), 5600, 4000, 512},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto picture = readPicture(put(c.name, c.bytes), 512);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->properties.width, c.width);
        EXPECT_EQ(picture->properties.height, c.height);
        EXPECT_EQ(std::max(picture->thumbnail.width, picture->thumbnail.height), c.longer);
        // The top-left quarter is red (or, in the GIF, its first colour's).
        const std::uint8_t* p = picture->thumbnail.row(picture->thumbnail.height / 8) + 3 * (picture->thumbnail.width / 8);
        EXPECT_GT(p[0] + 0, 150) << int(p[0]) << "," << int(p[1]) << "," << int(p[2]);
    }
}

// A decode reserves what it will hold before it starts: while the budget is
// spent it waits, and it goes on once there is room.
TEST_F(DecodeLimitsTest, TheBudgetMakesADecodeWaitForRoom) {
    BudgetOf budget(16u << 20);
    const std::string path = put("progressive.jpg", encode(scene(2000, 1500), ".jpg", {cv::IMWRITE_JPEG_PROGRESSIVE, 1}));
    auto spent = decodeBudget().reserve(15u << 20);
    auto decoding = std::async(std::launch::async, [&] { return readThumbnail(path, 512); });
    EXPECT_EQ(decoding.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    EXPECT_EQ(decodeBudget().stats().waits, 1u);
    spent = {};
    ASSERT_EQ(decoding.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    auto thumbnail = decoding.get();
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(thumbnail->width, 512);
}

// Many decodes at once share the budget and never hold more than it between
// them; one that needs more than the whole budget still runs, alone.
TEST_F(DecodeLimitsTest, DecodesOnManyThreadsShareTheBudget) {
    std::vector<std::string> paths;
    for (int i = 0; i < 6; ++i)
        paths.push_back(put("p" + std::to_string(i) + ".jpg",
                            encode(scene(1600 + 16 * i, 1200), ".jpg", {cv::IMWRITE_JPEG_PROGRESSIVE, 1})));
    paths.push_back(put("g.gif", markedGif(1600, 1200, fx.path("scratch.gif"))));
    for (std::uint64_t capacity : {std::uint64_t{12} << 20, std::uint64_t{64} << 10}) {
        SCOPED_TRACE(capacity);
        BudgetOf budget(capacity);
        std::vector<std::future<std::optional<Bitmap>>> decodes;
        for (const std::string& p : paths)
            decodes.push_back(std::async(std::launch::async, [p] { return readThumbnail(p, 512); }));
        for (auto& d : decodes) {
            auto thumbnail = d.get();
            ASSERT_TRUE(thumbnail);
            EXPECT_EQ(thumbnail->width, 512);
        }
        const auto stats = decodeBudget().stats();
        EXPECT_GT(stats.waits, 0u);
        // Each of these needs a few megabytes: within 12 MB they share it;
        // within 64 KB each runs alone and holds just its own.
        if (capacity > (8u << 20)) EXPECT_LE(stats.peakHeld, capacity);
        else EXPECT_LT(stats.peakHeld, 12u << 20);
    }
}

// Large reservations start in the order they were asked for: one waiting for
// room is not passed by a later one that would fit, or on a busy machine it
// could wait until every other picture was done.
TEST(DecodeBudget, LargeReservationsStartInTheOrderAsked) {
    image::DecodeBudget budget(10);
    auto first = budget.reserve(6);
    std::atomic<int> order{0};
    int largeAt = 0, smallAt = 0;
    std::thread large([&] { auto h = budget.reserve(8); largeAt = ++order; });
    while (budget.stats().waits < 1) std::this_thread::yield();
    // It would fit beside the first (6 + 3), not beside the large one (8 + 3).
    std::thread small([&] { auto h = budget.reserve(3); smallAt = ++order; });
    while (budget.stats().waits < 2) std::this_thread::yield();
    EXPECT_EQ(order.load(), 0);
    first = {};
    large.join();
    small.join();
    EXPECT_EQ(largeAt, 1);
    EXPECT_EQ(smallAt, 2);
    EXPECT_LE(budget.stats().peakHeld, 10u);
}

// A small decode (nearly every photo) does not wait behind a large one that
// waits for room, or every thread would stand still; but it does wait behind
// one larger than the whole budget, which can only start once it is empty.
TEST(DecodeBudget, SmallReservationsPassALargeOneUnlessItNeedsTheWholeBudget) {
    image::DecodeBudget budget(160);
    auto first = budget.reserve(100);
    std::thread large([&] { auto h = budget.reserve(100); });
    while (budget.stats().waits < 1) std::this_thread::yield();
    { auto small = budget.reserve(5); }  // 105 of 160: it starts at once
    EXPECT_EQ(budget.stats().waits, 1u);

    std::atomic<bool> giantDone{false}, smallDone{false};
    std::thread giant([&] { auto h = budget.reserve(500); giantDone = true; });
    while (budget.stats().waits < 2) std::this_thread::yield();
    std::thread small([&] { auto h = budget.reserve(5); smallDone = true; });
    while (budget.stats().waits < 3) std::this_thread::yield();
    EXPECT_FALSE(smallDone.load());
    first = {};
    large.join();
    giant.join();
    small.join();
    EXPECT_TRUE(giantDone && smallDone);
}
