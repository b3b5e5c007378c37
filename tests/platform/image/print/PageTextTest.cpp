/*
 * Checks that the words read on two pages keep them apart when their pictures look alike. The
 * first tests build PageText values by hand and ask contradicts in both directions. The next gives
 * makeFeaturePrint one drawn thumbnail with different texts and compares the distances with 0.32,
 * the border used throughout between similar and not similar. The last two draw receipts, turn
 * them into photos with onTable and let printOf read them with Tesseract before the prints are
 * compared; they are skipped when there is no training data. Shifts, light and noise seeds are
 * passed in, so the photos come out the same on each run.
 */
#include "platform/image/print/FeaturePrint.h"
#include "platform/image/pixels/MatBitmap.h"
#include "platform/image/print/PageText.h"
#include "platform/image/labels/PictureClassifier.h"
#include "platform/image/labels/TextRecognizer.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <sstream>
#include <utility>
#include <string>
#include <vector>

using namespace kelvo::platform;
using labels::RecognizedLine;
using labels::RecognizedWord;

namespace {

// A reading written as "line|line|...", each word "text" (read well) or
// "text?" (read poorly); the first `first` lines are the ones read first.
struct Reading {
    std::string lines;
    // Not capped to the number of lines: the empty reading gives no line at all and still passes
    // 2, so PageText::of has to take a count beyond the end of its list.
    std::size_t first = 2;
};

PageText textOf(const Reading& reading) {
    std::vector<RecognizedLine> read;
    std::istringstream lines(reading.lines);
    std::string line;
    // Lines are 20 apart and 12 high, so the boxes at 0, 20 and 40 do not touch and no two lines
    // of a reading share a place.
    int y = 0;
    while (std::getline(lines, line, '|')) {
        RecognizedLine recognized;
        std::istringstream words(line);
        for (std::string word; words >> word;) {
            // The stream hands out no empty word, so back() has a character to look at. "1043007?"
            // becomes 1043007 with confidence 0.3, while a word without the mark gets 0.95.
            const bool poor = word.back() == '?';
            if (poor) word.pop_back();
            recognized.words.push_back({word, poor ? 0.3f : 0.95f, cv::Rect(10, y, 200, 12)});
        }
        read.push_back(recognized);
        y += 20;
    }
    return PageText::of(read, reading.first);
}

struct Case {
    const char* name;
    Reading a, b;
    // Expected whichever of the two pages is asked.
    bool contradicts;
};

TEST(PageTextTest, PagesThatPlainlySayDifferentThingsContradictEachOther) {
    // The totals show how far a misreading may go. 12,634.15 and 12,639.15 differ in one digit of
    // seven and count as one figure; 12,684.75, read poorly, differs in two and still does;
    // 1043007, just as poorly read, differs in five and is another total. Where a case gives no
    // count, its first two lines are the ones read first, so the tax figures on a third line must
    // not tell. In the last case the shared title is the second line of a page with a count of 1,
    // and finding it there must still prevent a contradiction.
    const Case cases[] = {
        {"two readings of one document, a letter misread",
         {"Quarterly planning review|Thank you for reading"}, {"Quarterly plannimg review|Thank you for reading"}, false},
        {"different document titles and last lines",
         {"Market meeting information general|review the section notes"}, {"Report that policy|annual account value"}, true},
        {"different titles above one footer (two shops' receipts of one template)",
         {"Market meeting information general|Confidential"}, {"Report that policy|Confidential"}, true},
        {"titles of one long word each, different", {"INVOICE|Thank you"}, {"STATEMENT|Thank you"}, true},
        {"one title read whole, the other with a word lost", {"CORNER MARKET|Thank you"}, {"CORNER|Thank you"}, false},
        {"lines run together pass for the title and read as fragments",
         {"of? between design for provide report within if? each general rowth|Thank you"},
         {"Corner market|Thank you"}, false},
        {"a title of many words is a block of lines, not a title",
         {"this research period customer value research update been|Thank you"}, {"Growth period|Thank you"}, false},
        {"invoices of one template, other totals",
         {"INVOICE|Total Due 12,634.15"}, {"INVOICE|Total Due 3,492.53"}, true},
        {"the same total with one digit misread", {"INVOICE|Total Due 12,634.15"}, {"INVOICE|Total Due 12,639.15"}, false},
        {"a total read poorly is still another total",
         {"INVOICE|Total Due 12,634.15"}, {"INVOICE|Total Due 1043007?"}, true},
        {"the same total read poorly, two digits off", {"INVOICE|Total Due 12,634.15"},
         {"INVOICE|Total Due 12,684.75?"}, false},
        {"a short line sharing two words with a long one of other text",
         {"service section report support results other customer|notes"}, {"customer the meeting section|report"}, true},
        {"long lines of other text sharing two common words",
         {"will service within proposal schedule review have from customer design|notes"},
         {"other that been service schedule planning policy account value members|report"}, true},
        {"figures only on lines read later say nothing",
         {"INVOICE|Thank you|Tax 123.45", 2}, {"INVOICE|Thank you|Tax 678.90", 2}, false},
        {"a line read with its neighbour, merged and reordered",
         {"will report service have project|growth members"},
         {"planning results growth report customer service|other"}, false},
        {"two titles sharing one word of two", {"Report that policy|annual account value"},
         {"Report meeting|customer with office"}, true},
        {"garbage on one page says nothing", {"Report that policy|notes"}, {"ee? wn? Sse?|oS?"}, false},
        {"one word read well on a last line is not a line that tells", {"Project report|Total"},
         {"Project report|Summary"}, false},
        {"an empty reading", {"Report that policy|notes"}, {""}, false},
        {"the same title read on another line of the other page",
         {"Report that policy|Total"}, {"Summary of the year|Report that policy", 1}, false},
    };
    for (const Case& c : cases) {
        const PageText a = textOf(c.a), b = textOf(c.b);
        EXPECT_EQ(a.contradicts(b), c.contradicts) << c.name;
        // Asked both ways because the two sides are seldom alike: one may be longer, worse read or
        // have another count of first lines, and the verdict must not depend on which page is
        // asked.
        EXPECT_EQ(b.contradicts(a), c.contradicts) << c.name << " (the other way)";
    }
}

// A line read at a place of the thumbnail; lines of one box were read from
// one block of print.
struct Placed {
    // Given to each word of the line, so the words have no places of their own within it.
    cv::Rect box;
    const char* words;
};

// A receipt's reading: its heading and its last line read first, then
// `body` (words as in `Reading`).
PageText placedText(const std::vector<Placed>& body) {
    // Both pages of a case get these same two lines, so a contradiction can come from the body
    // alone. They must stand at the front of the list, because the count of 2 passed to
    // PageText::of marks them as read first, although THANK YOU lies at y 300, below the body.
    std::vector<Placed> lines{{{60, 20, 120, 12}, "CORNER MARKET"}, {{80, 300, 80, 12}, "THANK YOU"}};
    lines.insert(lines.end(), body.begin(), body.end());
    std::vector<RecognizedLine> read;
    for (const Placed& line : lines) {
        RecognizedLine recognized;
        std::istringstream words(line.words);
        for (std::string word; words >> word;) {
            const bool poor = word.back() == '?';
            if (poor) word.pop_back();
            recognized.words.push_back({word, poor ? 0.3f : 0.95f, line.box});
        }
        read.push_back(recognized);
    }
    return PageText::of(read, 2);
}

struct BodyCase {
    const char* name;
    std::vector<Placed> a, b;
    bool contradicts;
};

TEST(PageTextTest, TwoReceiptsOfOneShopDifferWhereTheyReadOtherWordsInOnePlace) {
    // The item spans x 20 to 80 and the price x 200 to 230 on one row, so they do not overlap. The
    // block is 30 high where a line is 12, since it stands for a piece of print from which several
    // lines were read.
    const cv::Rect item(20, 150, 60, 12), price(200, 150, 30, 12), block(20, 200, 200, 30);
    // In the OFFICE case each word has confidence 0.95 on one page and 0.3 on the other, so
    // comparing only the words read well would set WITHIN against OFFCE and find a difference that
    // is not there. ARD and AND are both read well, yet three letters with one changed are too
    // little to tell.
    const BodyCase cases[] = {
        {"other items in one place", {{item, "RICE"}}, {{item, "BUTTER"}}, true},
        {"other prices in one place", {{price, "4.71"}}, {{price, "19.68"}}, true},
        {"the same item", {{item, "COFFEE"}}, {{item, "COFFEE"}}, false},
        {"an item against a price says nothing", {{item, "RICE"}}, {{price, "1.96"}}, false},
        {"a short word, misread as surely as read", {{item, "ARD"}}, {{item, "AND"}}, false},
        {"the same line, each word read well on one reading only",
         {{item, "WITHIN OFFICE?"}}, {{item, "WITHIN? OFFCE"}}, false},
        {"lines read from one block of print have no place of their own",
         {{block, "VALUE? MEMBERS?"}, {block, "FOR"}}, {{block, "VALUE"}, {block, "BUDGET? INFORMATION?"}}, false},
    };
    for (const BodyCase& c : cases) {
        const PageText a = placedText(c.a), b = placedText(c.b);
        EXPECT_EQ(a.contradicts(b), c.contradicts) << c.name;
        EXPECT_EQ(b.contradicts(a), c.contradicts) << c.name << " (the other way)";
    }
}

// A sheet of grey bars on a dark desk: a page the print alone cannot read.
cv::Mat page() {
    // Mat takes rows before columns: the picture is 480 wide and 640 high, and the sheet covers x
    // 120 to 360 and y 80 to 560.
    cv::Mat img(640, 480, CV_8UC3, cv::Scalar(60, 40, 30));
    cv::rectangle(img, cv::Rect(120, 80, 240, 480), cv::Scalar(235, 235, 235), cv::FILLED);
    // The bars stop 15 pixels short of the sheet's sides and run from y 110 to 533 in steps of 9.
    // They hold no letters, so the words in the test come only from the readings passed in.
    for (int y = 110; y < 540; y += 9) cv::line(img, {135, y}, {345, y}, cv::Scalar(90, 90, 90), 2);
    return img;
}

TEST(PageTextTest, ThePrintKeepsPagesWhoseTextDiffersApart) {
    const Bitmap thumb = bitmapFromBgr(page());
    const Reading first{"Market meeting information general|review the section notes"},
        other{"Report that policy|annual account value"};
    // All four prints share one thumbnail, so their pictures agree and only the text can push a
    // distance up to 0.32.
    auto a = makeFeaturePrint(thumb, textOf(first));
    auto same = makeFeaturePrint(thumb, textOf(first));
    auto different = makeFeaturePrint(thumb, textOf(other));
    auto unread = makeFeaturePrint(thumb);
    // The prints are pointers and are dereferenced below, so a missing one has to end the test
    // here.
    ASSERT_TRUE(a && same && different && unread);
    EXPECT_LT(*a->distance(*same), 0.32);
    EXPECT_LT(*a->distance(*unread), 0.32);  // nothing read on one of them: the picture decides
    EXPECT_GE(*a->distance(*different), 0.32);
    EXPECT_GE(*different->distance(*a), 0.32);
}

// A till receipt of one shop chain's template: the street, the date line,
// the sums' words and the footer are the template's; the shop's name, the
// items and the sums are the receipt's own.
cv::Mat receipt(const std::string& shop, const std::vector<std::pair<std::string, std::string>>& items,
               bool paidCash = false) {
    // Cash payment adds two rows of 40, which is the 80 by which the sheet grows from 820 to 900.
    cv::Mat paper(paidCash ? 900 : 820, 460, CV_8UC3, cv::Scalar(246, 248, 248));
    const cv::Scalar ink(30, 30, 30);
    auto text = [&](const std::string& t, cv::Point at, double size = 0.75, int thickness = 1) {
        cv::putText(paper, t, at, cv::FONT_HERSHEY_DUPLEX, size, ink, thickness, cv::LINE_AA);
    };
    // The right text is measured first so that it ends 28 from the edge: a price 60 wide starts at
    // 460 - 28 - 60 = 372. The y is the baseline, not the top of the letters.
    auto row = [&](int y, const std::string& left, const std::string& right) {
        text(left, {28, y});
        const int w = cv::getTextSize(right, cv::FONT_HERSHEY_DUPLEX, 0.75, 1, nullptr).width;
        text(right, {460 - 28 - w, y});
    };
    // Size 1.1 and thickness 2 must be the same here as in the drawing call, or the name is no
    // longer centred.
    const int w = cv::getTextSize(shop, cv::FONT_HERSHEY_DUPLEX, 1.1, 2, nullptr).width;
    text(shop, {(460 - w) / 2, 60}, 1.1, 2);
    text("12 Main Street", {28, 105});
    text("2024-05-14 12:31", {28, 140});
    int y = 200;
    for (const auto& [item, price] : items) {
        row(y, item, price);
        y += 40;
    }
    // After the last item y already points one row further, so the rule at y - 22 falls between
    // the items and the sums: with five items y is 400, the rule is at 378 and SUBTOTAL at 410.
    cv::line(paper, {28, y - 22}, {432, y - 22}, ink, 1);
    row(y += 10, "SUBTOTAL", items.size() > 2 ? "19.03" : "11.60");
    row(y += 40, "TAX 8%", items.size() > 2 ? "1.52" : "0.93");
    row(y += 40, "TOTAL", items.size() > 2 ? "20.55" : "12.53");
    // With the three items of the cash case the total is 20.55, and 30.00 less 20.55 is the 9.45
    // of change.
    if (paidCash) {
        row(y += 40, "CASH", "30.00");
        row(y += 40, "CHANGE", "9.45");
    }
    text("THANK YOU", {160, y + 70});
    return paper;
}

// The receipt photographed on one wooden table, moved a little and lit
// a little differently each time, with a camera's noise.
cv::Mat onTable(const cv::Mat& paper, cv::Point shift, double light, unsigned seed) {
    cv::Mat photo(1200, 1600, CV_8UC3);
    for (int y = 0; y < photo.rows; ++y)
        for (int x = 0; x < photo.cols; ++x) {
            // The grain lies between 0 and 1 and scales a brown, given in blue, green, red order,
            // by 0.7 to 1.0. It depends on x and y alone, so each photo shows the very same table.
            const double grain = 0.5 + 0.5 * std::sin((x + 30 * std::sin(y / 70.0)) / 9.0);
            photo.at<cv::Vec3b>(y, x) = cv::Vec3b(uchar(50 * (0.7 + 0.3 * grain)), uchar(85 * (0.7 + 0.3 * grain)),
                                                  uchar(130 * (0.7 + 0.3 * grain)));
        }
    cv::Mat sheet;
    // The sheet fills 0.8 of the photo's height whatever its own: 820 and 900 both become 960,
    // which leaves 120 above and below.
    const double scale = 0.8 * photo.rows / paper.rows;
    cv::resize(paper, sheet, {}, scale, scale, cv::INTER_AREA);
    // The target has exactly the sheet's size and type, so copyTo writes into the photo itself. It
    // must lie wholly inside the photo or OpenCV throws, so shift.y may not go beyond 120 either
    // way.
    sheet.copyTo(photo(cv::Rect((photo.cols - sheet.cols) / 2 + shift.x, (photo.rows - sheet.rows) / 2 + shift.y,
                                sheet.cols, sheet.rows)));
    // Values above 255 are clamped: paper of 248 at light 1.03 becomes 255. Light and blur come
    // before the noise, or the blur would smooth the noise away.
    photo.convertTo(photo, -1, light, 0);
    cv::GaussianBlur(photo, photo, {0, 0}, 1.0);
    // Signed 16-bit values, because about half the noise is negative and an unsigned 8-bit image
    // would lose it. The sum is clamped to 0 to 255 only on the way back.
    cv::Mat noise(photo.size(), CV_16SC3), wide;
    cv::RNG(seed).fill(noise, cv::RNG::NORMAL, 0, 3);
    photo.convertTo(wide, CV_16SC3);
    wide += noise;
    wide.convertTo(photo, CV_8UC3);
    return photo;
}

Bitmap fitted(const cv::Mat& bgr, int side) {
    // Shrinks but does not enlarge: a 1600 by 1200 photo asked for at 512 is scaled by 0.32 to 512
    // by 384, and one asked for at 2000 keeps its size.
    const double scale = std::min(1.0, double(side) / std::max(bgr.cols, bgr.rows));
    cv::Mat small;
    cv::resize(bgr, small, {}, scale, scale, cv::INTER_AREA);
    return bitmapFromBgr(small);
}

// The print as the analyser makes it of a phone's photo: from the
// thumbnail, with what the labels read on it.
std::shared_ptr<const FeaturePrint> printOf(const cv::Mat& photo, bool withText = true) {
    const Bitmap thumb = fitted(photo, 512);
    if (!withText) return makeFeaturePrint(thumb);
    // The reader gets the small thumbnail, the photo's full size and a way to ask for the photo at
    // another side, cut from the full picture and not from the thumbnail. The photo is captured by
    // reference, so the function may be called only while printOf runs.
    ImageReading reading = labels::readAndClassify(thumb, {photo.cols, photo.rows, true},
                                                   [&photo](int side) { return std::optional(fitted(photo, side)); });
    return makeFeaturePrint(thumb, std::move(reading.text));
}

TEST(PageTextTest, ReceiptsOfOneTemplateWithOtherWordsAreNoSimilarShots) {
    // Without the data no words would be read, and the pictures alone come out below 0.32, so the
    // expectations on other receipts could not hold.
    if (labels::tessdataFolder().empty()) GTEST_SKIP() << "no English training data for Tesseract";
    const cv::Mat corner = receipt("CORNER MARKET", {{"COFFEE", "4.50"}, {"BREAD", "2.99"}, {"MILK", "1.29"},
                                                     {"APPLES", "3.80"}, {"CHEESE", "6.45"}});
    const cv::Mat harbour = receipt("HARBOUR BAKERY", {{"ROLLS", "3.20"}, {"PIE", "5.40"}, {"TEA", "3.00"}});
    // Kept because it is printed twice, once with its text and once without.
    const cv::Mat first = onTable(corner, {0, 0}, 1.0, 1);
    auto a = printOf(first);
    auto other = printOf(onTable(harbour, {6, -4}, 0.97, 2));
    auto again = printOf(onTable(corner, {-8, 5}, 1.03, 3));
    ASSERT_TRUE(a && other && again);
    // The pictures alone look alike: one table, one layout, one place.
    EXPECT_LT(*printOf(first, false)->distance(*printOf(onTable(harbour, {6, -4}, 0.97, 2), false)), 0.32);
    EXPECT_GE(*a->distance(*other), 0.32) << "another shop's receipt is no similar shot";
    EXPECT_GE(*other->distance(*a), 0.32);
    EXPECT_LT(*a->distance(*again), 0.32) << "the same receipt shot again is";
}

TEST(PageTextTest, ReceiptsOfOneShopWithOtherItemsAreNoSimilarShots) {
    if (labels::tessdataFolder().empty()) GTEST_SKIP() << "no English training data for Tesseract";
    struct Case {
        const char* name;
        cv::Mat monday, friday;
    };
    // The sums on a receipt depend on its number of items alone, so both receipts of a case carry
    // the same ones, and the same heading and footer too. What is left to tell them apart is the
    // item rows.
    const Case cases[] = {
        {"five other items",
         receipt("CORNER MARKET", {{"COFFEE", "4.50"}, {"BREAD", "2.99"}, {"MILK", "1.29"}, {"APPLES", "3.80"},
                                   {"CHEESE", "6.45"}}),
         receipt("CORNER MARKET", {{"SOAP", "2.15"}, {"RICE", "5.70"}, {"WATER", "0.89"}, {"PASTA", "1.99"},
                                   {"JUICE", "3.35"}})},
        // Paid in cash, a receipt of a few items has its sums for its middle
        // rows, the same on both when their totals agree, and so is the item
        // beside them: only the other items tell the two apart, and a page
        // its first lines settled must still read some of them.
        {"three items, the sums and the middle item alike",
         receipt("PROVIDE SUMMARY", {{"WATER", "4.71"}, {"COFFEE", "5.07"}, {"JUICE", "9.25"}}, true),
         receipt("PROVIDE SUMMARY", {{"MILK", "4.71"}, {"COFFEE", "5.07"}, {"BREAD", "9.25"}}, true)},
    };
    for (const Case& c : cases) {
        auto a = printOf(onTable(c.monday, {0, 0}, 1.0, 1));
        auto other = printOf(onTable(c.friday, {6, -4}, 0.97, 2));
        auto again = printOf(onTable(c.monday, {-8, 5}, 1.03, 3));
        // Ends the whole test and not just this case, since the lines below dereference all three.
        ASSERT_TRUE(a && other && again) << c.name;
        EXPECT_GE(*a->distance(*other), 0.32) << c.name << ": the shop's other receipt is no similar shot";
        EXPECT_GE(*other->distance(*a), 0.32) << c.name;
        EXPECT_LT(*a->distance(*again), 0.32) << c.name << ": the same receipt shot again is";
    }
}

} // namespace
