// The rules from evidence to labels, on evidence written by hand: what OCR
// read, the page layout and the picture's statistics. No OCR runs here.
#include "platform/image/labels/LabelRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kelvo::platform;
using namespace kelvo::platform::labels;

namespace {

// A label that was not given reads as 0, the same as one given with no confidence. The upper-bound
// checks below therefore pass whether the rules leave a label out or give it weakly.
float confidenceOf(const std::vector<Classification>& labels, const std::string& identifier) {
    for (const auto& label : labels)
        if (label.identifier == identifier) return label.confidence;
    return 0;
}

// The words share one box and one confidence, so their order in the list is what tells the end of
// a line from its middle. Tests about where words lie in the picture build their boxes by hand
// instead.
RecognizedLine line(std::initializer_list<const char*> words, float confidence = 0.95f) {
    RecognizedLine out;
    for (const char* word : words) out.words.push_back({word, confidence, {10, 10, 40, 12}});
    return out;
}

// A sheet of paper with many lines of print found on it.
PictureEvidence page(std::vector<RecognizedLine> text) {
    PictureEvidence evidence;
    evidence.properties = {3024, 4032, true};
    evidence.thumbnail = {384, 512};
    evidence.paper = {{60, 60, 260, 380}, 0.4, 0.08};
    // The count stays at 30 however few lines a test passes as text. The layout evidence is thus
    // the same in every call, and a different result comes from the words read.
    evidence.pageLines = 30;
    evidence.text = std::move(text);
    return evidence;
}

} // namespace

TEST(LabelRules, ReceiptWordsAndPricesAtLineEndsMakeAReceipt) {
    struct Case {
        const char* name;
        std::vector<RecognizedLine> text;
        bool receipt;
    };
    // The second case has no receipt word at all: five lines ending in a price are enough, with a
    // dollar sign or a thousands comma allowed. The third has words and prices but a reading
    // confidence of 0.3, which must not count.
    const Case cases[] = {
        {"words and prices", {line({"SUBTOTAL", "18.40"}), line({"TAX", "1.47"}), line({"TOTAL", "19.87"})}, true},
        {"prices alone", {line({"BREAD", "2.99"}), line({"MILK", "$1.29"}), line({"EGGS", "3.10"}),
                          line({"RICE", "4.50"}), line({"TEA", "1,204.00"})}, true},
        {"words read with low confidence", {line({"TOTAL", "19.87"}, 0.3f), line({"TAX", "1.47"}, 0.3f)}, false},
        {"a page of prose", {line({"Annual", "report", "of", "the", "planning", "committee"})}, false},
        // A price inside a line is no price column.
        {"numbers mid-line", {line({"paid", "12.99", "yesterday"})}, false},
    };
    for (const auto& c : cases) {
        const auto labels = labelsFor(page(c.text));
        // Both outcomes are judged at 0.2, so a false case still allows a faint receipt label
        // below that.
        EXPECT_EQ(confidenceOf(labels, "receipt") >= 0.2f, c.receipt) << c.name;
    }
}

TEST(LabelRules, InvoiceWordNamesTheLabel) {
    const auto labels = labelsFor(page({line({"INVOICE"}), line({"Qty", "Description", "Amount"})}));
    EXPECT_GE(confidenceOf(labels, "invoice"), 0.2f);
}

TEST(LabelRules, PageLayoutNeedsWordsReadToBeADocument) {
    std::vector<RecognizedLine> prose;
    // Six lines of six words give 36 clearly read words, against the five fragments of the garbage
    // page below, on the same layout.
    for (int i = 0; i < 6; ++i) prose.push_back(line({"Members", "shall", "review", "the", "annual", "budget"}));
    EXPECT_GE(confidenceOf(labelsFor(page(prose)), "document"), 0.6f);
    // Texture that passed for print: lines enough, but symbols and fragments read.
    const auto garbage = labelsFor(page({line({"=", "—", "ae"}, 0.5f), line({"|", "Se"}, 0.4f)}));
    EXPECT_LT(confidenceOf(garbage, "document"), 0.6f);
    EXPECT_LT(confidenceOf(garbage, "paper"), 0.6f);
}

