// The labels of generated pictures, tested with the photo analyser's own
// word lists and minimum confidences: a receipt, a captioned photo and a
// desktop capture are told apart from a plain photo, also at a screen's size.
#include "platform/image/labels/ImageLabels.h"
#include "platform/image/pixels/MatBitmap.h"
#include "platform/image/labels/TextRecognizer.h"
#include "support/FixtureHome.h"

#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <future>
#include <initializer_list>
#include <string>
#include <vector>

using namespace kelvo::platform;

namespace {

// The thumbnail the analyser would make: longer side at most 512.
Bitmap thumbnailOf(const cv::Mat& bgr) {
    const double scale = std::min(1.0, 512.0 / std::max(bgr.cols, bgr.rows));
    cv::Mat small;
    cv::resize(bgr, small, {}, scale, scale, cv::INTER_AREA);
    return bitmapFromBgr(small);
}

// The analyser's test: some label at `min` or more contains one of `words`.
bool ids(const std::vector<Classification>& labels, std::initializer_list<const char*> words, float min) {
    for (const auto& label : labels)
        if (label.confidence >= min)
            for (const char* word : words)
                if (label.identifier.find(word) != std::string::npos) return true;
    return false;
}

bool sortedAsScreenshot(const std::vector<Classification>& l) { return ids(l, {"screenshot"}, 0.3f); }
bool sortedAsReceipt(const std::vector<Classification>& l) {
    return ids(l, {"receipt", "invoice"}, 0.2f) || ids(l, {"document", "paper"}, 0.6f);
}
bool sortedAsMeme(const std::vector<Classification>& l) {
    return ids(l, {"meme"}, 0.2f) ||
           (ids(l, {"text"}, 0.5f) && ids(l, {"cartoon", "illustration", "comic", "poster", "people"}, 0.3f));
}

std::string describe(const std::vector<Classification>& labels) {
    std::string out;
    for (const auto& label : labels) out += label.identifier + "=" + std::to_string(label.confidence) + " ";
    return out;
}

// Gaussian noise of `sigma` levels on every channel, saturating.
void addNoise(cv::Mat& rgb, cv::RNG& rng, double sigma) {
    cv::Mat noise(rgb.size(), CV_16SC3), wide;
    rng.fill(noise, cv::RNG::NORMAL, 0, sigma);
    rgb.convertTo(wide, CV_16SC3);
    wide += noise;
    wide.convertTo(rgb, CV_8UC3);
}

// A camera's photo: soft colour gradients, shapes with soft edges, sensor noise.
cv::Mat naturalPhoto(cv::Size size, unsigned seed) {
    cv::Mat photo(size, CV_8UC3);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            photo.at<cv::Vec3b>(y, x) = cv::Vec3b(uchar(90 + 80 * y / size.height), uchar(120 + 60 * x / size.width),
                                                  uchar(60 + 100 * (x + y) / (size.width + size.height)));
    cv::RNG rng(seed);
    for (int i = 0; i < 12; ++i)
        cv::circle(photo, {rng.uniform(0, size.width), rng.uniform(0, size.height)},
                   rng.uniform(size.width / 20, size.width / 6),
                   cv::Scalar(rng.uniform(30, 220), rng.uniform(30, 220), rng.uniform(30, 220)), -1, cv::LINE_AA);
    cv::GaussianBlur(photo, photo, {0, 0}, size.width / 300.0);
    addNoise(photo, rng, 6);
    return photo;
}

cv::Mat receipt() {
    cv::Mat paper(720, 420, CV_8UC3, cv::Scalar(250, 250, 250));
    const cv::Scalar ink(30, 30, 30);
    auto row = [&](int y, const std::string& left, const std::string& right) {
        cv::putText(paper, left, {24, y}, cv::FONT_HERSHEY_DUPLEX, 0.75, ink, 1, cv::LINE_AA);
        int baseline = 0;
        const int w = cv::getTextSize(right, cv::FONT_HERSHEY_DUPLEX, 0.75, 1, &baseline).width;
        cv::putText(paper, right, {420 - 24 - w, y}, cv::FONT_HERSHEY_DUPLEX, 0.75, ink, 1, cv::LINE_AA);
    };
    cv::putText(paper, "CORNER MARKET", {80, 50}, cv::FONT_HERSHEY_DUPLEX, 1.0, ink, 2, cv::LINE_AA);
    int y = 110;
    for (const auto& [item, price] : std::vector<std::pair<std::string, std::string>>{
             {"COFFEE", "4.50"}, {"BREAD", "2.99"}, {"MILK", "1.29"}, {"APPLES", "3.80"}, {"CHEESE", "6.45"}}) {
        row(y, item, price);
        y += 40;
    }
    cv::line(paper, {24, y - 20}, {396, y - 20}, ink, 1);
    y += 10;
    row(y, "SUBTOTAL", "19.03");
    row(y += 40, "TAX", "1.52");
    row(y += 40, "TOTAL", "20.55");
    row(y += 40, "CASH", "25.00");
    row(y += 40, "CHANGE", "4.45");
    return paper;
}

// White capitals with a black outline over a photo, at the top and the bottom.
cv::Mat captioned() {
    cv::Mat photo = naturalPhoto({480, 420}, 7);
    auto caption = [&](const std::string& text, int baselineY) {
        int baseline = 0;
        const int w = cv::getTextSize(text, cv::FONT_HERSHEY_DUPLEX, 1.3, 3, &baseline).width;
        const cv::Point at((photo.cols - w) / 2, baselineY);
        cv::putText(photo, text, at, cv::FONT_HERSHEY_DUPLEX, 1.3, cv::Scalar(0, 0, 0), 9, cv::LINE_AA);
        cv::putText(photo, text, at, cv::FONT_HERSHEY_DUPLEX, 1.3, cv::Scalar(255, 255, 255), 3, cv::LINE_AA);
    };
    caption("WHEN THE BUILD", 60);
    caption("FINALLY PASSES", 395);
    return photo;
}

// The same captions over a white panel of short words, as memes quote a post:
// the panel passes for a sheet of paper with a few words on it.
cv::Mat captionedPanel() {
    cv::Mat photo = captioned();
    const cv::Rect panel(40, 92, 400, 240);
    cv::rectangle(photo, panel, cv::Scalar(250, 250, 250), -1);
    const char* words[] = {"so the ox is in", "my gym is up", "oh you do go", "it is ok to be",
                           "an owl is on it", "we go in as we", "by car or by ox"};
    for (int i = 0; i < 7; ++i)
        cv::putText(photo, words[i], {panel.x + 14, panel.y + 28 + i * 31}, cv::FONT_HERSHEY_SIMPLEX, 0.7,
                    cv::Scalar(30, 30, 30), 2, cv::LINE_AA);
    // Saved and shared many times over: no pixel is flat, as on a screen.
    cv::RNG rng(5);
    addNoise(photo, rng, 5);
    return photo;
}

// A page of small print with a title, photographed from afar: it fills a
// quarter of the width of a 3000-pixel photo on a dark, mottled table.
cv::Mat distantPage() {
    cv::Mat paper(1100, 850, CV_8UC3, cv::Scalar(245, 245, 245));
    const cv::Scalar ink(35, 35, 35);
    cv::putText(paper, "Quarterly planning review", {60, 90}, cv::FONT_HERSHEY_DUPLEX, 1.3, ink, 2, cv::LINE_AA);
    const char* words[] = {"the",    "project", "budget", "review", "members", "agreed", "that",
                           "schedule", "will",  "growth", "report", "office",  "period", "market"};
    cv::RNG rng(9);
    for (int y = 150; y < 1050; y += 30) {
        std::string line;
        for (;;) {
            const std::string next = line + (line.empty() ? "" : " ") + words[rng.uniform(0, 14)];
            if (cv::getTextSize(next, cv::FONT_HERSHEY_SIMPLEX, 0.7, 1, nullptr).width > 730) break;
            line = next;
        }
        cv::putText(paper, line, {60, y}, cv::FONT_HERSHEY_SIMPLEX, 0.7, ink, 1, cv::LINE_AA);
    }
    cv::Mat photo(2250, 3000, CV_8UC3, cv::Scalar(60, 80, 100));
    for (int i = 0; i < 10; ++i)
        cv::circle(photo, {rng.uniform(0, 3000), rng.uniform(0, 2250)}, rng.uniform(100, 500),
                   cv::Scalar(rng.uniform(30, 120), rng.uniform(30, 120), rng.uniform(30, 120)), -1, cv::LINE_AA);
    cv::GaussianBlur(photo, photo, {0, 0}, 8);
    addNoise(photo, rng, 4);
    const double scale = 0.25 * photo.cols / paper.cols;
    cv::resize(paper, paper, {}, scale, scale, cv::INTER_AREA);
    paper.copyTo(photo(cv::Rect((photo.cols - paper.cols) / 2, (photo.rows - paper.rows) / 2, paper.cols, paper.rows)));
    return photo;
}

// A desktop: a flat background, a panel, a window with a title bar and print.
cv::Mat desktop() {
    cv::Mat screen(1080, 1920, CV_8UC3, cv::Scalar(120, 80, 40));
    cv::rectangle(screen, {0, 1040, 1920, 40}, cv::Scalar(40, 38, 35), -1);
    for (int i = 0; i < 6; ++i) cv::rectangle(screen, {12 + i * 44, 1048, 26, 26}, cv::Scalar(60 + 30 * i, 180, 220), -1);
    const cv::Rect window(240, 120, 1300, 800);
    cv::rectangle(screen, window, cv::Scalar(252, 252, 252), -1);
    cv::rectangle(screen, {window.x, window.y, window.width, 40}, cv::Scalar(226, 224, 222), -1);
    cv::rectangle(screen, window, cv::Scalar(120, 120, 120), 1);
    cv::rectangle(screen, {window.x, window.y + 40, 260, window.height - 40}, cv::Scalar(238, 236, 236), -1);
    for (int y = window.y + 90; y < window.br().y - 20; y += 34) {
        cv::putText(screen, "Documents", {window.x + 20, y}, cv::FONT_HERSHEY_SIMPLEX, 0.7, cv::Scalar(40, 40, 40), 1,
                    cv::LINE_AA);
        cv::putText(screen, "quarterly report final version.txt     12 KB", {window.x + 290, y},
                    cv::FONT_HERSHEY_SIMPLEX, 0.7, cv::Scalar(30, 30, 30), 1, cv::LINE_AA);
    }
    return screen;
}

// A capture of one program's window alone, at the window's own size: a grey
// header bar with its title and buttons over a white body, a side panel,
// and either a few labelled switches or rows of print.
cv::Mat windowCapture(cv::Size size, bool muchText) {
    cv::Mat window(size, CV_8UC3, cv::Scalar(252, 252, 252));
    const cv::Scalar ink(40, 40, 40);
    cv::rectangle(window, {0, 0, size.width, 38}, cv::Scalar(226, 224, 222), -1);
    cv::putText(window, "Settings - Network", {size.width / 2 - 90, 25}, cv::FONT_HERSHEY_SIMPLEX, 0.6, ink, 1, cv::LINE_AA);
    for (int b = 0; b < 3; ++b)
        cv::circle(window, {size.width - 20 - b * 28, 19}, 8, b ? cv::Scalar(160, 160, 160) : cv::Scalar(70, 80, 230), -1,
                   cv::LINE_AA);
    cv::rectangle(window, {0, 38, size.width / 4, size.height - 38}, cv::Scalar(238, 236, 236), -1);
    const char* sections[] = {"Network", "Display", "Sound", "Power", "Privacy"};
    for (int i = 0; i < 5; ++i)
        cv::putText(window, sections[i], {16, 80 + i * 40}, cv::FONT_HERSHEY_SIMPLEX, 0.55, ink, 1, cv::LINE_AA);
    const int left = size.width / 4 + 30;
    if (muchText) {
        for (int y = 70; y < size.height - 20; y += 24)
            cv::putText(window, "the quarterly report will be sent to members for review", {left, y},
                        cv::FONT_HERSHEY_SIMPLEX, 0.5, ink, 1, cv::LINE_AA);
    } else {
        const char* settings[] = {"Wired connection", "Automatic proxy", "Share this network"};
        for (int i = 0; i < 3; ++i) {
            const int y = 80 + i * 70;
            cv::putText(window, settings[i], {left, y}, cv::FONT_HERSHEY_SIMPLEX, 0.55, ink, 1, cv::LINE_AA);
            cv::rectangle(window, {size.width - 90, y - 16, 44, 22},
                          i == 1 ? cv::Scalar(190, 190, 190) : cv::Scalar(228, 132, 53), -1);
            cv::line(window, {left - 10, y + 30}, {size.width - 20, y + 30}, cv::Scalar(210, 210, 210), 1);
        }
        cv::rectangle(window, {size.width - 130, size.height - 50, 100, 32}, cv::Scalar(228, 132, 53), -1);
        cv::putText(window, "Apply", {size.width - 108, size.height - 28}, cv::FONT_HERSHEY_SIMPLEX, 0.55,
                    cv::Scalar(255, 255, 255), 1, cv::LINE_AA);
    }
    cv::rectangle(window, {0, 0, size.width, size.height}, cv::Scalar(120, 120, 120), 1);
    return window;
}

// A drawing of flat shapes under a white band: flat fills and straight
// edges, as on a screen, but no window's bar.
cv::Mat flatDrawing() {
    cv::Mat drawing(900, 1200, CV_8UC3, cv::Scalar(255, 255, 255));
    cv::rectangle(drawing, {260, 110, 940, 790}, cv::Scalar(0, 0, 0), -1);
    for (int i = 0; i < 6; ++i)
        cv::circle(drawing, {420 + 120 * i, 300 + 70 * (i % 3)}, 40, cv::Scalar(255, 255, 255), -1, cv::LINE_AA);
    return drawing;
}

bool ocrAvailable() { return !labels::tessdataFolder().empty(); }

} // namespace

