#include "platform/image/labels/PictureClassifier.h"

#include "platform/image/labels/FaceEvidence.h"
#include "platform/image/labels/HeaderBar.h"
#include "platform/image/labels/LabelRules.h"
#include "platform/image/pixels/MatBitmap.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace kelvo::platform::labels {

namespace {

// A page is read from a larger decode: half again the thumbnail, enough for
// the print of a receipt or page filling most of a phone photo, and cheap: a
// camera JPEG decodes it at half scale into some 9 MB, where 1,280 pixels took 20.
constexpr int kLargerSide = 768;
// A page whose first lines read as no word there is read once more from a
// decode of this size: print filling a small part of a photo (a receipt on a
// table seen from afar) is still too small at 768. Texture that passed for
// print pays for it too, a few photos in a hundred.
constexpr int kLargestSide = 1280;
// Words read per page: enough for its receipt words and prices, cheap to read.
constexpr std::size_t kSampledLines = 10;
// After the first lines the rest are read a few at a time, until the page is
// surely a receipt or document: reading costs by the line, a reading itself little.
constexpr std::size_t kLinesPerReading = 2;
// On the larger decode print is found word by word: a photographed page is
// seldom level, and a slanted line runs into its neighbours.
constexpr int kWordGap = 5;

// The bitmap's own pixels when it has colour (it outlives the labelling, and
// nothing writes to them), else a colour copy.
cv::Mat rgbOf(const Bitmap& bitmap) {
    if (bitmap.channels == 3) return matOver(bitmap);
    cv::Mat rgb;
    cv::cvtColor(matOver(bitmap), rgb, cv::COLOR_GRAY2RGB);
    return rgb;
}

// The tallest box (a title, a shop's name, "INVOICE") and others spread evenly
// down the page: the top one, the last one and, between, the first box of the
// row at each even step of the height. Two shots of one page, or two receipts
// of one template, so read the same rows whatever else their lines hold, and
// their items can be compared; a row's first box is the item's name.
std::vector<cv::Rect> sampleLines(const std::vector<cv::Rect>& boxes) {
    if (boxes.size() <= kSampledLines) return boxes;
    std::vector<cv::Rect> sample;
    const auto tallest = std::max_element(boxes.begin(), boxes.end(),
                                          [](const cv::Rect& a, const cv::Rect& b) { return a.height < b.height; });
    sample.push_back(*tallest);
    auto centre = [](const cv::Rect& b) { return b.y + b.height / 2; };
    const int top = centre(boxes.front()), bottom = centre(boxes.back());
    for (std::size_t i = 0; i + 1 < kSampledLines; ++i) {
        const int at = top + int((bottom - top) * long(i) / long(kSampledLines - 2));
        const cv::Rect* nearest = i == 0 ? &boxes.front() : &boxes.back();
        if (i > 0 && i + 2 < kSampledLines) {
            for (const cv::Rect& b : boxes)
                if (std::abs(centre(b) - at) < std::abs(centre(*nearest) - at)) nearest = &b;
            for (const cv::Rect& b : boxes)
                if (std::abs(centre(b) - centre(*nearest)) * 2 < nearest->height && b.x < nearest->x) nearest = &b;
        }
        if (*nearest != *tallest && std::find(sample.begin(), sample.end(), *nearest) == sample.end())
            sample.push_back(*nearest);
    }
    return sample;
}

// The words beside `title` on its row, joined to it: on the larger decode a
// heading is found word by word, and two readings of one page would each
// take one of its words for the tallest.
cv::Rect wholeRow(const cv::Rect& title, std::vector<cv::Rect> boxes) {
    std::sort(boxes.begin(), boxes.end(), [](const cv::Rect& a, const cv::Rect& b) { return a.x < b.x; });
    const int centre = title.y + title.height / 2, gap = title.height * 3 / 2;
    auto onRow = [&](const cv::Rect& b) {
        const int mid = b.y + b.height / 2;
        return b.height * 2 >= title.height && mid >= title.y && mid < title.br().y && centre >= b.y && centre < b.br().y;
    };
    cv::Rect row = title;
    for (bool grew = true; grew;) {
        grew = false;
        for (const cv::Rect& b : boxes)
            if (onRow(b) && (row & b) != b && b.x <= row.br().x + gap && b.br().x + gap >= row.x) {
                row |= b;
                grew = true;
            }
    }
    return row;
}

// The lines of print on the sheet, found on `grey`, a decode `scale` times
// the thumbnail's size.
std::vector<TextLine> sheetLines(const cv::Mat& grey, const cv::Rect& sheet, double scale) {
    const cv::Rect area = cv::Rect(int(sheet.x * scale), int(sheet.y * scale), int(sheet.width * scale),
                                   int(sheet.height * scale)) & cv::Rect({0, 0}, grey.size());
    std::vector<TextLine> lines = findTextLines(grey(area), kWordGap);
    for (auto& line : lines) line.box += area.tl();
    return lines;
}

// Reads two of the sampled lines first, the title and the last line (where a
// receipt prints its total), and returns the rest; true in `read` when a
// word was read well on them: texture that passed for print reads as none.
std::vector<cv::Rect> readFirstLines(PictureEvidence& evidence, const cv::Mat& grey,
                                     const std::vector<TextLine>& lines, bool& read) {
    std::vector<cv::Rect> boxes;
    for (const auto& line : lines) boxes.push_back(line.box);
    const std::vector<cv::Rect> sample = sampleLines(boxes);
    std::vector<cv::Rect> probe, rest;
    for (std::size_t i = 0; i < sample.size(); ++i) (i == 0 || i + 1 == sample.size() ? probe : rest).push_back(sample[i]);
    // The middle rows first: a page settled early has then read its body (a
    // receipt's items) and not only its head.
    const int middle = (boxes.front().y + boxes.back().br().y) / 2;
    std::stable_sort(rest.begin(), rest.end(), [middle](const cv::Rect& a, const cv::Rect& b) {
        return std::abs(a.y + a.height / 2 - middle) < std::abs(b.y + b.height / 2 - middle);
    });
    probe.front() = wholeRow(probe.front(), boxes);
    evidence.text = recognizeLines(grey, probe);
    evidence.firstRead = evidence.text.size();
    evidence.ocrRan = true;
    read = std::any_of(evidence.text.begin(), evidence.text.end(), [](const RecognizedLine& line) {
        return std::any_of(line.words.begin(), line.words.end(), isConfidentWord);
    });
    return rest;
}

// Finds the print on the sheet, on a larger decode when there is one, and
// reads a sample of its lines.
void readPage(PictureEvidence& evidence, const cv::Mat& thumbGrey, const LargerReader& readLarger) {
    const cv::Rect sheet = evidence.paper.box;
    cv::Mat grey = thumbGrey;
    double scale = 1;
    std::vector<TextLine> lines;
    for (const auto& line : evidence.lines)
        if ((line.box & sheet).area() * 2 > line.box.area()) lines.push_back(line);
    // Always from the larger decode: at thumbnail size the lines of a page's
    // print are either too small to read or run together into blocks that
    // pass for a few tall lines, and the two cannot be told apart there.
    const int longer = std::max(thumbGrey.cols, thumbGrey.rows);
    auto decodeAt = [&](int side) {
        if (!readLarger || longer >= side) return false;
        auto larger = readLarger(side);
        // A decode hardly larger than the one read (a picture not much
        // bigger than 768 pixels) would read the same.
        if (!larger || larger->empty() || larger->width * 3 < grey.cols * 4) return false;
        grey = greyOf(*larger);
        scale = double(grey.cols) / thumbGrey.cols;
        lines = sheetLines(grey, sheet, scale);
        return true;
    };
    decodeAt(kLargerSide);
    evidence.pageLines = int(lines.size());
    if (!isPage(evidence)) return;
    bool read = false;
    std::vector<cv::Rect> rest = readFirstLines(evidence, grey, lines, read);
    // Whether it is a page was settled on the first decode; the second only
    // reads it again.
    if (!read && decodeAt(kLargestSide)) rest = readFirstLines(evidence, grey, lines, read);
    for (std::size_t from = 0; read && from < rest.size() && !isSettledPaper(evidence); from += kLinesPerReading) {
        const std::vector<cv::Rect> part(rest.begin() + from,
                                         rest.begin() + std::min(rest.size(), from + kLinesPerReading));
        auto more = recognizeLines(grey, part);
        evidence.text.insert(evidence.text.end(), more.begin(), more.end());
    }
    for (auto& line : evidence.text)
        for (auto& word : line.words)
            word.box = cv::Rect(int(word.box.x / scale), int(word.box.y / scale), int(word.box.width / scale),
                                int(word.box.height / scale));
}

// Reads the caption bands, their white letters turned black on white.
void readCaptions(PictureEvidence& evidence, const cv::Mat& rgb) {
    const cv::Mat ink = captionInk(rgb);
    for (const cv::Rect& box : {evidence.captions.topBox, evidence.captions.bottomBox}) {
        // Two words of the top band already make a meme; the bottom one could add nothing.
        if (box.empty() || isSettledMeme(evidence)) continue;
        const cv::Rect area = cv::Rect(box.x - 8, box.y - 8, box.width + 16, box.height + 16) & cv::Rect({0, 0}, rgb.size());
        auto lines = recognizeText(ink, area);
        evidence.captionText.insert(evidence.captionText.end(), lines.begin(), lines.end());
    }
    evidence.ocrRan = true;
}

} // namespace

