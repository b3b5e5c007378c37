/*
 * Prepares scan findings for display: converts the size threshold, orders the findings and picks
 * the paths ticked at first. Sorting rewrites the caller's vector in place, while the selection is
 * returned as a separate set of paths.
 */
#include "app/state/ScanResults.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kelvo {
namespace {

// In 128 bits: sizes of hand-made findings must not overflow.
__int128 totalBytes(const Finding& f) {
    __int128 sum = 0;
    for (const FileEntry& e : f.items) sum += e.size;
    return sum;
}

} // namespace

std::int64_t largeThresholdBytes(double mb) {
    const double bytes = std::trunc(mb * 1'000'000.0);
    // Written as a negation because every comparison with NaN is false; `bytes <= 0` would let NaN
    // reach the cast.
    if (!(bytes > 0)) return 0;  // negative, zero or not a number
    // 2^63 as a double: anything at or above it does not fit.
    constexpr double limit = 9'223'372'036'854'775'808.0;
    if (bytes >= limit) return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(bytes);
}

void sortByResultOrder(std::vector<Finding>& findings) {
    // Both sums are worked out once per finding, not at each comparison. The pointers lead into
    // `findings`, which must not be resized until the last finding is moved out.
    struct Keyed {
        std::int64_t safe;
        __int128 total;
        Finding* finding;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(findings.size());
    for (Finding& f : findings) keyed.push_back({f.safeSize(), totalBytes(f), &f});
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.safe != b.safe) return a.safe > b.safe;
        return a.total > b.total;
    });
    std::vector<Finding> out;
    out.reserve(findings.size());
    for (const Keyed& k : keyed) out.push_back(std::move(*k.finding));
    findings = std::move(out);
}

std::set<std::string> defaultSelection(const std::vector<Finding>& findings) {
    std::set<std::string> out;
    for (const Finding& f : findings) {
        if (!f.cleanable || f.rating != Rating::safe) continue;
        for (const FileEntry& e : f.items)
            if (e.rating.value_or(f.rating) == Rating::safe) out.insert(e.path);
    }
    return out;
}

} // namespace kelvo
