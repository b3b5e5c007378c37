#include "platform/image/labels/TextLines.h"

#include "platform/image/labels/RunPieces.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace kelvo::platform::labels {

namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101;

// The first column from `x` whose pixel is set (`set`) or clear, or `width`;
// eight pixels at a time, since a run or gap is often long.
int nextWhere(const uchar* row, int x, int width, bool set) {
    for (; x + 8 <= width; x += 8) {
        std::uint64_t w;
        std::memcpy(&w, row + x, 8);
        // The lowest flagged byte is exact: the first set byte, or the first
        // clear one (the borrow can only flag bytes above it).
        const std::uint64_t found = set ? w : (w - kOnes) & ~w & (kOnes << 7);
        if (found) return x + std::countr_zero(found) / 8;
    }
    while (x < width && bool(row[x]) != set) ++x;
    return x;
}

// The pieces of the non-zero pixels of `mask`: tracing every outline, holes
// and all, cost a camera photo's thumbnail more than all the rest of the
// text test.
void piecesOf(const cv::Mat& mask, std::vector<RunPiece>& pieces) {
    findRunPieces(
        mask.rows,
        [&](int y, auto&& add) {
            const uchar* row = mask.ptr<uchar>(y);
            for (int x = 0;;) {
                x = nextWhere(row, x, mask.cols, true);
                if (x == mask.cols) break;
                const int from = x;
                x = nextWhere(row, x, mask.cols, false);
                add(from, x - 1);
            }
        },
        pieces);
}

// One row of the gradient: the largest less the smallest of each pixel and
// its four neighbours, from the rows above, on and below it (the row itself
// where there is none) and with no neighbour past either end.
__attribute__((optimize("O3"))) void gradientRow(const uchar* __restrict above, const uchar* __restrict row,
                                                  const uchar* __restrict below, int width, uchar* __restrict out) {
    auto spread = [&](int x, int left, int right) {
        const uchar hi = std::max({row[left], row[x], row[right], above[x], below[x]});
        const uchar lo = std::min({row[left], row[x], row[right], above[x], below[x]});
        return uchar(hi - lo);
    };
    if (width == 1) {
        out[0] = spread(0, 0, 0);
        return;
    }
    out[0] = spread(0, 0, 1);
    for (int x = 1; x + 1 < width; ++x) out[x] = spread(x, x - 1, x + 1);
    out[width - 1] = spread(width - 1, width - 2, width - 1);
}

// The morphological gradient over the 3x3 cross, which is what OpenCV's
// ellipse of that size is. Like OpenCV's filters, a part of a larger picture
// sees the pixels around it; past the picture's edge there is nothing.
cv::Mat crossGradient(const cv::Mat& grey) {
    cv::Size whole;
    cv::Point at;
    grey.locateROI(whole, at);
    cv::Mat wider = grey;
    wider.adjustROI(1, 1, 1, 1);  // stops at the larger picture's edge
    const int left = at.x - std::max(0, at.x - 1), top = at.y - std::max(0, at.y - 1);
    cv::Mat out(wider.size(), CV_8UC1);
    for (int y = 0; y < wider.rows; ++y)
        gradientRow(wider.ptr<uchar>(std::max(0, y - 1)), wider.ptr<uchar>(y),
                    wider.ptr<uchar>(std::min(wider.rows - 1, y + 1)), wider.cols, out.ptr<uchar>(y));
    return out(cv::Rect({left, top}, grey.size()));
}

} // namespace

std::vector<TextLine> findTextLines(const cv::Mat& grey, int joinGap) {
    std::vector<TextLine> lines;
    if (grey.empty()) return lines;
    cv::Mat strokes, joined;
    const cv::Mat gradient = crossGradient(grey);
    // A fixed floor keeps soft photo texture out; Otsu adapts to the contrast of the print.
    const double otsu = cv::threshold(gradient, strokes, 0, 255, cv::THRESH_BINARY | cv::THRESH_OTSU);
    if (otsu < 40) cv::threshold(gradient, strokes, 40, 255, cv::THRESH_BINARY);
    cv::morphologyEx(strokes, joined, cv::MORPH_CLOSE, cv::getStructuringElement(cv::MORPH_RECT, {std::max(1, joinGap), 1}));

    // Every piece counts, also one inside another's hole: print sits inside
    // window frames and the edge of a sheet of paper. The last found come
    // first, as an outline trace would give them, so that lines with the same
    // corner keep their order.
    // A camera photo's thumbnail has tens of thousands of runs: a buffer of
    // some hundreds of KB, which would be given back to the system when freed
    // and faulted in again on the next picture, so each thread keeps its own.
    thread_local std::vector<RunPiece> pieces;
    piecesOf(joined, pieces);
    const int maxHeight = std::max(12, grey.rows / 8);
    for (int i = int(pieces.size()) - 1; i >= 0; --i) {
        const RunPiece& p = pieces[std::size_t(i)];
        if (p.parent != i) continue;
        const cv::Rect box(p.left, p.top, p.right - p.left + 1, p.bottom - p.top + 1);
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

} // namespace kelvo::platform::labels
