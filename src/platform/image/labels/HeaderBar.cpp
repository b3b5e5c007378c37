#include "platform/image/labels/HeaderBar.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace kelvo::platform::labels {

namespace {

// A bar is 2 % to 15 % of the picture high (a title and its buttons on a
// window, a desktop's panel), may sit below a border of a row or two, and
// holds its colour within a few levels over most of each row: the title's
// letters and buttons take the rest. What lies below differs plainly. A bar
// is grey, light or dark; a white band is a page's margin or a drawing's
// ground, a black one a frame.
constexpr double kMinHeight = 0.02, kMaxHeight = 0.15;
constexpr int kMinRows = 3;
constexpr int kBorderRows = 2;
constexpr int kSameLevel = 3;
constexpr double kFlatRow = 0.55;
constexpr int kDarkest = 20, kLightest = 245;
constexpr int kOtherLevel = 8;

struct Row {
    std::array<int, 3> colour{};  // the median of each channel
    double flat = 0;              // share of pixels within kSameLevel of it
};

Row rowOf(const cv::Mat& rgb, int y) {
    Row row;
    const auto* p = rgb.ptr<cv::Vec3b>(y);
    std::vector<int> values(std::size_t(rgb.cols));
    for (int c = 0; c < 3; ++c) {
        for (int x = 0; x < rgb.cols; ++x) values[std::size_t(x)] = p[x][c];
        std::nth_element(values.begin(), values.begin() + rgb.cols / 2, values.end());
        row.colour[std::size_t(c)] = values[std::size_t(rgb.cols / 2)];
    }
    int near = 0;
    for (int x = 0; x < rgb.cols; ++x) {
        bool same = true;
        for (int c = 0; c < 3; ++c) same = same && std::abs(p[x][c] - row.colour[std::size_t(c)]) <= kSameLevel;
        near += same;
    }
    row.flat = double(near) / rgb.cols;
    return row;
}

int levelsApart(const Row& a, const Row& b) {
    int most = 0;
    for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(a.colour[std::size_t(c)] - b.colour[std::size_t(c)]));
    return most;
}

} // namespace

int headerBarRows(const cv::Mat& rgb) {
    if (rgb.empty() || rgb.type() != CV_8UC3) return 0;
    const int minRows = std::max(kMinRows, int(rgb.rows * kMinHeight)), maxRows = int(rgb.rows * kMaxHeight);
    const int last = std::min(rgb.rows, kBorderRows + maxRows + kBorderRows + 2);
    std::vector<Row> rows;
    for (int y = 0; y < last; ++y) rows.push_back(rowOf(rgb, y));
    for (int top = 0; top <= kBorderRows && top < last; ++top) {
        const auto& colour = rows[std::size_t(top)].colour;
        const auto [lo, hi] = std::minmax_element(colour.begin(), colour.end());
        if (rows[std::size_t(top)].flat < kFlatRow || *lo < kDarkest || *hi > kLightest) continue;
        int end = top + 1;
        while (end < last && rows[std::size_t(end)].flat >= kFlatRow &&
               levelsApart(rows[std::size_t(end)], rows[std::size_t(top)]) <= kSameLevel)
            ++end;
        const int height = end - top;
        if (height < minRows || height > maxRows) continue;
        for (int y = end; y < std::min(last, end + kBorderRows + 1); ++y)
            if (levelsApart(rows[std::size_t(y)], rows[std::size_t(top)]) >= kOtherLevel) return height;
    }
    return 0;
}

} // namespace kelvo::platform::labels
