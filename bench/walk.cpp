// Times the Smart Scan's home-folder walk on a folder taken as the home folder
// (every file of at least 1,000,000 bytes, pictures of the photo folders, the
// examined-items count) and prints what it found and the median of R runs.
//
//   walk <dir> [--runs R] [--threads N]
//
// Output, one "key=value" per line, for the comparison scripts:
//   files, images, items, seconds
#include "BenchHome.h"
#include "core/scanner/ScanEngine.h"
#include "platform/places/Home.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: walk <dir> [--runs R] [--threads N]\n");
        return 2;
    }
    std::string dir = argv[1];
    int runs = 5;
    unsigned threads = 0;
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--runs" && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--threads" && i + 1 < argc) threads = static_cast<unsigned>(std::atoi(argv[++i]));
        else {
            std::fprintf(stderr, "unknown argument %s\n", a.c_str());
            return 2;
        }
    }
    // The walk reads the home folder through the guard: point it at the tree.
    if (!kelvo::bench::useAsHome(dir)) return 2;

    std::vector<double> times;
    std::size_t files = 0, images = 0;
    long items = 0;
    for (int i = 0; i < runs; ++i) {
        kelvo::ScanEngine engine(kelvo::ScanOptions{}, threads);
        auto start = std::chrono::steady_clock::now();
        auto found = engine.walk();
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        files = found.files.size();
        images = found.images.size();
        items = engine.progress().view().files;
    }
    std::sort(times.begin(), times.end());
    std::printf("files=%zu\nimages=%zu\nitems=%ld\nseconds=%.4f\n", files, images, items, times[times.size() / 2]);
    return 0;
}
