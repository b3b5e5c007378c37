// The process-wide cache of word-vector verdicts behind `Rater::store` and
// `Rater::cachedVerdict`. Distances are computed outside the lock, so two
// threads may compute the same token at once; both store the same verdict.
#include "core/intelligence/Rater.h"

#include <mutex>
#include <unordered_map>

namespace kelvo::Rater {
namespace {

std::mutex cacheLock;
std::unordered_map<std::string, bool> tokenCache;  // guarded by cacheLock

} // namespace

void store(const std::string& token, bool verdict) {
    std::lock_guard g(cacheLock);
    tokenCache[token] = verdict;
}

std::optional<bool> cachedVerdict(const std::string& token) {
    std::lock_guard g(cacheLock);
    auto it = tokenCache.find(token);
    if (it == tokenCache.end()) return std::nullopt;
    return it->second;
}

} // namespace kelvo::Rater
