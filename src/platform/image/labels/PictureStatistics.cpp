#include "platform/image/labels/PictureStatistics.h"

#include <opencv2/core/hal/intrin.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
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
// picture. Each column is followed row by row with its own run, counted
// without branches (a photo's noisy edges would mispredict them) and a whole
// row at a time in vector registers, from the Sobel filter's value worked out
// on the spot; the rows are followed as the columns of the picture turned on
// its side, whose Sobel image is the other's turned.
constexpr int kStrongEdge = 60;

// One row of the column runs, from the grey rows above, on and below it:
// each run grows on a strong edge (the 3x3 Sobel filter across the row), or
// ends and counts when long enough; what ended on this row, summed (within an
// int for any picture of fewer than 2^31 pixels). Column x of `runs` is
// column x + 1 of the picture.
__attribute__((optimize("O3"))) int endedRuns(const std::uint8_t* __restrict above, const std::uint8_t* __restrict row,
                                               const std::uint8_t* __restrict below, int* __restrict runs, int width,
                                               int minRun) {
    int ended = 0;
    for (int x = 0; x < width; ++x) {
        const int value = (above[x + 2] - above[x]) + 2 * (row[x + 2] - row[x]) + (below[x + 2] - below[x]);
        const int strong = (value >= kStrongEdge) | (value <= -kStrongEdge);
        const int run = runs[x];
        ended += (run >= minRun) & !strong ? run : 0;
        runs[x] = (run + 1) & -strong;
    }
    return ended;
}

// The long runs down the columns of `grey` (its first and last column, which
// the filter's border makes up, left out), in its height. Above the first row
// and below the last the filter sees the rows beside them (OpenCV's default
// border, mirrored without the edge).
double runsDown(const cv::Mat& grey) {
    const int height = grey.rows;
    const int minRun = std::max(12, height / 4);
    long covered = 0;
    std::vector<int> runs(std::size_t(std::max(0, grey.cols - 2)), 0);
    auto mirrored = [height](int y) { return height == 1 ? 0 : y < 0 ? 1 : y >= height ? height - 2 : y; };
    for (int y = 0; y < height; ++y)
        covered += endedRuns(grey.ptr<std::uint8_t>(mirrored(y - 1)), grey.ptr<std::uint8_t>(y),
                             grey.ptr<std::uint8_t>(mirrored(y + 1)), runs.data(), int(runs.size()), minRun);
    for (const int run : runs) covered += run * (run >= minRun);
    // Each edge shows on two neighbouring columns of the Sobel image.
    return covered / 2.0 / std::max(1, height);
}

// The colour counts of a picture: how many pixels fall in each colour of 4
// bits a channel, the sum of (brightest - darkest channel) per brightest
// level, and how many pixels are bright, unsaturated paper.
struct ColourCounts {
    std::array<int, 4096> histogram{};
    std::array<long, 256> spread{};
    long paper = 0;
};

