#include "platform/image/pixels/ThumbnailGrid.h"

#include <opencv2/core/hal/intrin.hpp>

#include <algorithm>
#include <cstdint>

namespace kelvo::platform {

namespace {

// The source range [first, last) of cell `i` along a side of `n` pixels;
// never empty, so small images repeat pixels instead of leaving cells blank.
std::pair<int, int> span(int i, int n) {
    int first = static_cast<int>(static_cast<long>(i) * n / GridSize);
    int last = static_cast<int>(static_cast<long>(i + 1) * n / GridSize);
    return {first, std::max(last, first + 1)};
}

} // namespace

// Averaged by hand rather than by cv::resize's area mode, which made a print
// four times slower (0.66 ms against 0.16 ms) at these odd ratios.
std::vector<float> cellMeans(const Bitmap& image) {
    const int ch = image.channels;
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * ch;
    std::vector<float> cells(GridSize * GridSize * 3);
    // The rows of a band are summed first into one row of 16-bit column sums,
    // sixteen bytes at a time; the band's cells are then summed from it.
    // A band of more than MaxRows rows (a picture over 8,224 pixels tall) is
    // sampled so that the sums cannot overflow.
    constexpr int MaxRows = 65535 / 255;
    std::vector<std::uint16_t> columns(rowBytes);
    for (int cy = 0; cy < GridSize; ++cy) {
        auto [y0, y1] = span(cy, image.height);
        const int step = (y1 - y0 + MaxRows - 1) / MaxRows;
        std::fill(columns.begin(), columns.end(), std::uint16_t(0));
        std::uint16_t* __restrict sums = columns.data();  // bytes may alias anything: say they do not
        int rows = 0;
        for (int y = y0; y < y1; y += step, ++rows) {
            const std::uint8_t* __restrict p = image.row(y);
            std::size_t i = 0;
#if CV_SIMD128
            for (; i + 16 <= rowBytes; i += 16) {
                cv::v_uint16x8 low, high;
                cv::v_expand(cv::v_load(p + i), low, high);
                cv::v_store(sums + i, cv::v_load(sums + i) + low);
                cv::v_store(sums + i + 8, cv::v_load(sums + i + 8) + high);
            }
#endif
            for (; i < rowBytes; ++i)
                sums[i] = std::uint16_t(sums[i] + p[i]);
        }
        for (int cx = 0; cx < GridSize; ++cx) {
            auto [x0, x1] = span(cx, image.width);
            std::uint64_t r = 0, g = 0, b = 0;
            const std::uint16_t* q = sums + static_cast<std::size_t>(x0) * ch;
            if (ch == 3) {
                for (int x = x0; x < x1; ++x, q += 3) {
                    r += q[0];
                    g += q[1];
                    b += q[2];
                }
            } else {
                for (int x = x0; x < x1; ++x)
                    r += *q++;
                g = b = r;
            }
            const float scale = 1.0f / (255.0f * float(x1 - x0) * float(rows));
            float* cell = &cells[(static_cast<std::size_t>(cy) * GridSize + cx) * 3];
            cell[0] = float(r) * scale;
            cell[1] = float(g) * scale;
            cell[2] = float(b) * scale;
        }
    }
    return cells;
}

} // namespace kelvo::platform
