#pragma once
// The cheap text test: boxes on a thumbnail shaped like lines of print, found
// by a morphological gradient closed along the rows. It decides where the
// costly OCR runs and, on its own, how a page of text is laid out.
#include <opencv2/core.hpp>

#include <vector>

namespace kelvo::platform::labels {

struct TextLine {
    cv::Rect box;      // in the thumbnail's pixels
    double fill = 0;   // share of the box covered by stroke edges
};

// Line-shaped boxes of `grey` (8-bit, one channel), top to bottom. Strokes
// closer than `joinGap` pixels along a row join: wide enough for the letters
// of a word; on a sharp picture it also spans word spaces, giving whole lines.
std::vector<TextLine> findTextLines(const cv::Mat& grey, int joinGap = 9);

// The box that holds every line, or an empty one.
cv::Rect linesBounds(const std::vector<TextLine>& lines);

} // namespace kelvo::platform::labels