TEST(ImageLabels, RenderedReceiptIsSortedAsReceipt) {
    if (!ocrAvailable()) GTEST_SKIP() << "no English training data for Tesseract";
    const cv::Mat paper = receipt();
    const auto labels = classifyImage("", thumbnailOf(paper), {paper.cols, paper.rows, false});
    EXPECT_TRUE(ids(labels, {"receipt", "invoice"}, 0.2f)) << describe(labels);
    // A flat scan of white paper, at no screen's size, is no screenshot.
    EXPECT_FALSE(sortedAsScreenshot(labels)) << describe(labels);
}

TEST(ImageLabels, CaptionedPhotoIsSortedAsMeme) {
    if (!ocrAvailable()) GTEST_SKIP() << "no English training data for Tesseract";
    const cv::Mat photo = captioned();
    const auto labels = classifyImage("", thumbnailOf(photo), {photo.cols, photo.rows, false});
    EXPECT_TRUE(ids(labels, {"text"}, 0.5f) || ids(labels, {"meme"}, 0.2f)) << describe(labels);
    EXPECT_TRUE(sortedAsMeme(labels)) << describe(labels);
    EXPECT_FALSE(sortedAsScreenshot(labels) || sortedAsReceipt(labels)) << describe(labels);
}

TEST(ImageLabels, CaptionsAreReadBesideAPanelOfWords) {
    if (!ocrAvailable()) GTEST_SKIP() << "no English training data for Tesseract";
    const cv::Mat photo = captionedPanel();
    const auto labels = classifyImage("", thumbnailOf(photo), {photo.cols, photo.rows, false});
    EXPECT_TRUE(ids(labels, {"meme"}, 0.2f)) << describe(labels);
    EXPECT_FALSE(sortedAsReceipt(labels)) << describe(labels);
}

