// Times the storage breakdown measurement (computeBreakdown, as the
// application runs it: the six category groups side by side on a
// low-priority pool) on a given home folder, and prints what it found.
//
//   breakdown <home> [--profile mac|linux] [--runs R] [--list]
//
// HOME and the XDG variables are pointed at <home> first, so only that tree
// is measured (plus, on the linux profile, the all-users app folders such as
// /opt). The default profile is mac: its table lies wholly inside home.
// --list prints the measured folders, one a line, and exits (the comparison
// script hands the same list to du).
//
// Output, one "key=value" per line: one line per category (bytes), then
//   bytes      the six measured groups together (system excluded)
//   seconds    the median wall time of R runs (after one warm-up run)
#include "app/state/BreakdownCompute.h"
#include "BenchHome.h"
#include "platform/places/Home.h"
#include "platform/places/Profile.h"

#include <QThreadPool>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace kelvo;

namespace {

int usage() {
    std::fprintf(stderr, "usage: breakdown <home> [--profile mac|linux] [--runs R] [--list]\n");
    return 2;
}

StorageBreakdown once(QThreadPool& pool) {
    QFuture<StorageBreakdown> f = computeBreakdown(BreakdownSources::disk(), &pool);
    f.waitForFinished();
    return f.resultCount() ? f.result() : StorageBreakdown{};
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string home = argv[1];
    platform::ProfileKind profile = platform::ProfileKind::mac;
    int runs = 5;
    bool list = false;
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--list") list = true;
        else if (a == "--runs" && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--profile" && i + 1 < argc) {
            std::string p = argv[++i];
            if (p != "mac" && p != "linux") return usage();
            profile = p == "mac" ? platform::ProfileKind::mac : platform::ProfileKind::linux;
        } else return usage();
    }

    if (!bench::useAsHome(home)) return 2;
    platform::selectProfile(profile);

    if (list) {
        for (const auto& g : BreakdownSources::disk().folders())
            for (const auto& f : g.folders) std::printf("%s\n", f.c_str());
        return 0;
    }

    std::unique_ptr<QThreadPool> pool = makeMeasurePool();
    StorageBreakdown result = once(*pool);  // warm-up, and the figures printed
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        auto start = std::chrono::steady_clock::now();
        once(*pool);
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());

    long long measured = 0;
    for (KelvoCategory c : allCategories) {
        long long bytes = result.cats.count(c) ? result.cats.at(c) : 0;
        std::printf("%s=%lld\n", std::string(rawValue(c)).c_str(), bytes);
        if (c != KelvoCategory::system) measured += bytes;
    }
    std::printf("bytes=%lld\nseconds=%.4f\n", measured, times[times.size() / 2]);
    return 0;
}
