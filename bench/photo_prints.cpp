// Calibrates the photo feature print on a generated set (gen_photo_pairs):
// makes the print of every image listed in the folder's manifest from a
// 512-pixel thumbnail, with the words its labels read on a page of print as
// the analyser makes it, then prints the distances of pairs within one group
// (near-identical shots, which should lie under the grouping edge 0.32) and
// of pairs across groups (which should not), the worst offenders of each, the
// grouping the photo analyser would make, and the cost of a print and of a
// distance.
//
// With --pages it takes the receipts and screenshots of a kinds folder
// (gen_photo_kinds) instead: each is made into near-identical variants in
// memory (re-encoded, cropped, brightened, a burst copy turned and moved),
// which should stay under the edge, while different pages should not. Two
// pages of one manifest group are one page photographed twice (under the
// edge); pages whose groups share the part before a colon are pages of one
// template with other words (over it).
//
// Usage: photo_prints <folder> [worst]   (worst: offenders listed, default 10)
//        photo_prints --pages <kinds folder> [worst]
#include "core/scanner/StepPool.h"
#include "platform/image/print/FeaturePrint.h"
#include "platform/image/ImageFile.h"
#include "platform/image/pixels/MatBitmap.h"
#include "platform/image/labels/PictureClassifier.h"

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace kelvo::platform;
using Clock = std::chrono::steady_clock;

