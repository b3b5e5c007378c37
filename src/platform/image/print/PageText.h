#pragma once
// What a page of print says, as far as OCR read it for its labels: the lines
// read, the first of them (its tallest and its last line) marked. Two pages
// of one template photographed alike, or two dense pages whose print merges
// into grey at thumbnail size, look the same to the feature print and to
// their layout of words; their lines or their figures (a total, an invoice
// number) still tell them apart.
#include "platform/image/labels/TextRecognizer.h"

#include <opencv2/core/types.hpp>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kelvo::platform {

class PageText {
public:
    PageText() = default;
    // From OCR's lines, each word's box being the line it was read on; the
    // first `firstRead` of them are the ones every reading of a page begins
    // with, so that two readings of one page surely share them.
    // `unread`: rows of the page's body cut out unread, in the pixels of a
    // decode `unreadScale` times the thumbnail's size.
    static PageText of(const std::vector<labels::RecognizedLine>& read, std::size_t firstRead,
                       std::vector<labels::LineCut> unread = {}, double unreadScale = 1);

    // True when both pages were read well enough to say, and they plainly say
    // different things: neither page's title (its heading, read first) is
    // among the other's lines, neither page's first lines are, or
    // each shows figures on its first lines none of which the other shows, or
    // the two read other words or figures in one place of the page (its heading
    // and its last line fixing the place). A misread word or digit is not a
    // difference. Symmetric.
    bool contradicts(const PageText& other) const;

    // True when, with the rows of their bodies left unread read too, the two
    // read other words or figures in one place of the page. Reading costs a
    // few milliseconds a page, once: asked only of two pages nothing else
    // tells apart. Safe to call from several threads.
    bool contradictsReadFurther(const PageText& other) const;

    // One word as read.
    struct Token {
        std::string text;  // lower-case letters and digits only
        bool confident = false;  // of a word; a figure counts however read
        bool figure = false;     // three digits or more
    };

private:
    struct Line {
        std::vector<Token> words;
        bool first = false;
        cv::Rect box;  // where it was read, on the thumbnail
        // Read with other lines from one box: print run together into a
        // block, whose lines' places in it are not known.
        bool inBlock = false;
    };

    // The heading's centre and the height from it to the last line read.
    struct Frame {
        double x = 0, y = 0, span = 0, width = 0;
    };

    struct Unread {
        std::vector<labels::LineCut> cuts;
        double scale = 1;
        std::once_flag once;
        std::vector<Line> lines;  // all the page's lines once read
    };

    std::vector<Line> lines_;
    std::shared_ptr<Unread> unread_;

    static void addLines(std::vector<Line>& lines, const std::vector<labels::RecognizedLine>& read,
                         std::size_t firstRead);
    const std::vector<Line>& readFurther() const;
    static std::optional<std::pair<Frame, Frame>> framesOf(const std::vector<Line>& mine,
                                                           const std::vector<Line>& theirs);
    static bool bodiesDiffer(const std::vector<Line>& a, const std::vector<Line>& b);
    static bool bodyDiffers(const std::vector<Line>& lines, const std::vector<Line>& others);

    bool wordsContradict(const PageText& other) const;
    bool titlesContradict(const PageText& other) const;
    const Line* title() const;
    bool figuresContradict(const PageText& other) const;
    bool firstLineAmong(const PageText& other) const;
    bool firstFigureAmong(const PageText& other) const;
    bool bodiesContradict(const PageText& other) const;
};

} // namespace kelvo::platform
