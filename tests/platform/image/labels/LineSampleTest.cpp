#include "platform/image/labels/LineSample.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace kelvo::platform::labels;

namespace {

// A receipt's boxes as the line finder gives them, top to bottom: a centred
// heading, then rows of an item's name at the left and its price at the
// right. `slant` moves the right of the page down (pixels over its width);
// a name of `missing` rows' is too short to be found as a line of print.
std::vector<cv::Rect> receiptBoxes(int slant, std::vector<int> missing = {}) {
    std::vector<cv::Rect> boxes{{150, 20, 120, 18}};
    for (int row = 0; row < 14; ++row) {
        const int y = 60 + row * 22;
        if (std::find(missing.begin(), missing.end(), row) == missing.end()) boxes.push_back({40, y, 60, 12});
        boxes.push_back({330, y + slant, 40, 12});
    }
    boxes.push_back({170, 400, 80, 12});
    std::sort(boxes.begin(), boxes.end(), [](const cv::Rect& a, const cv::Rect& b) {
        return a.y != b.y ? a.y < b.y : a.x < b.x;
    });
    return boxes;
}

TEST(LineSample, ABodyRowIsReadFromItsNameNotItsPrice) {
    struct Case {
        const char* name;
        int slant;
        std::vector<int> missing;
    } cases[] = {
        {"a level page", 0, {}},
        {"a slanted page, its prices lower than their names", 8, {}},
        {"names too short to be found as lines", 0, {3, 6, 7, 9}},
    };
    for (const Case& c : cases) {
        const std::vector<cv::Rect> boxes = receiptBoxes(c.slant, c.missing);
        const std::vector<cv::Rect> sample = sampleLines(boxes);
        ASSERT_EQ(sample.front(), boxes.front()) << c.name << ": the heading comes first";
        EXPECT_EQ(sample.back(), boxes.back()) << c.name << ": and the last line is read";
        const auto body = std::count_if(sample.begin(), sample.end(), [](const cv::Rect& b) { return b.x == 40; });
        const auto prices = std::count_if(sample.begin(), sample.end(), [](const cv::Rect& b) { return b.x == 330; });
        EXPECT_EQ(prices, 0) << c.name;
        EXPECT_GE(body, 5) << c.name;
    }
}

TEST(LineSample, APageOfFewLinesIsReadWhole) {
    const std::vector<cv::Rect> boxes{{10, 10, 100, 12}, {10, 30, 80, 12}, {120, 30, 40, 12}};
    EXPECT_EQ(sampleLines(boxes), boxes);
}

} // namespace
