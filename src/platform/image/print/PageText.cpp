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

// The lines of `read`, the first `firstRead` of them marked. Words of one
// line share its box; a long line comes back in two parts.
void PageText::addLines(std::vector<Line>& lines, const std::vector<labels::RecognizedLine>& read,
                        std::size_t firstRead) {
    for (std::size_t i = 0; i < read.size(); ++i) {
        const cv::Rect* box = nullptr;
        for (const auto& word : read[i].words) {
            const std::string digits = digitsOf(word.text);
            Token token = digits.size() >= kFigureDigits ? Token{digits, false, true}
                                                         : Token{normalised(word.text), labels::isConfidentWord(word), false};
            if (token.text.empty()) continue;
            const bool first = i < firstRead;
            if (!box || word.box != *box || lines.back().first != first) lines.push_back({{}, first, word.box});
            box = &word.box;
            lines.back().words.push_back(std::move(token));
        }
    }
    for (Line& line : lines)
        line.inBlock = std::count_if(lines.begin(), lines.end(), [&](const Line& other) { return other.box == line.box; }) > 1;
}

PageText PageText::of(const std::vector<labels::RecognizedLine>& read, std::size_t firstRead,
                      std::vector<labels::LineCut> unread, double unreadScale) {
    PageText text;
    addLines(text.lines_, read, firstRead);
    if (!unread.empty()) {
        text.unread_ = std::make_shared<Unread>();
        text.unread_->cuts = std::move(unread);
        text.unread_->scale = unreadScale;
    }
    return text;
}

// This page's lines with the rows of its body that were left unread, read
// now: once, by whichever comparison needs them first.
const std::vector<PageText::Line>& PageText::readFurther() const {
    if (!unread_) return lines_;
    std::call_once(unread_->once, [this] {
        unread_->lines = lines_;
        auto read = labels::recognizeCuts(unread_->cuts);
        labels::shrinkBoxes(read, unread_->scale);
        addLines(unread_->lines, read, 0);
        unread_->cuts = {};
    });
    return unread_->lines;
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
    return bodiesDiffer(lines_, other.lines_);
}

bool PageText::contradictsReadFurther(const PageText& other) const {
    if ((!unread_ && !other.unread_) || !framesOf(lines_, other.lines_)) return false;
    return bodiesDiffer(readFurther(), other.readFurther());
}

bool PageText::bodiesDiffer(const std::vector<Line>& a, const std::vector<Line>& b) {
    return bodyDiffers(a, b) || bodyDiffers(b, a);
}

namespace {

double centreY(const cv::Rect& box) { return box.y + box.height / 2.0; }

// The one word read well (of four letters or more: a short word misread,
// "ard" for "and", is read just as surely) or figure of a line
// read apart from the first ones, or null.
const Token* soleToken(const std::vector<Token>& words) {
    const Token* sole = nullptr;
    for (const Token& t : words) {
        if (!t.figure && (!t.confident || t.text.size() < kLongWord)) continue;
        if (sole) return nullptr;
        sole = &t;
    }
    return sole;
}

// The same word or figure, however well read, is among `words`.
bool holds(const std::vector<Token>& words, const Token& token) {
    return std::any_of(words.begin(), words.end(), [&](const Token& w) {
        return w.figure == token.figure && (token.figure ? sameFigure(w.text, token.text) : sameWord(w, token));
    });
}

} // namespace

std::optional<std::pair<PageText::Frame, PageText::Frame>> PageText::framesOf(const std::vector<Line>& mine,
                                                                               const std::vector<Line>& theirs) {
    auto frameOf = [](const std::vector<Line>& lines) -> std::optional<Frame> {
        const Line* head = !lines.empty() && lines.front().first ? &lines.front() : nullptr;
        const Line* last = nullptr;
        for (const Line& line : lines)
            if (line.first) last = &line;
        if (!head || last == head) return std::nullopt;
        const double span = centreY(last->box) - centreY(head->box);
        // A last line hardly below the heading fixes no place.
        if (span < 4.0 * std::max(head->box.height, last->box.height) || head->box.width <= 0) return std::nullopt;
        return Frame{head->box.x + head->box.width / 2.0, centreY(head->box), span, double(head->box.width)};
    };
    const auto a = frameOf(mine), b = frameOf(theirs);
    if (!a || !b) return std::nullopt;
    // One page's heading and last line are the other's only when they stand
    // alike: a turned page's last line read may be another row.
    const double ra = a->span / a->width, rb = b->span / b->width;
    if (std::abs(ra - rb) > 0.1 * std::max(ra, rb)) return std::nullopt;
    return std::pair(*a, *b);
}

bool PageText::bodyDiffers(const std::vector<Line>& lines, const std::vector<Line>& others) {
    const auto frames = framesOf(lines, others);
    if (!frames) return false;
    const Frame *mine = &frames->first, *theirs = &frames->second;
    const double scale = mine->span / theirs->span;
    for (const Line& line : lines) {
        if (line.first || line.inBlock) continue;
        const Token* token = soleToken(line.words);
        if (!token) continue;
        for (const Line& their : others) {
            if (their.first || their.inBlock) continue;
            const Token* t = soleToken(their.words);
            if (!t || t->figure != token->figure) continue;
            const double y = mine->y + (centreY(their.box) - theirs->y) * scale;
            const double left = mine->x + (their.box.x - theirs->x) * scale,
                         right = mine->x + (their.box.br().x - theirs->x) * scale;
            if (std::abs(y - centreY(line.box)) > 0.75 * std::max<double>(line.box.height, their.box.height * scale))
                continue;
            if (right < line.box.x || left > line.box.br().x) continue;
            // A word read well on one reading may be read poorly, or beside
            // another, on the other: only a word neither line holds differs.
            if (!holds(their.words, *token) && !holds(line.words, *t)) return true;
        }
    }
    return false;
}

} // namespace kelvo::platform
