// Byte counts from block counts and sums of sizes stop at the ends of the range.
#include "platform/stored/Saturating.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

using kelvo::platform::addSaturating;
using kelvo::platform::bytesOfBlocks;

namespace {

// Both ends are spelled out because the interesting cases lie exactly at them or one step past.
constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t least = std::numeric_limits<std::int64_t>::min();

TEST(Saturating, BlockCountsAFileSystemMayReport) {
    struct Case { std::uint64_t blocks; std::int64_t bytes; };
    // A block counts as 512 bytes, so 8 give 4096. most / 512 is 2^54 - 1, the last count whose
    // product fits; one more makes 2^63, just past most. 2^55 blocks would be 2^64 bytes, which
    // plain 64-bit arithmetic wraps to 0.
    for (const Case& c : {Case{0, 0}, Case{8, 4096}, Case{static_cast<std::uint64_t>(most / 512), most / 512 * 512},
                          Case{static_cast<std::uint64_t>(most / 512) + 1, most}, Case{1ull << 55, most},
                          Case{std::numeric_limits<std::uint64_t>::max(), most}})
        EXPECT_EQ(bytesOfBlocks(c.blocks), c.bytes) << c.blocks;
}

TEST(Saturating, Sums) {
    struct Case { std::int64_t a, b, sum; };
    // most + least is -1: operands of opposite sign cannot overflow, so nothing is cut there.
    for (const Case& c : {Case{1, 2, 3}, Case{most, 1, most}, Case{most, most, most}, Case{least, -1, least},
                          Case{most, least, -1}, Case{-5, 3, -2}})
        EXPECT_EQ(addSaturating(c.a, c.b), c.sum) << c.a << " + " << c.b;
}

} // namespace
