#pragma once
// Byte counts that stop at the ends of the signed 64-bit range instead of
// overflowing. Sizes come from file systems (a FUSE file system may report
// any block count) and from stored files written by anyone; a sum of them
// must never wrap to a negative or small figure.
#include <cstdint>
#include <limits>

namespace kelvo::platform {

constexpr std::int64_t addSaturating(std::int64_t a, std::int64_t b) {
    std::int64_t r = 0;
    if (__builtin_add_overflow(a, b, &r))
        return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    return r;
}

// Allocated bytes of a count of 512-byte blocks (st_blocks, stx_blocks).
constexpr std::int64_t bytesOfBlocks(std::uint64_t blocks) {
    constexpr std::uint64_t most = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) / 512;
    return blocks > most ? std::numeric_limits<std::int64_t>::max() : static_cast<std::int64_t>(blocks * 512);
}

} // namespace kelvo::platform