namespace {

constexpr double Edge = 0.32;
constexpr int ThumbSide = 512;

struct Image {
    std::string file;
    std::string group;
    std::shared_ptr<const FeaturePrint> print;
};

struct Pair {
    double distance;
    int a, b;
};

// Runs job(0) to job(n - 1) on every core; the jobs write only their own results.
template <class Job>
void forEach(int n, const Job& job) {
    std::vector<std::function<void()>> jobs;
    for (int i = 0; i < n; ++i) jobs.push_back([&job, i] { job(i); });
    kelvo::runJobs(jobs, std::max(1u, std::thread::hardware_concurrency()));
}

double median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void summary(const char* title, std::vector<Pair>& pairs, bool ascendingWorst, int worst, const std::vector<Image>& images) {
    std::printf("%s: %zu pairs", title, pairs.size());
    if (pairs.empty()) {
        std::printf("\n");
        return;
    }
    std::sort(pairs.begin(), pairs.end(), [](const Pair& x, const Pair& y) { return x.distance < y.distance; });
    auto pct = [&](double p) { return pairs[std::min(pairs.size() - 1, std::size_t(p * pairs.size()))].distance; };
    std::printf("  min %.3f  p10 %.3f  median %.3f  p90 %.3f  max %.3f\n", pairs.front().distance, pct(0.1), pct(0.5),
                pct(0.9), pairs.back().distance);
    for (int i = 0; i < worst && i < int(pairs.size()); ++i) {
        const Pair& p = ascendingWorst ? pairs[i] : pairs[pairs.size() - 1 - i];
        std::printf("    %.3f  %s  %s\n", p.distance, images[p.a].file.c_str(), images[p.b].file.c_str());
    }
}

// The source scaled to fit `side`, as the analyser's thumbnail and its larger re-read.
Bitmap fitted(const cv::Mat& bgr, int side = ThumbSide) {
    const double scale = std::min(1.0, double(side) / std::max(bgr.cols, bgr.rows));
    cv::Mat small;
    cv::resize(bgr, small, cv::Size(), scale, scale, cv::INTER_AREA);
    return bitmapFromBgr(small);
}

// Near-identical copies of a page or screen: the source itself, re-encoded at
// quality 60, cropped 4 % off each side and scaled back, brightened (x1.12
// +8), and a burst copy turned 1.5 degrees and moved 2-3 %.
// A burst copy's move, a fraction of the picture's size each way.
struct Shift {
    double x, y;
};

Shift burstShift(cv::RNG& rng) {
    const double sx = rng.uniform(0.02, 0.03) * (rng.uniform(0, 2) ? 1 : -1);
    const double sy = rng.uniform(0.02, 0.03) * (rng.uniform(0, 2) ? 1 : -1);
    return {sx, sy};
}

std::vector<cv::Mat> variants(const cv::Mat& source, Shift shift) {
    std::vector<cv::Mat> out{source};
    std::vector<uchar> bytes;
    cv::imencode(".jpg", source, bytes, {cv::IMWRITE_JPEG_QUALITY, 60});
    out.push_back(cv::imdecode(bytes, cv::IMREAD_COLOR));
    const int dx = source.cols * 4 / 100, dy = source.rows * 4 / 100;
    cv::Mat cropped;
    cv::resize(source(cv::Rect(dx, dy, source.cols - 2 * dx, source.rows - 2 * dy)), cropped, source.size(), 0, 0,
               cv::INTER_AREA);
    out.push_back(cropped);
    cv::Mat bright;
    source.convertTo(bright, -1, 1.12, 8);
    out.push_back(bright);
    cv::Mat m = cv::getRotationMatrix2D(cv::Point2f(source.cols / 2.0f, source.rows / 2.0f), 1.5, 1.0);
    m.at<double>(0, 2) += shift.x * source.cols;
    m.at<double>(1, 2) += shift.y * source.rows;
    cv::Mat burst;
    cv::warpAffine(source, burst, m, source.size(), cv::INTER_LINEAR, cv::BORDER_REPLICATE);
    out.push_back(burst);
    return out;
}

int pages(const std::string& root, int worst) {
    std::ifstream manifest(root + "/manifest.tsv");
    if (!manifest) {
        std::fprintf(stderr, "photo_prints: no manifest.tsv in %s\n", root.c_str());
        return 1;
    }
    static const char* Names[] = {"original", "q60", "crop4", "bright", "burst"};
    cv::RNG rng(12);
    struct Source {
        std::string file, kind, group;
        Shift shift;
        std::vector<std::shared_ptr<const FeaturePrint>> prints;  // one per variant, in Names' order
    };
    std::vector<Source> listed;
    std::string line;
    while (std::getline(manifest, line)) {
        std::istringstream fields(line);
        std::string file, kind, group;
        if (!std::getline(fields, file, '\t') || !std::getline(fields, kind, '\t'))
            continue;
        std::getline(fields, group);
        if (kind != "receipt" && kind != "screenshot")
            continue;
        listed.push_back({file, kind, group, burstShift(rng), {}});
    }
    // Each copy's print with the words read on it, as the analyser makes it;
    // a source's copies are made and dropped within its job (full-size pages
    // of a phone are 36 MB each).
    forEach(int(listed.size()), [&](int i) {
        Source& source = listed[std::size_t(i)];
        const std::string path = root + "/" + source.file;
        const cv::Mat original = cv::imread(path, cv::IMREAD_COLOR);
        if (original.empty())
            return;
        // A copy keeps the camera's metadata of its source, as a phone's
        // edited or re-sent photo does: the labels weigh it.
        const bool camera = readImageProperties(path).value_or(ImageProperties{}).cameraMetadata;
        for (const cv::Mat& copy : variants(original, source.shift)) {
            const Bitmap thumb = fitted(copy);
            ImageReading reading = labels::readAndClassify(
                thumb, {copy.cols, copy.rows, camera}, [&copy](int side) { return std::optional(fitted(copy, side)); });
            source.prints.push_back(makeFeaturePrint(thumb, std::move(reading.text), reading.screen));
        }
    });
    std::vector<Image> images;  // group: the source file; file: source and variant
    std::vector<std::string> kinds, manifestGroups;
    for (const Source& source : listed) {
        if (source.prints.empty())
            std::fprintf(stderr, "photo_prints: cannot read %s\n", source.file.c_str());
        for (std::size_t v = 0; v < source.prints.size(); ++v) {
            if (!source.prints[v]) {
                std::fprintf(stderr, "photo_prints: no print for %s\n", source.file.c_str());
                continue;
            }
            images.push_back({source.file + ":" + Names[v], source.file, source.prints[v]});
            kinds.push_back(source.kind);
            manifestGroups.push_back(source.group);
        }
    }
    // Variants of one source against each other; different sources by their
    // originals only, split by kind.
    std::vector<Pair> same, receipts, screens, mixed, shotAgain, template_;
    std::map<std::string, std::pair<int, int>> missedBy;  // the two variants -> over the edge, pairs
    std::map<std::string, std::pair<int, int>> missedIn;  // the file name's first part -> over the edge, pairs
    auto templateOf = [&](int k) {
        const auto colon = manifestGroups[k].find(':');
        return colon == std::string::npos ? std::string() : manifestGroups[k].substr(0, colon);
    };
    int failed = 0;
    for (int i = 0; i < int(images.size()); ++i)
        for (int j = i + 1; j < int(images.size()); ++j) {
            const bool together = images[i].group == images[j].group;
            const bool originals = images[i].file.ends_with(":original") && images[j].file.ends_with(":original");
            if (!together && !originals)
                continue;
            auto d = images[i].print->distance(*images[j].print);
            if (!d) {
                ++failed;
                continue;
            }
            if (together) {
                same.push_back({*d, i, j});
                auto variant = [&](int k) { return images[k].file.substr(images[k].file.find(':') + 1); };
                const std::string name = variant(i) + "-" + variant(j);
                for (auto* counts : {&missedBy[name], &missedIn[images[i].file.substr(0, images[i].file.find('_'))]}) {
                    ++counts->second;
                    if (*d >= Edge)
                        ++counts->first;
                }
            } else if (!manifestGroups[i].empty() && manifestGroups[i] == manifestGroups[j]) {
                shotAgain.push_back({*d, i, j});
            } else if (!templateOf(i).empty() && templateOf(i) == templateOf(j)) {
                template_.push_back({*d, i, j});
            } else if (kinds[i] != kinds[j]) {
                mixed.push_back({*d, i, j});
            } else {
                (kinds[i] == "receipt" ? receipts : screens).push_back({*d, i, j});
            }
        }
    auto under = [](const std::vector<Pair>& v) {
        return std::count_if(v.begin(), v.end(), [](const Pair& p) { return p.distance < Edge; });
    };
    const auto missed = std::count_if(same.begin(), same.end(), [](const Pair& p) { return p.distance >= Edge; });
    summary("variant pairs", same, false, worst, images);
    summary("different receipts", receipts, true, worst, images);
    summary("different screenshots", screens, true, worst, images);
    summary("receipt against screenshot", mixed, true, worst, images);
    summary("one page shot twice", shotAgain, false, worst, images);
    summary("one template, other words", template_, true, worst, images);
    std::printf("\nimages %zu (%zu sources), failed distances %d\n", images.size(), images.size() / 5, failed);
    std::printf("variant pairs >= %.2f: %lld of %zu (", Edge, static_cast<long long>(missed), same.size());
    for (const auto& [name, counts] : missedBy)
        std::printf(" %s %d/%d", name.c_str(), counts.first, counts.second);
    std::printf(" )\n");
    std::printf("  by file name:");
    for (const auto& [name, counts] : missedIn)
        std::printf(" %s %d/%d", name.c_str(), counts.first, counts.second);
    std::printf("\n");
    std::printf("one page shot twice >= %.2f: %lld of %zu\n", Edge,
                static_cast<long long>(std::ssize(shotAgain) - under(shotAgain)), shotAgain.size());
    std::printf("one template with other words < %.2f: %lld of %zu\n", Edge, static_cast<long long>(under(template_)),
                template_.size());
    std::printf("different receipt pairs < %.2f: %lld of %zu\n", Edge, static_cast<long long>(under(receipts)),
                receipts.size());
    std::printf("different screenshot pairs < %.2f: %lld of %zu\n", Edge, static_cast<long long>(under(screens)),
                screens.size());
    std::printf("receipt-screenshot pairs < %.2f: %lld of %zu\n", Edge, static_cast<long long>(under(mixed)),
                mixed.size());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const bool pageMode = argc >= 2 && std::string(argv[1]) == "--pages";
    const int first = pageMode ? 2 : 1;
    if (argc < first + 1 || argc > first + 2) {
        std::fprintf(stderr, "usage: photo_prints [--pages] <folder> [worst]\n");
        return 2;
    }
    // The analyser works on one image per core; OpenCV's own pool would only
    // spin between the thumbnail's calls and blur the time of a print.
    cv::setNumThreads(1);
    const std::string root = argv[first];
    const int worst = argc == first + 2 ? std::atoi(argv[first + 1]) : 10;
    if (pageMode)
        return pages(root, worst);
    std::ifstream manifest(root + "/manifest.tsv");
    if (!manifest) {
        std::fprintf(stderr, "photo_prints: no manifest.tsv in %s\n", root.c_str());
        return 1;
    }
    std::vector<Image> listed;
    std::string line;
    while (std::getline(manifest, line)) {
        std::istringstream fields(line);
        std::string file, kind, group;
        if (!std::getline(fields, file, '\t') || !std::getline(fields, kind, '\t') || !std::getline(fields, group))
            continue;
        listed.push_back({file, group, nullptr});
    }
    // The words first, on every core; each print is then timed alone.
    std::vector<std::optional<Picture>> pictures(listed.size());
    std::vector<ImageReading> readings(listed.size());
    forEach(int(listed.size()), [&](int i) {
        const std::string path = root + "/" + listed[std::size_t(i)].file;
        pictures[std::size_t(i)] = readPicture(path, ThumbSide);
        if (pictures[std::size_t(i)])
            readings[std::size_t(i)] =
                readAndClassifyImage(path, pictures[std::size_t(i)]->thumbnail, pictures[std::size_t(i)]->properties);
    });
    std::vector<Image> images;
    std::vector<double> printMicros;
    for (std::size_t i = 0; i < listed.size(); ++i) {
        if (!pictures[i] || pictures[i]->thumbnail.empty()) {
            std::fprintf(stderr, "photo_prints: cannot read %s\n", listed[i].file.c_str());
            continue;
        }
        auto start = Clock::now();
        auto print = makeFeaturePrint(pictures[i]->thumbnail, std::move(readings[i].text), readings[i].screen);
        printMicros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        if (!print) {
            std::fprintf(stderr, "photo_prints: no print for %s\n", listed[i].file.c_str());
            continue;
        }
        images.push_back({listed[i].file, listed[i].group, print});
    }

    std::vector<Pair> same, different;
    int failed = 0;
    for (int i = 0; i < int(images.size()); ++i)
        for (int j = i + 1; j < int(images.size()); ++j) {
            auto d = images[i].print->distance(*images[j].print);
            if (!d) {
                ++failed;
                continue;
            }
            (images[i].group == images[j].group ? same : different).push_back({*d, i, j});
        }
    // Timed alone: the analyser calls the distance (images x groups) times.
    double sink = 0;
    auto start = Clock::now();
    for (const auto& x : images)
        for (const auto& y : images)
            sink += x.print->distance(*y.print).value_or(0);
    const double nsPerDistance = std::chrono::duration<double, std::nano>(Clock::now() - start).count() /
                                 std::max<double>(1, double(images.size()) * images.size());

    const auto missed = std::count_if(same.begin(), same.end(), [](const Pair& p) { return p.distance >= Edge; });
    const auto wrong = std::count_if(different.begin(), different.end(), [](const Pair& p) { return p.distance < Edge; });
    summary("same group", same, false, worst, images);
    summary("different groups", different, true, worst, images);

    // The analyser's grouping: each image joins the first group whose first
    // member lies under the edge. Recall counts the members that end up with
    // the first image of their own group.
    std::vector<int> firsts;           // image index of each formed group's first member
    std::map<std::string, int> homeOf;  // true group -> formed group of its first image
    int members = 0, joined = 0, falseJoins = 0;
    for (int i = 0; i < int(images.size()); ++i) {
        int found = -1;
        for (int g = 0; g < int(firsts.size()) && found < 0; ++g) {
            auto d = images[firsts[g]].print->distance(*images[i].print);
            if (d && *d < Edge)
                found = g;
        }
        auto home = homeOf.find(images[i].group);
        if (home == homeOf.end()) {
            homeOf[images[i].group] = found >= 0 ? found : int(firsts.size());
            if (found >= 0)
                ++falseJoins;
        } else {
            ++members;
            if (found == home->second)
                ++joined;
            else if (found >= 0)
                ++falseJoins;
        }
        if (found < 0)
            firsts.push_back(i);
    }

    std::printf("\nimages %zu, groups %zu, failed distances %d\n", images.size(), homeOf.size(), failed);
    std::printf("same-group pairs >= %.2f: %lld of %zu\n", Edge, static_cast<long long>(missed), same.size());
    std::printf("different-group pairs < %.2f: %lld of %zu\n", Edge, static_cast<long long>(wrong), different.size());
    std::printf("grouping: recall %.3f (%d of %d members with their group's first image), wrong joins %d\n",
                members ? double(joined) / members : 1.0, joined, members, falseJoins);
    std::printf("median per print %.1f us, per distance %.1f ns (checksum %.0f)\n", median(printMicros), nsPerDistance, sink);
    return 0;
}
