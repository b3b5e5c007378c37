#pragma once
// What a page of print says, as far as OCR read it for its labels: the lines
// read, the first of them (its tallest and its last line) marked. Two pages
// of one template photographed alike, or two dense pages whose print merges
// into grey at thumbnail size, look the same to the feature print and to
// their layout of words; their lines or their figures (a total, an invoice
// number) still tell them apart.
#include "platform/image/labels/TextRecognizer.h"

#include <opencv2/core/types.hpp>

#include <string>
#include <vector>

namespace kelvo::platform {

class PageText {
public:
    PageText() = default;
    // From OCR's lines, each word's box being the line it was read on; the
    // first `firstRead` of them are the ones every reading of a page begins
    // with, so that two readings of one page surely share them.
    static PageText of(const std::vector<labels::RecognizedLine>& read, std::size_t firstRead);

    // True when both pages were read well enough to say, and they plainly say
    // different things: neither page's title (its heading, read first) is
    // among the other's lines, neither page's first lines are, or
    // each shows figures on its first lines none of which the other shows, or
    // the two read other words or figures in one place of the page (its heading
    // and its last line fixing the place). A misread word or digit is not a
    // difference. Symmetric.
    bool contradicts(const PageText& other) const;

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
    };

    std::vector<Line> lines_;

    bool wordsContradict(const PageText& other) const;
    bool titlesContradict(const PageText& other) const;
    const Line* title() const;
    bool figuresContradict(const PageText& other) const;
    bool firstLineAmong(const PageText& other) const;
    bool firstFigureAmong(const PageText& other) const;
    bool bodiesContradict(const PageText& other) const;
    bool bodyDiffersFrom(const PageText& other) const;
};

} // namespace kelvo::platform
