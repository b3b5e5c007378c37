// Runs the photo analyser on the pictures below a folder, chosen as the home
// walk chooses them in a photo folder (an image extension, at least 20,000
// allocated bytes, hidden items passed over, at most 1,500, here in path
// order), with the real image services.
//
//   photos <folder> [--threads N] [--kept]   (N 0 or absent: one per core)
//
// Output: one line per analysed picture,
//   image=<path> width=<w> height=<h> sharpness=<s> labels=<label>:<confidence>,...
// then one "finding=<kind> <path>" line per item of the five findings, in
// their order (with --kept, similar shots add " kept=<file name of the kept
// shot>", for the comparison script to check the groups), then
// images_per_second= (pictures handed over, per second of analysis and
// sorting) and peak_rss_mb= (getrusage ru_maxrss). A summary goes to stderr.
#include "core/photos/PhotoAnalyzer.h"
#include "core/photos/PhotoFindings.h"
#include "core/scanner/HomeWalk.h"

#include <sys/resource.h>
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

namespace {

struct Pictures {
    std::vector<Cand> cands;
    std::size_t small = 0;  // image names under the size minimum
    std::size_t over = 0;   // past the cap
};

Pictures picturesBelow(const std::string& root) {
    Pictures out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) break;
        const std::string name = it->path().filename().string();
        if (name.starts_with(".")) {
            if (it->is_directory(ec)) it.disable_recursion_pending();
            continue;
        }
        struct stat st {};
        if (::lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode) || !hasImageExtension(name)) continue;
        const std::int64_t size = static_cast<std::int64_t>(st.st_blocks) * 512;
        if (size < kImageCandidateMin) {
            ++out.small;
            continue;
        }
        out.cands.push_back(Cand{it->path().string(), size,
                                 Date(std::chrono::seconds(st.st_mtim.tv_sec) +
                                      std::chrono::duration_cast<Date::duration>(std::chrono::nanoseconds(st.st_mtim.tv_nsec))),
                                 static_cast<std::int64_t>(st.st_size)});
    }
    // The listing order is the file system's; sort so that runs agree.
    std::sort(out.cands.begin(), out.cands.end(), [](const Cand& a, const Cand& b) { return a.path < b.path; });
    if (out.cands.size() > kMaxImageCandidates) {
        out.over = out.cands.size() - kMaxImageCandidates;
        out.cands.resize(kMaxImageCandidates);
    }
    return out;
}

// The kept shot's file name, from a similar shot's note.
std::string keptName(const std::string& note) {
    const std::string head = "Similar to ", tail = " \u2014 keeping the sharpest";
    if (note.size() < head.size() + tail.size() || !note.starts_with(head) || !note.ends_with(tail)) return "?";
    return note.substr(head.size(), note.size() - head.size() - tail.size());
}

} // namespace

int main(int argc, char** argv) {
    unsigned threads = 0;
    bool kept = false;
    bool usable = argc >= 2;
    for (int i = 2; usable && i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--kept") kept = true;
        else if (arg == "--threads" && i + 1 < argc) threads = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        else usable = false;
    }
    if (!usable) {
        std::fprintf(stderr, "usage: photos <folder> [--threads N] [--kept]\n");
        return 2;
    }
    const Pictures pictures = picturesBelow(argv[1]);

    ScanProgress progress;
    ScanFlag flag;
    PhotoAnalyzer analyzer(progress, flag, platform::systemImageServices(), threads);
    const auto start = std::chrono::steady_clock::now();
    const std::vector<PhotoInfo> infos = analyzer.analyzeAll(pictures.cands);
    const std::vector<Finding> found = photoFindings(infos);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    for (const PhotoInfo& p : infos) {
        std::printf("image=%s width=%d height=%d sharpness=%.2f labels=", p.cand.path.c_str(), p.width, p.height,
                    p.sharpness);
        for (std::size_t i = 0; i < p.labels.size(); ++i)
            std::printf("%s%s:%.3f", i ? "," : "", p.labels[i].first.c_str(), p.labels[i].second);
        std::printf("\n");
    }
    for (const Finding& f : found) {
        for (const FileEntry& e : f.items) {
            std::printf("finding=%s %s", std::string(rawValue(f.kind)).c_str(), e.path.c_str());
            if (kept && f.kind == FindingKind::photoDuplicates)
                std::printf(" kept=%s", keptName(e.note.value_or("")).c_str());
            std::printf("\n");
        }
    }
    rusage ru{};
    ::getrusage(RUSAGE_SELF, &ru);
    std::printf("images_per_second=%.1f\npeak_rss_mb=%.1f\n",
                seconds > 0 ? static_cast<double>(pictures.cands.size()) / seconds : 0.0,
                static_cast<double>(ru.ru_maxrss) / 1024.0);
    std::fprintf(stderr, "photos: %zu pictures handed over (%zu under %lld bytes, %zu past the cap), %zu analysed, %.2f s\n",
                 pictures.cands.size(), pictures.small, static_cast<long long>(kImageCandidateMin), pictures.over,
                 infos.size(), seconds);
    return 0;
}
