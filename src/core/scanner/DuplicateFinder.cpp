#include "core/scanner/DuplicateFinder.h"

#include "platform/files/FileHash.h"
#include "platform/places/PathText.h"
#include "platform/places/Profile.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <numeric>
#include <set>
#include <string_view>
#include <thread>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace kelvo {
namespace {

// Characters of a path: each valid UTF-8 sequence counts one, each byte of an
// invalid one counts one (paths are bytes and need not be UTF-8).
std::size_t characterCount(std::string_view s) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < s.size(); ++count) {
        auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
        auto cont = [&](std::size_t k, unsigned char lo = 0x80, unsigned char hi = 0xBF) {
            return k < s.size() && b(k) >= lo && b(k) <= hi;
        };
        unsigned char c = b(i);
        std::size_t len = 1;
        if (c >= 0xC2 && c <= 0xDF && cont(i + 1)) len = 2;
        else if (c == 0xE0 && cont(i + 1, 0xA0) && cont(i + 2)) len = 3;
        else if (c == 0xED && cont(i + 1, 0x80, 0x9F) && cont(i + 2)) len = 3;  // no surrogates
        else if (c >= 0xE1 && c <= 0xEF && c != 0xED && cont(i + 1) && cont(i + 2)) len = 3;
        else if (c == 0xF0 && cont(i + 1, 0x90) && cont(i + 2) && cont(i + 3)) len = 4;
        else if (c >= 0xF1 && c <= 0xF3 && cont(i + 1) && cont(i + 2) && cont(i + 3)) len = 4;
        else if (c == 0xF4 && cont(i + 1, 0x80, 0x8F) && cont(i + 2) && cont(i + 3)) len = 4;
        i += len;
    }
    return count;
}

// The Downloads folder as designed (home + "/Downloads"), and the profile's
// download folder when it lies elsewhere below the same home.
std::vector<std::string> downloadsPrefixes(const std::string& home) {
    if (home.empty()) return {};
    std::vector<std::string> out{home + "/Downloads/"};
    std::string d = platform::currentProfile().downloadsDir();
    if (!d.empty() && d.rfind(home + "/", 0) == 0 && d + "/" != out.front()) out.push_back(d + "/");
    return out;
}

// Runs job(i) for every i in [0, n) on up to `threads` threads, the caller's
// among them. A job that throws leaves its result as it was (a failed hash).
template <class Job> void runParallel(std::size_t n, unsigned threads, const Job& job) {
    std::atomic<std::size_t> next{0};
    auto work = [&]() noexcept {
        for (std::size_t i; (i = next.fetch_add(1, std::memory_order_relaxed)) < n;) {
            try {
                job(i);
            } catch (...) {
            }
        }
    };
    if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
    std::size_t helpers = std::min<std::size_t>(threads, n) - (n > 0 ? 1 : 0);
    std::vector<std::jthread> pool;
    try {
        for (std::size_t k = 0; k < helpers; ++k) pool.emplace_back(work);
    } catch (...) {
        // The system gave fewer threads than asked: the ones running share the work.
    }
    work();
}

using Identity = std::pair<std::uint64_t, std::uint64_t>;           // (device, inode)
using PartialKey = std::pair<std::int64_t, platform::Sha256>;       // (length, digest)
using KeeperKey = std::tuple<bool, std::size_t, Date>;  // (in Downloads, characters, modified)

KeeperKey keeperKey(const Cand& c, const std::vector<std::string>& downloads) {
    bool inDownloads = std::any_of(downloads.begin(), downloads.end(),
                                   [&](const std::string& p) { return c.path.rfind(p, 0) == 0; });
    return {inDownloads, characterCount(c.path), c.modified};
}

} // namespace

bool keptBefore(const Cand& a, const Cand& b, const std::string& home) {
    const std::vector<std::string> downloads = downloadsPrefixes(home);
    return keeperKey(a, downloads) < keeperKey(b, downloads);
}

