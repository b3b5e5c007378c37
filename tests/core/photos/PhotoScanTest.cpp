// The "Photos" step inside a whole scan of a fixture home: the engine hands
// the walk's pictures, with its progress and flag, to the analyser and the
// image services it was given.
#include "core/scanner/ScanEngine.h"
#include "platform/image/ImageFile.h"
#include "support/FixtureHome.h"
#include "StandInImages.h"

#include <gtest/gtest.h>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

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

TEST(PhotoScan, AScanOverRealPicturesRunsThePhotosStep) {
    FixtureHome fx;
    // Noise does not compress: each file is well above the walk's 20,000-byte minimum.
    cv::Mat noise(160, 200, CV_8UC3);
    cv::randu(noise, cv::Scalar::all(0), cv::Scalar::all(255));
    const std::string shot = fx.path("Pictures/Screenshot 2024.png");
    fx.mkdir("Pictures/trip");
    fx.mkdir("Documents");
    ASSERT_TRUE(cv::imwrite(shot, noise));
    ASSERT_TRUE(cv::imwrite(fx.path("Pictures/trip/beach.jpg"), noise, {cv::IMWRITE_JPEG_QUALITY, 98}));
    ASSERT_TRUE(cv::imwrite(fx.path("Pictures/trip/beach copy.png"), noise));
    cv::Mat soft(600, 800, CV_8UC3, cv::Scalar(120, 140, 160));
    cv::randu(soft, cv::Scalar::all(100), cv::Scalar::all(104));
    ASSERT_TRUE(cv::imwrite(fx.path("Documents/soft.png"), soft));

    ScanEngine e(ScanOptions{});
    auto found = e.run();
    EXPECT_EQ(photosStep(e), State::done);
    // Until the image services can read a PNG nothing is analysed; once they
    // can, a picture named as a screenshot is one whatever its content.
    if (platform::readImageProperties(shot) && platform::readThumbnail(shot, 512)) {
        EXPECT_EQ(pathsIn(found, FindingKind::screenshots), (std::vector{shot}));
    } else {
        for (const Finding& f : found) EXPECT_FALSE(isPhotoKind(f.kind)) << rawValue(f.kind);
    }
}

} // namespace
