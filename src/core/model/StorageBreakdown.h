#pragma once
// How the disk is used: the volume's total and free bytes and bytes per category.
#include "core/model/KelvoCategory.h"

#include <cstdint>
#include <map>
#include <utility>

namespace kelvo {

struct StorageBreakdown {
    std::int64_t total = 0;
    std::int64_t free = 0;
    std::map<KelvoCategory, std::int64_t> cats;

    // (total, free) of the profile's volume (the one holding "/" on the mac
    // profile, the one holding home on linux); (0, 0) when it cannot be read.
    static std::pair<std::int64_t, std::int64_t> volume();

    bool operator==(const StorageBreakdown&) const = default;
};

} // namespace kelvo
