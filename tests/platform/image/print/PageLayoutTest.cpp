#include "platform/image/print/FeaturePrint.h"
#include "platform/image/pixels/MatBitmap.h"
#include "platform/image/print/PageLayout.h"

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace kelvo::platform;

namespace {

constexpr double Edge = 0.32;

// A thumbnail-sized page of one template: a title and rows of an item and
// its price under one another. Pages of other seeds hold other words in the
// same places, as two receipts of one shop do; to the feature print's grid
// they are the same even grey.
cv::Mat page(unsigned seed) {
    static const char* const words[] = {"coffee", "bread", "milk", "apples", "pasta", "cheese", "water",
                                        "eggs",   "butter", "rice", "tea",    "soap",  "juice",  "sugar"};
    cv::RNG rng(seed);
    cv::Mat img(512, 362, CV_8UC3, cv::Scalar::all(250));
    cv::putText(img, "RECEIPT", {110, 40}, cv::FONT_HERSHEY_SIMPLEX, 0.9, cv::Scalar::all(20), 2, cv::LINE_AA);
    for (int y = 80; y < 480; y += 16) {
        std::string item = words[rng.uniform(0, 14)];
        if (rng.uniform(0, 2))
            item += std::string(" ") + words[rng.uniform(0, 14)];
        cv::putText(img, item, {24, y}, cv::FONT_HERSHEY_SIMPLEX, 0.42, cv::Scalar::all(30), 1, cv::LINE_AA);
        const std::string price = std::to_string(rng.uniform(1, 999)) + "." + std::to_string(rng.uniform(10, 99));
        cv::putText(img, price, {260, y}, cv::FONT_HERSHEY_SIMPLEX, 0.42, cv::Scalar::all(30), 1, cv::LINE_AA);
    }
    return img;
}

// A photo-like scene: a gradient with soft blobs and grain.
cv::Mat photo(unsigned seed) {
    cv::RNG rng(seed);
    cv::Mat img(360, 480, CV_8UC3);
    for (int y = 0; y < img.rows; ++y)
        img.row(y).setTo(cv::Scalar(90 + y / 4, 120, 160 - y / 5));
    for (int i = 0; i < 12; ++i)
        cv::circle(img, {rng.uniform(0, 480), rng.uniform(0, 360)}, rng.uniform(10, 80),
                   cv::Scalar(rng.uniform(0, 256), rng.uniform(0, 256), rng.uniform(0, 256)), cv::FILLED, cv::LINE_AA);
    cv::GaussianBlur(img, img, {0, 0}, 2);
    cv::Mat grain(img.size(), CV_8UC3);
    rng.fill(grain, cv::RNG::NORMAL, 0, 5);
    return img + grain;
}

double distance(const cv::Mat& a, const cv::Mat& b) {
    auto pa = makeFeaturePrint(bitmapFromBgr(a)), pb = makeFeaturePrint(bitmapFromBgr(b));
    EXPECT_TRUE(pa && pb);
    if (!pa || !pb)
        return -1;
    auto ab = pa->distance(*pb), ba = pb->distance(*pa);
    EXPECT_TRUE(ab && ba);
    EXPECT_EQ(ab, ba);
    return ab.value_or(-1);
}

std::optional<PageLayout> layoutOf(const cv::Mat& bgr) {
    cv::Mat grey;
    cv::cvtColor(bgr, grey, cv::COLOR_BGR2GRAY);
    return PageLayout::of(grey);
}

struct Copy {
    const char* name;
    std::function<cv::Mat(const cv::Mat&)> make;
};

// Near-identical copies as a library holds them: a copy saved again, a
// little cropped, exposed otherwise, and a burst shot a moment later.
const std::vector<Copy>& copies() {
    static const std::vector<Copy> all = {
        {"JPEG quality 60", [](const cv::Mat& m) {
             std::vector<uchar> bytes;
             cv::imencode(".jpg", m, bytes, {cv::IMWRITE_JPEG_QUALITY, 60});
             return cv::imdecode(bytes, cv::IMREAD_COLOR);
         }},
        {"4 % cropped off each side", [](const cv::Mat& m) {
             const int dx = m.cols * 4 / 100, dy = m.rows * 4 / 100;
             cv::Mat out;
             cv::resize(m(cv::Rect(dx, dy, m.cols - 2 * dx, m.rows - 2 * dy)), out, m.size(), 0, 0, cv::INTER_AREA);
             return out;
         }},
        {"12 % brighter", [](const cv::Mat& m) {
             cv::Mat out;
             m.convertTo(out, -1, 1.12, 8);
             return out;
         }},
        {"turned 1.5 degrees and moved 2 %", [](const cv::Mat& m) {
             cv::Mat t = cv::getRotationMatrix2D(cv::Point2f(m.cols / 2.0f, m.rows / 2.0f), 1.5, 1.0);
             t.at<double>(0, 2) += m.cols * 0.02;
             t.at<double>(1, 2) -= m.rows * 0.02;
             cv::Mat out;
             cv::warpAffine(m, out, t, m.size(), cv::INTER_LINEAR, cv::BORDER_REPLICATE);
             return out;
         }},
    };
    return all;
}

} // namespace

TEST(PagePrint, OtherPagesOfOneTemplateLieAtOrAboveTheEdge) {
    for (unsigned a = 1; a <= 4; ++a)
        for (unsigned b = a + 1; b <= 4; ++b)
            EXPECT_GE(distance(page(a), page(b)), Edge) << "pages " << a << " and " << b;
}

TEST(PagePrint, CopiesOfAPageLieUnderTheEdge) {
    for (unsigned seed : {1u, 2u, 3u}) {
        const cv::Mat original = page(seed);
        for (const auto& copy : copies()) {
            const cv::Mat made = copy.make(original);
            EXPECT_LT(distance(original, made), Edge) << copy.name << ", page " << seed;
            EXPECT_GE(distance(page(seed + 10), made), Edge) << copy.name << " against another page, page " << seed;
        }
    }
}

TEST(PagePrint, PhotosAreNeverJudgedByTheirLayout) {
    auto layout = layoutOf(page(1));
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->mismatch(*layout), 0.0);
    // A photo may show a line or two of print-like texture, but it is not
    // plainly a page: against another photo, or a copy of itself, its layout
    // has no say.
    for (unsigned seed : {1u, 2u, 3u}) {
        const auto a = layoutOf(photo(seed)), b = layoutOf(photo(seed + 1));
        const auto moved = layoutOf(copies().back().make(photo(seed)));
        if (a && b) {
            EXPECT_EQ(a->mismatch(*b), 0.0) << "photos " << seed << " and " << seed + 1;
        }
        if (a && moved) {
            EXPECT_EQ(a->mismatch(*moved), 0.0) << "photo " << seed << " and its burst copy";
        }
    }
    // Too small to hold lines of print at all.
    EXPECT_FALSE(layoutOf(page(1)(cv::Rect(0, 0, 90, 120)).clone()));
}

TEST(PagePrint, PhotoCopiesKeepTheirDistance) {
    // No layout, so the print's own distance decides: copies stay together,
    // other photos apart.
    for (unsigned seed : {1u, 2u}) {
        const cv::Mat original = photo(seed);
        for (const auto& copy : copies())
            EXPECT_LT(distance(original, copy.make(original)), Edge) << copy.name << ", photo " << seed;
    }
    EXPECT_GE(distance(photo(1), photo(2)), Edge);
}