TEST(LabelRules, CaptionWordsMakeAMeme) {
    PictureEvidence evidence;
    evidence.properties = {800, 800, false};
    // The caption boxes are in this thumbnail's pixels. Of its 512 rows the top words take 20 to
    // 60, the bottom word 450 to 490 and the mid-picture words 240 to 280.
    evidence.thumbnail = {512, 512};
    RecognizedLine word, top, bottom;
    word.words = {{"WHEN", 0.95f, {100, 20, 120, 40}}};
    top.words = {{"WHEN", 0.95f, {100, 20, 120, 40}}, {"YOU", 0.95f, {240, 20, 90, 40}}};
    bottom.words = {{"FORGET", 0.9f, {120, 450, 150, 40}}};
    struct Case {
        const char* name;
        std::vector<RecognizedLine> caption;
        bool meme;
    };
    const Case cases[] = {
        {"one word", {word}, false},
        {"a word in each band", {word, bottom}, true},
        {"two words at the top alone", {top}, true},
        // Words in the middle of the picture are no caption.
        {"mid-picture words", {RecognizedLine{{{"WHEN", 0.95f, {100, 240, 120, 40}}, {"YOU", 0.95f, {240, 240, 90, 40}}}}},
         false},
    };
    for (const auto& c : cases) {
        // The caption is replaced, not added to, so nothing carries over from one case to the
        // next.
        evidence.captionText = c.caption;
        EXPECT_EQ(confidenceOf(labelsFor(evidence), "meme") >= 0.2f, c.meme) << c.name;
    }
    evidence.captionText = {top, bottom};
    EXPECT_GE(confidenceOf(labelsFor(evidence), "text"), 0.5f);
}

TEST(LabelRules, ScreenshotNeedsFlatFillsAndNoCamera) {
    PictureEvidence evidence;
    evidence.properties = {2560, 1600, false};
    evidence.thumbnail = {512, 320};
    evidence.statistics = {0.55, 0.8, 6.0, 0.3, 0.1};
    // Twelve copies of one box: here the lines matter by their number, not by their places.
    evidence.lines.assign(12, TextLine{{10, 10, 60, 6}, 0.5});
    EXPECT_GE(screenshotConfidence(evidence), 0.3f);
    auto camera = evidence;
    camera.properties.cameraMetadata = true;
    // Camera metadata rules a screenshot out entirely, hence the exact zero. The weaker signs
    // below need only pull the confidence under 0.3.
    EXPECT_EQ(screenshotConfidence(camera), 0.0f);
    // A photo's noise leaves no flat block, whatever its size and edges.
    auto noisy = evidence;
    // A single field differs from the accepted screenshot, so the drop must come from the flat
    // share.
    noisy.statistics.flatShare = 0.02;
    EXPECT_LT(screenshotConfidence(noisy), 0.3f);
    // Off a screen's size a flat picture without a frame is a drawing or a scan.
    auto drawing = evidence;
    drawing.properties = {1000, 700, false};
    drawing.statistics.straightEdges = 0.5;
    EXPECT_LT(screenshotConfidence(drawing), 0.3f);
}

// One case wants a face search: three words across the middle of a photo. The others take away one
// condition at a time, or are settled already as a meme or a receipt.
TEST(LabelRules, FacesAreLookedForOnlyWhereTheyCouldSortThePicture) {
    PictureEvidence photo;
    photo.properties = {4032, 3024, true};
    photo.thumbnail = {512, 384};
    photo.statistics = {0.02, 0.3, 0.0, 0.2, 0.4};
    const RecognizedLine midWords{{{"WHEN", 0.95f, {100, 180, 120, 30}}, {"YOU", 0.95f, {240, 180, 90, 30}},
                                   {"FORGET", 0.95f, {340, 180, 150, 30}}}};
    // Together with the bottom line these are the same three words as in the middle line, so the
    // meme case differs from the first case by place and not by word count.
    const RecognizedLine topWords{{{"WHEN", 0.95f, {100, 20, 120, 30}}, {"YOU", 0.95f, {240, 20, 90, 30}}}};
    const RecognizedLine bottomWords{{{"FORGET", 0.95f, {120, 340, 150, 30}}}};
    struct Case {
        const char* name;
        PictureEvidence evidence;
        bool look;
    };
    // Every change works on a fresh copy of the photo and is applied while the table is being
    // built, so cases cannot affect one another.
    auto with = [&](auto change) {
        PictureEvidence evidence = photo;
        change(evidence);
        return evidence;
    };
    const Case cases[] = {
        // Text beside a photo: faces make it a captioned picture of people.
        {"words on a photo", with([&](PictureEvidence& e) { e.captionText = {midWords}; }), true},
        {"no words", photo, false},
        {"a word or two", with([&](PictureEvidence& e) { e.captionText = {RecognizedLine{{midWords.words[1]}}}; }),
         false},
        {"a meme's captions", with([&](PictureEvidence& e) { e.captionText = {topWords, bottomWords}; }), false},
        {"a receipt", with([&](PictureEvidence& e) {
             // This replaces the whole photo evidence with a sheet of paper instead of adjusting
             // it.
             e = page({line({"SUBTOTAL", "18.40"}), line({"TAX", "1.47"}), line({"TOTAL", "19.87"}),
                       line({"THANK", "YOU"})});
         }),
         false},
        // A drawing passes the meme's picture test without faces.
        {"words on a drawing", with([&](PictureEvidence& e) {
             e.captionText = {midWords};
             // The words are those of the first case; the statistics alone turn the photo into a
             // drawing.
             e.statistics = {0.7, 0.85, 0.0, 0.5, 0.3};
         }),
         false},
    };
    for (const auto& c : cases) EXPECT_EQ(facesMayDecide(c.evidence), c.look) << c.name;
}
