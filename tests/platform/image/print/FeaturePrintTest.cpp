/*
 * Checks that the feature prints of a picture and its copies lie close together and those of
 * different pictures lie apart, with one distance as the border. The pictures are drawn from
 * seeded random generators or plain shapes, so every run compares the same pixels. A picture
 * becomes a bitmap, the bitmap a print, and two prints give a distance, or none if they cannot be
 * compared. Further tests cover bitmaps that must be refused, very small or flat ones, and screen
 * captures, where the shape of the picture counts as well.
 */
#include "platform/image/print/FeaturePrint.h"
#include "platform/image/pixels/MatBitmap.h"

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace kelvo::platform;

namespace {

// The edge itself belongs to the different pictures: copies are tested with less than, other
// scenes with greater or equal.
constexpr double Edge = 0.32;

// A photo-like scene: a sky-to-ground gradient, blobs and boxes, and grain.
// The palette (gradient and blob colours) and the layout (where the blobs lie
// and how large they are) have seeds of their own, so two scenes can be of one
// kind: the same colours, put elsewhere.
cv::Mat scene(unsigned palette, unsigned layout, int width = 480, int height = 360) {
    // The offset of 1000 keeps the two streams apart when both seeds are equal, as in the one-seed
    // overload. The order of draws matters: one more draw from either stream changes everything
    // that stream gives afterwards.
    cv::RNG colours(palette), places(layout + 1000);
    cv::Mat img(height, width, CV_8UC3);
    cv::Vec3b top(colours.uniform(60, 200), colours.uniform(60, 200), colours.uniform(60, 200));
    cv::Vec3b bottom(colours.uniform(20, 160), colours.uniform(20, 160), colours.uniform(20, 160));
    for (int y = 0; y < height; ++y) {
        // Dividing by the height less one makes the last row exactly the bottom colour: with 360
        // rows, y = 359 gives t = 1.
        double t = double(y) / (height - 1);
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                img.at<cv::Vec3b>(y, x)[c] = cv::saturate_cast<uchar>(top[c] * (1 - t) + bottom[c] * t);
    }
    for (int i = 0; i < 14; ++i) {
        // Colours come from the palette's stream alone, so the shape of a given index has the same
        // colour in every layout of that palette.
        cv::Scalar colour(colours.uniform(0, 256), colours.uniform(0, 256), colours.uniform(0, 256));
        // For an ellipse this point is the middle, for a rectangle the top left corner. Shapes
        // that reach past the picture are clipped by the drawing calls.
        cv::Point centre(places.uniform(0, width), places.uniform(0, height));
        if (i % 2)
            cv::ellipse(img, centre, cv::Size(places.uniform(8, width / 4), places.uniform(8, height / 4)),
                        places.uniform(0, 180), 0, 360, colour, cv::FILLED, cv::LINE_AA);
        else
            cv::rectangle(img, cv::Rect(centre, cv::Size(places.uniform(8, width / 3), places.uniform(8, height / 3))),
                          colour, cv::FILLED);
    }
    cv::Mat grain(height, width, CV_8UC3);
    // The grain continues the layout's stream, so two layouts of one palette differ in grain too.
    places.fill(grain, cv::RNG::NORMAL, 0, 6);
    img += grain;  // saturating: the grain only brightens
    return img;
}

cv::Mat scene(unsigned seed) { return scene(seed, seed); }

std::shared_ptr<const FeaturePrint> printOf(const cv::Mat& bgr) { return makeFeaturePrint(bitmapFromBgr(bgr)); }

// The -1 returned on failure would pass a less-than check, so it is the EXPECT_TRUE calls here
// that make such a test fail. ASSERT_TRUE cannot be used, as it needs a function returning void.
double distance(const cv::Mat& a, const cv::Mat& b) {
    auto pa = printOf(a), pb = printOf(b);
    EXPECT_TRUE(pa && pb);
    if (!pa || !pb)
        return -1;
    auto d = pa->distance(*pb);
    EXPECT_TRUE(d.has_value());
    return d.value_or(-1);
}

cv::Mat reencoded(const cv::Mat& img, int quality) {
    std::vector<uchar> buf;
    cv::imencode(".jpg", img, buf, {cv::IMWRITE_JPEG_QUALITY, quality});
    return cv::imdecode(buf, cv::IMREAD_COLOR);
}

// An exponent below 1 brightens the middle tones and leaves 0 and 255 alone: with 0.88, level 128
// becomes 139. The one-channel table is applied to each colour channel.
cv::Mat gammaCurve(const cv::Mat& img, double g) {
    cv::Mat lut(1, 256, CV_8U);
    for (int i = 0; i < 256; ++i)
        lut.at<uchar>(i) = cv::saturate_cast<uchar>(255.0 * std::pow(i / 255.0, g));
    cv::Mat out;
    cv::LUT(img, lut, out);
    return out;
}

// A variant must not write into the picture it is given, because that picture is the original for
// the next variants and for the comparison.
struct Variant {
    const char* name;
    std::function<cv::Mat(const cv::Mat&)> make;
};

} // namespace

