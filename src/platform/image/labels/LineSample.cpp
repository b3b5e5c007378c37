#include "platform/image/labels/LineSample.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <numeric>

namespace kelvo::platform::labels {

namespace {

// Words read per page: enough for its receipt words and prices, cheap to read.
constexpr std::size_t kSampledLines = 10;

} // namespace

// The tallest box (a title, a shop's name, "INVOICE") and others spread evenly
// down the page: the top one, the last one and, between, the first box of the
// row at each even step of the height. Two shots of one page, or two receipts
// of one template, so read the same rows whatever else their lines hold, and
// their items can be compared; a row's first box is the item's name. Only
// boxes near the print's left edge begin a row: a name too short for a line
// of print, or a slanted page's row, would leave its price to stand for it.
std::vector<cv::Rect> sampleLines(const std::vector<cv::Rect>& boxes) {
    if (boxes.size() <= kSampledLines) return boxes;
    std::vector<cv::Rect> sample;
    const auto tallest = std::max_element(boxes.begin(), boxes.end(),
                                          [](const cv::Rect& a, const cv::Rect& b) { return a.height < b.height; });
    sample.push_back(*tallest);
    auto centre = [](const cv::Rect& b) { return b.y + b.height / 2; };
    const int top = centre(boxes.front()), bottom = centre(boxes.back());
    // A slanted page's left edge moves in or out a little down the page.
    const cv::Rect print = std::accumulate(boxes.begin(), boxes.end(), boxes.front(), std::bit_or<cv::Rect>());
    auto beginsRow = [&](const cv::Rect& b) { return (b.x - print.x) * 6 <= print.width; };
    for (std::size_t i = 0; i + 1 < kSampledLines; ++i) {
        const int at = top + int((bottom - top) * long(i) / long(kSampledLines - 2));
        const cv::Rect* nearest = i == 0 ? &boxes.front() : &boxes.back();
        if (i > 0 && i + 2 < kSampledLines) {
            nearest = nullptr;
            for (const cv::Rect& b : boxes)
                if (beginsRow(b) && (!nearest || std::abs(centre(b) - at) < std::abs(centre(*nearest) - at)))
                    nearest = &b;
            for (const cv::Rect& b : boxes)
                if (std::abs(centre(b) - centre(*nearest)) * 2 < nearest->height && b.x < nearest->x) nearest = &b;
        }
        if (*nearest != *tallest && std::find(sample.begin(), sample.end(), *nearest) == sample.end())
            sample.push_back(*nearest);
    }
    return sample;
}

// The words beside `title` on its row, joined to it: on the larger decode a
// heading is found word by word, and two readings of one page would each
// take one of its words for the tallest.
cv::Rect wholeRow(const cv::Rect& title, std::vector<cv::Rect> boxes) {
    std::sort(boxes.begin(), boxes.end(), [](const cv::Rect& a, const cv::Rect& b) { return a.x < b.x; });
    const int centre = title.y + title.height / 2, gap = title.height * 3 / 2;
    auto onRow = [&](const cv::Rect& b) {
        const int mid = b.y + b.height / 2;
        return b.height * 2 >= title.height && mid >= title.y && mid < title.br().y && centre >= b.y && centre < b.br().y;
    };
    cv::Rect row = title;
    for (bool grew = true; grew;) {
        grew = false;
        for (const cv::Rect& b : boxes)
            if (onRow(b) && (row & b) != b && b.x <= row.br().x + gap && b.br().x + gap >= row.x) {
                row |= b;
                grew = true;
            }
    }
    return row;
}

} // namespace kelvo::platform::labels
