#include "platform/image/labels/LabelRules.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <utility>

namespace kelvo::platform::labels {

namespace {

float clamp01(double v) { return static_cast<float>(std::clamp(v, 0.0, 1.0)); }

// 0 at `low`, 1 at `high`, straight between.
double ramp(double v, double low, double high) { return std::clamp((v - low) / (high - low), 0.0, 1.0); }

std::string lowerLetters(const std::string& word) {
    std::string out;
    for (unsigned char c : word)
        if (std::isalpha(c)) out.push_back(static_cast<char>(std::tolower(c)));
    return out;
}

// A price as receipts print it: digits (maybe with thousands separators), a
// decimal point or comma, two digits, maybe a currency sign before or the
// letter of a tax class after.
bool isPrice(const std::string& word) {
    std::string w = word;
    while (!w.empty() && (w.front() == '$' || w.front() == '-' || w.front() == '(')) w.erase(w.begin());
    while (!w.empty() && (std::isalpha(static_cast<unsigned char>(w.back())) || w.back() == ')')) w.pop_back();
    const auto point = w.find_last_of(".,");
    if (point == std::string::npos || point == 0 || w.size() - point != 3) return false;
    for (std::size_t i = 0; i < w.size(); ++i)
        if (i != point && !std::isdigit(static_cast<unsigned char>(w[i])) && !(w[i] == ',' && i < point)) return false;
    return true;
}

struct TextFacts {
    int goodWords = 0;          // of three or more letters, read with confidence 0.7 or more
    double goodConfidence = 0;  // their mean
    int receiptWords = 0;       // distinct words of a till receipt or bill
    int prices = 0;             // lines ending in a price
    bool invoice = false;
};

// Words of a caption, read with confidence in the top and bottom bands. Bold
// capitals on a photo come apart into pieces of words, so two letters count.
struct CaptionFacts {
    int topWords = 0, bottomWords = 0;
    int letters = 0;
};

CaptionFacts readCaptionFacts(const PictureEvidence& evidence) {
    CaptionFacts facts;
    const double h = std::max(1, evidence.thumbnail.height);
    for (const auto& line : evidence.captionText)
        for (const auto& word : line.words) {
            const std::string letters = lowerLetters(word.text);
            if (letters.size() < 2 || letters.size() * 3 < word.text.size() * 2 || word.confidence < 0.8f) continue;
            facts.letters += int(letters.size());
            const double centre = (word.box.y + word.box.height / 2.0) / h;
            if (centre < 0.3) ++facts.topWords;
            else if (centre > 0.7) ++facts.bottomWords;
        }
    return facts;
}

TextFacts readFacts(const PictureEvidence& evidence) {
    static const std::set<std::string> receiptVocabulary = {
        "total", "subtotal", "tax", "vat", "cash", "change", "invoice", "qty", "amount", "receipt", "balance",
        "due", "tip", "visa", "mastercard", "card", "payment", "paid", "price", "item", "items", "discount",
        "tender", "gratuity", "bill", "order", "unit"};
    TextFacts facts;
    std::set<std::string> seen;
    double confidenceSum = 0;
    for (const auto& line : evidence.text) {
        if (line.words.empty()) continue;
        if (isPrice(line.words.back().text) && line.words.back().confidence >= 0.5f) ++facts.prices;
        for (const auto& word : line.words) {
            const std::string letters = lowerLetters(word.text);
            if (word.confidence >= 0.5f && receiptVocabulary.count(letters) && seen.insert(letters).second)
                ++facts.receiptWords;
            if (letters == "invoice" && word.confidence >= 0.5f) facts.invoice = true;
            if (isConfidentWord(word)) {
                ++facts.goodWords;
                confidenceSum += word.confidence;
            }
        }
    }
    if (facts.goodWords) facts.goodConfidence = confidenceSum / facts.goodWords;
    return facts;
}

// Some label among `labels` is one of `words` at `min` or more.
bool hasLabel(const std::vector<Classification>& labels, std::initializer_list<const char*> words, float min) {
    return std::any_of(labels.begin(), labels.end(), [&](const Classification& label) {
        return label.confidence >= min &&
               std::any_of(words.begin(), words.end(), [&](const char* word) { return label.identifier == word; });
    });
}

} // namespace

bool isConfidentWord(const RecognizedWord& word) {
    const std::size_t letters = lowerLetters(word.text).size();
    return letters >= 3 && letters * 2 >= word.text.size() && word.confidence >= 0.7f;
}

bool isScreenSize(int width, int height) {
    static const std::pair<int, int> sizes[] = {
        {1920, 1080}, {2560, 1440}, {3840, 2160}, {1366, 768}, {1280, 720}, {1600, 900}, {1280, 800},
        {1440, 900}, {1680, 1050}, {1920, 1200}, {2560, 1600}, {2880, 1800}, {3024, 1964}, {3456, 2234},
        {1280, 1024}, {1024, 768}, {1536, 864}, {2048, 1152}, {3440, 1440}, {2560, 1080}, {5120, 2880},
        // Phones and tablets, held upright or not.
        {1170, 2532}, {1179, 2556}, {1284, 2778}, {1290, 2796}, {1125, 2436}, {750, 1334}, {1242, 2688},
        {1080, 2400}, {1080, 2340}, {1440, 3200}, {2048, 2732}};
    for (const auto& [w, h] : sizes)
        if ((width == w && height == h) || (width == h && height == w)) return true;
    return false;
}

float screenshotConfidence(const PictureEvidence& evidence) {
    // A camera wrote the file: whatever it shows, it is no capture of a screen.
    if (evidence.properties.cameraMetadata) return 0.0f;
    const auto& s = evidence.statistics;
    // What a rendered interface shows: flat fills, few colours, long straight
    // borders and rows of small print.
    const double flat = ramp(s.flatShare, 0.1, 0.5);
    const double ui = 0.3 * flat + 0.25 * ramp(s.straightEdges, 1.0, 5.0) + 0.15 * ramp(s.topColourShare, 0.35, 0.8) +
                      0.3 * ramp(double(evidence.lines.size()), 3, 15);
    // Flat fills are what tell an interface from a photo or a drawing:
    // wallpapers and photos saved without metadata come at screen sizes too,
    // and noisy textures pass for print and edges.
    if (s.flatShare < 0.1) return clamp01(ui * 0.25);
    const bool framed = s.straightEdges >= 2.0;
    if (isScreenSize(evidence.properties.width, evidence.properties.height)) {
        // A phone's screen: rows of print on flat fills; its hairline rules
        // vanish at thumbnail size.
        const bool rows = evidence.lines.size() >= 8 && s.flatShare >= 0.3;
        return clamp01(framed || rows ? ui + 0.3 * flat : ui * 0.25);
    }
    // Any other size: a capture of one window, or a drawing or scan. A frame
    // makes it a screen with rows of print not on one white sheet, or with
    // mostly flat fills under a header bar, however white its body and
    // whatever text it shows (a dialog, an editor): a scan's noise and a
    // page's margins never start with a bar.
    const bool window = framed && ((evidence.lines.size() >= 8 && evidence.paper.share < 0.6) ||
                                   (evidence.headerBar > 0 && s.flatShare >= 0.5));
    return clamp01(window ? ui * 0.7 : ui * 0.25);
}

bool isScreenCapture(const PictureEvidence& evidence) { return screenshotConfidence(evidence) >= 0.3f; }

bool headerBarMayDecide(const PictureEvidence& evidence) {
    const auto& s = evidence.statistics;
    return !evidence.properties.cameraMetadata && s.flatShare >= 0.5 && s.straightEdges >= 2.0 &&
           !isScreenSize(evidence.properties.width, evidence.properties.height);
}

bool mayBePage(const PictureEvidence& evidence) {
    const auto& paper = evidence.paper;
    return paper.share >= 0.1 && paper.inkShare >= 0.01 && paper.inkShare <= 0.4;
}

bool isPage(const PictureEvidence& evidence) { return evidence.pageLines >= 6; }

bool isSettledPaper(const PictureEvidence& evidence) {
    const std::vector<Classification> labels = labelsFor(evidence);
    return hasLabel(labels, {"receipt", "invoice"}, 0.2f) || hasLabel(labels, {"document"}, 0.6f);
}

bool isSettledMeme(const PictureEvidence& evidence) { return hasLabel(labelsFor(evidence), {"meme"}, 0.2f); }

bool facesMayDecide(const PictureEvidence& evidence) {
    const std::vector<Classification> labels = labelsFor(evidence);
    auto has = [&](std::initializer_list<const char*> words, float min) { return hasLabel(labels, words, min); };
    // "people" only counts as the picture beside read text of a meme; a
    // screenshot, receipt, document or meme is sorted before that test, and a
    // drawing passes it without faces.
    return has({"text"}, 0.5f) && !has({"screenshot"}, 0.3f) && !has({"receipt", "invoice"}, 0.2f) &&
           !has({"document", "paper"}, 0.6f) && !has({"meme"}, 0.2f) &&
           !has({"cartoon", "illustration", "comic", "poster"}, 0.3f);
}

bool mayBeCaptioned(const PictureEvidence& evidence) {
    return std::max(evidence.captions.top, evidence.captions.bottom) >= 0.004;
}

std::vector<Classification> labelsFor(const PictureEvidence& evidence) {
    std::vector<Classification> labels;
    auto add = [&](const char* identifier, double confidence) {
        if (confidence >= 0.05) labels.push_back({identifier, clamp01(confidence)});
    };
    const auto& s = evidence.statistics;
    const TextFacts facts = readFacts(evidence);

    add("screenshot", screenshotConfidence(evidence));

    const double receipt = 0.1 * facts.receiptWords + 0.04 * std::min(facts.prices, 10);
    add(facts.invoice ? "invoice" : "receipt", facts.invoice ? std::max(receipt, 0.5) : receipt);

    // Lines of print on a sheet, a sample of them read with confidence.
    if (isPage(evidence)) {
        // Layout alone, without words read, is only half the evidence.
        const double layout = 0.2 * ramp(evidence.paper.share, 0.05, 0.3) + 0.3 * ramp(evidence.pageLines, 6, 30);
        const double page = layout * (facts.goodWords >= 2 ? 1.0 : 0.5) + 0.5 * ramp(facts.goodWords, 2, 8);
        add("document", page);
        add("paper", page * 0.8);
    }

    const CaptionFacts caption = readCaptionFacts(evidence);
    add("text", std::max(ramp(facts.goodWords, 0, 5) * facts.goodConfidence, 0.9 * ramp(caption.letters, 0, 12)));

    // Caption words read in the top band and the bottom one.
    if (caption.letters >= 6) {
        const bool both = caption.topWords > 0 && caption.bottomWords > 0;
        add("meme", both ? 0.7 : std::max(caption.topWords, caption.bottomWords) >= 2 ? 0.4 : 0.0);
    }

    if (!evidence.faces.empty()) {
        double largest = 0;
        for (const auto& face : evidence.faces) largest = std::max(largest, double(face.area()));
        const double share = largest / std::max(1, evidence.thumbnail.area());
        add("people", 0.4 + 0.5 * ramp(share, 0.005, 0.05));
    }

    // A drawing: flat fills of few colours, but not the straight frame of a screen.
    const double drawing = ramp(s.flatShare, 0.2, 0.6) * ramp(s.topColourShare, 0.3, 0.7) *
                           (1.0 - 0.7 * ramp(s.straightEdges, 2.0, 8.0));
    add("illustration", drawing);
    add("cartoon", drawing * 0.7);

    std::stable_sort(labels.begin(), labels.end(),
                     [](const Classification& a, const Classification& b) { return a.confidence > b.confidence; });
    return labels;
}

} // namespace kelvo::platform::labels