// Read from the file, as the analyser does: the print is too small on the
// 768-pixel decode and is read on a larger one.
TEST(ImageLabels, DistantPageIsReadFromALargerDecode) {
    if (!ocrAvailable()) GTEST_SKIP() << "no English training data for Tesseract";
    kelvo::testing::FixtureHome home;
    const std::string path = home.path("page.jpg");
    ASSERT_TRUE(cv::imwrite(path, distantPage(), {cv::IMWRITE_JPEG_QUALITY, 90}));
    const auto picture = readPicture(path, 512);
    ASSERT_TRUE(picture);
    const auto labels = classifyImage(path, picture->thumbnail, {3000, 2250, true});
    EXPECT_TRUE(sortedAsReceipt(labels)) << describe(labels);
}

TEST(ImageLabels, DesktopRenderAtScreenSizeIsScreenshot) {
    const cv::Mat screen = desktop();
    const auto labels = classifyImage("", thumbnailOf(screen), {1920, 1080, false});
    EXPECT_TRUE(sortedAsScreenshot(labels)) << describe(labels);
    // The same pixels from a camera are a photo of a screen, not a capture.
    const auto fromCamera = classifyImage("", thumbnailOf(screen), {1920, 1080, true});
    EXPECT_FALSE(sortedAsScreenshot(fromCamera)) << describe(fromCamera);
}

