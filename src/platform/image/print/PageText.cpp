#include "platform/image/print/PageText.h"

#include "platform/image/labels/LabelRules.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

namespace kelvo::platform {

namespace {

// A line says something only with a few words read well; a figure is a
// reading of three digits or more (a price, a date, a number), however well
// read: OCR is often unsure of a total's currency sign or a faint digit and
// still reads the rest right, and the figures are compared loosely.
constexpr int kToldWords = 2;
constexpr std::size_t kFigureDigits = 3;
constexpr std::size_t kLongWord = 4;
// A title is a few words: a turned page's lines run together into a block
// taller than any line, which then passes for its tallest and reads as many.
constexpr std::size_t kTitleWords = 6;

using Token = PageText::Token;

std::string normalised(const std::string& word) {
    std::string out;
    for (unsigned char c : word)
        if (std::isalnum(c)) out.push_back(static_cast<char>(std::tolower(c)));
    return out;
}

std::string digitsOf(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c >= '0' && c <= '9') out.push_back(c);
    return out;
}

// Letters added, dropped or changed to turn one into the other.
std::size_t editDistance(const std::string& a, const std::string& b) {
    std::vector<std::size_t> row(b.size() + 1), next(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 0; i < a.size(); ++i) {
        next[0] = i + 1;
        for (std::size_t j = 0; j < b.size(); ++j)
            next[j + 1] = std::min({row[j] + (a[i] == b[j] ? 0 : 1), row[j + 1] + 1, next[j] + 1});
        std::swap(row, next);
    }
    return row[b.size()];
}

// The same figure read twice: OCR confuses digits of like shape (8 and 0,
// 1 and 7) even where it is sure, so a third of the digits may differ.
bool sameFigure(const std::string& a, const std::string& b) {
    return editDistance(a, b) <= std::max<std::size_t>(1, std::max(a.size(), b.size()) / 3);
}

// The same word read twice: short words must agree exactly, longer ones may
// differ by one misread letter.
bool sameWord(const Token& a, const Token& b) {
    if (std::min(a.text.size(), b.text.size()) < kLongWord) return a.text == b.text;
    return editDistance(a.text, b.text) <= 1;
}

// Two readings of one line: a third of the longer line in common, and half
// the shorter line and two words (one, of a line of one word) or two long
// words. Word order is not asked for: a slanted line read with its neighbour
// comes back merged and in another order. A line and a much longer one of
// other text share a couple of common words by chance.
bool sameLine(const std::vector<Token>& a, const std::vector<Token>& b) {
    if (a.empty() || b.empty()) return false;
    std::vector<bool> used(b.size(), false);
    std::size_t common = 0, commonLong = 0;
    for (const Token& t : a)
        for (std::size_t j = 0; j < b.size(); ++j)
            if (!used[j] && sameWord(t, b[j])) {
                used[j] = true;
                ++common;
                if (t.text.size() >= kLongWord) ++commonLong;
                break;
            }
    const std::size_t shorter = std::min(a.size(), b.size()), longer = std::max(a.size(), b.size());
    return common * 3 >= longer && (commonLong >= 2 || (common * 2 >= shorter && common >= std::min<std::size_t>(2, shorter)));
}

bool isToldWord(const Token& w) { return w.confident && !w.figure; }

// A line says something with a few words read well, and most of its words
// so: lines that ran together read as a few words among many fragments.
bool tells(const std::vector<Token>& words) {
    const auto confident = std::count_if(words.begin(), words.end(), [](const Token& w) { return w.confident; });
    return std::size_t(confident) * 2 > words.size() && std::count_if(words.begin(), words.end(), isToldWord) >= kToldWords;
}

} // namespace

PageText PageText::of(const std::vector<labels::RecognizedLine>& read, std::size_t firstRead) {
    PageText text;
    // Words of one line share its box; a long line comes back in two parts.
    for (std::size_t i = 0; i < read.size(); ++i) {
        const cv::Rect* box = nullptr;
        for (const auto& word : read[i].words) {
            const std::string digits = digitsOf(word.text);
            Token token = digits.size() >= kFigureDigits ? Token{digits, false, true}
                                                         : Token{normalised(word.text), labels::isConfidentWord(word), false};
            if (token.text.empty()) continue;
            const bool first = i < firstRead;
            if (!box || word.box != *box || text.lines_.back().first != first) text.lines_.push_back({{}, first, word.box});
            box = &word.box;
            text.lines_.back().words.push_back(std::move(token));
        }
    }
    return text;
}

bool PageText::contradicts(const PageText& other) const {
    return titlesContradict(other) || wordsContradict(other) || figuresContradict(other) || bodiesContradict(other);
}

// The heading (the tallest line, or a short page's top one), read first with
// the rest of its row; a page whose heading read as nothing has its last line
// here, which the other page's lines hold when the two are one page.
const PageText::Line* PageText::title() const {
    return !lines_.empty() && lines_.front().first ? &lines_.front() : nullptr;
}

