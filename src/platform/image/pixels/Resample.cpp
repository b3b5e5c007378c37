#include "platform/image/pixels/Resample.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace kelvo::platform::image {

namespace {

// Weights in whole numbers of 1/2^11 per axis: a source level times both
// axes' weights stays within 31 bits, and the result within one level of
// the exact average.
constexpr int kWeightBits = 11;
constexpr int kWeightOne = 1 << kWeightBits;

using Axis = RowShrinker::Axis;

// For each output index along one axis, the source indices it covers and the
// share of each (the length of their overlap), summing to exactly one.
Axis areaAxis(int from, int to) {
    Axis axis;
    const double scale = double(from) / to;
    axis.taps = std::min(int(std::ceil(scale)) + 1, from);
    axis.first.resize(std::size_t(to));
    axis.weights.assign(std::size_t(to) * axis.taps, 0);
    for (int i = 0; i < to; ++i) {
        const double start = i * scale, end = std::min(double(from), (i + 1) * scale);
        const int covered = int(start), last = std::min(from, int(std::ceil(end)));
        // Near the end the taps start earlier, so that none lies past it.
        const int first = std::min(covered, from - axis.taps);
        int* w = &axis.weights[std::size_t(i) * axis.taps];
        int sum = 0, largest = covered - first;
        for (int j = covered; j < last; ++j) {
            const double overlap = std::min(end, j + 1.0) - std::max(start, double(j));
            int& weight = w[j - first];
            weight = int(std::lround(std::max(0.0, overlap) / scale * kWeightOne));
            sum += weight;
            if (weight > w[largest]) largest = j - first;
        }
        w[largest] += kWeightOne - sum;  // rounding must neither brighten nor darken
        axis.first[std::size_t(i)] = first;
    }
    return axis;
}

// One weighted source row added to the sums. The pointers never overlap, and
// at -O3 the compiler vectorises the widening loop, which -O2 leaves plain.
__attribute__((optimize("O3"))) void addRow(int* __restrict sums, const std::uint8_t* __restrict in, int weight,
                                             int length) {
    for (int k = 0; k < length; ++k) sums[k] += weight * in[k];
}

// One row of vertical sums averaged across into `out` (1, 3 or 4 channels).
// Nothing here overlaps, so nothing is read again after each byte written.
template <int Channels>
void averageAcross(const int* __restrict sums, const int* __restrict first, const int* __restrict weights, int taps,
                   int width, std::uint8_t* __restrict out) {
    for (int x = 0; x < width; ++x, out += Channels, weights += taps) {
        const int* p = sums + std::size_t(first[x]) * Channels;
        // One named sum per channel, so that all stay in registers.
        int sum[4] = {};
        for (int t = 0; t < taps; ++t, p += Channels) {
            const int w = weights[t];
            sum[0] += w * p[0];
            if constexpr (Channels > 1) sum[1] += w * p[1], sum[2] += w * p[2];
            if constexpr (Channels > 3) sum[3] += w * p[3];
        }
        for (int c = 0; c < Channels; ++c)
            out[c] = std::uint8_t((sum[c] + (1 << (2 * kWeightBits - 1))) >> (2 * kWeightBits));
    }
}

} // namespace

RowShrinker::RowShrinker(cv::Size from, cv::Size to, int channels)
    : xs_(areaAxis(from.width, to.width)), ys_(areaAxis(from.height, to.height)), channels_(channels),
      length_(from.width * channels), rows_(std::size_t(ys_.taps) * std::size_t(length_)),
      sums_(std::size_t(length_)), result_(to, CV_8UC(channels)) {}

void RowShrinker::push() {
    const int j = pushed_++;
    // Every output row is finished as soon as its last source row is here.
    while (finished_ < result_.rows && ys_.first[std::size_t(finished_)] + ys_.taps - 1 <= j) finish(finished_++);
}

void RowShrinker::finish(int y) {
    const int* w = &ys_.weights[std::size_t(y) * ys_.taps];
    const int first = ys_.first[std::size_t(y)];
    std::fill(sums_.begin(), sums_.end(), 0);
    for (int t = 0; t < ys_.taps; ++t)
        if (w[t] != 0)
            addRow(sums_.data(), &rows_[std::size_t((first + t) % ys_.taps) * std::size_t(length_)], w[t], length_);
    std::uint8_t* out = result_.ptr<std::uint8_t>(y);
    if (channels_ == 1) averageAcross<1>(sums_.data(), xs_.first.data(), xs_.weights.data(), xs_.taps, result_.cols, out);
    else if (channels_ == 3) averageAcross<3>(sums_.data(), xs_.first.data(), xs_.weights.data(), xs_.taps, result_.cols, out);
    else averageAcross<4>(sums_.data(), xs_.first.data(), xs_.weights.data(), xs_.taps, result_.cols, out);
}

cv::Size fitWithin(cv::Size size, int maxPixelSize) {
    int longer = std::max(size.width, size.height);
    if (maxPixelSize < 1 || longer <= maxPixelSize) return size;
    double scale = static_cast<double>(maxPixelSize) / longer;
    auto side = [&](int n) { return std::clamp(static_cast<int>(std::lround(n * scale)), 1, maxPixelSize); };
    return {side(size.width), side(size.height)};
}

cv::Mat resampleTo(const cv::Mat& src, cv::Size size) {
    if (src.size() == size) return src;
    bool shrinking = size.width <= src.cols && size.height <= src.rows;
    cv::Mat out;
    // OpenCV's own area shrink is quick only by whole ratios; by any other
    // (a 1000-pixel decode to 512) it costs more than the rest of the
    // analysis, so 8-bit pictures are averaged here.
    const bool wholeRatios = src.cols % size.width == 0 && src.rows % size.height == 0;
    const int channels = src.channels();
    if (shrinking && !wholeRatios && src.depth() == CV_8U && (channels == 1 || channels == 3 || channels == 4)) {
        RowShrinker shrink(src.size(), size, channels);
        for (int y = 0; y < src.rows; ++y) {
            std::copy_n(src.ptr<std::uint8_t>(y), std::size_t(src.cols) * channels, shrink.nextRow());
            shrink.push();
        }
        return shrink.result();
    }
    cv::resize(src, out, size, 0, 0, shrinking ? cv::INTER_AREA : cv::INTER_LINEAR);
    return out;
}

} // namespace kelvo::platform::image
