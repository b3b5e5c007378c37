// Calibrates the photo feature print on a generated set (gen_photo_pairs):
// makes the print of every image listed in the folder's manifest from a
// 512-pixel thumbnail, then prints the distances of pairs within one group
// (near-identical shots, which should lie under the grouping edge 0.32) and
// of pairs across groups (which should not), the worst offenders of each, the
// grouping the photo analyser would make, and the cost of a print and of a
// distance.
//
// Usage: photo_prints <folder> [worst]   (worst: offenders listed, default 10)
#include "platform/image/FeaturePrint.h"
#include "platform/image/ImageFile.h"

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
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

// The analyser's own thumbnail.
Bitmap thumbnail(const std::string& path) { return readThumbnail(path, ThumbSide).value_or(Bitmap{}); }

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

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: photo_prints <folder> [worst]\n");
        return 2;
    }
    // The analyser works on one image per core; OpenCV's own pool would only
    // spin between the thumbnail's calls and blur the time of a print.
    cv::setNumThreads(1);
    const std::string root = argv[1];
    const int worst = argc == 3 ? std::atoi(argv[2]) : 10;
    std::ifstream manifest(root + "/manifest.tsv");
    if (!manifest) {
        std::fprintf(stderr, "photo_prints: no manifest.tsv in %s\n", root.c_str());
        return 1;
    }
    std::vector<Image> images;
    std::vector<double> printMicros;
    std::string line;
    while (std::getline(manifest, line)) {
        std::istringstream fields(line);
        std::string file, kind, group;
        if (!std::getline(fields, file, '\t') || !std::getline(fields, kind, '\t') || !std::getline(fields, group))
            continue;
        Bitmap thumb = thumbnail(root + "/" + file);
        if (thumb.empty()) {
            std::fprintf(stderr, "photo_prints: cannot read %s\n", file.c_str());
            continue;
        }
        auto start = Clock::now();
        auto print = makeFeaturePrint(thumb);
        printMicros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        if (!print) {
            std::fprintf(stderr, "photo_prints: no print for %s\n", file.c_str());
            continue;
        }
        images.push_back({file, group, print});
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
