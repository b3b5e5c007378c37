#include "platform/image/PictureStatistics.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <vector>

namespace kelvo::platform::labels {

namespace {

// Blocks whose channels vary by at most one level: a rendered flat fill; a
// camera's sensor noise and JPEG's ringing almost never stay this still.
double flatShare(const cv::Mat& rgb) {
    const int block = 4;
    long blocks = 0, flat = 0;
    for (int y = 0; y + block <= rgb.rows; y += block) {
        for (int x = 0; x + block <= rgb.cols; x += block) {
            ++blocks;
            const auto first = rgb.at<cv::Vec3b>(y, x);
            bool same = true;
            for (int dy = 0; dy < block && same; ++dy) {
                const auto* row = rgb.ptr<cv::Vec3b>(y + dy) + x;
                for (int dx = 0; dx < block && same; ++dx)
                    for (int c = 0; c < 3; ++c)
                        if (std::abs(int(row[dx][c]) - int(first[c])) > 1) same = false;
            }
            if (same) ++flat;
        }
    }
    return blocks ? double(flat) / blocks : 0;
}

// Runs of strong edge longer than a quarter of the picture's side, along its
// rows and down its columns: window borders, bars and panels; nature rarely
// draws them straight. Counted in image sides: 1 is one edge across the whole
// picture. The columns are followed row by row, each with its own run, so the
// picture is never turned on its side; the runs are counted without branches,
// which a photo's noisy edges would mispredict.
constexpr int kStrongEdge = 60;

double rowRuns(const cv::Mat& grey) {
    cv::Mat d;
    cv::Sobel(grey, d, CV_16S, 0, 1, 3);
    const int minRun = std::max(12, grey.cols / 4);
    long covered = 0;
    for (int y = 1; y + 1 < d.rows; ++y) {
        const short* row = d.ptr<short>(y);
        int run = 0;
        for (int x = 0; x < d.cols; ++x) {
            const int strong = std::abs(row[x]) >= kStrongEdge;
            covered += run * (run >= minRun && !strong);
            run = (run + 1) * strong;
        }
        covered += run * (run >= minRun);
    }
    // Each edge shows on two neighbouring rows of the Sobel image.
    return covered / 2.0 / std::max(1, grey.cols);
}

double columnRuns(const cv::Mat& grey) {
    cv::Mat d;
    cv::Sobel(grey, d, CV_16S, 1, 0, 3);
    const int minRun = std::max(12, grey.rows / 4);
    long covered = 0;
    std::vector<int> runs(std::size_t(std::max(0, d.cols - 2)), 0);
    for (int y = 0; y < d.rows; ++y) {
        const short* row = d.ptr<short>(y) + 1;
        for (std::size_t x = 0; x < runs.size(); ++x) {
            const int strong = std::abs(row[x]) >= kStrongEdge;
            covered += runs[x] * (runs[x] >= minRun && !strong);
            runs[x] = (runs[x] + 1) * strong;
        }
    }
    for (const int run : runs) covered += run * (run >= minRun);
    // Each edge shows on two neighbouring columns of the Sobel image.
    return covered / 2.0 / std::max(1, grey.rows);
}

} // namespace

PictureStatistics measurePicture(const cv::Mat& rgb) {
    PictureStatistics stats;
    if (rgb.empty() || rgb.type() != CV_8UC3) return stats;
    stats.flatShare = flatShare(rgb);

    // The saturation (hi - lo) / hi is summed per brightest level in whole
    // numbers and divided once per level: no division per pixel.
    std::array<int, 4096> histogram{};
    std::array<long, 256> spread{};
    long paper = 0;
    for (int y = 0; y < rgb.rows; ++y) {
        const auto* row = rgb.ptr<cv::Vec3b>(y);
        for (int x = 0; x < rgb.cols; ++x) {
            const int r = row[x][0], g = row[x][1], b = row[x][2];
            ++histogram[(r >> 4) << 8 | (g >> 4) << 4 | (b >> 4)];
            const int hi = std::max(r, std::max(g, b)), lo = std::min(r, std::min(g, b));
            spread[std::size_t(hi)] += hi - lo;
            // Saturation under 0.18: (hi - lo) / hi < 9 / 50.
            paper += lo >= 150 && 50 * (hi - lo) < 9 * hi;
        }
    }
    double saturation = 0;
    for (int hi = 1; hi < 256; ++hi) saturation += double(spread[std::size_t(hi)]) / hi;
    const double pixels = double(rgb.total());
    std::partial_sort(histogram.begin(), histogram.begin() + 8, histogram.end(), std::greater<>());
    long top = 0;
    for (int i = 0; i < 8; ++i) top += histogram[i];
    stats.topColourShare = top / pixels;
    stats.paperShare = paper / pixels;
    stats.saturation = saturation / pixels;

    cv::Mat grey;
    cv::cvtColor(rgb, grey, cv::COLOR_RGB2GRAY);
    stats.straightEdges = rowRuns(grey) + columnRuns(grey);
    return stats;
}

} // namespace kelvo::platform::labels