void orderKeeperFirst(std::vector<Cand>& set, const std::string& home) {
    const std::vector<std::string> downloads = downloadsPrefixes(home);
    std::vector<KeeperKey> keys;
    keys.reserve(set.size());
    for (const Cand& c : set) keys.push_back(keeperKey(c, downloads));
    std::vector<std::size_t> order(set.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    std::vector<Cand> sorted;
    sorted.reserve(set.size());
    for (std::size_t i : order) sorted.push_back(std::move(set[i]));
    set = std::move(sorted);
}

std::vector<DuplicateSet> findDuplicateSets(const std::vector<Cand>& cands, const std::string& home,
                                            ScanProgress& progress, const ScanFlag& flag, unsigned threads) {
    // Groups of distinct paths of one logical length (else allocated size, when
    // the length was not read), in the order of their first member.
    std::vector<std::vector<const Cand*>> groups;
    {
        std::unordered_set<std::string_view> seen;
        std::unordered_map<std::int64_t, std::size_t> groupOfSize;
        for (const Cand& c : cands) {
            if (!seen.insert(c.path).second) continue;
            auto [it, fresh] = groupOfSize.try_emplace(c.length >= 0 ? c.length : c.size, groups.size());
            if (fresh) groups.emplace_back();
            groups[it->second].push_back(&c);
        }
        std::erase_if(groups, [](const auto& g) { return g.size() < 2; });
    }

    // Partial hashes of every member of every group, each kept at its place.
    std::vector<const Cand*> partialJobs;
    for (const auto& g : groups) partialJobs.insert(partialJobs.end(), g.begin(), g.end());
    std::vector<platform::PartialHash> partial(partialJobs.size());
    runParallel(partialJobs.size(), threads, [&](std::size_t i) {
        if (flag.cancelled()) {
            partial[i].status = platform::HashStatus::cancelled;
            return;
        }
        progress.setCurrent(partialJobs[i]->path);
        partial[i] = platform::partialHash(partialJobs[i]->path);
    });

    // Lists of equal partial hash, in canonical order. One file under several
    // names stays only under its first name of the group: hard links of one
    // file always share their size, so they always meet in one group.
    std::vector<std::vector<const Cand*>> lists;
    {
        std::size_t at = 0;
        for (const auto& g : groups) {
            std::set<Identity> identities;
            std::map<PartialKey, std::size_t> listOfKey;
            std::vector<std::vector<const Cand*>> groupLists;
            for (std::size_t j = 0; j < g.size(); ++j, ++at) {
                const platform::PartialHash& h = partial[at];
                if (h.status != platform::HashStatus::ok) continue;
                if (!identities.insert({h.device, h.inode}).second) continue;
                auto [it, fresh] = listOfKey.try_emplace(PartialKey{h.length, h.digest}, groupLists.size());
                if (fresh) groupLists.emplace_back();
                groupLists[it->second].push_back(g[j]);
            }
            for (auto& l : groupLists)
                if (l.size() >= 2) lists.push_back(std::move(l));
        }
    }

    // Full hashes, the largest files first so that no thread is left with a
    // big file at the end; results are kept by place, so order has no effect.
    std::vector<const Cand*> fullJobs;
    for (const auto& l : lists) fullJobs.insert(fullJobs.end(), l.begin(), l.end());
    std::vector<std::size_t> runOrder(fullJobs.size());
    std::iota(runOrder.begin(), runOrder.end(), 0);
    std::stable_sort(runOrder.begin(), runOrder.end(),
                     [&](std::size_t a, std::size_t b) { return fullJobs[a]->size > fullJobs[b]->size; });
    std::vector<platform::FullHash> full(fullJobs.size());
    const std::function<bool()> cancelled = [&flag] { return flag.cancelled(); };
    runParallel(fullJobs.size(), threads, [&](std::size_t i) {
        std::size_t k = runOrder[i];
        full[k] = platform::fullHash(fullJobs[k]->path, cancelled);
    });

    // Sets of equal full hash, in canonical order.
    std::vector<DuplicateSet> sets;
    std::size_t at = 0;
    for (const auto& l : lists) {
        std::map<platform::Sha256, std::size_t> setOfDigest;
        std::vector<DuplicateSet> listSets;
        for (const Cand* c : l) {
            const platform::FullHash& h = full[at++];
            if (h.status != platform::HashStatus::ok) continue;
            auto [it, fresh] = setOfDigest.try_emplace(h.digest, listSets.size());
            if (fresh) listSets.emplace_back();
            listSets[it->second].files.push_back(*c);
        }
        for (auto& s : listSets) {
            if (s.files.size() < 2) continue;
            orderKeeperFirst(s.files, home);
            sets.push_back(std::move(s));
        }
    }
    return sets;
}

std::vector<Finding> findDuplicates(const std::vector<Cand>& cands, const std::string& home,
                                    ScanProgress& progress, const ScanFlag& flag, unsigned threads) {
    std::vector<FileEntry> items;
    for (const DuplicateSet& s : findDuplicateSets(cands, home, progress, flag, threads)) {
        const std::string note = "Identical to " + platform::lastComponent(s.files.front().path) +
                                 " \u2014 Kelvo keeps that copy";
        for (std::size_t i = 1; i < s.files.size(); ++i) {
            const Cand& c = s.files[i];
            items.push_back(FileEntry{c.path, c.size, c.modified, std::nullopt, std::nullopt, note});
        }
    }
    Finding f(FindingKind::duplicates, std::move(items));
    if (f.items.size() > maxDuplicateItems) f.items.resize(maxDuplicateItems);
    return {std::move(f)};
}

} // namespace kelvo
