#pragma once
// Shrinking and stretching decoded pixels: area averaging when a side
// shrinks (no aliasing, the look of a downscaled photo), bilinear when it grows.
#include <opencv2/core.hpp>

#include <cstdint>
#include <vector>

namespace kelvo::platform::image {

// The size whose longer side is at most `maxPixelSize`, keeping the aspect
// (each side at least 1); the size itself when it already fits.
cv::Size fitWithin(cv::Size size, int maxPixelSize);

// `src` resampled to `size`; `src` itself when the size is already right.
cv::Mat resampleTo(const cv::Mat& src, cv::Size size);

// The area shrink of an 8-bit picture (1, 3 or 4 channels) fed one source row
// at a time, top to bottom: a decoder hands over its rows as they come and
// never holds the whole picture, only the few rows one output row covers.
// `to` is no larger than `from` on either side.
class RowShrinker {
public:
    RowShrinker(cv::Size from, cv::Size to, int channels);

    // Where the next source row goes (`from.width` pixels), so that a decoder
    // writes it in place; `push()` takes it once written.
    std::uint8_t* nextRow() { return &rows_[std::size_t(pushed_ % ys_.taps) * std::size_t(length_)]; }
    void push();
    // Complete once every source row has been pushed.
    const cv::Mat& result() const { return result_; }

    // Along one side: for each output index the first source index it takes,
    // and `taps` weights in whole numbers from there.
    struct Axis {
        int taps = 0;
        std::vector<int> first;
        std::vector<int> weights;
    };

private:
    void finish(int y);

    Axis xs_, ys_;
    int channels_;
    int length_;  // bytes of a source row
    std::vector<std::uint8_t> rows_;  // the last `ys_.taps` source rows, by index modulo taps
    std::vector<int> sums_;
    cv::Mat result_;
    int pushed_ = 0, finished_ = 0;
};

} // namespace kelvo::platform::image