// Each row is taken apart first (sixteen pixels at a time where the
// processor allows), then counted. Neighbouring pixels of a photo often fall
// in the same colour, so alternate pixels count into two copies of the
// tables: one increment need not wait for the last.
void countColours(const cv::Mat& rgb, ColourCounts& counts) {
    const int width = rgb.cols;
    const auto length = static_cast<std::size_t>(width);
    std::vector<std::uint16_t> colour(length);
    std::vector<std::uint8_t> high(length), spread(length);
    std::array<int, 4096> histogram{};
    std::array<long, 256> spreadTwo{};
    for (int y = 0; y < rgb.rows; ++y) {
        const std::uint8_t* row = rgb.ptr<std::uint8_t>(y);
        int x = 0;
#if CV_SIMD128
        cv::v_uint16x8 paper = cv::v_setzero_u16();
        const cv::v_uint16x8 high4 = cv::v_setall_u16(0xF0), one = cv::v_setall_u16(1);
        const cv::v_uint16x8 bright = cv::v_setall_u16(150), fifty = cv::v_setall_u16(50), nine = cv::v_setall_u16(9);
        for (; x + 16 <= width; x += 16) {
            cv::v_uint8x16 r, g, b;
            cv::v_load_deinterleave(row + 3 * x, r, g, b);
            const cv::v_uint8x16 hi = cv::v_max(r, cv::v_max(g, b)), lo = cv::v_min(r, cv::v_min(g, b));
            const cv::v_uint8x16 d = hi - lo;
            cv::v_store(&high[std::size_t(x)], hi);
            cv::v_store(&spread[std::size_t(x)], d);
            cv::v_uint16x8 r16[2], g16[2], b16[2], hi16[2], lo16[2], d16[2];
            cv::v_expand(r, r16[0], r16[1]);
            cv::v_expand(g, g16[0], g16[1]);
            cv::v_expand(b, b16[0], b16[1]);
            cv::v_expand(hi, hi16[0], hi16[1]);
            cv::v_expand(lo, lo16[0], lo16[1]);
            cv::v_expand(d, d16[0], d16[1]);
            for (int k = 0; k < 2; ++k) {
                cv::v_store(&colour[std::size_t(x + 8 * k)],
                            cv::v_shl<4>(r16[k] & high4) | (g16[k] & high4) | cv::v_shr<4>(b16[k]));
                // Saturation under 0.18: (hi - lo) / hi < 9 / 50.
                paper += one & (lo16[k] >= bright) & (fifty * d16[k] < nine * hi16[k]);
            }
        }
        counts.paper += cv::v_reduce_sum(paper);
#endif
        for (; x < width; ++x) {
            const int r = row[3 * x], g = row[3 * x + 1], b = row[3 * x + 2];
            const int hi = std::max(r, std::max(g, b)), lo = std::min(r, std::min(g, b));
            colour[std::size_t(x)] = std::uint16_t((r >> 4) << 8 | (g >> 4) << 4 | (b >> 4));
            high[std::size_t(x)] = std::uint8_t(hi);
            spread[std::size_t(x)] = std::uint8_t(hi - lo);
            counts.paper += lo >= 150 && 50 * (hi - lo) < 9 * hi;
        }
        x = 0;
        for (; x + 2 <= width; x += 2) {
            ++counts.histogram[colour[std::size_t(x)]];
            ++histogram[colour[std::size_t(x) + 1]];
            counts.spread[high[std::size_t(x)]] += spread[std::size_t(x)];
            spreadTwo[high[std::size_t(x) + 1]] += spread[std::size_t(x) + 1];
        }
        if (x < width) {
            ++counts.histogram[colour[std::size_t(x)]];
            counts.spread[high[std::size_t(x)]] += spread[std::size_t(x)];
        }
    }
    for (std::size_t i = 0; i < histogram.size(); ++i) counts.histogram[i] += histogram[i];
    for (std::size_t i = 0; i < spreadTwo.size(); ++i) counts.spread[i] += spreadTwo[i];
}

} // namespace

PictureStatistics measurePicture(const cv::Mat& rgb, const cv::Mat& grey) {
    PictureStatistics stats;
    if (rgb.empty() || rgb.type() != CV_8UC3 || grey.size() != rgb.size() || grey.type() != CV_8UC1) return stats;
    stats.flatShare = flatShare(rgb);

    // The saturation (hi - lo) / hi is summed per brightest level in whole
    // numbers and divided once per level: no division per pixel.
    ColourCounts counts;
    countColours(rgb, counts);
    auto& histogram = counts.histogram;
    double saturation = 0;
    for (int hi = 1; hi < 256; ++hi) saturation += double(counts.spread[std::size_t(hi)]) / hi;
    const double pixels = double(rgb.total());
    std::partial_sort(histogram.begin(), histogram.begin() + 8, histogram.end(), std::greater<>());
    long top = 0;
    for (int i = 0; i < 8; ++i) top += histogram[i];
    stats.topColourShare = top / pixels;
    stats.paperShare = counts.paper / pixels;
    stats.saturation = saturation / pixels;

    cv::Mat turned;
    cv::transpose(grey, turned);
    stats.straightEdges = runsDown(turned) + runsDown(grey);
    return stats;
}

} // namespace kelvo::platform::labels
