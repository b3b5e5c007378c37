#pragma once
// Where the words lie on a page of print or a screen, finer than the feature
// print's grid sees: two receipts of one shop, two invoices of one template or
// two chat screens look alike at that scale and differ only in their lines and
// words. Made once per picture from its thumbnail; two layouts are compared
// only when the feature print already calls the pictures near-identical.
#include <opencv2/core.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace kelvo::platform {

class PageLayout {
public:
    // Cells over the picture, upright: a row is about a third of a line of
    // print on a thumbnail, a column a letter or two.
    static constexpr int Rows = 192;
    static constexpr int Cols = 96;
    static constexpr int Words = (Cols + 63) / 64;  // 64-bit words of a mask row

    // The layout of `grey` (8-bit, one channel), or nothing when the picture
    // shows too few lines of print to have one.
    static std::optional<PageLayout> of(const cv::Mat& grey);

    // How far `other` is from being this same page: under 1 for a copy
    // (re-encoded, a little cropped, exposed or turned, a burst copy), 1 or
    // more for another page. 0 when neither picture is plainly a page of print
    // (its lines too few or too loose to tell). Symmetric.
    double mismatch(const PageLayout& other) const;

private:
    using Mask = std::array<std::uint64_t, Rows * Words>;
    // A page's words, as cells with plenty of stroke edges; and every cell
    // with a trace of one, widened by a cell, which explains the other
    // picture's words when the two are the same page.
    Mask words_{};
    Mask traces_{};
    int wordCells_ = 0;
    bool plainPage_ = false;  // many lines of print make most of its words
    // Stroke edges per row and per column, to line the two pages up.
    std::array<float, Rows> rowInk_{};
    std::array<float, Cols> colInk_{};

    bool orderedBefore(const PageLayout& other) const;
    double oneWay(const PageLayout& other) const;
};

} // namespace kelvo::platform
