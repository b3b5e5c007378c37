#include "platform/image/print/PageLayout.h"

#include "platform/image/labels/RunPieces.h"

#include <opencv2/core.hpp>
#include <opencv2/core/hal/intrin.hpp>

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

namespace kelvo::platform {

namespace {

constexpr int Rows = PageLayout::Rows;
constexpr int Cols = PageLayout::Cols;
constexpr int Words = PageLayout::Words;

// Steps between neighbouring pixels of a row under this are grain and JPEG
// noise, not the edge of a stroke.
constexpr int NoiseFloor = 6;
// A cell holds a word when its stroke edges reach this share of a busy
// cell's (the 90th percentile of the inked cells); a trace is far less.
constexpr double WordLevel = 0.2;
constexpr double TraceLevel = 0.03;
// Lines of print among the word cells: runs at most this many rows high and
// twice as wide. A picture with a couple is laid out (a photographed page
// whose print merges into blocks at thumbnail size has no more; most photos
// have none); one with many, making most of its words, is plainly a page,
// and only a pair with one of those is told apart by its layouts (so two
// photos of text-like texture never are).
constexpr int LineRows = 5;
constexpr int FewLines = 2;
constexpr double FewLinesShare = 0.02;
constexpr int ManyLines = 15;
constexpr double ManyLinesShare = 0.4;
// Turns of a page up to this many degrees are straightened.
constexpr double MaxTurn = 4.0;
// Copies differ in scale by a crop of up to 5 % a side and are moved by a
// few per cent.
constexpr int ScaleSteps = 5;  // of 0.02 either way of 1
constexpr double MaxShift = 0.08;  // of a side
// Calibrated on copies of pages and screens against other pages of one
// template (bench/photo_prints --pages): the rows of stroke edges of a copy
// line up with a correlation of 0.9 and more, and under 1 % of its words are
// not found near a word of the other (two cells of one word or more, so that
// a flickering cell does not count); another page fails one or the other.
constexpr double MinRowMatch = 0.85;
constexpr double MaxStrayWords = 0.01;
// Too few words to judge: the two pictures overlap too little.
constexpr int MinWords = 40;
// Rough fits of two pages refined, and of those the best judged in turn.
constexpr std::size_t RoughFits = 3;
constexpr std::size_t JudgedFits = 2;

bool bit(const std::uint64_t* row, int c) { return (row[c >> 6] >> (c & 63)) & 1; }
void setBit(std::uint64_t* row, int c) { row[c >> 6] |= std::uint64_t(1) << (c & 63); }

// The row shifted one cell towards higher (`up`) or lower columns.
void shifted(const std::uint64_t* row, std::uint64_t* out, bool up) {
    for (int w = 0; w < Words; ++w) {
        if (up)
            out[w] = (row[w] << 1) | (w > 0 ? row[w - 1] >> 63 : 0);
        else
            out[w] = (row[w] >> 1) | (w + 1 < Words ? row[w + 1] << 63 : 0);
    }
}

// Stroke edges along a pixel row: the steps between neighbours, less the
// noise; `width` is one less than the row's pixels.
void rowSteps(const std::uint8_t* p, int width, std::uint8_t* out) {
    int x = 0;
#if CV_SIMD128
    const cv::v_uint8x16 floor = cv::v_setall_u8(NoiseFloor);
    for (; x + 16 <= width; x += 16)  // reads p[x + 16] at most, within the row
        cv::v_store(out + x, cv::v_absdiff(cv::v_load(p + x), cv::v_load(p + x + 1)) - floor);  // saturates at 0
#endif
    for (; x < width; ++x) {
        const int step = std::abs(int(p[x + 1]) - int(p[x])) - NoiseFloor;
        out[x] = std::uint8_t(step > 0 ? step : 0);
    }
}

// Where each column of cells begins along a row of `width` pixels.
std::array<int, Cols + 1> cellEdges(int width) {
    std::array<int, Cols + 1> edges;
    for (int c = 0; c <= Cols; ++c)
        edges[c] = int(std::int64_t(c) * width / Cols);
    return edges;
}

// The sums of `row` over each column of cells.
template <typename T>
void sumIntoCells(const T* row, const std::array<int, Cols + 1>& edges, float* cells) {
    for (int c = 0; c < Cols; ++c) {
        int sum = 0;
        for (int x = edges[c]; x < edges[c + 1]; ++x)
            sum += row[x];
        cells[c] += float(sum);
    }
}

// One row's steps added to a band's sums; the pointers never overlap, and at
// -O3 the compiler vectorises the widening loop, which -O2 leaves plain.
__attribute__((optimize("O3"))) void addSteps(const std::uint8_t* __restrict steps, int width,
                                               std::uint16_t* __restrict sums) {
    for (int x = 0; x < width; ++x)
        sums[x] = std::uint16_t(sums[x] + steps[x]);
}

// A band of cells up to this many pixel rows tall sums its steps in 16 bits.
constexpr int MaxBandRows = 65535 / 255;

// The stroke edges of `grey` summed per cell: Rows x Cols. The rows of a
// band of cells are summed first, sixteen pixels at a time.
std::vector<float> stepCells(const cv::Mat& grey) {
    const int width = grey.cols - 1, height = grey.rows;
    const auto edges = cellEdges(width);
    std::vector<float> out(Rows * Cols, 0.0f);
    std::vector<std::uint8_t> steps(width);
    std::vector<std::uint16_t> band(width);
    for (int r = 0; r < Rows; ++r) {
        const int y0 = int(std::int64_t(r) * height / Rows), y1 = int(std::int64_t(r + 1) * height / Rows);
        std::fill(band.begin(), band.end(), std::uint16_t(0));
        for (int y = y0; y < y1; ++y) {
            rowSteps(grey.ptr<std::uint8_t>(y), width, steps.data());
            addSteps(steps.data(), width, band.data());
        }
        sumIntoCells(band.data(), edges, &out[r * Cols]);
    }
    return out;
}

// The stroke edges of `grey` summed per column of cells along each pixel
// row: height x Cols.
std::vector<float> rowCells(const cv::Mat& grey) {
    const int width = grey.cols - 1;
    const auto edges = cellEdges(width);
    std::vector<float> out(std::size_t(grey.rows) * Cols, 0.0f);
    std::vector<std::uint8_t> steps(width);
    for (int y = 0; y < grey.rows; ++y) {
        rowSteps(grey.ptr<std::uint8_t>(y), width, steps.data());
        sumIntoCells(steps.data(), edges, &out[std::size_t(y) * Cols]);
    }
    return out;
}

// Cell sums of `cells` (height x Cols, one entry a pixel row) pooled into
// Rows rows.
std::vector<float> pooled(const std::vector<float>& cells, int height) {
    std::vector<float> out(Rows * Cols, 0.0f);
    for (int y = 0; y < height; ++y) {
        float* to = &out[(std::int64_t(y) * Rows / height) * Cols];
        const float* from = &cells[std::size_t(y) * Cols];
        for (int c = 0; c < Cols; ++c)
            to[c] += from[c];
    }
    return out;
}

// `map` spread a little over the neighbouring cells (1/4, 1/2, 1/4 each way)
// so that a stroke on the border of two cells does not flicker between them
// from one copy to the next.
std::vector<float> softened(const std::vector<float>& map) {
    std::vector<float> across(Rows * Cols), out(Rows * Cols);
    for (int r = 0; r < Rows; ++r) {
        const float* row = &map[r * Cols];
        for (int c = 0; c < Cols; ++c)
            across[r * Cols + c] = 0.5f * row[c] + 0.25f * (row[std::max(0, c - 1)] + row[std::min(Cols - 1, c + 1)]);
    }
    for (int r = 0; r < Rows; ++r) {
        const float* above = &across[std::max(0, r - 1) * Cols];
        const float* row = &across[r * Cols];
        const float* below = &across[std::min(Rows - 1, r + 1) * Cols];
        for (int c = 0; c < Cols; ++c)
            out[r * Cols + c] = 0.5f * row[c] + 0.25f * (above[c] + below[c]);
    }
    return out;
}

// The level of a busy cell: the 90th percentile of the inked ones (of every
// third cell, which tells it as well).
float busyLevel(const std::vector<float>& map) {
    std::vector<float> inked;
    inked.reserve(map.size() / 3 + 1);
    for (std::size_t i = 0; i < map.size(); i += 3)
        if (map[i] > 0)
            inked.push_back(map[i]);
    if (inked.empty())
        return 0;
    auto at = inked.begin() + std::ptrdiff_t(inked.size() * 9 / 10);
    std::nth_element(inked.begin(), at, inked.end());
    return *at;
}

struct Lines {
    int count = 0;
    double share = 0;  // of the word cells
};

// The word cells' 8-connected pieces, each kept as its box and size.
Lines linesOf(const std::vector<float>& map, float busy) {
    std::vector<RunPiece> pieces;
    findRunPieces(
        Rows,
        [&](int r, auto&& add) {
            const float* row = &map[r * Cols];
            for (int c = 0; c < Cols;) {
                if (row[c] < WordLevel * busy) {
                    ++c;
                    continue;
                }
                const int from = c;
                while (c < Cols && row[c] >= WordLevel * busy)
                    ++c;
                add(from, c - 1);
            }
        },
        pieces);
    Lines lines;
    long inLines = 0, all = 0;
    for (int i = 0; i < int(pieces.size()); ++i) {
        if (pieces[i].parent != i)
            continue;
        const RunPiece& p = pieces[std::size_t(i)];
        const int w = p.right - p.left + 1, h = p.bottom - p.top + 1;
        all += p.cells;
        if (h <= LineRows && w >= 3 && w >= 2 * h) {
            ++lines.count;
            inLines += p.cells;
        }
    }
    lines.share = all ? double(inLines) / all : 0;
    return lines;
}

// The slope of the lines of print: the turn that makes the rows' sums of
// stroke edges most uneven. `cells` is height x Cols.
double slopeOf(const std::vector<float>& cells, int height, double cellWidth) {
    constexpr int Group = 4;  // columns summed together for the search
    constexpr int Groups = Cols / Group;
    std::vector<float> grouped(std::size_t(height) * Groups, 0.0f);
    for (int y = 0; y < height; ++y)
        for (int c = 0; c < Cols; ++c)
            grouped[std::size_t(y) * Groups + c / Group] += cells[std::size_t(y) * Cols + c];
    std::vector<double> rows(height);
    auto unevenness = [&](double slope) {
        std::fill(rows.begin(), rows.end(), 0.0);
        for (int g = 0; g < Groups; ++g) {
            const int dy = int(std::lround((g - (Groups - 1) / 2.0) * Group * cellWidth * slope));
            for (int y = std::max(0, -dy); y < height && y + dy < height; ++y)
                rows[y] += grouped[std::size_t(y + dy) * Groups + g];
        }
        double sum = 0;
        for (double r : rows)
            sum += r * r;
        return sum;
    };
    double best = 0, bestScore = unevenness(0);
    auto tryTurn = [&](double degrees) {
        const double score = unevenness(std::tan(degrees * CV_PI / 180));
        if (score > bestScore) {
            bestScore = score;
            best = degrees;
        }
    };
    for (double a = -MaxTurn; a <= MaxTurn + 1e-9; a += 0.5)
        tryTurn(a);
    const double coarse = best;
    for (double a = coarse - 0.375; a <= coarse + 0.375 + 1e-9; a += 0.125)
        tryTurn(a);
    return std::tan(best * CV_PI / 180);
}

// The value at `from` between the samples 0..n-1 that `at` gives, linearly;
// outside them, zero.
template <typename At>
double linearAt(double from, int n, At at) {
    const int i0 = int(std::floor(from));
    const double f = from - i0;
    double v = 0;
    if (i0 >= 0 && i0 < n)
        v += (1 - f) * at(i0);
    if (i0 + 1 >= 0 && i0 + 1 < n)
        v += f * at(i0 + 1);
    return v;
}

// `cells` (height x Cols) turned by -atan(slope) about the centre, as two
// shears: each column moved along the rows, then each row along the columns.
std::vector<float> straightened(const std::vector<float>& cells, int height, double cellWidth, double slope) {
    std::vector<float> down(cells.size(), 0.0f), out(cells.size(), 0.0f);
    const double cx = Cols / 2.0, cy = height / 2.0;
    for (int c = 0; c < Cols; ++c) {
        const double dy = slope * (c + 0.5 - cx) * cellWidth;
        for (int y = 0; y < height; ++y)
            down[std::size_t(y) * Cols + c] =
                float(linearAt(y + dy, height, [&](int k) { return cells[std::size_t(k) * Cols + c]; }));
    }
    for (int y = 0; y < height; ++y) {
        const double dc = -slope * (y + 0.5 - cy) / cellWidth;
        const float* row = &down[std::size_t(y) * Cols];
        for (int c = 0; c < Cols; ++c)
            out[std::size_t(y) * Cols + c] = float(linearAt(c + dc, Cols, [&](int k) { return row[k]; }));
    }
    return out;
}

// Normalised correlation of a[i] with b sampled (linearly) at
// scale * (i - mid) + mid + shift, over the part of a that falls in b.
// Profiles are scaled to a mean of 1, so single precision holds the sums.
double correlation(const float* a, const float* b, int n, double scale, double shift) {
    const double mid = (n - 1) / 2.0;
    // The range of i whose place on b lies in [0, n - 1].
    const int first = std::max(0, int(std::ceil((-mid - shift) / scale + mid - 1e-9)));
    const int last = std::min(n - 1, int(std::floor((n - 1 - mid - shift) / scale + mid + 1e-9)));
    const int k = last - first + 1;
    if (k < n / 2)
        return -1;
    const float step = float(scale);
    float at = float(scale * (first - mid) + mid + shift);
    float sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
    for (int i = first; i <= last; ++i, at += step) {
        const int j = std::clamp(int(at), 0, n - 2);
        const float f = std::clamp(at - float(j), 0.0f, 1.0f);
        const float u = a[i], v = b[j] + f * (b[j + 1] - b[j]);
        sa += u;
        sb += v;
        saa += u * u;
        sbb += v * v;
        sab += u * v;
    }
    const double va = saa - double(sa) * sa / k, vb = sbb - double(sb) * sb / k;
    if (va <= 1e-6 || vb <= 1e-6)
        return -1;
    return (sab - double(sa) * sb / k) / std::sqrt(va * vb);
}

// The best shift of b against a at `scale`: `centre` plus a whole number of
// `step`s, at most `steps` of them either way.
std::pair<double, double> bestShift(const float* a, const float* b, int n, double scale, double centre, int steps,
                                    double step) {
    double best = centre, score = -2;
    for (int k = -steps; k <= steps; ++k) {
        const double c = correlation(a, b, n, scale, centre + k * step);
        if (c > score) {
            score = c;
            best = centre + k * step;
        }
    }
    return {best, score};
}

// The best shift near a rough one, to half a cell: whole cells up to three
// either way first, then half a cell either side of the best.
std::pair<double, double> halfCellShift(const float* a, const float* b, int n, double scale, double rough) {
    auto whole = bestShift(a, b, n, scale, rough, 3, 1);
    auto half = bestShift(a, b, n, scale, whole.first, 1, 0.5);
    return half.second > whole.second ? half : whole;
}

template <std::size_t N>
std::array<float, N / 4> quartered(const std::array<float, N>& p) {
    std::array<float, N / 4> out{};
    for (std::size_t i = 0; i < N; ++i)
        out[i / 4] += p[i];
    return out;
}

// How b lies on a: cell i of a is cell scale * (i - mid) + mid + shift of b,
// in each direction; `rows` is how well the rows of stroke edges match.
struct Fit {
    double scale = 1, dx = 0, dy = 0, rows = -1;
};

} // namespace

std::optional<PageLayout> PageLayout::of(const cv::Mat& grey) {
    if (grey.empty() || grey.type() != CV_8UC1 || grey.cols <= Cols || grey.rows < Rows ||
        grey.rows > Rows * MaxBandRows)
        return std::nullopt;
    const int height = grey.rows;
    const double cellWidth = double(grey.cols - 1) / Cols;
    std::vector<float> upright = stepCells(grey);
    const float uprightBusy = busyLevel(upright);
    if (uprightBusy <= 0)
        return std::nullopt;
    const Lines lines = linesOf(upright, uprightBusy);
    if (lines.count < FewLines || lines.share < FewLinesShare)
        return std::nullopt;

    PageLayout layout;
    layout.plainPage_ = lines.count >= ManyLines && lines.share >= ManyLinesShare;
    const std::vector<float> cells = rowCells(grey);
    const double slope = slopeOf(cells, height, cellWidth);
    const std::vector<float> map =
        softened(slope == 0 ? upright : pooled(straightened(cells, height, cellWidth, slope), height));
    const float busy = busyLevel(map);
    if (busy <= 0)
        return std::nullopt;
    Mask traces{};
    for (int r = 0; r < Rows; ++r)
        for (int c = 0; c < Cols; ++c) {
            const float v = map[r * Cols + c];
            layout.rowInk_[r] += v;
            layout.colInk_[c] += v;
            if (v >= WordLevel * busy) {
                setBit(&layout.words_[r * Words], c);
                ++layout.wordCells_;
            }
            if (v >= TraceLevel * busy)
                setBit(&traces[r * Words], c);
        }
    auto toMeanOne = [](auto& profile) {
        double sum = 0;
        for (float v : profile)
            sum += v;
        for (float& v : profile)
            v = float(v * profile.size() / sum);
    };
    toMeanOne(layout.rowInk_);
    toMeanOne(layout.colInk_);
    // Widened by a cell each way: a copy's words may lie a cell off.
    for (int r = 0; r < Rows; ++r) {
        std::uint64_t rows[Words] = {}, up[Words], down[Words];
        for (int k = std::max(0, r - 1); k <= std::min(Rows - 1, r + 1); ++k)
            for (int w = 0; w < Words; ++w)
                rows[w] |= traces[k * Words + w];
        shifted(rows, up, true);
        shifted(rows, down, false);
        for (int w = 0; w < Words; ++w)
            layout.traces_[r * Words + w] = rows[w] | up[w] | down[w];
    }
    return layout;
}

bool PageLayout::orderedBefore(const PageLayout& other) const {
    if (wordCells_ != other.wordCells_)
        return wordCells_ < other.wordCells_;
    if (rowInk_ != other.rowInk_)
        return rowInk_ < other.rowInk_;
    return words_ < other.words_;
}

double PageLayout::mismatch(const PageLayout& other) const {
    if (!plainPage_ && !other.plainPage_)
        return 0;
    // Always measured from the same one of the two, so that the answer does
    // not depend on the order of asking.
    const PageLayout& a = orderedBefore(other) ? *this : other;
    return a.oneWay(&a == this ? other : *this);
}

namespace {

// Words of `from` with no trace of a word near their place on `to`, in
// clusters of two cells or more, against all of `from`'s words that fall on
// `to`; -1 when too few fall on it.
double strayWords(const std::uint64_t* fromWords, const std::uint64_t* toTraces, const Fit& fit) {
    constexpr double MidR = (Rows - 1) / 2.0, MidC = (Cols - 1) / 2.0;
    int colTo[Cols];
    for (int c = 0; c < Cols; ++c)
        colTo[c] = int(std::lround(fit.scale * (c - MidC) + MidC + fit.dx));
    std::array<std::uint64_t, Rows * Words> missed{};
    int inside = 0;
    for (int r = 0; r < Rows; ++r) {
        const int rt = int(std::lround(fit.scale * (r - MidR) + MidR + fit.dy));
        if (rt < 0 || rt >= Rows)
            continue;
        const std::uint64_t* words = fromWords + r * Words;
        const std::uint64_t* traces = toTraces + rt * Words;
        for (int w = 0; w < Words; ++w)
            for (std::uint64_t bits = words[w]; bits; bits &= bits - 1) {
                const int c = w * 64 + std::countr_zero(bits);
                const int ct = colTo[c];
                if (ct < 0 || ct >= Cols)
                    continue;
                ++inside;
                if (!bit(traces, ct))
                    setBit(&missed[r * Words], c);
            }
    }
    if (inside < MinWords)
        return -1;
    int clustered = 0;
    for (int r = 0; r < Rows; ++r) {
        // The eight neighbours: the rows above and below, widened a cell
        // each way, and this row's cells either side.
        std::uint64_t near[Words] = {}, left[Words], right[Words], before[Words], after[Words];
        for (int k : {r - 1, r + 1})
            if (k >= 0 && k < Rows)
                for (int w = 0; w < Words; ++w)
                    near[w] |= missed[k * Words + w];
        shifted(near, left, true);
        shifted(near, right, false);
        shifted(&missed[r * Words], before, true);
        shifted(&missed[r * Words], after, false);
        for (int w = 0; w < Words; ++w)
            clustered += std::popcount(missed[r * Words + w] & (near[w] | left[w] | right[w] | before[w] | after[w]));
    }
    return double(clustered) / inside;
}

// The candidate fits of b on a from quarter profiles over the whole range
// of scales and shifts, best first: a page of evenly spaced lines lines up
// almost as well one line off at another scale, so the best few are kept.
std::vector<Fit> roughFits(const std::array<float, Rows>& rowsA, const std::array<float, Rows>& rowsB,
                           const std::array<float, Cols>& colsA, const std::array<float, Cols>& colsB) {
    const auto ra = quartered(rowsA), rb = quartered(rowsB);
    const auto ca = quartered(colsA), cb = quartered(colsB);
    constexpr int QR = Rows / 4, QC = Cols / 4;
    std::vector<std::pair<double, Fit>> scored;
    for (int k = -ScaleSteps; k <= ScaleSteps; ++k) {
        const double s = 1 + k * 0.02;
        auto [dy, rowScore] = bestShift(ra.data(), rb.data(), QR, s, 0, int(MaxShift * QR), 1);
        auto [dx, colScore] = bestShift(ca.data(), cb.data(), QC, s, 0, int(MaxShift * QC), 1);
        scored.push_back({rowScore + colScore, {s, dx * 4, dy * 4, rowScore}});
    }
    std::sort(scored.begin(), scored.end(), [](const auto& x, const auto& y) { return x.first > y.first; });
    std::vector<Fit> fits;
    for (const auto& [score, fit] : scored) {
        if (fits.size() == RoughFits)
            break;
        const bool distinct = std::none_of(fits.begin(), fits.end(), [&](const Fit& f) {
            return std::abs(f.scale - fit.scale) < 0.03;
        });
        if (distinct)
            fits.push_back(fit);
    }
    return fits;
}

} // namespace

double PageLayout::oneWay(const PageLayout& b) const {
    const PageLayout& a = *this;
    // Each rough fit refined on the full profiles near it, best first.
    std::vector<std::pair<double, Fit>> fits;
    for (const Fit& rough : roughFits(a.rowInk_, b.rowInk_, a.colInk_, b.colInk_)) {
        Fit fit;
        double score = -9;
        for (int k = -2; k <= 2; ++k) {
            const double s = rough.scale + k * 0.005;
            auto [dy, rowScore] = halfCellShift(a.rowInk_.data(), b.rowInk_.data(), Rows, s, rough.dy);
            auto [dx, colScore] = halfCellShift(a.colInk_.data(), b.colInk_.data(), Cols, s, rough.dx);
            if (rowScore + colScore > score) {
                score = rowScore + colScore;
                fit = {s, dx, dy, rowScore};
            }
        }
        if (fit.rows > -1)
            fits.push_back({score, fit});
    }
    std::sort(fits.begin(), fits.end(), [](const auto& x, const auto& y) { return x.first > y.first; });
    double best = -1;
    for (std::size_t i = 0; i < fits.size() && i < JudgedFits; ++i) {
        const Fit& fit = fits[i].second;
        double m = (1 - fit.rows) / (1 - MinRowMatch);
        if (m < 1) {
            // The fit is good to half a cell: the best of the nearest.
            double words = -1;
            for (auto [kx, ky] : {std::pair{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
                const Fit f{fit.scale, fit.dx + kx * 0.5, fit.dy + ky * 0.5, fit.rows};
                const Fit back{1 / f.scale, -f.dx / f.scale, -f.dy / f.scale, f.rows};
                const double ab = strayWords(a.words_.data(), b.traces_.data(), f);
                const double ba = strayWords(b.words_.data(), a.traces_.data(), back);
                if (ab < 0 || ba < 0)
                    continue;
                const double w = std::max(ab, ba);
                if (words < 0 || w < words)
                    words = w;
                if (words < MaxStrayWords / 2)
                    break;  // plainly the same page
            }
            if (words >= 0)
                m = std::max(m, words / MaxStrayWords);
        }
        if (best < 0 || m < best)
            best = m;
        if (best < 1)
            break;  // a copy: no other fit can say otherwise
    }
    return std::max(best, 0.0);  // nothing to line up: no judgement
}

} // namespace kelvo::platform
