// Large files and files not opened for a long time, from the walk's file
// candidates. The slow last-used lookups are made for the largest files only.
#include "core/scanner/FS.h"
#include "core/scanner/ScanEngine.h"

#include <algorithm>
#include <chrono>
#include <unordered_set>

namespace kelvo {
namespace {

constexpr std::size_t kMaxLarge = 300;
constexpr std::size_t kMaxOldExamined = 400;
constexpr std::int64_t kOldMinSize = 10'000'000;
constexpr std::chrono::seconds kOldAge{31'536'000};  // 365 days

} // namespace

std::vector<Finding> ScanEngine::largeAndOld(const std::vector<Cand>& files, std::int64_t threshold) {
    const Date cutoff = Clock::now() - kOldAge;

    // Largest first; equal sizes in walk order.
    std::vector<const Cand*> bySize;
    bySize.reserve(files.size());
    for (const Cand& c : files) bySize.push_back(&c);
    std::stable_sort(bySize.begin(), bySize.end(), [](const Cand* a, const Cand* b) { return a->size > b->size; });

    // Not interrupted by a cancel: at most 300 lookups.
    std::vector<FileEntry> large;
    std::unordered_set<std::string> largePaths;
    for (const Cand* c : bySize) {
        if (large.size() >= kMaxLarge) break;
        if (c->size < threshold) break;  // sorted: none after it qualifies
        FileEntry e;
        e.path = c->path;
        e.size = c->size;
        e.modified = c->modified;
        e.lastOpened = FS::lastOpened(c->path);
        largePaths.insert(c->path);
        large.push_back(std::move(e));
    }

    std::vector<FileEntry> old;
    std::size_t examined = 0;
    for (const Cand* c : bySize) {
        if (examined >= kMaxOldExamined || c->size < kOldMinSize) break;
        if (largePaths.count(c->path) || !(c->modified < cutoff)) continue;
        ++examined;
        if (flag_.cancelled()) break;
        progress_.setCurrent(c->path);
        Date lastUse = FS::lastOpened(c->path).value_or(c->modified);
        if (!(lastUse < cutoff)) continue;
        FileEntry e;
        e.path = c->path;
        e.size = c->size;
        e.modified = c->modified;
        e.lastOpened = lastUse;
        old.push_back(std::move(e));
    }

    std::vector<Finding> out;
    out.emplace_back(FindingKind::largeFiles, std::move(large));
    out.emplace_back(FindingKind::oldFiles, std::move(old));
    return out;
}

} // namespace kelvo