// At a size no screen has, with no camera's metadata: a window's capture is
// a screenshot however white its body and whatever text it shows.
TEST(ImageLabels, WindowCaptureAtAnOddSizeIsScreenshot) {
    struct Case {
        const char* name;
        cv::Mat picture;
        bool screenshot;
    };
    const Case cases[] = {
        {"a settings dialog, 1400x900", windowCapture({1400, 900}, false), true},
        {"an editor full of print, 1100x760", windowCapture({1100, 760}, true), true},
        {"a small dialog, 700x520", windowCapture({700, 520}, false), true},
        {"a drawing of flat shapes under a white band", flatDrawing(), false},
    };
    for (const Case& c : cases) {
        const auto labels = classifyImage("", thumbnailOf(c.picture), {c.picture.cols, c.picture.rows, false});
        EXPECT_EQ(sortedAsScreenshot(labels), c.screenshot) << c.name << ": " << describe(labels);
        if (c.screenshot) {
            EXPECT_FALSE(sortedAsReceipt(labels)) << c.name << ": " << describe(labels);
        }
    }
}

TEST(ImageLabels, PlainPhotoGetsNoneOfTheAnalysersWords) {
    struct Case {
        const char* name;
        cv::Size size;
        ImageProperties properties;
    };
    // The second is a wallpaper-like picture saved at a screen's size without metadata.
    const Case cases[] = {{"camera photo", {1600, 1200}, {4032, 3024, true}},
                          {"at a screen size", {1920, 1080}, {1920, 1080, false}}};
    for (const auto& c : cases) {
        const cv::Mat photo = naturalPhoto(c.size, 3);
        const auto labels = classifyImage("", thumbnailOf(photo), c.properties);
        EXPECT_FALSE(sortedAsScreenshot(labels)) << c.name << ": " << describe(labels);
        EXPECT_FALSE(sortedAsReceipt(labels)) << c.name << ": " << describe(labels);
        EXPECT_FALSE(sortedAsMeme(labels)) << c.name << ": " << describe(labels);
    }
}

TEST(ImageLabels, EmptyOrMalformedBitmapGivesNoLabels) {
    EXPECT_TRUE(classifyImage("", Bitmap{}, {}).empty());
    Bitmap truncated;
    truncated.width = 64;
    truncated.height = 64;
    truncated.channels = 3;
    truncated.pixels.assign(100, 255);  // far fewer bytes than 64 x 64 x 3
    EXPECT_TRUE(classifyImage("", truncated, {64, 64, false}).empty());
}

// Many threads classify at once, each with its own OCR engine and cascade:
// the labels are the same as on one thread.
TEST(ImageLabels, ConcurrentCallsAgreeWithOneCall) {
    if (!ocrAvailable()) GTEST_SKIP() << "no English training data for Tesseract";
    const cv::Mat paper = receipt();
    const Bitmap thumbnail = thumbnailOf(paper);
    const ImageProperties properties{paper.cols, paper.rows, false};
    const auto alone = classifyImage("", thumbnail, properties);
    std::vector<std::future<std::vector<Classification>>> runs;
    for (int i = 0; i < 4; ++i)
        runs.push_back(std::async(std::launch::async, [&] { return classifyImage("", thumbnail, properties); }));
    for (auto& run : runs) EXPECT_EQ(run.get(), alone);
}
