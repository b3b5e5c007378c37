/*
 * Three totals share one walk over the findings and differ only in the test that picks items.
 */
#include "core/model/FindingTotals.h"

#include "platform/stored/Saturating.h"

#include <unordered_set>

namespace kelvo {
namespace {

// The sum of the sizes of the items `counts` takes, each path the first time
// it is taken.
template <class Counts> std::int64_t sumOnce(const std::vector<Finding>& findings, Counts counts) {
    // Views into the findings' own paths, which outlive this set.
    std::unordered_set<std::string_view> seen;
    std::int64_t sum = 0;
    // The test runs before the insert, so a refused item does not use up its path: 100 bytes rated
    // review in one finding and safe in the next still add 100.
    for (const Finding& f : findings)
        for (const FileEntry& e : f.items)
            if (counts(f, e) && seen.insert(e.path).second) sum = platform::addSaturating(sum, e.size);
    return sum;
}

} // namespace

std::int64_t safeBytesOnce(const std::vector<Finding>& findings) {
    return sumOnce(findings, [](const Finding& f, const FileEntry& e) {
        return f.cleanable && e.rating.value_or(f.rating) == Rating::safe;
    });
}

std::int64_t cleanableBytesOnce(const std::vector<Finding>& findings) {
    return sumOnce(findings, [](const Finding& f, const FileEntry&) { return f.cleanable; });
}

std::int64_t selectedBytesOnce(const std::vector<Finding>& findings, const std::set<std::string>& selection) {
    return sumOnce(findings, [&](const Finding&, const FileEntry& e) { return selection.count(e.path) > 0; });
}

} // namespace kelvo