TEST(FeaturePrint, NearIdenticalCopiesLieUnderTheEdge) {
    const Variant variants[] = {
        {"JPEG quality 60", [](const cv::Mat& m) { return reencoded(m, 60); }},
        {"half size", [](const cv::Mat& m) {
             cv::Mat out;
             cv::resize(m, out, cv::Size(), 0.5, 0.5, cv::INTER_AREA);
             return out;
         }},
        {"4 % cropped", [](const cv::Mat& m) {
             // For a 480 by 360 scene this keeps 460 by 345 pixels from (14, 3), so the cut is
             // uneven: 14 columns go on the left and 6 on the right.
             return m(cv::Rect(m.cols * 3 / 100, m.rows / 100, m.cols * 96 / 100, m.rows * 96 / 100)).clone();
         }},
        {"12 % brighter", [](const cv::Mat& m) {
             cv::Mat out;
             // Products over 255 saturate, so bright areas lose detail: 240 would become 268.8 and
             // is stored as 255.
             m.convertTo(out, -1, 1.12, 0);
             return out;
         }},
        {"12 % darker", [](const cv::Mat& m) {
             cv::Mat out;
             m.convertTo(out, -1, 0.88, 0);
             return out;
         }},
        {"gamma 0.88", [](const cv::Mat& m) { return gammaCurve(m, 0.88); }},
        {"turned 1 degree and shifted", [](const cv::Mat& m) {
             cv::Mat t = cv::getRotationMatrix2D(cv::Point2f(m.cols / 2.0f, m.rows / 2.0f), 1.0, 1.05);
             // Column 2 of the matrix holds the shift, here 7.2 pixels to the right for a width of
             // 480, on top of the turn and the 1.05 enlargement.
             t.at<double>(0, 2) += m.cols * 0.015;
             cv::Mat out;
             cv::warpAffine(m, out, t, m.size(), cv::INTER_LINEAR, cv::BORDER_REFLECT);
             return out;
         }},
        {"a subject moved", [](const cv::Mat& m) {
             cv::Mat out = m.clone();
             cv::Rect from(m.cols * 2 / 5, m.rows * 2 / 5, m.cols / 6, m.rows / 6);
             // The patch is read from the untouched input, so its overlap with the target does no
             // harm. The target view already has the right size and type, so copyTo writes into
             // the output picture itself.
             m(from).copyTo(out(from + cv::Point(m.cols / 16, 0)));
             return out;
         }},
    };
    for (unsigned seed : {1u, 2u, 3u}) {
        cv::Mat original = scene(seed);
        for (const auto& v : variants)
            EXPECT_LT(distance(original, v.make(original)), Edge) << v.name << ", scene " << seed;
    }
}

TEST(FeaturePrint, OtherScenesLieAtOrAboveTheEdge) {
    for (unsigned a = 1; a <= 5; ++a)
        for (unsigned b = a + 1; b <= 5; ++b)
            EXPECT_GE(distance(scene(a), scene(b)), Edge) << "scenes " << a << " and " << b;
}

TEST(FeaturePrint, SceneOfTheSameColoursElsewhereIsAnotherScene) {
    for (unsigned palette : {1u, 2u})
        for (unsigned a = 1; a <= 4; ++a)
            for (unsigned b = a + 1; b <= 4; ++b)
                EXPECT_GE(distance(scene(palette, a), scene(palette, b)), Edge)
                    << "palette " << palette << ", layouts " << a << " and " << b;
}

