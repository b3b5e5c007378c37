#include "platform/image/PaperRegion.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>

namespace kelvo::platform::labels {

PaperRegion findPaper(const cv::Mat& rgb) {
    PaperRegion paper;
    if (rgb.empty()) return paper;
    cv::Mat mask(rgb.size(), CV_8UC1);
    for (int y = 0; y < rgb.rows; ++y) {
        const auto* row = rgb.ptr<cv::Vec3b>(y);
        auto* out = mask.ptr<uchar>(y);
        for (int x = 0; x < rgb.cols; ++x) {
            const int r = row[x][0], g = row[x][1], b = row[x][2];
            const int hi = std::max(r, std::max(g, b)), lo = std::min(r, std::min(g, b));
            // Shaded paper stays bright and grey; the tint of a lamp is allowed for.
            out[x] = lo >= 130 && hi - lo <= hi / 5 ? 255 : 0;
        }
    }
    // Close the print into the sheet, then drop thin bright bits around it.
    cv::morphologyEx(mask, mask, cv::MORPH_CLOSE, cv::getStructuringElement(cv::MORPH_RECT, {7, 7}));
    cv::morphologyEx(mask, mask, cv::MORPH_OPEN, cv::getStructuringElement(cv::MORPH_RECT, {5, 5}));
    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(mask, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);
    double largest = 0;
    const std::vector<cv::Point>* sheet = nullptr;
    for (const auto& contour : contours)
        if (const double area = cv::contourArea(contour); area > largest) {
            largest = area;
            sheet = &contour;
        }
    if (!sheet) return paper;
    paper.box = cv::boundingRect(*sheet);
    paper.share = largest / double(rgb.total());

    // Ink: pixels well below the paper's local brightness (a black-hat).
    cv::Mat grey, blackhat;
    cv::cvtColor(rgb(paper.box), grey, cv::COLOR_RGB2GRAY);
    cv::morphologyEx(grey, blackhat, cv::MORPH_BLACKHAT, cv::getStructuringElement(cv::MORPH_RECT, {5, 5}));
    paper.inkShare = cv::countNonZero(blackhat > 30) / double(std::max<std::size_t>(1, blackhat.total()));
    return paper;
}

} // namespace kelvo::platform::labels
