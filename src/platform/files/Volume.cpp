/*
 * Turns block counts from statvfs into byte totals that saturate instead of wrapping.
 */
#include "platform/files/Volume.h"

#include <sys/statvfs.h>

#include <limits>

namespace kelvo::platform {
namespace {

std::int64_t bytes(std::uint64_t count, std::uint64_t size) {
    constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    std::uint64_t product = 0;
    // Two limits apply: 2^52 blocks of 4096 bytes overflow 64 unsigned bits, while 2^51 blocks
    // give 2^63, which fits unsigned but is one above kMax.
    if (__builtin_mul_overflow(count, size, &product) || product > kMax) return static_cast<std::int64_t>(kMax);
    return static_cast<std::int64_t>(product);
}

} // namespace

VolumeSpace volumeSpaceOf(std::uint64_t blocks, std::uint64_t available, std::uint64_t fragmentSize) {
    return {bytes(blocks, fragmentSize), bytes(available, fragmentSize)};
}

std::optional<VolumeSpace> volumeSpace(const std::string& path) {
    struct statvfs sv {};
    if (path.empty() || ::statvfs(path.c_str(), &sv) != 0) return std::nullopt;
    return volumeSpaceOf(sv.f_blocks, sv.f_bavail, sv.f_frsize);
}

} // namespace kelvo::platform
