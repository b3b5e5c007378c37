#pragma once
// The caption test of a meme: bold white letters with a black outline across
// the top or bottom of a picture. What it measures is white pixels lying next
// to black ones, which photos seldom have and such captions have everywhere.
#include <opencv2/core.hpp>

namespace kelvo::platform::labels {

struct CaptionBands {
    double top = 0;      // share of the top band's pixels that are outlined white
    double bottom = 0;   // the same for the bottom band
    cv::Rect topBox;     // the rows and columns of the top band holding them
    cv::Rect bottomBox;
};

// The bands are the top and bottom 30% of `rgb` (8-bit, 3 channels).
CaptionBands findCaptionBands(const cv::Mat& rgb);

// `rgb` with only its white letters kept, black on white, as OCR reads best.
cv::Mat captionInk(const cv::Mat& rgb);

} // namespace kelvo::platform::labels
