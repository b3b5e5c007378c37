// The area shrink of decoded pixels: by a ratio that is not whole it is
// averaged in whole numbers here, and must match OpenCV's own area average.
#include "platform/image/pixels/Resample.h"

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <string>

using namespace kelvo::platform::image;

namespace {

double largestDifference(const cv::Mat& a, const cv::Mat& b) {
    cv::Mat d;
    cv::absdiff(a, b, d);
    double largest = 0;
    cv::minMaxLoc(d.reshape(1), nullptr, &largest);
    return largest;
}

} // namespace

TEST(ResampleTest, ShrinksByAnyRatioAsOpenCvsAreaAverageDoes) {
    cv::RNG rng(7);
    struct Case { int type; cv::Size from, to; };
    const Case cases[] = {
        {CV_8UC3, {1000, 750}, {512, 384}},   // a camera photo's 2/8 decode to its thumbnail
        {CV_8UC3, {1008, 756}, {512, 384}},
        {CV_8UC1, {511, 341}, {97, 65}},      // several source pixels to one
        {CV_8UC4, {1500, 1125}, {512, 384}},
        {CV_8UC3, {1, 300}, {1, 97}},         // one column: only the height shrinks
        {CV_8UC3, {300, 7}, {128, 3}},
        {CV_8UC1, {513, 100}, {512, 100}},    // a hair's shrink
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from.width) + "x" + std::to_string(c.from.height) + " to " +
                     std::to_string(c.to.width) + "x" + std::to_string(c.to.height));
        cv::Mat src(c.from, c.type);
        rng.fill(src, cv::RNG::UNIFORM, 0, 256);
        const cv::Mat ours = resampleTo(src, c.to);
        cv::Mat theirs;
        cv::resize(src, theirs, c.to, 0, 0, cv::INTER_AREA);
        ASSERT_EQ(ours.size(), c.to);
        ASSERT_EQ(ours.type(), c.type);
        EXPECT_LE(largestDifference(ours, theirs), 1.0);
        // Rounding neither brightens nor darkens the picture as a whole.
        EXPECT_NEAR(cv::mean(ours)[0], cv::mean(src)[0], 0.05);
    }
}

TEST(ResampleTest, FlatAndEdgePicturesKeepTheirLevels) {
    // White stays 255 and black 0 at every weight; a sharp edge between them
    // is blended only where an output pixel straddles it.
    cv::Mat src(750, 1000, CV_8UC3, cv::Scalar(0, 0, 0));
    src(cv::Rect(501, 0, 499, 750)).setTo(cv::Scalar(255, 255, 255));
    const cv::Mat out = resampleTo(src, {512, 384});
    EXPECT_EQ(out.at<cv::Vec3b>(100, 0), cv::Vec3b(0, 0, 0));
    EXPECT_EQ(out.at<cv::Vec3b>(100, 255), cv::Vec3b(0, 0, 0));
    EXPECT_EQ(out.at<cv::Vec3b>(100, 257), cv::Vec3b(255, 255, 255));
    EXPECT_EQ(out.at<cv::Vec3b>(383, 511), cv::Vec3b(255, 255, 255));
    const int straddling = out.at<cv::Vec3b>(100, 256)[0];
    EXPECT_GT(straddling, 0);
    EXPECT_LT(straddling, 255);
}
