/*
 * Detects white lettering with a dark outline by marking white pixels that touch near-black ones.
 * One entry point measures how densely such pixels fill the top and bottom of the image; the other
 * uses them to pick out whole white blobs and draws those in black on white. Both build the
 * outline mask with the same thresholds and dilation, so a change to one needs the same change in
 * the other for their results to agree.
 */
#include "platform/image/CaptionBands.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <vector>

namespace kelvo::platform::labels {

namespace {

cv::Mat whiteMask(const cv::Mat& rgb) {
    cv::Mat mask;
    cv::inRange(rgb, cv::Scalar(215, 215, 215), cv::Scalar(255, 255, 255), mask);
    return mask;
}

// Share of `outlined` in `band` and the box of the rows and columns holding it.
double measure(const cv::Mat& outlined, const cv::Rect& band, cv::Rect& box) {
    const cv::Mat part = outlined(band);
    const int count = cv::countNonZero(part);
    if (count == 0) return 0;
    std::vector<cv::Point> points;
    cv::findNonZero(part, points);
    // The points are relative to the band, so its corner is added to give image coordinates. With
    // no outlined pixel the function has already returned and the box stays as the caller passed
    // it.
    box = cv::boundingRect(points) + band.tl();
    return count / double(band.area());
}

} // namespace

CaptionBands findCaptionBands(const cv::Mat& rgb) {
    CaptionBands bands;
    if (rgb.empty()) return bands;
    cv::Mat black, nearBlack, outlined;
    cv::inRange(rgb, cv::Scalar(0, 0, 0), cv::Scalar(60, 60, 60), black);
    // The 3x3 dilation spreads black by one pixel, diagonals included, so a white pixel counts
    // when a direct neighbour is black.
    cv::dilate(black, nearBlack, cv::getStructuringElement(cv::MORPH_RECT, {3, 3}));
    cv::bitwise_and(whiteMask(rgb), nearBlack, outlined);
    // Three tenths of the height, rounded down: 100 rows give 30, while 3 rows would give 0 and
    // are raised to 1.
    const int band = std::max(1, rgb.rows * 3 / 10);
    bands.top = measure(outlined, {0, 0, rgb.cols, band}, bands.topBox);
    bands.bottom = measure(outlined, {0, rgb.rows - band, rgb.cols, band}, bands.bottomBox);
    return bands;
}

cv::Mat captionInk(const cv::Mat& rgb) {
    // Keep the white blobs of a letter's size with much of their edge on the
    // outline; a bright sky or a white wall is larger and mostly inside.
    const cv::Mat white = whiteMask(rgb);
    cv::Mat black, nearBlack, outlined;
    cv::inRange(rgb, cv::Scalar(0, 0, 0), cv::Scalar(60, 60, 60), black);
    cv::dilate(black, nearBlack, cv::getStructuringElement(cv::MORPH_RECT, {3, 3}));
    cv::bitwise_and(white, nearBlack, outlined);
    cv::Mat labels, stats, centroids;
    const int count = cv::connectedComponentsWithStats(white, labels, stats, centroids, 8, CV_32S);
    std::vector<int> touching(std::size_t(count), 0);
    for (int y = 0; y < labels.rows; ++y) {
        const int* label = labels.ptr<int>(y);
        const uchar* edge = outlined.ptr<uchar>(y);
        for (int x = 0; x < labels.cols; ++x)
            if (edge[x]) ++touching[std::size_t(label[x])];
    }
    std::vector<uchar> keep(std::size_t(count), 0);
    // Label 0 is the background, here the pixels that are not white, so it is never kept.
    for (int i = 1; i < count; ++i) {
        const int area = stats.at<int>(i, cv::CC_STAT_AREA);
        // In an image of 1200 x 1000 pixels a blob may cover 6 to 20000; one of 800 needs at least
        // 100 pixels on the outline.
        keep[std::size_t(i)] = area >= 6 && area * 60 <= int(rgb.total()) && touching[std::size_t(i)] * 8 >= area;
    }
    cv::Mat ink(rgb.size(), CV_8UC1, cv::Scalar(255));
    for (int y = 0; y < labels.rows; ++y) {
        const int* label = labels.ptr<int>(y);
        uchar* out = ink.ptr<uchar>(y);
        for (int x = 0; x < labels.cols; ++x)
            if (keep[std::size_t(label[x])]) out[x] = 0;
    }
    return ink;
}

} // namespace kelvo::platform::labels
