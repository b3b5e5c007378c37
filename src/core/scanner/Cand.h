#pragma once
// One file found by the home-folder walk: the input of the large-and-old,
// duplicate and photo analyses.
#include "core/model/Date.h"

#include <cstdint>
#include <string>

namespace kelvo {

struct Cand {
    std::string path;
    std::int64_t size = 0;  // allocated bytes
    Date modified;          // or the moment it was examined when unreadable
    // Logical bytes (st_size), or -1 when not read. Copies of one content can
    // differ in allocation (extents, holes), so duplicates are grouped by this.
    std::int64_t length = -1;
    bool operator==(const Cand&) const = default;
};

} // namespace kelvo
