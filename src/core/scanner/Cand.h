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
    bool operator==(const Cand&) const = default;
};

} // namespace kelvo
