#pragma once
#include <cstdint>

namespace kelvo {

// Options of one scan: the smallest size in bytes of a Large-files item.
struct ScanOptions {
    std::int64_t largeThreshold = 500'000'000;
};

} // namespace kelvo