PictureEvidence gatherEvidence(const Bitmap& thumbnail, const ImageProperties& properties,
                               const LargerReader& readLarger) {
    PictureEvidence evidence;
    evidence.properties = properties;
    if (thumbnail.empty() || (thumbnail.channels != 1 && thumbnail.channels != 3) ||
        thumbnail.pixels.size() < std::size_t(thumbnail.width) * thumbnail.height * thumbnail.channels)
        return evidence;
    const cv::Mat rgb = rgbOf(thumbnail);
    const cv::Mat grey = greyOf(thumbnail);
    evidence.thumbnail = rgb.size();
    evidence.statistics = measurePicture(rgb, grey);
    evidence.lines = findTextLines(grey);
    evidence.paper = findPaper(rgb);
    evidence.captions = findCaptionBands(rgb);
    if (headerBarMayDecide(evidence)) evidence.headerBar = headerBarRows(rgb);

    // A screen capture is sorted as one whatever its text says: no OCR.
    if (isScreenCapture(evidence)) return evidence;
    if (mayBePage(evidence)) readPage(evidence, grey, readLarger);
    // Bright parts of a photo, or a meme's white panel, can pass for a sheet
    // with words on it; unless those make it a receipt or document, the
    // captions are read too.
    if (!isSettledPaper(evidence) && mayBeCaptioned(evidence)) readCaptions(evidence, rgb);
    // Faces count only beside text (a captioned picture of people); looking
    // for them costs as much as all the rest, so only pictures they could
    // still sort pay.
    if (facesMayDecide(evidence)) evidence.faces = findFaces(grey);
    return evidence;
}

std::vector<Classification> classifyPicture(const Bitmap& thumbnail, const ImageProperties& properties,
                                            const LargerReader& readLarger) {
    return readAndClassify(thumbnail, properties, readLarger).labels;
}

ImageReading readAndClassify(const Bitmap& thumbnail, const ImageProperties& properties,
                             const LargerReader& readLarger) {
    if (thumbnail.empty()) return {};
    const PictureEvidence evidence = gatherEvidence(thumbnail, properties, readLarger);
    return {labelsFor(evidence), PageText::of(evidence.text, evidence.firstRead), isScreenCapture(evidence)};
}

} // namespace kelvo::platform::labels
