#include "platform/image/labels/TextRecognizer.h"

#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

#include <string>

using namespace kelvo::platform::labels;

namespace {

// A long line is read by its start and its end only; each word keeps the
// part of the line it was read on, so a name and its price at the far end
// are two places, not one.
TEST(TextRecognizer, TheStartAndTheEndOfALongLineAreTwoPlaces) {
    if (tessdataFolder().empty()) GTEST_SKIP() << "no English training data for Tesseract";
    cv::Mat grey(60, 900, CV_8UC1, cv::Scalar(250));
    cv::putText(grey, "COFFEE", {20, 40}, cv::FONT_HERSHEY_DUPLEX, 0.8, cv::Scalar(20), 1, cv::LINE_AA);
    cv::putText(grey, "19.68", {790, 40}, cv::FONT_HERSHEY_DUPLEX, 0.8, cv::Scalar(20), 1, cv::LINE_AA);
    const cv::Rect line(10, 15, 880, 32);
    const auto read = recognizeLines(grey, {line});
    cv::Rect name, price;
    for (const auto& l : read)
        for (const auto& word : l.words) {
            if (word.text == "COFFEE") name = word.box;
            if (word.text.find("19") != std::string::npos) price = word.box;
        }
    ASSERT_FALSE(name.empty()) << "the name is read";
    ASSERT_FALSE(price.empty()) << "the price is read";
    EXPECT_EQ(name & line, name);
    EXPECT_EQ(price & line, price);
    EXPECT_EQ(name.x, line.x);
    EXPECT_EQ(price.br().x, line.br().x);
    EXPECT_LT(name.br().x, price.x) << "the two parts do not overlap";
}

} // namespace
