// Which white shapes of a picture OCR is given as a caption's letters.
#include "platform/image/labels/CaptionBands.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

using namespace kelvo::platform::labels;

namespace {

// A bold white "O" of a thumbnail's caption size (30 pixels) on a coloured
// photo, ringed by `outline` one pixel wide, or by nothing.
cv::Mat letterOn(cv::Scalar outline, bool ringed) {
    cv::Mat rgb(400, 512, CV_8UC3, cv::Scalar(110, 80, 170));
    const cv::Point centre(80, 60);
    if (ringed) cv::circle(rgb, centre, 16, outline, 9);
    cv::circle(rgb, centre, 16, cv::Scalar(255, 255, 255), 7);
    return rgb;
}

bool letterKept(const cv::Mat& rgb) {
    const cv::Mat ink = captionInk(rgb);
    return cv::countNonZero(ink(cv::Rect(60, 40, 40, 40)) == 0) > 100;  // black on white where the letter is
}

} // namespace

TEST(CaptionBands, OutlinedWhiteLettersAreKeptForOcr) {
    struct Case {
        const char* name;
        cv::Scalar outline;
        bool ringed, kept;
    };
    const Case cases[] = {
        {"a black outline", cv::Scalar(0, 0, 0), true, true},
        // A caption's outline of a pixel or two, shrunk to a thumbnail and
        // saved as a JPEG, comes out dark grey.
        {"an outline shrunk to dark grey", cv::Scalar(85, 85, 85), true, true},
        {"a mid-grey ring is no outline", cv::Scalar(140, 140, 140), true, false},
        {"white on the photo alone", cv::Scalar(), false, false},
    };
    for (const Case& c : cases) EXPECT_EQ(letterKept(letterOn(c.outline, c.ringed)), c.kept) << c.name;
}
