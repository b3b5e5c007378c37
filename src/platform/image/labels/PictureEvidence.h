#pragma once
// Everything learned about one picture before it is given labels: the full
// image's properties, the statistics, text lines, sheet of paper and caption
// bands of its thumbnail, the faces on it and the words OCR read.
#include "platform/image/labels/CaptionBands.h"
#include "platform/image/ImageFile.h"
#include "platform/image/labels/PaperRegion.h"
#include "platform/image/labels/PictureStatistics.h"
#include "platform/image/labels/TextLines.h"
#include "platform/image/labels/TextRecognizer.h"

#include <opencv2/core.hpp>

#include <vector>

namespace kelvo::platform::labels {

struct PictureEvidence {
    ImageProperties properties;
    cv::Size thumbnail;
    PictureStatistics statistics;
    std::vector<TextLine> lines;     // in thumbnail pixels
    std::vector<cv::Rect> faces;     // in thumbnail pixels
    PaperRegion paper;
    CaptionBands captions;
    int headerBar = 0;               // rows of a window's header bar across the top, 0 for none
    int pageLines = 0;               // lines of print found on the paper, read large enough to see them
    bool ocrRan = false;
    std::vector<RecognizedLine> text;  // read on the page; word boxes in thumbnail pixels
    std::size_t firstRead = 0;         // lines of `text` read first: the page's tallest and last
    // Rows of the page's body its labels did not need, kept to be read when
    // two pages are compared; in the pixels of a decode `unreadScale` times
    // the thumbnail's size.
    std::vector<LineCut> unreadBody;
    double unreadScale = 1;
    std::vector<RecognizedLine> captionText;  // read in the caption bands
};

} // namespace kelvo::platform::labels
