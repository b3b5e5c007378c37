#include "platform/image/labels/CaptionBands.h"

#include <opencv2/core/hal/intrin.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace kelvo::platform::labels {

namespace {

// Of one row of the picture: how many of its pixels are outlined white, and
// the columns of the first and last of them.
struct OutlinedRow {
    int count = 0, first = 0, last = 0;
};

constexpr int kBlackest = 60;  // every channel at most this: black
constexpr int kWhitest = 215;  // every channel at least this: white
// Around a letter kept for OCR: a caption's outline of a pixel or two comes
// out dark grey once the picture is shrunk to a thumbnail and saved as a
// JPEG, and a letter whose outline was told by black alone was dropped.
constexpr int kOutlineDark = 90;

cv::Mat whiteMask(const cv::Mat& rgb) {
    cv::Mat mask;
    cv::inRange(rgb, cv::Scalar::all(kWhitest), cv::Scalar::all(255), mask);
    return mask;
}

// Marks the black and the white pixels of a row with 1, sixteen at a time
// where the processor allows.
void classify(const std::uint8_t* row, int width, std::uint8_t* black, std::uint8_t* white) {
    int x = 0;
#if CV_SIMD128
    const cv::v_uint8x16 blackest = cv::v_setall_u8(kBlackest), whitest = cv::v_setall_u8(kWhitest);
    const cv::v_uint8x16 one = cv::v_setall_u8(1);
    for (; x + 16 <= width; x += 16) {
        cv::v_uint8x16 r, g, b;
        cv::v_load_deinterleave(row + 3 * x, r, g, b);
        cv::v_store(black + x, one & (cv::v_max(r, cv::v_max(g, b)) <= blackest));
        cv::v_store(white + x, one & (cv::v_min(r, cv::v_min(g, b)) >= whitest));
    }
#endif
    for (; x < width; ++x) {
        const int r = row[3 * x], g = row[3 * x + 1], b = row[3 * x + 2];
        black[x] = std::max({r, g, b}) <= kBlackest;
        white[x] = std::min({r, g, b}) >= kWhitest;
    }
}

// The white pixels with a black one among the 3x3 around them (inside the
// picture), row by row: the black rows above, on and below each row are
// joined, then each pixel with its neighbours along the row.
__attribute__((optimize("O3"))) std::vector<OutlinedRow> outlinedRows(const cv::Mat& rgb) {
    const int width = rgb.cols, height = rgb.rows;
    const auto length = static_cast<std::size_t>(width);
    std::vector<OutlinedRow> rows(static_cast<std::size_t>(height));
    // The black and white of three rows at a time: above, on and below the
    // one measured. The joined black has a clear pixel either side.
    std::vector<std::uint8_t> black(3 * length), white(3 * length), joined(length + 2, 0), outlined(length);
    auto ring = [&](std::vector<std::uint8_t>& marks, int y) { return &marks[static_cast<std::size_t>(y % 3) * length]; };
    classify(rgb.ptr<std::uint8_t>(0), width, ring(black, 0), ring(white, 0));
    for (int y = 0; y < height; ++y) {
        if (y + 1 < height) classify(rgb.ptr<std::uint8_t>(y + 1), width, ring(black, y + 1), ring(white, y + 1));
        const std::uint8_t* __restrict here = ring(black, y);
        const std::uint8_t* __restrict above = y > 0 ? ring(black, y - 1) : here;
        const std::uint8_t* __restrict below = y + 1 < height ? ring(black, y + 1) : here;
        std::uint8_t* __restrict near = joined.data() + 1;
        for (int x = 0; x < width; ++x) near[x] = above[x] | here[x] | below[x];
        const std::uint8_t* __restrict whiteHere = ring(white, y);
        std::uint8_t* __restrict out = outlined.data();
        int count = 0;
        for (int x = 0; x < width; ++x) {
            out[x] = std::uint8_t(whiteHere[x] & (near[x - 1] | near[x] | near[x + 1]));
            count += out[x];
        }
        OutlinedRow& row = rows[static_cast<std::size_t>(y)];
        row.count = count;
        if (count == 0) continue;
        row.first = int(std::find(outlined.begin(), outlined.end(), 1) - outlined.begin());
        row.last = width - 1 - int(std::find(outlined.rbegin(), outlined.rend(), 1) - outlined.rbegin());
    }
    return rows;
}

// Share of the outlined pixels in the band of rows [top, top + height) and the
// box of the rows and columns holding them.
double measure(const std::vector<OutlinedRow>& rows, int top, int height, int width, cv::Rect& box) {
    int count = 0, left = width, right = -1, first = -1, last = -1;
    for (int y = top; y < top + height; ++y) {
        const OutlinedRow& row = rows[static_cast<std::size_t>(y)];
        if (row.count == 0) continue;
        count += row.count;
        left = std::min(left, row.first);
        right = std::max(right, row.last);
        if (first < 0) first = y;
        last = y;
    }
    if (count == 0) return 0;
    box = cv::Rect(left, first, right - left + 1, last - first + 1);
    return count / double(width * height);
}

} // namespace

CaptionBands findCaptionBands(const cv::Mat& rgb) {
    CaptionBands bands;
    if (rgb.empty() || rgb.type() != CV_8UC3) return bands;
    const std::vector<OutlinedRow> rows = outlinedRows(rgb);
    const int band = std::max(1, rgb.rows * 3 / 10);
    bands.top = measure(rows, 0, band, rgb.cols, bands.topBox);
    bands.bottom = measure(rows, rgb.rows - band, band, rgb.cols, bands.bottomBox);
    return bands;
}

cv::Mat captionInk(const cv::Mat& rgb) {
    // Keep the white blobs of a letter's size with much of their edge on the
    // outline; a bright sky or a white wall is larger and mostly inside.
    const cv::Mat white = whiteMask(rgb);
    cv::Mat black, nearBlack, outlined;
    cv::inRange(rgb, cv::Scalar::all(0), cv::Scalar::all(kOutlineDark), black);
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
    for (int i = 1; i < count; ++i) {
        const int area = stats.at<int>(i, cv::CC_STAT_AREA);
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