TEST(FeaturePrint, PageOfPrintIsNotADarkPlainPicture) {
    // Both darken to the right alike, and hold the same little colour: only
    // how much detail each holds tells them apart.
    cv::Mat page(360, 480, CV_8UC3), dark(360, 480, CV_8UC3);
    for (int x = 0; x < 480; ++x) {
        // The page runs from 230 down to 171 and the dark picture from 70 down to 31, both left to
        // right.
        page.col(x).setTo(cv::Scalar::all(230 - x / 8));
        dark.col(x).setTo(cv::Scalar::all(70 - x / 12));
    }
    cv::RNG rng(4);
    // Marks are 3 to 6 pixels wide and start at least 8 apart, so gaps always remain between them.
    // The intersection trims marks that would pass the right border.
    for (int y = 0; y < 360; y += 12)
        for (int x = 0; x < 480; x += rng.uniform(8, 16))
            page(cv::Rect(x, y, rng.uniform(3, 7), 8) & cv::Rect(0, 0, 480, 360)) *= 0.3;
    EXPECT_GE(distance(page, dark), Edge);
}

TEST(FeaturePrint, PatternHeldElsewhereIsAnotherShot) {
    // A chequerboard as bright on average as the shaded wall behind it, held
    // on the left and then on the right: only where the detail lies differs.
    // (Its squares are as large as the print's finest cells; finer detail than
    // that is below what a print sees.)
    auto shot = [](int left) {
        cv::Mat img(384, 512, CV_8UC3);
        for (int y = 0; y < 384; ++y)
            img.row(y).setTo(cv::Scalar::all(80 + y * 100 / 384));
        // The board covers rows 96 to 287, where the wall runs from 105 to 154. Adding or taking
        // 60 stays within 45 to 214, so nothing saturates and the average brightness is kept.
        for (int y = 96; y < 288; ++y)
            for (int x = 0; x < 192; ++x) {
                cv::Vec3b& p = img.at<cv::Vec3b>(y, left + x);
                p = cv::Vec3b::all(cv::saturate_cast<uchar>(p[0] + (((x / 16 + y / 12) % 2) ? 60 : -60)));
            }
        return img;
    };
    // The boards cover columns 32 to 223 and 288 to 479, the same distance from either side.
    EXPECT_GE(distance(shot(32), shot(288)), Edge);
}

TEST(FeaturePrint, DistanceIsZeroToItselfAndSymmetric) {
    auto a = printOf(scene(11)), b = printOf(scene(12));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->distance(*a), 0.0);
    auto ab = a->distance(*b), ba = b->distance(*a);
    ASSERT_TRUE(ab && ba);
    // Exact equality is meant: a distance that depended on the order of its operands, even by
    // rounding, would fail.
    EXPECT_EQ(*ab, *ba);
    EXPECT_GT(*ab, 0.0);
}

TEST(FeaturePrint, GreyBitmapMatchesItsColourCopy) {
    cv::Mat grey;
    cv::cvtColor(scene(5), grey, cv::COLOR_BGR2GRAY);
    Bitmap g;
    g.width = grey.cols;
    g.height = grey.rows;
    g.channels = 1;
    // One byte per pixel, copied in a single run; this relies on cvtColor having allocated the
    // grey picture without gaps between rows.
    g.pixels.assign(grey.data, grey.data + grey.total());
    cv::Mat asColour;
    cv::cvtColor(grey, asColour, cv::COLOR_GRAY2BGR);
    auto pg = makeFeaturePrint(g), pc = printOf(asColour);
    ASSERT_TRUE(pg && pc);
    // A missing distance counts as 1 and so fails the check.
    EXPECT_LT(pg->distance(*pc).value_or(1), 0.01);
}

TEST(FeaturePrint, UnusableBitmapsGiveNoPrint) {
    Bitmap short_ = bitmapFromBgr(scene(1, 1, 160, 120));
    short_.pixels.resize(short_.pixels.size() - 1);
    // 160 x 120 x 3 and 120 x 120 x 4 are both 57600 bytes, so the buffer length fits and the
    // channel count has to be the reason for refusal.
    Bitmap fourChannels = bitmapFromBgr(scene(1, 1, 160, 120));
    fourChannels.channels = 4;
    fourChannels.width = 120;
    EXPECT_EQ(makeFeaturePrint(Bitmap{}), nullptr);
    EXPECT_EQ(makeFeaturePrint(short_), nullptr);
    EXPECT_EQ(makeFeaturePrint(fourChannels), nullptr);
}

