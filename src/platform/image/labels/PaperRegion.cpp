#include "platform/image/labels/PaperRegion.h"

#include <opencv2/core/hal/intrin.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstdint>

namespace kelvo::platform::labels {

namespace {

// Shaded paper stays bright and grey; the tint of a lamp is allowed for: the
// darkest channel at least 130, and hi - lo at most hi / 5 (in whole numbers,
// just when 5 (hi - lo) <= hi). Marked 255 in `out`, sixteen pixels at a time
// where the processor allows.
void markPaper(const std::uint8_t* row, int width, std::uint8_t* out) {
    int x = 0;
#if CV_SIMD128
    const cv::v_uint8x16 darkest = cv::v_setall_u8(130);
    const cv::v_uint16x8 five = cv::v_setall_u16(5);
    for (; x + 16 <= width; x += 16) {
        cv::v_uint8x16 r, g, b;
        cv::v_load_deinterleave(row + 3 * x, r, g, b);
        const cv::v_uint8x16 hi = cv::v_max(r, cv::v_max(g, b)), lo = cv::v_min(r, cv::v_min(g, b));
        cv::v_uint16x8 hi16[2], d16[2];
        cv::v_expand(hi, hi16[0], hi16[1]);
        cv::v_expand(hi - lo, d16[0], d16[1]);
        const cv::v_uint8x16 grey = cv::v_pack(cv::v_reinterpret_as_u16(five * d16[0] <= hi16[0]),
                                               cv::v_reinterpret_as_u16(five * d16[1] <= hi16[1]));
        cv::v_store(out + x, grey & (lo >= darkest));
    }
#endif
    for (; x < width; ++x) {
        const int r = row[3 * x], g = row[3 * x + 1], b = row[3 * x + 2];
        const int hi = std::max(r, std::max(g, b)), lo = std::min(r, std::min(g, b));
        out[x] = lo >= 130 && 5 * (hi - lo) <= hi ? 255 : 0;
    }
}

} // namespace

PaperRegion findPaper(const cv::Mat& rgb) {
    PaperRegion paper;
    if (rgb.empty()) return paper;
    cv::Mat mask(rgb.size(), CV_8UC1);
    for (int y = 0; y < rgb.rows; ++y) markPaper(rgb.ptr<std::uint8_t>(y), rgb.cols, mask.ptr<std::uint8_t>(y));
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
