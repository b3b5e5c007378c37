#pragma once
// One dated disk measurement: the unit of growth prediction and of "scans.json".
#include "core/model/Date.h"

#include <cstdint>
#include <map>
#include <string>

namespace kelvo {

struct Snapshot {
    Date date;
    std::int64_t free = 0;
    std::int64_t total = 0;
    std::map<std::string, std::int64_t> cats;  // keyed by category raw value
    bool operator==(const Snapshot&) const = default;
};

} // namespace kelvo
