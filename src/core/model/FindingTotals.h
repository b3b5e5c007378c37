#pragma once
// Totals over several findings, in which a path counts once: one file can be
// both an old download and a large file, and is freed only once.
#include "core/model/Finding.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace kelvo {

// Bytes of the items rated safe (their own rating, or else their finding's)
// in cleanable findings: the "you can safely free" figure.
std::int64_t safeBytesOnce(const std::vector<Finding>& findings);

// Bytes of every item of the cleanable findings.
std::int64_t cleanableBytesOnce(const std::vector<Finding>& findings);

// Bytes of the items whose path is in `selection`, over all the findings.
std::int64_t selectedBytesOnce(const std::vector<Finding>& findings, const std::set<std::string>& selection);

} // namespace kelvo
