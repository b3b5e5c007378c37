#pragma once
// Which lines of a page OCR reads: reading costs by the line, so a page is
// read from a sample of its lines, chosen so that two shots of one page, or
// two receipts of one template, read the same rows.
#include <opencv2/core/types.hpp>

#include <vector>

namespace kelvo::platform::labels {

// A few of `boxes` (a page's lines, top to bottom), the tallest first; all
// of them when they are few.
std::vector<cv::Rect> sampleLines(const std::vector<cv::Rect>& boxes);

// `title` grown by the boxes beside it on its row.
cv::Rect wholeRow(const cv::Rect& title, std::vector<cv::Rect> boxes);

} // namespace kelvo::platform::labels
