// Runs the duplicate finder on every regular file of at least 1,000,000 bytes
// below a folder, the way a scan hands them over (allocated size, modification
// date), and prints the sets: the kept copy first, one path a line, a blank
// line after each set (the layout fdupes-style tools print). The time of the
// walk and of the finder goes to stderr.
//
// Usage: dupes <folder> [threads]   (threads 0 or absent: one per core)
#include "core/scanner/DuplicateFinder.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace kelvo;

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: dupes <folder> [threads]\n");
        return 2;
    }
    const std::string root = argv[1];
    const unsigned threads = argc == 3 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : 0;
    const auto start = std::chrono::steady_clock::now();

    std::vector<Cand> cands;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) break;
        struct stat st {};
        if (::lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 1'000'000) continue;
        cands.push_back(Cand{it->path().string(), static_cast<std::int64_t>(st.st_blocks) * 512,
                             Date(std::chrono::seconds(st.st_mtim.tv_sec) +
                                  std::chrono::duration_cast<Date::duration>(std::chrono::nanoseconds(st.st_mtim.tv_nsec))),
                             static_cast<std::int64_t>(st.st_size)});
    }
    // The listing order is the file system's; sort so that runs agree.
    std::sort(cands.begin(), cands.end(), [](const Cand& a, const Cand& b) { return a.path < b.path; });
    const auto walked = std::chrono::steady_clock::now();

    ScanProgress progress;
    ScanFlag flag;
    std::vector<DuplicateSet> sets = findDuplicateSets(cands, root, progress, flag, threads);
    const auto found = std::chrono::steady_clock::now();

    std::size_t copies = 0;
    for (const DuplicateSet& s : sets) {
        for (const Cand& c : s.files) std::printf("%s\n", c.path.c_str());
        std::printf("\n");
        copies += s.files.size() - 1;
    }
    using ms = std::chrono::duration<double, std::milli>;
    std::fprintf(stderr, "dupes: %zu candidates, %zu sets, %zu copies; walk %.1f ms, finder %.1f ms\n", cands.size(),
                 sets.size(), copies, ms(walked - start).count(), ms(found - walked).count());
    return 0;
}
