// Measures a folder the way the application does (FS::allocatedSize: the
// allocated bytes of its regular files, hard links once) and prints the total
// and the median time of several runs. With --with-dirs it also measures every
// inode below and including the folder, folders' own blocks, links and special
// files too, which is the total `du -sB1` gives, and times that as well.
//
//   measure <dir> [--with-dirs] [--runs R] [--threads N]
//
// Output, one "key=value" per line, for the comparison scripts:
//   bytes, seconds            FS::allocatedSize (threads: one per core)
//   du_bytes, du_seconds      with --with-dirs
#include "core/scanner/FS.h"
#include "platform/files/TreeWalk.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

double medianSeconds(int runs, const std::function<void()>& once) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        auto start = std::chrono::steady_clock::now();
        once();
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: measure <dir> [--with-dirs] [--runs R] [--threads N]\n");
        return 2;
    }
    std::string dir = argv[1];
    bool withDirs = false;
    int runs = 5;
    unsigned threads = 0;
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--with-dirs") withDirs = true;
        else if (a == "--runs" && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--threads" && i + 1 < argc) threads = static_cast<unsigned>(std::atoi(argv[++i]));
        else {
            std::fprintf(stderr, "unknown argument %s\n", a.c_str());
            return 2;
        }
    }

    std::int64_t bytes = 0;
    double seconds = 0;
    if (threads == 0) {
        seconds = medianSeconds(runs, [&] { bytes = kelvo::FS::allocatedSize(dir); });
    } else {
        // A fixed thread count goes through the walk directly; FS always uses every core.
        kelvo::platform::TreeWalk walk(kelvo::platform::WalkOptions{threads, {}});
        seconds = medianSeconds(runs, [&] { bytes = walk.measure(dir).bytes; });
    }
    std::printf("bytes=%lld\nseconds=%.4f\n", static_cast<long long>(bytes), seconds);

    if (withDirs) {
        kelvo::platform::TreeWalk walk(kelvo::platform::WalkOptions{threads, {}});
        kelvo::platform::TreeTotals t;
        double duSeconds =
            medianSeconds(runs, [&] { t = walk.measure(dir, kelvo::platform::MeasureMode::everything); });
        std::printf("du_bytes=%lld\ndu_seconds=%.4f\n", static_cast<long long>(t.bytes), duSeconds);
    }
    return 0;
}
