#include "platform/image/labels/PictureClassifier.h"

#include "platform/image/labels/FaceEvidence.h"
#include "platform/image/labels/HeaderBar.h"
#include "platform/image/labels/LabelRules.h"
#include "platform/image/labels/LineSample.h"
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
// After the first lines the rest are read a few at a time, until the page is
// surely a receipt or document: reading costs by the line, a reading itself little.
constexpr std::size_t kLinesPerReading = 2;
// Rows of its body a page keeps to be read when it is compared with another
// page, beyond those its labels read: two receipts of one shop share all but
// their items and sums, and are told apart only by what they read in one
// place. Reading them for every page made the photo step half again as long.
constexpr std::size_t kBodyLines = 4;
// A row no wider than this many times its height: a word or two, a price.
constexpr int kShortRow = 10;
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
    std::size_t from = 0;
    for (; read && from < rest.size() && !isSettledPaper(evidence); from += kLinesPerReading) {
        const std::vector<cv::Rect> part(rest.begin() + from,
                                         rest.begin() + std::min(rest.size(), from + kLinesPerReading));
        auto more = recognizeLines(grey, part);
        evidence.text.insert(evidence.text.end(), more.begin(), more.end());
    }
    // Only short rows are kept: an item's name or a price says what a row
    // holds, while a line of many words tells no place apart and costs the
    // most to read.
    std::vector<cv::Rect> unread;
    for (std::size_t i = from; read && i < std::min(rest.size(), kBodyLines); ++i)
        if (rest[i].width <= kShortRow * rest[i].height) unread.push_back(rest[i]);
    if (!unread.empty()) {
        evidence.unreadBody = cutLines(grey, unread);
        evidence.unreadScale = scale;
    }
    shrinkBoxes(evidence.text, scale);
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
    PictureEvidence evidence = gatherEvidence(thumbnail, properties, readLarger);
    return {labelsFor(evidence),
            PageText::of(evidence.text, evidence.firstRead, std::move(evidence.unreadBody), evidence.unreadScale),
            isScreenCapture(evidence)};
}

} // namespace kelvo::platform::labels
