#pragma once
// The pure steps of a finished Smart Scan: the threshold in bytes, the result
// order of the findings and the selection a scan starts with.
#include "core/model/Finding.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace kelvo {

// The Large-files threshold in bytes: MB of 1,000,000 bytes, the fraction
// dropped. A value that does not fit (negative, too large, not a number) is
// clamped rather than cast, since such a cast has no defined result.
std::int64_t largeThresholdBytes(double mb);

// Safe bytes, larger first; then total bytes, larger first; equal findings
// keep their order (a stable sort).
void sortByResultOrder(std::vector<Finding>& findings);

// The paths of every item whose own rating, or else its finding's, is safe,
// taken only from cleanable findings rated safe: a finding rated review
// contributes nothing, even its items rated safe.
std::set<std::string> defaultSelection(const std::vector<Finding>& findings);

} // namespace kelvo