TEST(FeaturePrint, TinyAndFlatImagesStillGetAPrint) {
    Bitmap pixel{1, 1, 3, {10, 20, 30}};
    Bitmap flat{40, 30, 1, std::vector<std::uint8_t>(40 * 30, 128)};
    auto a = makeFeaturePrint(pixel), b = makeFeaturePrint(flat);
    ASSERT_TRUE(a && b);
    auto d = a->distance(*b);
    ASSERT_TRUE(d);
    // A flat picture has no contrast, so a division by its spread would show up here as a value
    // that is not finite.
    EXPECT_TRUE(std::isfinite(*d));
    EXPECT_GE(*d, 0.0);
}

TEST(FeaturePrint, PrintOfAnotherKindCannotBeCompared) {
    struct Foreign final : FeaturePrint {
        // This answer is not used: the question is put to the real print, which must give no
        // distance rather than a number for a kind it does not know.
        std::optional<double> distance(const FeaturePrint&) const override { return 0.0; }
    };
    auto ours = printOf(scene(3));
    ASSERT_TRUE(ours);
    Foreign foreign;
    EXPECT_FALSE(ours->distance(foreign).has_value());
}

namespace {

// A settings window of one program, drawn at `size`: a header bar, a side
// panel and rows of switches, the same at any size.
cv::Mat settingsWindow(cv::Size size) {
    cv::Mat window(size, CV_8UC3, cv::Scalar(252, 252, 252));
    // The header's height and the switches have fixed pixel sizes, while the panel takes a quarter
    // of the width and the switches keep to the right border.
    cv::rectangle(window, {0, 0, size.width, 38}, cv::Scalar(226, 224, 222), -1);
    cv::rectangle(window, {0, 38, size.width / 4, size.height - 38}, cv::Scalar(238, 236, 236), -1);
    for (int i = 0; i < 3; ++i) {
        const int y = 80 + i * 70;
        cv::rectangle(window, {size.width / 4 + 30, y - 12, 160, 14}, cv::Scalar(60, 60, 60), -1);
        cv::rectangle(window, {size.width - 90, y - 16, 44, 22}, cv::Scalar(228, 132, 53), -1);
    }
    return window;
}

Bitmap thumbnailOf(const cv::Mat& bgr) {
    // The cap at 1 prevents enlarging. The longer side becomes 512, so 1400 x 900 gives about 512
    // x 329 and 1100 x 860 about 512 x 400.
    const double scale = std::min(1.0, 512.0 / std::max(bgr.cols, bgr.rows));
    cv::Mat small;
    cv::resize(bgr, small, {}, scale, scale, cv::INTER_AREA);
    return bitmapFromBgr(small);
}

} // namespace

// Captures of one program's windows look alike to the print; a capture's copy
// keeps its shape, so captures of other shapes are other captures.
TEST(FeaturePrint, ScreenCapturesOfOtherShapesAreOtherCaptures) {
    const Bitmap wide = thumbnailOf(settingsWindow({1400, 900})), narrow = thumbnailOf(settingsWindow({1100, 860}));
    cv::Mat half;
    cv::resize(settingsWindow({1400, 900}), half, {700, 450}, 0, 0, cv::INTER_AREA);
    const Bitmap copy = thumbnailOf(half);
    EXPECT_LT(*makeFeaturePrint(wide)->distance(*makeFeaturePrint(narrow)), Edge) << "the print alone cannot tell";
    // The last argument marks both prints as screen captures, which brings their shapes into the
    // distance.
    EXPECT_GE(*makeFeaturePrint(wide, {}, true)->distance(*makeFeaturePrint(narrow, {}, true)), Edge);
    EXPECT_LT(*makeFeaturePrint(wide, {}, true)->distance(*makeFeaturePrint(copy, {}, true)), Edge)
        << "a capture scaled down is still a copy";
    // Photos are cropped to other shapes and stay the same shot.
    EXPECT_LT(*makeFeaturePrint(wide)->distance(*makeFeaturePrint(narrow, {}, true)), Edge);
}
