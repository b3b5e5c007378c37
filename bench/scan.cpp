// One whole Smart Scan (ScanEngine::run) of a folder taken as the home folder,
// on the linux profile: its time, its findings and the peak memory of the
// process.
//
//   scan <dir> [--threshold BYTES]
//
// Output, one "key=value" per line: seconds, findings, items (examined by the
// walk), peak_rss_mb (getrusage ru_maxrss), then one "finding=<kind> <count>
// <bytes>" line per finding.
#include "BenchHome.h"
#include "core/scanner/ScanEngine.h"
#include "platform/places/Home.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: scan <dir> [--threshold BYTES]\n");
        return 2;
    }
    std::string dir = argv[1];
    kelvo::ScanOptions opts;
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--threshold" && i + 1 < argc) opts.largeThreshold = std::atoll(argv[++i]);
        else {
            std::fprintf(stderr, "unknown argument %s\n", a.c_str());
            return 2;
        }
    }
    // The walk reads the home folder through the guard: point it at the tree.
    if (!kelvo::bench::useAsHome(dir)) return 2;

    kelvo::ScanEngine engine(opts);
    auto start = std::chrono::steady_clock::now();
    auto found = engine.run();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    rusage ru{};
    ::getrusage(RUSAGE_SELF, &ru);
    std::printf("seconds=%.4f\nfindings=%zu\nitems=%ld\npeak_rss_mb=%.1f\n", seconds, found.size(),
                engine.progress().view().files, static_cast<double>(ru.ru_maxrss) / 1024.0);
    for (const auto& f : found) {
        long long bytes = 0;
        for (const auto& e : f.items) bytes += e.size;
        std::printf("finding=%s %zu %lld\n", std::string(kelvo::rawValue(f.kind)).c_str(), f.items.size(), bytes);
    }
    return 0;
}
