// The "Photos" step inside a whole scan of a fixture home: the engine hands
// the walk's pictures, with its progress and flag, to the analyser and the
// image services it was given.
#include "core/scanner/ScanEngine.h"
#include "support/FixtureHome.h"
#include "StandInImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <sys/stat.h>

#include <chrono>

using namespace kelvo;
using namespace kelvo::testing;
using State = ScanProgress::StepState;

namespace {

std::vector<std::string> pathsIn(const std::vector<Finding>& found, FindingKind kind) {
    std::vector<std::string> out;
    for (const Finding& f : found)
        if (f.kind == kind)
            for (const FileEntry& e : f.items) out.push_back(e.path);
    return out;
}

State photosStep(ScanEngine& e) {
    for (const auto& [name, state] : e.progress().view().steps)
        if (name == "Photos") return state;
    return State::pending;
}

TEST(PhotoScan, TheEngineAnalysesTheWalksPicturesWithTheServicesItIsGiven) {
    FixtureHome fx;
    const std::string shot = fx.write("Pictures/Screenshot 1.png", std::string(30'000, 's'));
    const std::string a = fx.write("Pictures/trip/a.jpg", std::string(40'000, 'a'));
    const std::string b = fx.write("Pictures/trip/b.jpg", std::string(30'000, 'b'));
    const std::string bill = fx.write("Documents/bill.jpg", std::string(30'000, 'r'));
    // Not pictures of a photo folder: never handed over.
    fx.write("Projects/Screenshot 2.png", std::string(30'000, 'x'));
    fx.write("Pictures/Screenshot tiny.png", std::string(10'000, 't'));

    auto images = std::make_shared<StandInImages>();
    images->images[shot];
    images->images[a].print = 1;
    images->images[b].print = 2;
    images->distances().listed[{1, 2}] = 0.1;
    images->images[bill].labels = {{"Receipt", 0.9f}};
    ScanEngine e(ScanOptions{}, 2, images);
    auto found = e.run();

    EXPECT_EQ(pathsIn(found, FindingKind::screenshots), (std::vector{shot}));
    EXPECT_EQ(pathsIn(found, FindingKind::photoDuplicates), (std::vector{b}));
    EXPECT_EQ(pathsIn(found, FindingKind::receipts), (std::vector{bill}));
    EXPECT_TRUE(pathsIn(found, FindingKind::memes).empty());
    EXPECT_EQ(images->opened.load(), 4);
    EXPECT_EQ(photosStep(e), State::done);
}

// Byte-identical copies look alike to the photo analyser too (one print, one
// sharpness, one size): both findings must keep the same copy, or taking both
// suggestions moves every copy. Whatever order the walk gives them, the copy
// kept is the duplicate finder's: outside Downloads, then the shortest path.
TEST(PhotoScan, ByteIdenticalPhotosKeptAlikeInBothFindings) {
    const std::vector<std::vector<std::string>> sets = {
        {"Pictures/2024/summer/beach.jpg", "Pictures/beach.jpg", "Downloads/beach.jpg"},
        {"Downloads/a.jpg", "Pictures/trip/a.jpg", "Pictures/z/a.jpg"},
        {"Pictures/aa/b.jpg", "Pictures/b.jpg"},
    };
    for (const auto& copies : sets) {
        SCOPED_TRACE(copies.front());
        FixtureHome fx;
        auto images = std::make_shared<StandInImages>();
        const std::string bytes = pseudoRandomBytes(40'000, 3);
        for (const std::string& rel : copies) {
            const std::string path = fx.write(rel, bytes);
            fx.setTimes(rel, 1'600'000'000, 1'600'000'000);
            images->images[path].print = 1;
        }
        ScanEngine e(ScanOptions{}, 2, images);
        auto found = e.run();
        auto offered = [](std::vector<std::string> paths) {
            std::sort(paths.begin(), paths.end());
            return paths;
        };
        const auto duplicates = offered(pathsIn(found, FindingKind::duplicates));
        ASSERT_EQ(duplicates.size(), copies.size() - 1);
        EXPECT_EQ(offered(pathsIn(found, FindingKind::photoDuplicates)), duplicates);
    }
}

// A made-up scene: a gradient and a few discs, with enough grain that the
// file stays well above the walk's 20,000-byte minimum.
cv::Mat scene(int seed, int width, int height) {
    cv::Mat img(height, width, CV_8UC3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            img.at<cv::Vec3b>(y, x) = cv::Vec3b(static_cast<uchar>((x * 255 / width + seed * 70) % 256),
                                                static_cast<uchar>(y * 255 / height),
                                                static_cast<uchar>((seed * 40) % 256));
    cv::RNG rng(static_cast<std::uint64_t>(seed));
    for (int i = 0; i < 6; ++i)
        cv::circle(img, {rng.uniform(0, width), rng.uniform(0, height)}, rng.uniform(10, height / 3),
                   cv::Scalar(rng.uniform(0, 256), rng.uniform(0, 256), rng.uniform(0, 256)), cv::FILLED);
    cv::Mat grain(height, width, CV_8UC3);
    rng.fill(grain, cv::RNG::UNIFORM, 0, 24);
    return img + grain;
}

TEST(PhotoScan, AScanOverRealPicturesRunsThePhotosStep) {
    FixtureHome fx;
    fx.mkdir("Pictures/trip");
    fx.mkdir("Documents");
    const std::string shot = fx.path("Pictures/Screenshot 2024.png");
    const std::string beach = fx.path("Pictures/trip/beach.jpg"), copy = fx.path("Pictures/trip/beach copy.png");
    ASSERT_TRUE(cv::imwrite(shot, scene(1, 640, 400)));
    ASSERT_TRUE(cv::imwrite(beach, scene(2, 400, 300), {cv::IMWRITE_JPEG_QUALITY, 95}));
    ASSERT_TRUE(cv::imwrite(copy, scene(2, 400, 300)));
    ASSERT_TRUE(cv::imwrite(fx.path("Documents/walk.jpg"), scene(3, 800, 600)));

    ScanEngine e(ScanOptions{});
    auto found = e.run();
    EXPECT_EQ(photosStep(e), State::done);
    // A picture named as a screenshot is one whatever its content, and the
    // same scene saved twice is one shot: only one copy is offered.
    EXPECT_EQ(pathsIn(found, FindingKind::screenshots), (std::vector{shot}));
    const auto similar = pathsIn(found, FindingKind::photoDuplicates);
    ASSERT_EQ(similar.size(), 1u);
    EXPECT_TRUE(similar[0] == beach || similar[0] == copy) << similar[0];
}

// A 6016 x 3384 capture of a large screen (20 megapixels) is decoded like any
// other picture, so its name makes it a screenshot.
TEST(PhotoScan, ABigScreenCaptureNamedScreenshotIsFoundAsOne) {
    FixtureHome fx;
    fx.mkdir("Pictures");
    const std::string shot = fx.path("Pictures/Screenshot 2024-05-01 at 10.00.00.png");
    cv::Mat screen(3384, 6016, CV_8UC3, cv::Scalar(236, 236, 236));
    cv::rectangle(screen, {0, 0, 6016, 90}, cv::Scalar(60, 60, 60), cv::FILLED);
    for (int y = 300; y < 3000; y += 60)
        cv::putText(screen, "Quarterly figures, draft " + std::to_string(y), {400, y}, cv::FONT_HERSHEY_SIMPLEX, 1.2,
                    cv::Scalar(30, 30, 30), 2);
    ASSERT_TRUE(cv::imwrite(shot, screen, {cv::IMWRITE_PNG_COMPRESSION, 1}));

    ScanEngine e(ScanOptions{});
    auto found = e.run();
    EXPECT_EQ(pathsIn(found, FindingKind::screenshots), (std::vector{shot}));
}

// The three analyses of the walk's files run side by side; the duplicate and
// photo steps read every byte of a picture that is also an old file, and the
// large-and-old step must still find it untouched for two years.
TEST(PhotoScan, PicturesReadByTheOtherStepsStayOld) {
    FixtureHome fx;
    fx.mkdir("Pictures/2022");
    // Noise does not compress: a PNG of over 10 MB, the old files' minimum.
    cv::Mat noise(2000, 2000, CV_8UC3);
    cv::randu(noise, 0, 256);
    const std::string a = fx.path("Pictures/2022/scan.png"), b = fx.path("Pictures/scan.png");
    ASSERT_TRUE(cv::imwrite(a, noise));
    writeFile(b, readFile(a));
    const std::int64_t twoYearsAgo = std::chrono::duration_cast<std::chrono::seconds>(
                                         (Clock::now() - std::chrono::hours(24 * 730)).time_since_epoch()).count();
    for (const char* rel : {"Pictures/2022/scan.png", "Pictures/scan.png"}) fx.setTimes(rel, twoYearsAgo, twoYearsAgo);

    ScanEngine e(ScanOptions{});
    auto found = e.run();
    EXPECT_EQ(pathsIn(found, FindingKind::duplicates), (std::vector{a}));
    auto old = pathsIn(found, FindingKind::oldFiles);
    std::sort(old.begin(), old.end());
    EXPECT_EQ(old, (std::vector{a, b}));
    for (const std::string& p : {a, b}) {
        struct stat st {};
        ASSERT_EQ(::stat(p.c_str(), &st), 0);
        EXPECT_EQ(st.st_atime, twoYearsAgo) << p;
    }
}

} // namespace
