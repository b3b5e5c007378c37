// Times the photo analyser's thumbnail road on camera-size JPEGs (4000 x 3000,
// 4:2:0, quality 92, detail like a photo's) against OpenCV making the same
// thumbnail (the whole picture decoded, then shrunk by averaging) on the same
// files, one thread each, and then the thumbnail road on several threads at once.
//
// Usage: thumbnails [folder] [--files N] [--runs R] [--threads T]
//   folder: where the JPEGs are made (default $TMPDIR/kelvo-thumbnails); a file
//   already there is reused. N files (default 16), R rounds (default 5),
//   T threads for the throughput (default 8).
#include "platform/image/ImageFile.h"

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Coarse shapes with fine grain on top, so that the entropy decoder works as
// hard as on a photo (a flat test card would decode far faster).
void makePhoto(const std::string& path, int seed) {
    cv::RNG rng(static_cast<std::uint64_t>(seed) * 7919 + 1);
    cv::Mat coarse(60, 80, CV_8UC3);
    rng.fill(coarse, cv::RNG::UNIFORM, 0, 255);
    cv::Mat photo;
    cv::resize(coarse, photo, {4000, 3000}, 0, 0, cv::INTER_CUBIC);
    cv::Mat grain(3000, 4000, CV_8UC3);
    rng.fill(grain, cv::RNG::NORMAL, 0, 12);
    cv::add(photo, grain, photo, cv::noArray(), CV_8UC3);
    // libjpeg's default subsampling for colour is 4:2:0, as in cameras.
    cv::imwrite(path, photo, {cv::IMWRITE_JPEG_QUALITY, 92});
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

template <typename Decode>
double medianMs(const std::vector<std::string>& files, int runs, Decode decode) {
    std::vector<double> times;
    for (int r = 0; r < runs; ++r)
        for (const std::string& f : files) {
            auto start = Clock::now();
            if (!decode(f)) {
                std::fprintf(stderr, "decode failed: %s\n", f.c_str());
                std::exit(1);
            }
            times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
    return median(times);
}

} // namespace

int main(int argc, char** argv) {
    const char* tmp = std::getenv("TMPDIR");
    std::string dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/kelvo-thumbnails";
    int files = 16, runs = 5, threads = 8;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--files" && i + 1 < argc) files = std::atoi(argv[++i]);
        else if (a == "--runs" && i + 1 < argc) runs = std::atoi(argv[++i]);
        else if (a == "--threads" && i + 1 < argc) threads = std::atoi(argv[++i]);
        else if (!a.empty() && a[0] != '-') dir = a;
        else {
            std::fprintf(stderr, "usage: thumbnails [folder] [--files N] [--runs R] [--threads T]\n");
            return 2;
        }
    }
    fs::create_directories(dir);
    std::vector<std::string> paths;
    std::uintmax_t bytes = 0;
    for (int i = 0; i < files; ++i) {
        std::string p = dir + "/photo" + std::to_string(i) + ".jpg";
        if (!fs::exists(p)) makePhoto(p, i);
        bytes += fs::file_size(p);
        paths.push_back(p);
    }
    std::printf("%d JPEGs of 4000 x 3000, %.1f MB each on average, %d rounds\n", files,
                double(bytes) / files / 1e6, runs);

    // One warm-up pass puts the files in the page cache for both.
    for (const auto& p : paths) (void)kelvo::platform::readThumbnail(p, 512);

    // The peer makes the same thumbnail the plain way: the whole picture
    // decoded, then shrunk by averaging.
    double kelvo = medianMs(paths, runs, [](const std::string& p) {
        // A 4000-pixel photo decodes straight to 1/8: 500 pixels.
        auto t = kelvo::platform::readThumbnail(p, 512);
        return t && std::max(t->width, t->height) <= 512 && std::max(t->width, t->height) >= 480;
    });
    double opencv = medianMs(paths, runs, [](const std::string& p) {
        cv::Mat full = cv::imread(p, cv::IMREAD_COLOR), small;
        if (full.empty()) return false;
        const double scale = 512.0 / std::max(full.cols, full.rows);
        cv::resize(full, small, {}, scale, scale, cv::INTER_AREA);
        return !small.empty();
    });
    std::printf("readThumbnail(512):                 %6.2f ms median per file\n", kelvo);
    std::printf("cv::imread + INTER_AREA to 512:     %6.2f ms median per file\n", opencv);
    std::printf("ratio OpenCV / Kelvo: %.2f\n", opencv / kelvo);

    std::atomic<int> next{0};
    const int total = files * runs;
    auto start = Clock::now();
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            for (int i; (i = next.fetch_add(1)) < total;)
                (void)kelvo::platform::readThumbnail(paths[std::size_t(i % files)], 512);
        });
    for (auto& th : pool) th.join();
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf("%d threads: %.0f thumbnails per second; peak resident memory of the run %ld MB\n", threads,
                total / seconds, usage.ru_maxrss / 1024);
    return 0;
}
