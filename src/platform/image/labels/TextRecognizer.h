#pragma once
// OCR with Tesseract's LSTM engine, from a small pool of engines that every
// thread shares (an engine serves one reader at a time).
// Without English training data there is no OCR: every call finds nothing.
#include <opencv2/core.hpp>

#include <string>
#include <vector>

namespace kelvo::platform::labels {

struct RecognizedWord {
    std::string text;
    float confidence = 0;  // 0 to 1
    cv::Rect box;          // in the pixels of the image given
};

struct RecognizedLine {
    std::vector<RecognizedWord> words;
};

// The words Tesseract finds anywhere in `region` of `grey` (8-bit, one
// channel), line by line in reading order.
std::vector<RecognizedLine> recognizeText(const cv::Mat& grey, const cv::Rect& region);

// The words of the given line boxes of `grey`, read in one pass over the
// lines stacked at a readable height; a word's box is its line's box. Far
// cheaper than reading the page the lines come from.
std::vector<RecognizedLine> recognizeLines(const cv::Mat& grey, const std::vector<cv::Rect>& lines);

// A line of print cut out of a page with the margin a reading takes around
// it, to be read later without the page.
struct LineCut {
    cv::Mat grey;       // its own pixels
    cv::Rect box;       // the line, in the page's pixels
    cv::Point origin;   // where `grey` lay on the page
};

// The given line boxes of `grey` cut out; `recognizeCuts` of them reads what
// `recognizeLines` would.
std::vector<LineCut> cutLines(const cv::Mat& grey, const std::vector<cv::Rect>& lines);
std::vector<RecognizedLine> recognizeCuts(const std::vector<LineCut>& cuts);

// Each word's box of `lines` brought to a picture `scale` times smaller than
// the one read.
void shrinkBoxes(std::vector<RecognizedLine>& lines, double scale);

// The folder holding eng.traineddata, or empty when there is none.
std::string tessdataFolder();

} // namespace kelvo::platform::labels
