#include "platform/image/CaptionBands.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>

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
    box = cv::boundingRect(points) + band.tl();
    return count / double(band.area());
}

} // namespace

CaptionBands findCaptionBands(const cv::Mat& rgb) {
    CaptionBands bands;
    if (rgb.empty()) return bands;
    cv::Mat black, nearBlack, outlined;
    cv::inRange(rgb, cv::Scalar(0, 0, 0), cv::Scalar(60, 60, 60), black);
    cv::dilate(black, nearBlack, cv::getStructuringElement(cv::MORPH_RECT, {3, 3}));
    cv::bitwise_and(whiteMask(rgb), nearBlack, outlined);
    const int band = std::max(1, rgb.rows * 3 / 10);
    bands.top = measure(outlined, {0, 0, rgb.cols, band}, bands.topBox);
    bands.bottom = measure(outlined, {0, rgb.rows - band, rgb.cols, band}, bands.bottomBox);
    return bands;
}

cv::Mat captionInk(const cv::Mat& rgb) {
    cv::Mat ink;
    cv::bitwise_not(whiteMask(rgb), ink);
    return ink;
}

} // namespace kelvo::platform::labels