// Two pages of one template share their footer, and often their date line,
// and differ in their heading: a shop's or a sender's name.
bool PageText::titlesContradict(const PageText& other) const {
    // One long word makes a title too: "INVOICE", a shop's name.
    auto told = [](const Line* line) {
        if (!line || line->words.size() > kTitleWords) return false;
        const auto& words = line->words;
        return tells(words) || (words.size() == 1 && isToldWord(words[0]) && words[0].text.size() >= kLongWord);
    };
    auto among = [](const Line& line, const PageText& page) {
        return std::any_of(page.lines_.begin(), page.lines_.end(),
                           [&](const Line& theirs) { return sameLine(line.words, theirs.words); });
    };
    const Line *mine = title(), *theirs = other.title();
    return told(mine) && told(theirs) && !among(*mine, other) && !among(*theirs, *this);
}

bool PageText::wordsContradict(const PageText& other) const {
    auto told = [](const PageText& t) {
        return std::any_of(t.lines_.begin(), t.lines_.end(), [](const Line& line) {
            return line.first && tells(line.words);
        });
    };
    return told(*this) && told(other) && !firstLineAmong(other) && !other.firstLineAmong(*this);
}

bool PageText::firstLineAmong(const PageText& other) const {
    for (const Line& mine : lines_) {
        if (!mine.first) continue;
        for (const Line& theirs : other.lines_)
            if (sameLine(mine.words, theirs.words)) return true;
    }
    return false;
}

bool PageText::figuresContradict(const PageText& other) const {
    auto shows = [](const PageText& t) {
        return std::any_of(t.lines_.begin(), t.lines_.end(), [](const Line& line) {
            return line.first && std::any_of(line.words.begin(), line.words.end(), [](const Token& w) { return w.figure; });
        });
    };
    return shows(*this) && shows(other) && !firstFigureAmong(other) && !other.firstFigureAmong(*this);
}

// A figure on a first line here is also somewhere on the other page.
bool PageText::firstFigureAmong(const PageText& other) const {
    for (const Line& line : lines_) {
        if (!line.first) continue;
        for (const Token& mine : line.words) {
            if (!mine.figure) continue;
            for (const Line& theirs : other.lines_)
                for (const Token& t : theirs.words)
                    if (t.figure && sameFigure(mine.text, t.text)) return true;
        }
    }
    return false;
}

// Two receipts of one shop share their heading, street, date line and footer
// and differ in their items: what the two read in one place of the page
// tells them apart. The place is measured from the heading down to the last
// line, which a copy turned, cut or moved keeps.
bool PageText::bodiesContradict(const PageText& other) const {
    return bodyDiffersFrom(other) || other.bodyDiffersFrom(*this);
}

namespace {

// The heading's centre and the height from it to the last line read.
struct Frame {
    double x = 0, y = 0, span = 0, width = 0;
};

double centreY(const cv::Rect& box) { return box.y + box.height / 2.0; }

// The one word read well (of three letters or more) or figure of a line
// read apart from the first ones, or null.
const Token* soleToken(const std::vector<Token>& words) {
    const Token* sole = nullptr;
    for (const Token& t : words) {
        if (!t.figure && (!t.confident || t.text.size() < 3)) continue;
        if (sole) return nullptr;
        sole = &t;
    }
    return sole;
}

} // namespace

bool PageText::bodyDiffersFrom(const PageText& other) const {
    auto frameOf = [](const PageText& t) -> std::optional<Frame> {
        const Line* head = t.title();
        const Line* last = nullptr;
        for (const Line& line : t.lines_)
            if (line.first) last = &line;
        if (!head || last == head) return std::nullopt;
        const double span = centreY(last->box) - centreY(head->box);
        // A last line hardly below the heading fixes no place.
        if (span < 4.0 * std::max(head->box.height, last->box.height) || head->box.width <= 0) return std::nullopt;
        return Frame{head->box.x + head->box.width / 2.0, centreY(head->box), span, double(head->box.width)};
    };
    const auto mine = frameOf(*this), theirs = frameOf(other);
    if (!mine || !theirs) return false;
    // One page's heading and last line are the other's only when they stand
    // alike: a turned page's last line read may be another row.
    const double a = mine->span / mine->width, b = theirs->span / theirs->width;
    if (std::abs(a - b) > 0.1 * std::max(a, b)) return false;
    const double scale = mine->span / theirs->span;
    for (const Line& line : lines_) {
        if (line.first) continue;
        const Token* token = soleToken(line.words);
        if (!token) continue;
        for (const Line& their : other.lines_) {
            if (their.first) continue;
            const Token* t = soleToken(their.words);
            if (!t || t->figure != token->figure) continue;
            const double y = mine->y + (centreY(their.box) - theirs->y) * scale;
            const double left = mine->x + (their.box.x - theirs->x) * scale,
                         right = mine->x + (their.box.br().x - theirs->x) * scale;
            if (std::abs(y - centreY(line.box)) > 0.75 * std::max<double>(line.box.height, their.box.height * scale))
                continue;
            if (right < line.box.x || left > line.box.br().x) continue;
            if (token->figure ? !sameFigure(token->text, t->text) : !sameWord(*token, *t)) return true;
        }
    }
    return false;
}

} // namespace kelvo::platform
