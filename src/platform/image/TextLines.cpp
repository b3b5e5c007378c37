#include "platform/image/TextLines.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>

namespace kelvo::platform::labels {

std::vector<TextLine> findTextLines(const cv::Mat& grey, int joinGap) {
    std::vector<TextLine> lines;
    if (grey.empty()) return lines;
    cv::Mat gradient, strokes, joined;
    cv::morphologyEx(grey, gradient, cv::MORPH_GRADIENT, cv::getStructuringElement(cv::MORPH_ELLIPSE, {3, 3}));
    // A fixed floor keeps soft photo texture out; Otsu adapts to the contrast of the print.
    const double otsu = cv::threshold(gradient, strokes, 0, 255, cv::THRESH_BINARY | cv::THRESH_OTSU);
    cv::threshold(gradient, strokes, std::max(otsu, 40.0), 255, cv::THRESH_BINARY);
    cv::morphologyEx(strokes, joined, cv::MORPH_CLOSE, cv::getStructuringElement(cv::MORPH_RECT, {std::max(1, joinGap), 1}));

    // Every component's outer boundary, also of those inside another's hole:
    // print sits inside window frames and the edge of a sheet of paper.
    std::vector<std::vector<cv::Point>> contours;
    std::vector<cv::Vec4i> hierarchy;
    cv::findContours(joined, contours, hierarchy, cv::RETR_CCOMP, cv::CHAIN_APPROX_SIMPLE);
    const int maxHeight = std::max(12, grey.rows / 8);
    for (std::size_t i = 0; i < contours.size(); ++i) {
        if (hierarchy[i][3] >= 0) continue;  // a hole
        const cv::Rect box = cv::boundingRect(contours[i]);
        if (box.height < 4 || box.height > maxHeight) continue;
        if (box.width < 2 * box.height || box.width < 12) continue;
        const double fill = cv::countNonZero(strokes(box)) / double(box.area());
        // Print is strokes with gaps; solid bars and hairlines are not.
        if (fill < 0.2 || fill > 0.85) continue;
        lines.push_back({box, fill});
    }
    std::sort(lines.begin(), lines.end(), [](const TextLine& a, const TextLine& b) {
        return a.box.y != b.box.y ? a.box.y < b.box.y : a.box.x < b.box.x;
    });
    return lines;
}

cv::Rect linesBounds(const std::vector<TextLine>& lines) {
    cv::Rect bounds;
    for (const auto& line : lines) bounds = bounds.empty() ? line.box : (bounds | line.box);
    return bounds;
}

int medianLineHeight(const std::vector<TextLine>& lines) {
    if (lines.empty()) return 0;
    std::vector<int> heights;
    for (const auto& line : lines) heights.push_back(line.box.height);
    std::nth_element(heights.begin(), heights.begin() + heights.size() / 2, heights.end());
    return heights[heights.size() / 2];
}

} // namespace kelvo::platform::labels
